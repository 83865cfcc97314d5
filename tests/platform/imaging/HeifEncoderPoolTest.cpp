// The encoders' pool hands back its idle encoders and the HEVC encoder's own tables between
// pictures without changing what the next picture's file holds: a large picture stored as tiles
// and a picture stored whole are written byte for byte alike before and after.
#include "platform/imaging/HeifEncoderPool.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include <gtest/gtest.h>

#include <string>

namespace heif_encoder_pool_tests {

TEST(HeifEncoderPool, PicturesAreWrittenAlikeWithTheEncodersMemoryHandedBackBetween) {
    // Nine tiles across and two down; and a picture small enough to be stored whole.
    for (const auto& [width, height] : {std::pair{4200, 700}, std::pair{640, 480}}) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        const auto picture = imaging_test::blockPicture(width, height);
        const auto write = [&] {
            auto destination = imaging::ImageDestination::createWithData(imaging::type::heic).valueOr(nullptr);
            EXPECT_TRUE(destination->addImage(picture, {{imaging::property::thumbnailMaxPixelSize, 160}}));
            EXPECT_TRUE(destination->finalize()) << destination->error();
            return destination->data();
        };
        const foundation::Bytes first = write();
        imaging::HeifEncoderPool::releaseIdle();
        const foundation::Bytes second = write();
        ASSERT_FALSE(first.empty());
        EXPECT_EQ(first, second);
    }
}

}  // namespace heif_encoder_pool_tests
