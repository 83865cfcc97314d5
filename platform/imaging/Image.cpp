/*
 * Both factories test for null before constructing, because the public constructors do not: the
 * pyramid one calls picture() straight away.
 */
#include "platform/imaging/Image.h"

namespace imaging {

std::shared_ptr<Image> Image::make(std::shared_ptr<const PixelBuffer> buffer) {
    if (!buffer) return nullptr;
    return std::make_shared<Image>(std::move(buffer));
}

std::shared_ptr<Image> Image::make(std::shared_ptr<Pyramid> pyramid) {
    if (!pyramid || !pyramid->picture()) return nullptr;
    return std::make_shared<Image>(std::move(pyramid));
}

}  // namespace imaging
