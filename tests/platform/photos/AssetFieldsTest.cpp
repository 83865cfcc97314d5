// What an asset records of its files when it is saved: each resource's size, a video's length and
// frame size as shown, and the depth-effect subtype of a still that carries a depth map.
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/URL.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/media/LivePhotoMovieWriter.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "platform/photos/ResourceInspector.h"

#include "tests/support/HeifDerivedPicture.h"
#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace asset_fields_tests {

using foundation::Bytes;
using photos::AssetCreationRequest;
using photos::MediaSubtype;
using photos::ResourceType;

namespace {

Bytes jpeg(std::size_t padding) {
    Bytes b{0xFF, 0xD8, 0xFF, 0xC0, 0x00, 0x11, 0x08, 0x00, 30, 0x00, 40};
    b.insert(b.end(), padding, 7);
    return b;
}

// A box: its size, its type, its contents.
using heif_test::heif_derived_picture::box;

// The headers of a HEIF still whose properties hold an auxiliary picture of the given type.
Bytes heifWithAuxiliary(const std::string& auxiliaryType) {
    Bytes ftyp{'h', 'e', 'i', 'c', 0, 0, 0, 0, 'm', 'i', 'f', '1', 'h', 'e', 'i', 'c'};
    Bytes auxC{0, 0, 0, 0};
    auxC.insert(auxC.end(), auxiliaryType.begin(), auxiliaryType.end());
    auxC.push_back(0);
    Bytes meta{0, 0, 0, 0};
    const auto iprp = box("iprp", box("ipco", box("auxC", auxC)));
    meta.insert(meta.end(), iprp.begin(), iprp.end());
    Bytes file = box("ftyp", ftyp);
    const auto metaBox = box("meta", meta);
    file.insert(file.end(), metaBox.begin(), metaBox.end());
    return file;
}

using AssetFieldsTest = test_support::PhotoLibraryTest;

TEST_F(AssetFieldsTest, ResourcesKeepTheirSizesAsSaved) {
    const auto outside = root / "outside.dng";
    const Bytes raw = {'I', 'I', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 1, 2, 3};
    ASSERT_TRUE(foundation::FileSystem::writeAtomically(outside, raw));
    std::string identifier;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, jpeg(1000));
        request->addResource(ResourceType::alternatePhoto, foundation::URL::fileURL(outside));
        identifier = request->placeholderLocalIdentifier();
    }));
    const auto asset = library->fetchAsset(identifier);
    ASSERT_TRUE(asset);
    ASSERT_EQ(asset->resources().size(), 2u);
    EXPECT_EQ(asset->resources()[0].fileSize(), 1011);
    EXPECT_EQ(asset->resources()[1].fileSize(), static_cast<std::int64_t>(raw.size()));
    EXPECT_EQ(asset->duration(), 0) << "a still has no length";
    // The same from a fetch, which reads many rows at once.
    EXPECT_EQ(library->fetchAssets().at(0).resources()[0].fileSize(), 1011);
}

TEST_F(AssetFieldsTest, AVideoKeepsItsLengthAndItsFrameAsShown) {
    const auto movie = root / "clip.mov";
    media::LivePhotoMovieWriter::Settings settings;
    settings.frameRate = 30;
    settings.duration = 1;
    settings.stillDisplayTime = 0.5;
    settings.orientation = 6;  // a quarter turn: shown upright, 48 wide and 64 high
    std::vector<media::LivePhotoMovieWriter::Frame> frames;
    for (int i = 0; i < 30; ++i) frames.push_back(imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bgra8));
    ASSERT_TRUE(media::LivePhotoMovieWriter(settings).write(foundation::URL::fileURL(movie), frames).ok());

    std::string identifier;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::video, foundation::URL::fileURL(movie));
        identifier = request->placeholderLocalIdentifier();
    }));
    const auto asset = library->fetchAsset(identifier);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->mediaType(), photos::MediaType::video);
    EXPECT_NEAR(asset->duration(), 1.0, 0.05);
    EXPECT_EQ(asset->pixelWidth(), 48);
    EXPECT_EQ(asset->pixelHeight(), 64);
    EXPECT_EQ(asset->resources()[0].fileSize(), static_cast<std::int64_t>(std::filesystem::file_size(movie)));

    // Bytes that only look like a movie give no length and no size, and the save goes ahead.
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::video, Bytes{0, 0, 0, 12, 'f', 't', 'y', 'p', 'q', 't', ' ', ' ', 1, 2, 3});
        identifier = request->placeholderLocalIdentifier();
    }));
    const auto broken = library->fetchAsset(identifier);
    ASSERT_TRUE(broken);
    EXPECT_EQ(broken->duration(), 0);
    EXPECT_EQ(broken->pixelWidth(), 0);
}

// A small JPEG carrying a depth map, or a portrait matte alone, after its picture.
Bytes jpegWith(bool depth) {
    auto picture = imaging::PixelBuffer::make(16, 12, imaging::PixelFormat::bgra8);
    auto map = imaging::PixelBuffer::make(8, 6, imaging::PixelFormat::disparityFloat32);
    auto destination = imaging::ImageDestination::createWithData(imaging::type::jpeg).valueOr(nullptr);
    destination->addImage(imaging::Image::make(picture));
    if (depth)
        destination->addDepthData(imaging::DepthData::make(map).valueOr(nullptr));
    else
        destination->addMatte(imaging::MatteType::portraitEffects, picture);
    destination->finalize();
    return destination->data();
}

// A small JPEG or HEIF whose Exif block gives the custom rendering, and no depth map.
Bytes stillRendered(const char* type, int rendered) {
    auto picture = imaging::PixelBuffer::make(16, 12, imaging::PixelFormat::bgra8);
    auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
    destination->addImage(imaging::Image::make(picture),
                          foundation::ValueDictionary{{imaging::property::exif::dictionary,
                                                       foundation::ValueDictionary{{imaging::property::exif::customRendered, rendered}}}});
    destination->finalize();
    return destination->data();
}

TEST_F(AssetFieldsTest, AStillWithADepthMapIsADepthEffectPhoto) {
    struct Case {
        const char* name;
        Bytes data;
        bool depth;
    };
    const std::vector<Case> cases = {
        {"depth", heifWithAuxiliary("urn:mpeg:hevc:2015:auxid:2"), true},
        {"depth by the newer name", heifWithAuxiliary("urn:mpeg:mpegB:cicp:systems:auxiliary:depth"), true},
        {"a matte only", heifWithAuxiliary("urn:orvela:photo:aux:portraitmatte"), false},
        {"a plain JPEG", jpeg(10), false},
        {"a JPEG with a depth map", jpegWith(true), true},
        {"a JPEG with a matte only", jpegWith(false), false},
        // Marked as a portrait by the camera, with no map in the file.
        {"a JPEG rendered as a portrait", stillRendered(imaging::type::jpeg, 8), true},
        {"a HEIF rendered as a portrait", stillRendered(imaging::type::heic, 8), true},
        {"a JPEG of another custom rendering", stillRendered(imaging::type::jpeg, 1), false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(photos::ResourceInspector::inspect(c.data).depthEffect, c.depth) << c.name;
        std::string identifier;
        ASSERT_TRUE(library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(ResourceType::photo, c.data);
            identifier = request->placeholderLocalIdentifier();
        }));
        EXPECT_EQ(photos::contains(library->fetchAsset(identifier)->mediaSubtypes(), MediaSubtype::photoDepthEffect), c.depth)
            << c.name;
    }
}

}  // namespace

}  // namespace asset_fields_tests
