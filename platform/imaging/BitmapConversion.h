// Images to and from the drawing service's bitmaps.
#pragma once

#include "platform/gfx/Bitmap.h"
#include "platform/imaging/Image.h"

#include <memory>
#include <optional>

namespace imaging {

// A BGRA8 image with the bitmap's pixels (nothing for an empty bitmap); the scale is dropped.
std::shared_ptr<Image> imageFromBitmap(const gfx::Bitmap& bitmap);

// A bitmap of the image's pixels at the scale; 16-bit colour is rounded to 8 bits, a Bayer image
// is shown through bayerPreview (half size). Nothing for a depth map.
std::optional<gfx::Bitmap> bitmapFromImage(const Image& image, double scale = 1.0);

}  // namespace imaging
