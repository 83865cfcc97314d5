#pragma once
// A Cairo image surface holding a copy of a bitmap's pixels, for painting it. Cairo owns the copy,
// as vector surfaces may read the pixels after the call that paints them.

#include "platform/gfx/Bitmap.h"

#include <cairo.h>

namespace gfx {

// The new surface (the caller destroys it), or nullptr when Cairo cannot make one.
cairo_surface_t* makeCairoSurfaceCopy(const Bitmap& image);

// A surface over the bitmap's own pixels, for painting them at once without a copy; nullptr when
// Cairo cannot make one. The caller finishes the surface (cairo_surface_finish) before it
// destroys it and before the bitmap changes or goes: whatever still refers to the pixels then (a
// vector surface that paints later) takes a copy of its own.
cairo_surface_t* makeCairoSurfaceView(const Bitmap& image);

}  // namespace gfx
