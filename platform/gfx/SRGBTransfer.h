// The sRGB transfer curve: encoded component values to linear light.
#pragma once

namespace gfx {

// An sRGB-encoded component (0...1) as linear light (0...1).
double srgbToLinear(double encoded);

}  // namespace gfx
