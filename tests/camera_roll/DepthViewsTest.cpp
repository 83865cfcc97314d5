// The photo page's depth views over a real library: the caption badge and how it comes in, the
// auxiliary picture turned as the photo is, the page's state on appearing and disappearing, and a
// depth effect preview leaving the page on the photo's state.
#include "tests/support/RunMainUntil.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/ExifAssetLayer.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/MatteType.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/Transition.h"
#include "platform/photos/AssetCreationRequest.h"
#include "platform/photos/Library.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "tests/support/PhotoLibraryTest.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace depth_views_tests {

using namespace photos;
using imaging::MatteType;

namespace {

// A 64 x 48 HEIF in colour with a depth map where `depth`, and each matte of `mattes` (32 x 24,
// its left half white), turned by the Exif `orientation`.
foundation::Bytes depthPhoto(bool depth, const std::set<MatteType>& mattes, int orientation = 1) {
    auto picture = imaging::PixelBuffer::make(64, 48, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) {
            std::uint8_t* p = picture->row(y) + 4 * x;
            p[0] = 40, p[1] = static_cast<std::uint8_t>(x * 4), p[2] = 200, p[3] = 255;
        }
    foundation::ValueDictionary properties;
    properties.set(imaging::property::orientation, foundation::Value(orientation));
    auto destination = imaging::ImageDestination::createWithData("public.heic").valueOr(nullptr);
    EXPECT_TRUE(destination->addImage(imaging::Image::make(picture), properties)) << destination->error();
    if (depth) {
        auto map = imaging::PixelBuffer::make(16, 12, imaging::PixelFormat::depthFloat32);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 16; ++x) {
                const float metres = x < 8 ? 1.0f : 3.0f;
                std::memcpy(map->row(y) + x * 4, &metres, 4);
            }
        EXPECT_TRUE(destination->addDepthData(imaging::DepthData::make(map).valueOr(nullptr))) << destination->error();
    }
    for (const MatteType type : mattes) {
        auto grey = imaging::PixelBuffer::make(32, 24, imaging::PixelFormat::bgra8);
        for (int y = 0; y < 24; ++y)
            for (int x = 0; x < 32; ++x) {
                std::uint8_t* p = grey->row(y) + 4 * x;
                p[0] = p[1] = p[2] = x < 16 ? 255 : 0, p[3] = 255;
            }
        EXPECT_TRUE(destination->addMatte(type, grey)) << destination->error();
    }
    EXPECT_TRUE(destination->finalize()) << destination->error();
    return destination->data();
}

const std::set<MatteType> kAllMattes = {MatteType::portraitEffects, MatteType::hair,    MatteType::skin,
                                        MatteType::teeth,           MatteType::glasses, MatteType::sky};

class DepthViewsTest : public test_support::PhotoLibraryTest {
protected:
    void TearDown() override {
        ui::Screen::configure(nullptr);
        PhotoLibraryTest::TearDown();
    }

    Asset save(const foundation::Bytes& still) { return saveStill(still); }

    static std::shared_ptr<CameraRollPhotoVC> showPage(const Asset& asset) {
        auto page = std::make_shared<CameraRollPhotoVC>(asset, 0, true);
        page->view()->setFrame({{0, 0}, {390, 844}});
        page->view()->layoutIfNeeded();
        page->viewWillAppear(false);
        page->viewDidAppear(false);
        return page;
    }

    static bool runUntil(const std::function<bool()>& condition) { return test_support::runMainUntil(condition); }

    // The caption layer on the page's layer; none while the photo shows.
    static std::shared_ptr<ExifAssetLayer> caption(CameraRollPhotoVC& page) {
        for (const auto& layer : page.view()->layer()->sublayers())
            if (auto label = std::dynamic_pointer_cast<ExifAssetLayer>(layer)) return label;
        return nullptr;
    }
};

}  // namespace

// The caption is the wide badge, 240 x 32 at the screen's scale, centred 24 pt below the top safe
// inset, and each new caption moves in from the bottom in 0.3 s, easing out. The picture is the
// auxiliary one turned as the photo is.
TEST_F(DepthViewsTest, TheCaptionIsTheWideBadgeAtTheTopAndThePictureIsTurnedAsThePhoto) {
    const auto data = depthPhoto(true, kAllMattes, 6);  // turned a quarter: shown 24 wide, 32 high
    const auto page = showPage(save(data));
    page->showNextDepthMap(data, 6);
    page->showNextDepthMap(data, 6);
    ASSERT_EQ(page->depthMapMode(), 2);
    const auto label = caption(*page);
    ASSERT_TRUE(label);
    EXPECT_EQ(label->iconNumber(), 5);
    EXPECT_EQ(label->bounds(), gfx::Rect(0, 0, 240, 32));
    EXPECT_EQ(label->contentsScale(), ui::Screen::main()->scale());
    EXPECT_EQ(label->position(), gfx::Point(195, page->view()->safeAreaInsets().top + 24));
    const auto keys = label->animationKeys();
    ASSERT_FALSE(keys.empty());
    const auto transition = std::dynamic_pointer_cast<const layers::Transition>(label->animationForKey(keys.back()));
    ASSERT_TRUE(transition);
    EXPECT_EQ(transition->type, layers::TransitionType::moveIn);
    EXPECT_EQ(transition->subtype, layers::TransitionSubtype::fromBottom);
    EXPECT_DOUBLE_EQ(transition->duration, 0.3);
    ASSERT_TRUE(transition->timingFunction);
    EXPECT_EQ(*transition->timingFunction, layers::MediaTimingFunction::easeOut());
    const auto image = page->imageView()->image();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bitmap().pixelWidth(), 24);
    EXPECT_EQ(image->bitmap().pixelHeight(), 32);

    // Going back to the photo drops the caption; so does the page's next appearance.
    page->showNextDepthMap(data, 6);
    EXPECT_EQ(page->depthMapMode(), 3);
    page->viewDidDisappear(false);
    EXPECT_EQ(page->depthMapMode(), 0);
    page->viewWillAppear(false);
    EXPECT_FALSE(caption(*page));
}

// The button's own path reads the file through the library; a preview leaves the page on the
// photo's state with no caption.
TEST_F(DepthViewsTest, TheButtonReadsTheLibraryAndAPreviewEndsTheDepthViews) {
    const auto page = showPage(save(depthPhoto(true, kAllMattes)));
    page->loadImageDataForDepthEditing();
    ASSERT_TRUE(runUntil([&] { return page->depthMapMode() == 1; }));
    ASSERT_TRUE(caption(*page));
    EXPECT_EQ(caption(*page)->string(), std::optional<std::string>("DEPTH MAP"));
    page->renderDepthEffectPreview(2.8f);
    EXPECT_EQ(page->depthMapMode(), 0);
    EXPECT_FALSE(caption(*page));
}

// Closing the depth editor brings the photo back: a preview still being rendered then is dropped
// rather than laid over the photo when it arrives. (The preview of a larger picture takes longer
// than the photo's own answer, so the two come in that order.)
TEST_F(DepthViewsTest, APreviewStillRenderingWhenThePhotoComesBackIsDropped) {
    auto picture = imaging::PixelBuffer::make(1600, 1200, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 1200; ++y)
        for (int x = 0; x < 1600; ++x) {
            std::uint8_t* p = picture->row(y) + 4 * x;
            p[0] = p[1] = p[2] = (x / 3 + y / 3) % 2 ? 240 : 10, p[3] = 255;
        }
    auto map = imaging::PixelBuffer::make(160, 120, imaging::PixelFormat::depthFloat32);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            const float metres = x < 80 ? 0.5f : 6.0f;
            std::memcpy(map->row(y) + x * 4, &metres, 4);
        }
    auto destination = imaging::ImageDestination::createWithData("public.heic").valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(imaging::Image::make(picture), {})) << destination->error();
    ASSERT_TRUE(destination->addDepthData(imaging::DepthData::make(map).valueOr(nullptr))) << destination->error();
    ASSERT_TRUE(destination->finalize()) << destination->error();
    const auto asset = save(destination->data());

    auto window = ui::Window::make();
    const auto page = std::make_shared<CameraRollPhotoVC>(asset, 0);
    window->setRootViewController(page);
    window->makeKeyAndVisible();
    dispatch::Clock::advance(1);
    ASSERT_TRUE(runUntil([&] { return page->exifImage() != nullptr; })) << "the photo's final picture";
    const auto photo = page->imageView()->image();
    ASSERT_TRUE(photo);
    const gfx::Bitmap shown = photo->bitmap();

    // The editor opens (the photo again), one aperture is picked, and the editor closes at once.
    page->updateStaticImage();
    page->renderDepthEffectPreview(1.4f);
    page->updateStaticImage();
    dispatch::Queue::global(dispatch::QualityOfService::userInitiated)->wait();
    dispatch::Queue::global()->wait();
    dispatch::RunLoop::main().runDue();
    dispatch::Clock::advance(0.5);

    const auto now = page->imageView()->image();
    ASSERT_TRUE(now);
    ASSERT_EQ(now->bitmap().pixelWidth(), shown.pixelWidth());
    ASSERT_EQ(now->bitmap().pixelHeight(), shown.pixelHeight());
    int differing = 0;
    for (int y = 0; y < shown.pixelHeight(); y += 7)
        for (int x = 0; x < shown.pixelWidth(); x += 7) differing += now->bitmap().pixel(x, y) == shown.pixel(x, y) ? 0 : 1;
    EXPECT_EQ(differing, 0) << "the photo, not the blurred preview";
    window.reset();
}

}  // namespace depth_views_tests
