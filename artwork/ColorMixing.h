#pragma once
// Colour mixing for the gradients of the icon routines.

#include "platform/gfx/Color.h"

namespace artwork {

// The colour that lies fraction of the way from color to with: each of red, green, blue and
// alpha is color × (1 − fraction) + with × fraction. Both colours are read in the interface style
// in force (a colour without RGB components would count as opaque white). The fraction is not
// clamped; the components of the result are kept within 0...1.
gfx::Color mixed(const gfx::Color& color, const gfx::Color& with, double fraction);

}  // namespace artwork
