#include "platform/imaging/PixelBuffer.h"

namespace imaging {

std::shared_ptr<PixelBuffer> PixelBuffer::make(int width, int height, PixelFormat format,
                                               std::string* error) {
    if (width < 1 || height < 1 || width > kMaxSide || height > kMaxSide ||
        std::int64_t{width} * height > kMaxPixels) {
        if (error)
            *error = "a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                     " pixels is not supported";
        return nullptr;
    }
    return std::make_shared<PixelBuffer>(width, height, format);
}

PixelBuffer::PixelBuffer(int width, int height, PixelFormat format)
    : width_(width), height_(height), format_(format),
      bytesPerRow_(static_cast<std::size_t>(width) * bytesPerPixel(format)),
      bytes_(bytesPerRow_ * static_cast<std::size_t>(height)) {}

std::optional<BayerLayout> PixelBuffer::bayerLayout() const {
    if (format_ != PixelFormat::bayer16) return std::nullopt;
    return bayerLayout_;
}

void PixelBuffer::setBayerLayout(const BayerLayout& layout) { bayerLayout_ = layout; }

std::shared_ptr<PixelBuffer> PixelBuffer::copy() const { return std::make_shared<PixelBuffer>(*this); }

}  // namespace imaging
