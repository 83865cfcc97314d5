// How far a snapshot's pixels are from a small picture drawn over them (a badge on a thumbnail).
#pragma once

#include "platform/gfx/Bitmap.h"

namespace e2e {

// The mean difference per channel between the snapshot's pixels at (x0, y0) and the picture's
// opaque pixels; very large when the picture has none.
double pictureDistance(const gfx::Bitmap& shot, int x0, int y0, const gfx::Bitmap& picture);

}  // namespace e2e
