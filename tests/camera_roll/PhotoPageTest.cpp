// The photo page over a real library: the best picture at hand shows before the full one has
// been decoded, and a stored file that no longer decodes is said to be so.
#include "tests/support/RunMainUntil.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "artwork/MetadataGlyphs.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_roll/ExifAssetLayer.h"
#include "camera_roll/ExifViewVC.h"
#include "camera_roll/ExifPageReader.h"
#include "camera_roll/PeekingEXIFSummary.h"
#include "camera_roll/PhotoMetadataText.h"
#include "platform/imaging/DecodeCounter.h"
#include "platform/imaging/DepthData.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Window.h"
#include "platform/device/DeviceProfile.h"
#include "platform/layers/Layer.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/ImageSource.h"
#include "platform/imaging/MatteType.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/AssetThumbnail.h"
#include "platform/photos/Library.h"
#include "platform/foundation/Log.h"
#include "platform/dispatch/Clock.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Locale.h"
#include "platform/media/LivePhotoMovieWriter.h"
#include "platform/ui/Application.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/Window.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/LivePhotoView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "tests/support/DetailedMovie.h"
#include "tests/support/GreyJpeg.h"
#include "tests/support/LogCapture.h"
#include "platform/media/Player.h"
#include "platform/ui/PlayerViewController.h"
#include "tests/support/PhotoLibraryTest.h"

#include <sqlite3.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <iterator>
#include <optional>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>
#include <thread>

namespace photo_page_tests {

using namespace photos;

namespace {

class PhotoPageTest : public test_support::PhotoLibraryTest {
protected:
    Asset save(const foundation::Bytes& still) { return saveStill(still); }

    // A page laid out at phone size, its picture asked for as it appears.
    static std::shared_ptr<CameraRollPhotoVC> showPage(const Asset& asset) {
        auto page = std::make_shared<CameraRollPhotoVC>(asset, 0, true);
        page->view()->setFrame({{0, 0}, {390, 844}});
        page->view()->layoutIfNeeded();
        page->viewWillAppear(false);
        return page;
    }

    // Turns the main queue one item at a time until `condition` holds.
    static bool runUntil(const std::function<bool()>& condition) { return test_support::runMainUntil(condition); }

    static int shownWidth(const CameraRollPhotoVC& page) {
        const auto image = page.imageView()->image();
        return image ? image->bitmap().pixelWidth() : 0;
    }
};

}  // namespace

// A 600 × 400 HEIF that stores a 60-pixel thumbnail: the thumbnail shows first, then the full
// picture.
TEST_F(PhotoPageTest, TheStoredThumbnailShowsBeforeTheFullPicture) {
    auto buffer = imaging::PixelBuffer::make(600, 400, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 400; ++y)
        for (int x = 0; x < 600; ++x) {
            std::uint8_t* pixel = buffer->row(y) + 4 * x;
            pixel[0] = 200, pixel[1] = static_cast<std::uint8_t>(x / 3), pixel[2] = 30, pixel[3] = 255;
        }
    auto destination = imaging::ImageDestination::createWithData("public.heic").valueOr(nullptr);
    foundation::ValueDictionary properties;
    properties.set(imaging::property::thumbnailMaxPixelSize, std::int64_t{60});
    ASSERT_TRUE(destination->addImage(imaging::Image::make(buffer), properties)) << destination->error();
    ASSERT_TRUE(destination->finalize()) << destination->error();
    const auto page = showPage(save(destination->data()));

    ASSERT_TRUE(runUntil([&] { return shownWidth(*page) > 0; }));
    EXPECT_EQ(shownWidth(*page), 60);
    // The full picture, made to the page's pixel size.
    ASSERT_TRUE(runUntil([&] { return shownWidth(*page) > 60; }));
    EXPECT_GE(shownWidth(*page), 390);
    EXPECT_FALSE(page->unavailableLabel());
}

// The file written over with text after it was saved: the page says it cannot be shown.
TEST_F(PhotoPageTest, AFileThatNoLongerDecodesIsSaidToBeSo) {
    auto buffer = imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bgra8);
    auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(imaging::Image::make(buffer), {})) << destination->error();
    ASSERT_TRUE(destination->finalize()) << destination->error();
    const auto asset = save(destination->data());
    for (const auto& resource : asset.resources()) {
        std::ofstream damaged(library->resourceFileURL(resource)->path(), std::ios::binary | std::ios::trunc);
        damaged << "not a picture";
    }
    const auto page = showPage(asset);
    ASSERT_TRUE(runUntil([&] { return page->unavailableLabel() != nullptr; }));
    EXPECT_EQ(page->unavailableLabel()->text(), "This photo cannot be shown.");
    EXPECT_FALSE(page->imageView()->image());
}

// Zoomed in and scrolled, turned to landscape and back: the content stays the page's size times
// the zoom, and every constraint of the page holds (none is left out of the layout).
TEST_F(PhotoPageTest, AZoomedAndScrolledPageKeepsItsContentTheSizeOfThePage) {
    auto buffer = imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bgra8);
    auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(imaging::Image::make(buffer), {})) << destination->error();
    ASSERT_TRUE(destination->finalize()) << destination->error();
    const auto page = showPage(save(destination->data()));
    std::vector<std::string> warnings;
    foundation::resetLogOnceKeys();
    const auto previous = foundation::setLogSink([&](foundation::LogLevel level, const std::string& text) {
        if (level == foundation::LogLevel::Warning) warnings.push_back(text);
    });
    auto& scroll = *page->photoScrollView();
    scroll.setZoomScale(2);
    scroll.setContentOffset({150, 300});
    const struct {
        gfx::Size page;
    } cases[] = {{{390, 844}}, {{844, 390}}, {{390, 844}}};
    for (const auto& c : cases) {
        page->view()->setFrame({{0, 0}, c.page});
        page->view()->setNeedsLayout();
        page->view()->layoutIfNeeded();
        EXPECT_DOUBLE_EQ(scroll.contentSize().width, c.page.width * 2);
        EXPECT_DOUBLE_EQ(scroll.contentSize().height, c.page.height * 2);
    }
    foundation::setLogSink(previous);
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}
// A page that leaves the screen drops its zoom, its transform and its picture; back on screen it
// asks for the picture again.
TEST_F(PhotoPageTest, APageThatLeavesForgetsItsZoomAndPictureAndLoadsItOnReturn) {
    const auto page = showPage(save(test_support::greyJpeg(32)));
    ASSERT_TRUE(runUntil([&] { return shownWidth(*page) > 0; }));
    page->photoScrollView()->setZoomScale(3, false);
    page->view()->setTransform(gfx::AffineTransform::scaling(0.5, 0.5));
    page->viewWillDisappear(false);
    page->viewDidDisappear(false);
    EXPECT_DOUBLE_EQ(page->photoScrollView()->zoomScale(), 1);
    EXPECT_EQ(page->view()->transform(), gfx::AffineTransform::identity());
    EXPECT_FALSE(page->imageView()->image());
    EXPECT_EQ(page->depthMapMode(), 0);
    page->viewWillAppear(false);
    EXPECT_TRUE(runUntil([&] { return shownWidth(*page) > 0; }));
}

// A large photo's page decodes the photo once: its histogram's picture and the metadata panel's
// share that decode, or take the grid's kept picture, never the original again.
TEST_F(PhotoPageTest, APageDecodesItsPhotoOnceForItselfItsHistogramAndThePanel) {
    auto buffer = imaging::PixelBuffer::make(1200, 900, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1200; ++x) {
            std::uint8_t* pixel = buffer->row(y) + 4 * x;
            pixel[0] = 30, pixel[1] = static_cast<std::uint8_t>(x / 5), pixel[2] = 200, pixel[3] = 255;
        }
    for (const bool keptAtSave : {false, true}) {
        for (const char* type : {"public.heic", "public.png"}) {
            SCOPED_TRACE(std::string(type) + (keptAtSave ? " with its grid picture" : " without"));
            auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
            ASSERT_TRUE(destination->addImage(imaging::Image::make(buffer), {}));
            ASSERT_TRUE(destination->finalize());
            std::string id;
            ASSERT_TRUE(library->performChangesAndWait([&] {
                auto request = AssetCreationRequest::creationRequestForAsset();
                request->addResource(ResourceType::photo, destination->data());
                if (keptAtSave) request->setThumbnail(*AssetThumbnail::make(buffer, imaging::Orientation::up));
                id = request->placeholderLocalIdentifier();
            }));
            const auto asset = *library->fetchAsset(id);

            const auto before = imaging::DecodeCounter::largeDecodes();
            const auto page = showPage(asset);
            ASSERT_TRUE(runUntil([&] { return page->exifImage() != nullptr; }));
            const auto reader = std::make_shared<ExifPageReader>(std::weak_ptr<ExifViewVC>{});
            ASSERT_TRUE(runUntil([&] { return reader->read(asset, page->exifImage())->exifImage != nullptr; }));
            EXPECT_EQ(imaging::DecodeCounter::largeDecodes() - before, 1u);
            EXPECT_TRUE(reader->read(asset)->exifDictionary);
            // The histogram's picture is the photo's, reduced.
            const auto& histogram = *reader->read(asset)->exifImage;
            EXPECT_LE(std::max(histogram.width(), histogram.height()), 1024);
            EXPECT_NEAR(histogram.width() * 3, histogram.height() * 4, 4);
        }
    }
}
// A large TIFF or DNG page is read at the size it shows, never decoded whole: it shows what the
// whole picture decoded, then reduced to that size, showed (a RAW photo through its quick look).
TEST_F(PhotoPageTest, ATiffOrRawPageShowsItsPictureWithoutDecodingItWhole) {
    auto picture = imaging::PixelBuffer::make(1600, 1200, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x) {
            std::uint8_t* pixel = picture->row(y) + 4 * x;
            pixel[0] = static_cast<std::uint8_t>(x / 7), pixel[1] = static_cast<std::uint8_t>((x + y) % 251);
            pixel[2] = static_cast<std::uint8_t>(y / 5), pixel[3] = 255;
        }
    // A mosaic whose quick look (half its size) is still larger than the page shows it.
    auto mosaic = imaging::PixelBuffer::make(3200, 2400, imaging::PixelFormat::bayer16);
    for (int y = 0; y < 2400; ++y)
        for (int x = 0; x < 3200; ++x)
            reinterpret_cast<std::uint16_t*>(mosaic->row(y))[x] = static_cast<std::uint16_t>((x * 20 + y * 13) % 65536);
    for (const char* type : {"public.tiff", "com.adobe.raw-image"}) {
        SCOPED_TRACE(type);
        const bool raw = std::string(type) == "com.adobe.raw-image";
        auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
        ASSERT_TRUE(destination->addImage(imaging::Image::make(raw ? mosaic : picture), {}));
        ASSERT_TRUE(destination->finalize());
        const auto asset = save(destination->data());
        const auto before = imaging::DecodeCounter::largeDecodes();
        const auto page = showPage(asset);
        ASSERT_TRUE(runUntil([&] { return page->exifImage() != nullptr; }));
        EXPECT_EQ(imaging::DecodeCounter::largeDecodes(), before);
        const auto shown = page->imageView()->image();
        ASSERT_TRUE(shown);
        const gfx::Bitmap& bitmap = shown->bitmap();
        // The whole picture, as the page made it before.
        const auto whole = imaging::ImageSource::create(destination->data()).value()->image(0).valueOr(nullptr);
        std::shared_ptr<const imaging::PixelBuffer> expected = whole->sharedPixelBuffer();
        if (raw) expected = imaging::bayerPreview(*expected);
        expected = imaging::scaledToFit(expected, std::max(bitmap.pixelWidth(), bitmap.pixelHeight()));
        ASSERT_EQ(bitmap.pixelWidth(), expected->width());
        ASSERT_EQ(bitmap.pixelHeight(), expected->height());
        int largest = 0;
        for (int y = 0; y < expected->height(); ++y)
            for (int x = 0; x < expected->width(); ++x) {
                const std::uint32_t got = bitmap.data()[std::size_t(y) * std::size_t(bitmap.pixelWidth()) + std::size_t(x)];
                for (int c = 0; c < 4; ++c)
                    largest = std::max(largest, std::abs(int((got >> (8 * c)) & 0xFF) - int(expected->row(y)[4 * x + c])));
            }
        EXPECT_LE(largest, 1);
    }
}

// A photo kept as two files (a RAW beside its processed picture) is as large as both: the panel's
// summary shows their sum, not the processed file's size alone.
TEST_F(PhotoPageTest, ThePanelsFileSizeCountsEveryFileOfThePhoto) {
    auto buffer = imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bgra8);
    auto destination = imaging::ImageDestination::createWithData("public.jpeg").valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(imaging::Image::make(buffer), {})) << destination->error();
    ASSERT_TRUE(destination->finalize()) << destination->error();
    const foundation::Bytes raw(300000, 0x5A);
    photos::ResourceCreationOptions rawOptions;
    rawOptions.uniformTypeIdentifier = "com.adobe.raw-image";
    std::string id;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, destination->data());
        request->addResource(ResourceType::alternatePhoto, raw, rawOptions);
        id = request->placeholderLocalIdentifier();
    }));
    const auto asset = *library->fetchAsset(id);
    std::int64_t onDisk = 0;
    for (const auto& resource : asset.resources())
        onDisk += static_cast<std::int64_t>(std::filesystem::file_size(library->resourceFileURL(resource)->path()));
    ASSERT_EQ(onDisk, static_cast<std::int64_t>(destination->data().size() + raw.size()));
    const auto reader = std::make_shared<ExifPageReader>(std::weak_ptr<ExifViewVC>{});
    EXPECT_EQ(reader->read(asset)->assetFileSize, onDisk);
}

namespace {

// The peeked page's strip, if it shows one.
std::shared_ptr<PeekingEXIFSummary> stripOf(CameraRollPhotoVC& page) {
    for (const auto& view : page.view()->subviews())
        if (auto strip = std::dynamic_pointer_cast<PeekingEXIFSummary>(view)) return strip;
    return nullptr;
}

// The texts of the labels under a view, in the order they lie in the tree.
void collectTexts(const ui::View& view, std::vector<std::string>& texts) {
    for (const auto& child : view.subviews()) {
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(child)) texts.push_back(label->text());
        collectTexts(*child, texts);
    }
}

// A small picture of the type with the given properties, and, where asked, a depth map and a
// portrait matte stored with it.
foundation::Bytes smallPicture(const char* type, const foundation::ValueDictionary& properties, bool depth = false,
                               bool matte = false) {
    auto buffer = imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* pixel = buffer->row(y) + 4 * x;
            pixel[0] = 40, pixel[1] = static_cast<std::uint8_t>(x * 4), pixel[2] = 200, pixel[3] = 255;
        }
    auto destination = imaging::ImageDestination::createWithData(type).valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(buffer), properties)) << destination->error();
    if (depth) {
        auto map = imaging::PixelBuffer::make(16, 12, imaging::PixelFormat::depthFloat32);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const float metres = x < 8 ? 1.0f : 3.0f;
                std::memcpy(map->row(y) + x * 4, &metres, 4);
            }
        EXPECT_TRUE(destination->addDepthData(imaging::DepthData::make(map).valueOr(nullptr))) << destination->error();
    }
    if (matte) {
        auto grey = imaging::PixelBuffer::make(32, 24, imaging::PixelFormat::bgra8);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                std::uint8_t* pixel = grey->row(y) + 4 * x;
                pixel[0] = pixel[1] = pixel[2] = x < 16 ? 255 : 0, pixel[3] = 255;
            }
        EXPECT_TRUE(destination->addMatte(imaging::MatteType::portraitEffects, grey)) << destination->error();
    }
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

}  // namespace

// A peeked photo shows the strip of its shot values only when it carries an Exif block: one
// without (a plain PNG) shows none at all, not a strip holding its file type alone; one whose Exif
// block holds none of the values shows its file type.
TEST_F(PhotoPageTest, APeekedPhotoShowsItsShotValuesOnlyWithAnExifBlock) {
    foundation::ValueDictionary dateOnly, shot;
    {
        foundation::ValueDictionary exif;
        exif.set("DateTimeOriginal", "2024:05:01 10:00:00");
        dateOnly.set("{Exif}", exif);
        exif.set("FNumber", 1.8);
        exif.set("ExposureTime", 0.004);
        exif.set("ISOSpeedRatings", foundation::ValueArray{std::int64_t{100}});
        shot.set("{Exif}", exif);
    }
    struct Case {
        const char* type;
        const foundation::ValueDictionary* properties;
        std::vector<std::string> texts;  // empty: no strip
    };
    const foundation::ValueDictionary none;
    const std::string nbsp = "\u00A0";
    for (const auto& [type, properties, texts] : {
             Case{"public.png", &none, {}},
             Case{"public.jpeg", &none, {}},
             Case{"public.jpeg", &dateOnly, {"", "", "", "", "JPEG"}},
             Case{"public.jpeg", &shot, {"", "f/1.8", "iso" + nbsp + "100", "1/250" + nbsp + "sec", "JPEG"}},
         }) {
        SCOPED_TRACE(std::string(type) + " with " + std::to_string(properties->size()) + " blocks");
        const auto page = showPage(save(smallPicture(type, *properties)));
        ASSERT_TRUE(runUntil([&] { return page->exifDictionary().has_value(); }));
        const auto strip = stripOf(*page);
        if (texts.empty()) {
            EXPECT_FALSE(strip);
            continue;
        }
        ASSERT_TRUE(strip);
        std::vector<std::string> shown;
        collectTexts(*strip, shown);
        EXPECT_EQ(shown, texts);
    }
}

// The strip's file type names a RAW file: "DNG" for a RAW photo alone, "HEIC|DNG" for a RAW kept
// beside its HEIF picture, whose file type reads "heic+RAW".
TEST_F(PhotoPageTest, TheStripsFileTypeNamesTheRawFile) {
    foundation::ValueDictionary properties;
    {
        foundation::ValueDictionary exif;
        exif.set("FNumber", 2.0);
        properties.set("{Exif}", exif);
    }
    auto mosaic = imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bayer16);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) reinterpret_cast<std::uint16_t*>(mosaic->row(y))[x] = static_cast<std::uint16_t>(x * 900);
    auto dng = imaging::ImageDestination::createWithData("com.adobe.raw-image").valueOr(nullptr);
    // The RAW file's block holds one value more than the picture's.
    foundation::ValueDictionary rawProperties = properties;
    {
        foundation::ValueDictionary exif = *properties.find("{Exif}")->ifDictionary();
        exif.set("ExposureTime", 0.01);
        rawProperties.set("{Exif}", exif);
    }
    ASSERT_TRUE(dng->addImage(imaging::Image::make(mosaic), rawProperties)) << dng->error();
    ASSERT_TRUE(dng->finalize()) << dng->error();
    photos::ResourceCreationOptions rawOptions;
    rawOptions.uniformTypeIdentifier = "com.adobe.raw-image";
    struct Case {
        bool withHeif;
        const char* stripType;
        const char* fileType;
    };
    for (const auto& [withHeif, stripType, fileType] : {Case{false, "DNG", "raw-image+RAW"}, Case{true, "HEIC|DNG", "heic+RAW"}}) {
        SCOPED_TRACE(stripType);
        std::string id;
        ASSERT_TRUE(library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            if (withHeif) {
                request->addResource(ResourceType::photo, smallPicture("public.heic", properties));
                request->addResource(ResourceType::alternatePhoto, dng->data(), rawOptions);
            } else {
                request->addResource(ResourceType::photo, dng->data(), rawOptions);
            }
            id = request->placeholderLocalIdentifier();
        }));
        const auto page = showPage(*library->fetchAsset(id));
        ASSERT_TRUE(runUntil([&] { return page->assetFileType().has_value(); }));
        EXPECT_EQ(*page->assetFileType(), fileType);
        const auto strip = stripOf(*page);
        ASSERT_TRUE(strip);
        std::vector<std::string> shown;
        collectTexts(*strip, shown);
        ASSERT_EQ(shown.size(), 5u);
        EXPECT_EQ(shown[1], "f/2");
        EXPECT_EQ(shown[4], stripType);
        // Once read, the RAW file's own dictionary stands in for the picture's.
        if (withHeif) {
            EXPECT_TRUE(runUntil([&] {
                const auto* exif = metadataDictionary(&*page->exifDictionary(), "{Exif}");
                return exif && exif->find("ExposureTime");
            }));
        }
    }
}

namespace {

// A movie of `seconds` at `rate` frames a second, `width` × `height`, written as the camera writes
// its movies.
foundation::Bytes movieOf(const std::filesystem::path& folder, int width, int height, double rate, double seconds) {
    std::filesystem::create_directories(folder);
    const auto file = folder / "clip.mov";
    media::LivePhotoMovieWriter::Settings settings;
    settings.frameRate = rate;
    settings.duration = seconds;
    settings.stillDisplayTime = seconds / 2;
    settings.includesAudio = true;
    settings.width = width;
    settings.height = height;
    const auto frame = imaging::PixelBuffer::make(64, 36, imaging::PixelFormat::bgra8);
    const auto frames = static_cast<std::size_t>(std::ceil(rate * seconds));
    const auto written = media::LivePhotoMovieWriter(settings).write(foundation::URL::fileURL(file),
                                                                        std::vector<media::LivePhotoMovieWriter::Frame>(frames, frame));
    EXPECT_TRUE(written.ok()) << written.message;
    std::ifstream in(file, std::ios::binary);
    return foundation::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A short HLG movie, which the page reads as HDR video; nothing when ffmpeg is not at hand. Its
// frames are a flat grey: the page reads the movie's size, rate, length and transfer, not its
// picture, and a moving test pattern took twice the time to encode.
std::optional<foundation::Bytes> hdrMovie(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder);
    const auto file = folder / "hlg.mov";
    const std::string command = "ffmpeg -v error -y -f lavfi -i color=c=gray:size=1920x1080:rate=30 -t 1 -c:v libx264 -preset ultrafast "
                                "-pix_fmt yuv420p -color_primaries bt2020 -color_trc arib-std-b67 -colorspace bt2020nc "
                                "-movflags +write_colr '" + file.string() + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    return foundation::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

}  // namespace

// The strip of each kind of peeked item, slot by slot: the 35 mm focal length (or the lens's own,
// as a plain decimal) in millimetres and the ISO in the locale's grouping; a screenshot's title in
// place of its focal length; "LIVE" for a Live Photo; and a video's resolution class, "HDR", its
// frame rate to one decimal, its length and "VIDEO".
TEST_F(PhotoPageTest, EachKindOfPeekedItemShowsItsOwnStrip) {
    foundation::Locale::setCurrent(foundation::Locale("en_US"));
    const std::string nb = "\u00A0";
    const auto exifOf = [](std::initializer_list<std::pair<const char*, foundation::Value>> values) {
        foundation::ValueDictionary exif, properties;
        for (const auto& [key, value] : values) exif.set(key, value);
        properties.set("{Exif}", exif);
        return properties;
    };
    const auto shot = exifOf({{"FocalLenIn35mmFilm", std::int64_t{26}}, {"FocalLength", 4.2}, {"FNumber", 1.78},
                              {"ISOSpeedRatings", foundation::ValueArray{std::int64_t{1600}}}, {"ExposureTime", 0.5}});
    const auto lensOnly = exifOf({{"FocalLength", 4.2}});
    const auto wholeLens = exifOf({{"FocalLength", 4.0}});
    const auto colourOnly = exifOf({{"ColorSpace", std::int64_t{1}}});
    const auto folder = root / "movies";
    enum class Kind { photo, screenshot, live, video };
    struct Case {
        const char* name;
        Kind kind;
        std::function<std::optional<foundation::Bytes>()> file;
        std::vector<std::string> texts;
    };
    const Case cases[] = {
        {"35 mm focal length and a grouped ISO", Kind::photo, [&] { return smallPicture("public.heic", shot); },
         {"26" + nb + "mm", "f/1.78", "iso" + nb + "1,600", "1/2.0" + nb + "sec", "HEIC"}},
        {"the lens's focal length alone", Kind::photo, [&] { return smallPicture("public.jpeg", lensOnly); },
         {"4.2" + nb + "mm", "", "", "", "JPEG"}},
        {"a whole focal length", Kind::photo, [&] { return smallPicture("public.jpeg", wholeLens); }, {"4.0" + nb + "mm", "", "", "", "JPEG"}},
        {"a screenshot", Kind::screenshot, [&] { return smallPicture("public.png", colourOnly); }, {"SCREENSHOT", "", "", "", "PNG"}},
        {"a screenshot with a focal length", Kind::screenshot, [&] { return smallPicture("public.png", lensOnly); },
         {"SCREENSHOT", "", "", "", "PNG"}},
        {"a Live Photo", Kind::live, [&] { return smallPicture("public.heic", shot); },
         {"26" + nb + "mm", "f/1.78", "iso" + nb + "1,600", "1/2.0" + nb + "sec", "LIVE"}},
        {"a 720p video", Kind::video, [&] { return movieOf(folder / "720", 1280, 720, 29.97, 2); },
         {"720p", "", "30.0 fps", "00:02", "VIDEO"}},
        {"an SD video", Kind::video, [&] { return movieOf(folder / "sd", 640, 480, 24, 1); }, {"SD", "", "24.0 fps", "00:01", "VIDEO"}},
        {"an HDR video", Kind::video, [&] { return hdrMovie(folder / "hdr"); }, {"1080p", "HDR", "30.0 fps", "00:01", "VIDEO"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto file = c.file();
        if (!file) {
            std::cout << "[ SKIPPED  ] " << c.name << ": ffmpeg is not at hand\n";
            continue;
        }
        std::string id;
        ASSERT_TRUE(library->performChangesAndWait([&] {
            auto request = AssetCreationRequest::creationRequestForAsset();
            request->addResource(c.kind == Kind::video ? ResourceType::video : ResourceType::photo, *file);
            if (c.kind == Kind::live) request->addResource(ResourceType::pairedVideo, movieOf(folder / "paired", 64, 36, 30, 1));
            id = request->placeholderLocalIdentifier();
        }));
        if (c.kind == Kind::screenshot) {
            // Screenshots come from the system, not from a save of this application: marked as one
            // in the library's index, and the library opened again.
            library.reset();
            Library::resetShared();
            sqlite3* db = nullptr;
            ASSERT_EQ(sqlite3_open((root / "data" / "photos" / "library.sqlite").c_str(), &db), SQLITE_OK);
            const std::string statement = "UPDATE assets SET media_subtypes = " +
                                          std::to_string(static_cast<std::uint32_t>(MediaSubtype::photoScreenshot)) +
                                          " WHERE identifier = '" + id + "'";
            EXPECT_EQ(sqlite3_exec(db, statement.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
            sqlite3_close(db);
            library = Library::shared();
        }
        const auto asset = *library->fetchAsset(id);
        ASSERT_EQ(contains(asset.mediaSubtypes(), MediaSubtype::photoScreenshot), c.kind == Kind::screenshot);
        ASSERT_EQ(contains(asset.mediaSubtypes(), MediaSubtype::photoLive), c.kind == Kind::live);
        const auto page = showPage(asset);
        ASSERT_TRUE(runUntil([&] { return stripOf(*page) != nullptr; }));
        std::vector<std::string> shown;
        collectTexts(*stripOf(*page), shown);
        EXPECT_EQ(shown, c.texts);
        // What the pager and the metadata panel read besides: the type's last part and the size of
        // all the item's files (a Live Photo's movie too).
        const auto type = asset.uniformTypeIdentifier();
        EXPECT_EQ(page->assetFileType(), type.substr(type.rfind('.') + 1));
        std::int64_t onDisk = 0;
        for (const auto& resource : asset.resources())
            onDisk += static_cast<std::int64_t>(std::filesystem::file_size(library->resourceFileURL(resource)->path()));
        EXPECT_EQ(page->assetFileSize(), onDisk);
    }
    foundation::Locale::setCurrent(std::nullopt);
}

// The strip of a page in a window: none on a phone held sideways (either way), but one on a
// tablet held so; where it shows, it stays for 3 s, fades out in half a second and is then taken
// away.
TEST_F(PhotoPageTest, TheStripShowsOnlyUprightOnAPhoneAndFadesAwayAfterThreeSeconds) {
    foundation::ValueDictionary properties;
    {
        foundation::ValueDictionary exif;
        exif.set("FNumber", 2.8);
        properties.set("{Exif}", exif);
    }
    const auto asset = save(smallPicture("public.jpeg", properties));
    struct Case {
        const char* device;
        ui::InterfaceOrientation orientation;
        bool strip;
    };
    for (const auto& [device, orientation, strip] :
         {Case{"phone-notched", ui::InterfaceOrientation::portrait, true}, Case{"phone-notched", ui::InterfaceOrientation::landscapeLeft, false},
          Case{"phone-notched", ui::InterfaceOrientation::landscapeRight, false}, Case{"tablet", ui::InterfaceOrientation::landscapeLeft, true}}) {
        SCOPED_TRACE(std::string(device) + (strip ? " showing" : " not showing"));
        ui::Application::resetShared();
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(device)));
        ui::Screen::reset();
        auto page = std::make_shared<CameraRollPhotoVC>(asset, 0, true);
        auto window = ui::Window::make();
        window->setInterfaceOrientation(orientation);
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        page->viewWillAppear(false);
        ASSERT_TRUE(runUntil([&] { return page->exifDictionary().has_value(); }));
        dispatch::Clock::advance(0);
        if (!strip) {
            EXPECT_FALSE(stripOf(*page));
        } else {
            const auto shown = stripOf(*page);
            ASSERT_TRUE(shown);
            page->view()->layoutIfNeeded();
            EXPECT_DOUBLE_EQ(shown->frame().size.height, 44);
            EXPECT_DOUBLE_EQ(shown->frame().maxY(), page->view()->bounds().maxY());
            EXPECT_DOUBLE_EQ(shown->frame().size.width, page->view()->bounds().size.width);
            // Blurred thinly, over the picture (which lies in the page's scroll view).
            const auto blur = std::dynamic_pointer_cast<ui::BlurEffect>(shown->effect());
            ASSERT_TRUE(blur);
            EXPECT_EQ(blur->style(), ui::BlurEffect::Style::systemUltraThinMaterial);
            const auto& layers = page->view()->subviews();
            const auto picture = std::find(layers.begin(), layers.end(), page->imageView()->superview());
            const auto over = std::find(layers.begin(), layers.end(), shown);
            ASSERT_NE(picture, layers.end());
            EXPECT_GT(over, picture);
            dispatch::Clock::advance(2.9);
            EXPECT_EQ(stripOf(*page).get(), shown.get());
            EXPECT_DOUBLE_EQ(shown->alpha(), 1);
            dispatch::Clock::advance(0.35);
            EXPECT_EQ(stripOf(*page).get(), shown.get()) << "fading";
            EXPECT_DOUBLE_EQ(shown->alpha(), 0);
            dispatch::Clock::advance(0.3);
            EXPECT_FALSE(stripOf(*page)) << "gone once faded";
            EXPECT_FALSE(shown->superview());
        }
        window.reset();
        page.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
    }
}

// A photo's depth map and portrait matte are read apart: a portrait matte without a depth map
// still offers the matte views (on the page and in the metadata panel's reading of it), a depth
// map without a matte offers the depth views.
TEST_F(PhotoPageTest, APortraitMatteAndADepthMapAreEachFoundAlone) {
    struct Case {
        const char* type;
        bool depth, matte;
    };
    for (const auto& [type, depth, matte] : {Case{"public.jpeg", false, false}, Case{"public.jpeg", false, true},
                                             Case{"public.jpeg", true, false}, Case{"public.heic", true, true},
                                             Case{"public.heic", false, true}}) {
        SCOPED_TRACE(std::string(type) + (depth ? " with depth" : " without depth") + (matte ? ", with a matte" : ", without"));
        const auto asset = save(smallPicture(type, {}, depth, matte));
        const auto page = showPage(asset);
        ASSERT_TRUE(runUntil([&] { return page->exifImage() != nullptr; }));
        EXPECT_EQ(page->hasDepthMaps(), depth);
        EXPECT_EQ(page->hasHeatMap(), matte);
        const auto reader = std::make_shared<ExifPageReader>(std::weak_ptr<ExifViewVC>{});
        ASSERT_TRUE(runUntil([&] { return reader->read(asset, page->exifImage())->exifImage != nullptr; }));
        EXPECT_EQ(reader->read(asset)->hasDepthMaps, depth);
        EXPECT_EQ(reader->read(asset)->hasHeatMap, matte);
    }
}

// The camera roll's text grows no larger than the largest size below the accessibility sizes,
// and the metadata panel's (whose lines have fixed heights) no larger than the one below that.
TEST(CameraRollTextSize, TheRollAndItsPanelStopGrowingBelowTheAccessibilitySizes) {
    using ui::ContentSizeCategory;
    const auto saved = ui::Screen::main()->preferredContentSizeCategory();
    const auto roll = std::make_shared<CameraRollVC>();
    const auto panel = ExifViewVC::make();
    struct Case {
        ContentSizeCategory preferred, roll, panel;
    };
    for (const auto& [preferred, inRoll, inPanel] : {
             Case{ContentSizeCategory::large, ContentSizeCategory::large, ContentSizeCategory::large},
             Case{ContentSizeCategory::extraExtraLarge, ContentSizeCategory::extraExtraLarge, ContentSizeCategory::extraExtraLarge},
             Case{ContentSizeCategory::accessibilityLarge, ContentSizeCategory::extraExtraExtraLarge, ContentSizeCategory::extraExtraLarge},
         }) {
        ui::Screen::main()->setPreferredContentSizeCategory(preferred);
        EXPECT_EQ(roll->view()->traitCollection().preferredContentSizeCategory, inRoll);
        EXPECT_EQ(panel->view()->traitCollection().preferredContentSizeCategory, inPanel);
    }
    ui::Screen::main()->setPreferredContentSizeCategory(saved);
    // Its bar's buttons are in the label colour, as its titles are, not the system's blue.
    EXPECT_EQ(roll->navigationBar()->tintColor(), gfx::Color::label());
}


// The download pie: the first report shows at least an eighth, animated; a pie that reaches the
// full circle fades and goes, one below it stays.
TEST_F(PhotoPageTest, TheDownloadPieShowsAtLeastAnEighthAndGoesOnceFull) {
    const auto asset = save(test_support::greyJpeg(32));
    const auto window = ui::Window::make();
    const auto page = std::make_shared<CameraRollPhotoVC>(asset, 0, false);
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    dispatch::Clock::advance(0);
    const auto pie = [&]() -> std::shared_ptr<layers::ShapeLayer> {
        for (const auto& layer : page->view()->layer()->sublayers()) {
            if (auto shape = std::dynamic_pointer_cast<layers::ShapeLayer>(layer)) return shape;
        }
        return nullptr;
    };
    page->showDownloadProgress(0.01);
    const auto ring = pie();
    ASSERT_TRUE(ring);
    EXPECT_EQ(ring->bounds().size, gfx::Size(36, 36));
    const auto bounds = page->view()->bounds();
    const auto insets = page->view()->safeAreaInsets();
    EXPECT_EQ(ring->position(), gfx::Point(bounds.maxX() - (insets.right + 34), insets.top + 42));
    EXPECT_DOUBLE_EQ(ring->strokeEnd(), 0.125);
    EXPECT_FALSE(ring->animationKeys().empty()) << "the pie fills over 0.2 s";
    dispatch::Clock::advance(1);
    EXPECT_EQ(pie(), ring) << "a pie below the full circle stays";
    page->showDownloadProgress(0.995);
    dispatch::Clock::advance(0.25);
    EXPECT_EQ(pie(), ring);
    dispatch::Clock::advance(0.5);
    EXPECT_FALSE(pie()) << "the full pie fades and goes";
}


// A portrait photo on the turned phone: the picture's rectangle has bars left and right only; the
// mask keeps its first corners however often it is prepared, and its square crop is centred; a
// zoomed picture goes back to zoom 1 when the phone turns.
TEST_F(PhotoPageTest, APortraitPhotoSidewaysAndTurnedBack) {
    ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched")));
    auto pixels = imaging::PixelBuffer::make(200, 300, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 300; ++y) std::memset(pixels->row(y), 0x80, 4 * 200);
    auto destination = imaging::ImageDestination::createWithData("public.png").valueOr(nullptr);
    ASSERT_TRUE(destination && destination->addImage(imaging::Image::make(pixels), {}) && destination->finalize());
    const auto asset = save(destination->data());
    auto window = ui::Window::make();
    const auto page = std::make_shared<CameraRollPhotoVC>(asset, 0, false);
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    window->setInterfaceOrientation(ui::InterfaceOrientation::landscapeLeft, false);
    dispatch::Clock::advance(1);
    ASSERT_TRUE(runUntil([&] { return page->imageView()->image() != nullptr; }));
    const auto bounds = page->view()->bounds();
    ASSERT_GT(bounds.size.width, bounds.size.height);
    const auto shown = page->imageRectInView();
    EXPECT_GT(shown.origin.x, 0);
    EXPECT_DOUBLE_EQ(shown.origin.y, 0);
    EXPECT_NEAR(shown.size.width / shown.size.height, 200.0 / 300.0, 1e-3);

    page->prepareMaskView(12);
    page->prepareMaskView(0);
    ASSERT_TRUE(page->maskView());
    EXPECT_DOUBLE_EQ(page->maskView()->layer()->cornerRadius(), 12);
    // Rounded the smooth way, over just the picture.
    EXPECT_EQ(page->maskView()->layer()->cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_EQ(page->maskView()->frame(), shown);
    const auto mask = page->maskView()->bounds();
    EXPECT_EQ(page->squareCropRect(), gfx::Rect(0, (mask.size.height - mask.size.width) / 2, mask.size.width, mask.size.width));
    EXPECT_DOUBLE_EQ(page->maskScale({0, 0, 80, 80}), 80 / mask.size.width);
    page->removeMaskView();
    EXPECT_FALSE(page->maskView());

    page->photoScrollView()->setZoomScale(3, false);
    window->setInterfaceOrientation(ui::InterfaceOrientation::portrait, true);
    dispatch::Clock::advance(1);
    EXPECT_DOUBLE_EQ(page->photoScrollView()->zoomScale(), 1);
    window.reset();
    ui::Screen::configure(nullptr);
}


// A video page: a round play button in the middle that presses to one player over the page, however
// quickly pressed again; as a peek, no button, and the video plays inside the page, muted and
// without controls.
TEST_F(PhotoPageTest, AVideoPlaysFromItsButtonOrInsideThePeek) {
    const auto movie = root / "movie.mov";
    ASSERT_TRUE(test_support::writeDetailedMovie(movie));
    std::string id;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        ResourceCreationOptions options;
        options.uniformTypeIdentifier = "com.apple.quicktime-movie";
        request->addResource(ResourceType::video, foundation::URL::fileURL(movie), options);
        id = request->placeholderLocalIdentifier();
    }));
    const auto asset = *library->fetchAsset(id);
    for (const bool peeking : {false, true}) {
        SCOPED_TRACE(peeking ? "peek" : "page");
        auto window = ui::Window::make();
        const auto page = std::make_shared<CameraRollPhotoVC>(asset, 0, peeking);
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        dispatch::Clock::advance(1);
        const auto button = page->videoPlayButton();
        ASSERT_TRUE(button);
        EXPECT_FALSE(page->photoScrollView()->isUserInteractionEnabled()) << "a video does not zoom";
        EXPECT_EQ(button->bounds().size, gfx::Size(72, 72));
        EXPECT_DOUBLE_EQ(button->layer()->cornerRadius(), 36);
        EXPECT_TRUE(button->clipsToBounds());
        EXPECT_EQ(button->backgroundColor(), gfx::Color::white().withAlphaComponent(0.8));
        // Its picture: the play glyph drawn a point beyond each edge of a 72-point image.
        const auto play = std::dynamic_pointer_cast<ui::Button>(button);
        ASSERT_TRUE(play && play->image());
        const gfx::Bitmap& got = play->image()->bitmap();
        const gfx::Bitmap want = gfx::renderImage({72, 72}, got.scale(), false, [] { drawVideoPlayButton({-1, -1, 74, 74}); });
        ASSERT_EQ(got.size(), (gfx::Size{72, 72}));
        ASSERT_EQ(got.pixelWidth(), want.pixelWidth());
        EXPECT_EQ(std::memcmp(got.data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0);
        EXPECT_EQ(button->center(), gfx::Point(page->view()->bounds().midX(), page->view()->bounds().midY()));
        EXPECT_EQ(button->superview(), page->view());
        EXPECT_EQ(button->isHidden(), peeking);
        if (peeking) {
            page->playForPeaking();
            ASSERT_TRUE(runUntil([&] { return page->children().size() == 1; }));
            const auto player = std::dynamic_pointer_cast<ui::PlayerViewController>(page->children().front());
            ASSERT_TRUE(player && player->player());
            EXPECT_TRUE(player->player()->isMuted());
            EXPECT_FALSE(player->showsPlaybackControls);
            EXPECT_EQ(player->view()->frame(), page->view()->bounds());
        } else {
            page->videoPlayButtonPressed();
            page->videoPlayButtonPressed();
            ASSERT_TRUE(runUntil([&] { return page->presentedViewController() != nullptr; }));
            dispatch::Clock::advance(1);
            const auto player = std::dynamic_pointer_cast<ui::PlayerViewController>(page->presentedViewController());
            ASSERT_TRUE(player);
            EXPECT_TRUE(player->showsTimecodes);
            EXPECT_EQ(player->presentingViewController(), page);
            EXPECT_FALSE(player->presentedViewController()) << "one player, not one over another";
        }
        page->viewWillDisappear(false);
        dispatch::Clock::advance(1);
        // Leaving takes the player away; the main queue runs until it has, however busy the
        // machine is.
        EXPECT_TRUE(runUntil([&] { return page->presentedViewController() == nullptr; })) << "the player goes with the page";
        window.reset();
    }
}


// Each press of the depth-maps button shows the next view with its caption, in the table's order,
// until the data lacks one or the system is too old for it; then the photo comes back. Without a
// depth map the round starts at the portrait matte.
TEST_F(PhotoPageTest, EachDepthViewInTurnWithItsCaptionUntilTheDataOrTheSystemEndsTheRound) {
    const auto withMattes = [](bool depth, std::initializer_list<imaging::MatteType> mattes) {
        auto buffer = imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bgra8);
        for (int y = 0; y < 48; ++y) std::memset(buffer->row(y), 0x70, 4 * 64);
        auto destination = imaging::ImageDestination::createWithData("public.heic").valueOr(nullptr);
        EXPECT_TRUE(destination->addImage(imaging::Image::make(buffer), {}));
        if (depth) {
            auto map = imaging::PixelBuffer::make(16, 12, imaging::PixelFormat::depthFloat32);
            for (int y = 0; y < 12; ++y)
                for (int x = 0; x < 16; ++x) {
                    const float metres = x < 8 ? 1.0f : 3.0f;
                    std::memcpy(map->row(y) + x * 4, &metres, 4);
                }
            EXPECT_TRUE(destination->addDepthData(imaging::DepthData::make(map).valueOr(nullptr)));
        }
        for (const auto matte : mattes) {
            auto grey = imaging::PixelBuffer::make(32, 24, imaging::PixelFormat::bgra8);
            for (int y = 0; y < 24; ++y) std::memset(grey->row(y), 0xC0, 4 * 32);
            EXPECT_TRUE(destination->addMatte(matte, grey)) << destination->error();
        }
        EXPECT_TRUE(destination->finalize()) << destination->error();
        return destination->data();
    };
    using M = imaging::MatteType;
    const auto all = withMattes(true, {M::portraitEffects, M::hair, M::skin, M::teeth, M::glasses, M::sky});
    const auto noDepth = withMattes(false, {M::portraitEffects, M::skin});
    const std::vector<std::string> captions = {"DEPTH MAP", "PORTRAIT MATTE", "HAIR MATTE", "SKIN MATTE", "TEETH MATTE", "GLASSES MATTE", "SKY MATTE"};
    struct Case {
        const char* name;
        const char* system;
        const foundation::Bytes* data;
        std::vector<int> modes;  // after each press
    };
    const Case cases[] = {
        {"all views", "18.2", &all, {1, 2, 3, 4, 5, 6, 7, 0}},
        {"system 14.0: no glasses or sky", "14.0", &all, {1, 2, 3, 4, 5, 0}},
        {"system 14.1: no sky", "14.1", &all, {1, 2, 3, 4, 5, 6, 0}},
        {"no depth map, no hair matte", "18.2", &noDepth, {2, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto profile = *device::DeviceProfile::load("phone-notched");
        profile.systemVersion = *device::SystemVersion::parse(c.system);
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(profile));
        const auto page = showPage(save(smallPicture("public.jpeg", {})));
        for (const int mode : c.modes) {
            page->showNextDepthMap(*c.data, 1);
            EXPECT_EQ(page->depthMapMode(), mode);
            std::shared_ptr<ExifAssetLayer> caption;
            for (const auto& layer : page->view()->layer()->sublayers()) {
                if (auto found = std::dynamic_pointer_cast<ExifAssetLayer>(layer)) caption = found;
            }
            if (mode == 0) {
                EXPECT_FALSE(caption) << "back to the photo: no caption";
                continue;
            }
            ASSERT_TRUE(caption);
            EXPECT_EQ(caption->string(), std::optional<std::string>(captions[static_cast<std::size_t>(mode - 1)]));
            EXPECT_EQ(caption->iconNumber(), 5);
            EXPECT_EQ(caption->bounds().size, gfx::Size(240, 32));
            EXPECT_EQ(caption->position(), gfx::Point(page->view()->bounds().size.width / 2, page->view()->safeAreaInsets().top + 24));
        }
        ui::Screen::configure(nullptr);
    }
}

// A page keeps the asset, the index and the peek it was made with; its picture sits in its
// zooming scroll view, fitted whole and clipped. Each time it comes on screen it shows the photo
// itself again (not a depth view) and writes where it stands and whether it is a peek.
TEST_F(PhotoPageTest, APageComingOnScreenShowsThePhotoItselfAndSaysWhereItStands) {
    auto buffer = imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 48; ++y) std::memset(buffer->row(y), 0x70, 4 * 64);
    auto destination = imaging::ImageDestination::createWithData("public.heic").valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(imaging::Image::make(buffer), {}));
    auto map = imaging::PixelBuffer::make(16, 12, imaging::PixelFormat::depthFloat32);
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 16; ++x) {
            const float metres = x < 8 ? 1.0f : 3.0f;
            std::memcpy(map->row(y) + x * 4, &metres, 4);
        }
    ASSERT_TRUE(destination->addDepthData(imaging::DepthData::make(map).valueOr(nullptr)));
    ASSERT_TRUE(destination->finalize()) << destination->error();
    const auto withDepth = destination->data();

    const auto asset = save(smallPicture("public.jpeg", {}));
    for (const bool peeking : {false, true}) {
        SCOPED_TRACE(peeking);
        const auto page = std::make_shared<CameraRollPhotoVC>(asset, 3, peeking);
        EXPECT_EQ(page->asset().localIdentifier(), asset.localIdentifier());
        EXPECT_EQ(page->assetIndexNumber(), 3);
        EXPECT_EQ(page->depthMapMode(), 0);
        auto window = ui::Window::make();
        testsupport::LogCapture::begin();
        window->setRootViewController(page);
        window->makeKeyAndVisible();
        dispatch::Clock::advance(1);
        const auto lines = testsupport::LogCapture::end();
        EXPECT_NE(lines.find("viewDidAppear 3\n"), std::string::npos) << lines;
        EXPECT_NE(lines.find(std::string("Is Peaking ") + (peeking ? "true" : "false") + "\n"), std::string::npos) << lines;
        const auto image = page->imageView();
        EXPECT_EQ(image->superview(), page->photoScrollView());
        EXPECT_EQ(image->contentMode(), ui::ContentMode::scaleAspectFit);
        EXPECT_TRUE(image->clipsToBounds());

        page->showNextDepthMap(withDepth, 1);
        ASSERT_EQ(page->depthMapMode(), 1);
        page->viewDidAppear(false);
        EXPECT_EQ(page->depthMapMode(), 0) << "back on screen, the photo itself";
        window.reset();
    }
}

// What zooms is the Live Photo's view when the page has one, else the picture; a page that is not
// in a pager lets its taps begin whatever happens around it.
TEST_F(PhotoPageTest, WhatZoomsAndWhenATapMayBegin) {
    static const foundation::Bytes movie = {0, 0, 0, 12, 'f', 't', 'y', 'p', 'q', 't', ' ', ' ', 1, 2, 3};
    const auto still = save(smallPicture("public.jpeg", {}));
    std::string id;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, smallPicture("public.jpeg", {}));
        ResourceCreationOptions options;
        options.uniformTypeIdentifier = "com.apple.quicktime-movie";
        request->addResource(ResourceType::pairedVideo, movie, options);
        id = request->placeholderLocalIdentifier();
    }));
    const auto live = *library->fetchAsset(id);
    for (const auto& [asset, isLive] : {std::pair{still, false}, std::pair{live, true}}) {
        SCOPED_TRACE(isLive);
        const auto page = showPage(asset);
        ASSERT_EQ(page->isLivePhoto(), isLive);
        const auto zooming = page->viewForZooming(*page->photoScrollView());
        ASSERT_TRUE(zooming);
        if (isLive) {
            EXPECT_TRUE(std::dynamic_pointer_cast<ui::LivePhotoView>(zooming));
        } else {
            EXPECT_EQ(zooming, page->imageView());
        }
        ui::TapGestureRecognizer tap;
        EXPECT_TRUE(page->gestureRecognizerShouldBegin(tap));
    }
}

// Reading a page's metadata says "getExifData". A RAW file beside the picture that cannot be read
// leaves the picture's dictionary in place; only the file type names the RAW.
TEST_F(PhotoPageTest, AnUnreadableRawBesideThePictureLeavesThePicturesDictionary) {
    foundation::ValueDictionary properties;
    {
        foundation::ValueDictionary exif;
        exif.set("FNumber", 2.0);
        properties.set("{Exif}", exif);
    }
    photos::ResourceCreationOptions rawOptions;
    rawOptions.uniformTypeIdentifier = "com.adobe.raw-image";
    std::string withBadRaw;
    ASSERT_TRUE(library->performChangesAndWait([&] {
        auto request = AssetCreationRequest::creationRequestForAsset();
        request->addResource(ResourceType::photo, smallPicture("public.heic", properties));
        request->addResource(ResourceType::alternatePhoto, foundation::Bytes{'n', 'o', 't', ' ', 'a', ' ', 'r', 'a', 'w'}, rawOptions);
        withBadRaw = request->placeholderLocalIdentifier();
    }));

    testsupport::LogCapture::begin();
    const auto page = showPage(*library->fetchAsset(withBadRaw));
    ASSERT_TRUE(runUntil([&] { return page->assetFileType().has_value(); }));
    EXPECT_EQ(*page->assetFileType(), "heic+RAW");
    // Let the RAW's read come back (or not) before looking.
    for (int i = 0; i < 20; ++i) {
        (void)library->performChangesAndWait([] {});
        runUntil([] { return true; });
    }
    const auto lines = testsupport::LogCapture::end();
    EXPECT_NE(lines.find("getExifData\n"), std::string::npos) << lines;
    const auto* exif = metadataDictionary(&*page->exifDictionary(), "{Exif}");
    ASSERT_TRUE(exif);
    EXPECT_TRUE(exif->find("FNumber")) << "still the picture's dictionary";
}

}  // namespace photo_page_tests
