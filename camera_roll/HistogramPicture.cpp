/*
 * Finds a small picture for the histogram, trying the cheapest source first, and returns null when
 * a source has none.
 */
#include "camera_roll/HistogramPicture.h"

#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"

std::shared_ptr<imaging::Image> HistogramPicture::atHand(const photos::Asset& asset,
                                                         const std::optional<gfx::Bitmap>& shown) {
    if (auto kept = photos::ImageManager::keptPicture(photos::Library::shared(), asset, kMaxSide, false)) return kept;
    if (!shown) return nullptr;
    const auto picture = imaging::imageFromBitmap(*shown);
    if (!picture) return nullptr;
    // Only the page's picture is reduced here; the kept one is requested with kMaxSide.
    return imaging::Image::make(imaging::scaledToFit(picture->sharedPixelBuffer(), kMaxSide));
}

std::shared_ptr<imaging::Image> HistogramPicture::decoded(const imaging::ImageSource& source) {
    // An empty source or a failed decode both give null.
    return source.count() > 0 ? source.thumbnail(0, kMaxSide).valueOr(nullptr) : nullptr;
}
