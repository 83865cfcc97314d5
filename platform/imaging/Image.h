// A picture: an immutable pixel buffer. Independent of the drawing service; BitmapConversion.h
// converts to and from gfx::Bitmap.
#pragma once

#include "platform/imaging/PixelBuffer.h"

#include <memory>

namespace imaging {

class Image {
public:
    // An image over the buffer, which must not change afterwards; nothing for no buffer.
    static std::shared_ptr<Image> make(std::shared_ptr<const PixelBuffer> buffer);

    int width() const { return buffer_->width(); }
    int height() const { return buffer_->height(); }
    PixelFormat pixelFormat() const { return buffer_->format(); }
    const PixelBuffer& pixelBuffer() const { return *buffer_; }
    const std::shared_ptr<const PixelBuffer>& sharedPixelBuffer() const { return buffer_; }

    explicit Image(std::shared_ptr<const PixelBuffer> buffer) : buffer_(std::move(buffer)) {}

private:
    std::shared_ptr<const PixelBuffer> buffer_;
};

}  // namespace imaging
