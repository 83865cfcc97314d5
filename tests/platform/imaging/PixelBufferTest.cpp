// Pixel buffers: new ones start zeroed, frames' buffers come from a pool that hands back storage
// of released frames, and both refuse impossible sizes.
#include "platform/imaging/PixelBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

namespace pixel_buffer_tests {
namespace {

using imaging::PixelBuffer;
using imaging::PixelFormat;

TEST(PixelBufferTest, RecycledFrameStorageNeverLeaksIntoAZeroedBuffer) {
    // A frame buffer is filled and released: the next frame of its size gets its storage back
    // (uncleared, as the renderer overwrites it), while make() of the same size is all zeros.
    const std::uint8_t* storage = nullptr;
    {
        const auto frame = PixelBuffer::makeForOverwrite(64, 48, PixelFormat::bgra8);
        ASSERT_NE(frame, nullptr);
        std::memset(frame->data(), 0xAB, frame->size());
        storage = frame->data();
    }
    const auto next = PixelBuffer::makeForOverwrite(64, 48, PixelFormat::bgra8);
    EXPECT_EQ(next->data(), storage);
    EXPECT_EQ(next->size(), 64u * 48u * 4u);
    const auto zeroed = PixelBuffer::make(64, 48, PixelFormat::bgra8);
    EXPECT_TRUE(std::all_of(zeroed->data(), zeroed->data() + zeroed->size(), [](std::uint8_t b) { return b == 0; }));
    // A copy of a pooled buffer is an ordinary buffer with the same bytes.
    std::memset(next->data(), 0x5A, next->size());
    const auto copy = next->copy();
    EXPECT_EQ(std::memcmp(copy->data(), next->data(), next->size()), 0);
}

TEST(PixelBufferTest, FrameBuffersRefuseImpossibleSizes) {
    struct Case {
        int width, height;
    };
    for (const Case& c : {Case{0, 10}, Case{10, -1}, Case{PixelBuffer::kMaxSide + 1, 1}, Case{20000, 20000}}) {
        SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
        EXPECT_EQ(PixelBuffer::makeForOverwrite(c.width, c.height, PixelFormat::bgra8), nullptr);
        const auto size = PixelBuffer::checkSize(c.width, c.height);
        ASSERT_FALSE(size);
        EXPECT_NE(size.error().find("is not supported"), std::string::npos) << size.error();
    }
}

}  // namespace
}  // namespace pixel_buffer_tests
