#include "platform/photos/ImageManager.h"

#include "platform/gfx/ImageContext.h"
#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/photos/Library.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace photos {

namespace {

bool isStill(ResourceType type) { return type == ResourceType::photo || type == ResourceType::photoProxy; }

}  // namespace

std::shared_ptr<ImageManager> ImageManager::defaultManager() {
    return std::make_shared<ImageManager>(Library::shared());
}

ImageManager::ImageManager(std::shared_ptr<Library> library) : library_(std::move(library)) {}

std::optional<gfx::Size> ImageManager::scaledSize(int width, int height, gfx::Size target, ContentMode contentMode) {
    if (width <= 0 || height <= 0 || !(target.width >= 1) || !(target.height >= 1) || !std::isfinite(target.width) ||
        !std::isfinite(target.height)) {
        return std::nullopt;
    }
    const double sx = target.width / width;
    const double sy = target.height / height;
    const double scale = contentMode == ContentMode::aspectFill ? std::max(sx, sy) : std::min(sx, sy);
    return gfx::Size{std::max(1.0, std::round(width * scale)), std::max(1.0, std::round(height * scale))};
}

std::optional<foundation::Bytes> ImageManager::stillData(const Asset& asset) const {
    if (!library_) return std::nullopt;
    // The finished photo wins over a proxy that came before it.
    const AssetResource* chosen = nullptr;
    for (const auto& resource : asset.resources()) {
        if (resource.type() == ResourceType::photo) {
            chosen = &resource;
            break;
        }
        if (!chosen && isStill(resource.type())) chosen = &resource;
    }
    if (!chosen) return std::nullopt;
    try {
        return library_->resourceData(*chosen);
    } catch (const Error&) {
        return std::nullopt;
    }
}

void ImageManager::requestImage(const Asset& asset, gfx::Size targetSize, ContentMode contentMode,
                                const ImageHandler& handler) const {
    const auto deliver = [&handler](std::optional<gfx::Bitmap> image) {
        if (handler) handler(std::move(image));
    };
    auto data = stillData(asset);
    if (!data) return deliver(std::nullopt);
    const auto source = imaging::ImageSource::create(std::move(*data));
    if (!source || source->count() == 0) return deliver(std::nullopt);
    // The upright picture, reduced by whole-area averaging as far as the size allows, then
    // drawn to the exact size.
    const auto upright = source->thumbnail(0, 1 << 30);
    if (!upright) return deliver(std::nullopt);
    const auto size = scaledSize(upright->width(), upright->height(), targetSize, contentMode);
    if (!size) return deliver(std::nullopt);
    const int longer = static_cast<int>(std::max(size->width, size->height));
    const auto reduced = imaging::Image::make(imaging::scaledToFit(upright->sharedPixelBuffer(), longer));
    auto bitmap = imaging::bitmapFromImage(reduced ? *reduced : *upright);
    if (!bitmap) return deliver(std::nullopt);
    if (bitmap->pixelWidth() != static_cast<int>(size->width) ||
        bitmap->pixelHeight() != static_cast<int>(size->height)) {
        const gfx::Bitmap picture = std::move(*bitmap);
        bitmap = gfx::renderImage(*size, 1.0, false, [&] {
            if (const auto context = gfx::currentContext()) {
                context->drawImage(picture, gfx::Rect{{0, 0}, *size});
            }
        });
    }
    deliver(std::move(bitmap));
}

void ImageManager::requestImageData(const Asset& asset, const DataHandler& handler) const {
    auto data = stillData(asset);
    if (handler) handler(std::move(data));
}

}  // namespace photos
