/*
 * Fills a square BGRA buffer with one value, encodes it as a JPEG in memory and returns the
 * encoded bytes.
 */
#pragma once
// A small, evenly mid-grey JPEG, as a photo's bytes for the photo library.

#include "platform/foundation/Bytes.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

namespace test_support {

inline foundation::Bytes greyJpeg(int side) {
    auto buffer = imaging::PixelBuffer::make(side, side, imaging::PixelFormat::bgra8);
    // A pixel takes 4 bytes, so `4 * side` covers the row's pixels; alpha gets 128 along with the
    // colours.
    for (int y = 0; y < side; ++y) std::fill(buffer->row(y), buffer->row(y) + 4 * side, std::uint8_t{128});
    auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(buffer), {}));
    EXPECT_TRUE(destination->finalize());
    return destination->data();
}

}  // namespace test_support
