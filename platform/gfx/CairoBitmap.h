#pragma once
// A Cairo image surface holding a copy of a bitmap's pixels, for painting it. Cairo owns the copy,
// as vector surfaces may read the pixels after the call that paints them.

#include "platform/gfx/Bitmap.h"

#include <cairo.h>

namespace gfx {

// The new surface (the caller destroys it), or nullptr when Cairo cannot make one.
cairo_surface_t* makeCairoSurfaceCopy(const Bitmap& image);

}  // namespace gfx
