// A picture: an immutable pixel buffer. Independent of the drawing service; BitmapConversion.h
// converts to and from gfx::Bitmap.
#pragma once

#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/Pyramid.h"

#include <memory>

namespace imaging {

class Image {
public:
    // An image over the buffer, which must not change afterwards; nothing for no buffer.
    static std::shared_ptr<Image> make(std::shared_ptr<const PixelBuffer> buffer);
    // An image over the pyramid's picture that takes its smaller copies from the pyramid (shared
    // with whatever else scales that picture); nothing for no pyramid.
    static std::shared_ptr<Image> make(std::shared_ptr<Pyramid> pyramid);

    int width() const { return buffer_->width(); }
    int height() const { return buffer_->height(); }
    PixelFormat pixelFormat() const { return buffer_->format(); }
    const PixelBuffer& pixelBuffer() const { return *buffer_; }
    const std::shared_ptr<const PixelBuffer>& sharedPixelBuffer() const { return buffer_; }
    // The picture's reductions by halves, from which every smaller copy of it is taken (an
    // encoder's thumbnail, a preview).
    Pyramid& pyramid() const { return *pyramid_; }
    const std::shared_ptr<Pyramid>& sharedPyramid() const { return pyramid_; }

    explicit Image(std::shared_ptr<const PixelBuffer> buffer)
        : buffer_(std::move(buffer)), pyramid_(std::make_shared<Pyramid>(buffer_)) {}
    explicit Image(std::shared_ptr<Pyramid> pyramid) : buffer_(pyramid->picture()), pyramid_(std::move(pyramid)) {}

private:
    std::shared_ptr<const PixelBuffer> buffer_;
    std::shared_ptr<Pyramid> pyramid_;
};

}  // namespace imaging
