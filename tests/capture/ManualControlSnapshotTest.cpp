// What the manual controls do to the live picture, read from snapshots of the running camera
// screen: lower ISO and shorter durations darken it, a white-balance temperature shifts its
// colour, a lens position far from the subject blurs it, a tap moves the focus point there, and
// tracking keeps the focus point on a subject that moves.
#include "support/CameraScreenHarness.h"
#include "tests/support/MainViewControllerPeer.h"
#include "support/CameraStartup.h"

#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/Scene.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/PreviewView.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace manual_control_snapshot_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;

struct PictureStats {
    double red = 0, green = 0, blue = 0;
    // Mean absolute difference between neighbours: how much fine detail is left.
    double detail = 0;
    double luminance() const { return 0.2126 * red + 0.7152 * green + 0.0722 * blue; }
};

class ManualControlSnapshotTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video,
                                                       capture::AuthorizationStatus::authorized);
        harness = std::make_unique<CameraScreenHarness>(loadProfile("phone-notched"));
        camera = std::make_shared<MainViewController>();
        window = testing_support::startCamera(camera);
        settle();
        ASSERT_TRUE(camera->videoDevice);
    }
    void TearDown() override {
        capture::SceneSimulator::shared().setScene(nullptr);
        MainViewControllerPeer::sessionQueue(*camera)->wait();
        window.reset();
        camera.reset();
        harness.reset();
        capture::Authorization::reset();
        capture::Device::resetAll();
    }

    // The device work done, the auto modes settled and new frames shown.
    void settle(double seconds = 1.0) {
        for (double t = 0; t < seconds; t += 0.25) {
            MainViewControllerPeer::sessionQueue(*camera)->wait();
            dispatch::Clock::advance(0.25);
            MainViewControllerPeer::bufferFrameQueue(*camera)->wait();
        }
        dispatch::Clock::advance(0);
    }

    // The preview's picture in the window, as a snapshot saved under `name`.
    gfx::Rect previewRect() const {
        const auto& preview = camera->previewContainerView;
        return preview->convertRectTo(preview->bounds(), nullptr);
    }
    gfx::Bitmap snapshot(const std::string& name) {
        auto picture = window->snapshot(1);
        std::filesystem::create_directories(std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "manual-control");
        (void)picture.writePNG(std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "manual-control" / (name + ".png"));
        return picture;
    }
    // Statistics over the middle of the preview, clear of the overlays at its edges.
    PictureStats stats(const gfx::Bitmap& picture) const {
        const gfx::Rect r = previewRect();
        const int x0 = int(r.origin.x + r.size.width * 0.2), x1 = int(r.origin.x + r.size.width * 0.8);
        const int y0 = int(r.origin.y + r.size.height * 0.2), y1 = int(r.origin.y + r.size.height * 0.8);
        PictureStats s;
        double count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                const auto p = picture.pixel(x, y);
                const auto q = picture.pixel(x + 1, y);
                s.red += p.r;
                s.green += p.g;
                s.blue += p.b;
                s.detail += std::abs(int(p.g) - int(q.g));
                ++count;
            }
        s.red /= count;
        s.green /= count;
        s.blue /= count;
        s.detail /= count;
        return s;
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<ui::Window> window;
};

TEST_F(ManualControlSnapshotTest, LowerIsoAndShorterDurationsDarkenThePicture) {
    camera->setCustomExposure(400, 1.0 / 60);
    settle();
    const double bright = stats(snapshot("iso-400-1-60")).luminance();
    camera->setCustomExposure(100, 1.0 / 60);
    settle();
    const double lowerIso = stats(snapshot("iso-100-1-60")).luminance();
    camera->setCustomExposure(100, 1.0 / 250);
    settle();
    const double shorter = stats(snapshot("iso-100-1-250")).luminance();
    EXPECT_LT(lowerIso, bright - 15);
    EXPECT_LT(shorter, lowerIso - 15);
}

TEST_F(ManualControlSnapshotTest, AWhiteBalanceTemperatureShiftsTheColour) {
    // Set for warm light, the picture turns blue; set for shade, it turns warm.
    camera->setWhiteBalanceTemperature(3000);
    settle();
    const auto tungsten = stats(snapshot("white-balance-3000"));
    camera->setWhiteBalanceTemperature(7500);
    settle();
    const auto shade = stats(snapshot("white-balance-7500"));
    EXPECT_GT(tungsten.blue - tungsten.red, 20);
    EXPECT_GT(shade.red - shade.blue, 20);
}

TEST_F(ManualControlSnapshotTest, ALensPositionFarFromTheSubjectBlursIt) {
    camera->lockFocusAtFarthest();
    settle();
    const auto far = stats(snapshot("lens-farthest"));
    camera->lockFocusAtNearest();
    settle();
    const auto nearest = stats(snapshot("lens-nearest"));
    EXPECT_LT(camera->videoDevice->lensPosition(), 0.01f);
    EXPECT_LT(nearest.detail, far.detail * 0.7);
}

TEST_F(ManualControlSnapshotTest, ATapMovesTheFocusPointAndTrackingFollowsTheSubject) {
    // A grey wall with a chequered card right of the middle, two metres away; the card moves on
    // to the right.
    const auto sceneWithCardAt = [](int left) {
        gfx::Bitmap picture(capture::Scene::kWidth, capture::Scene::kHeight);
        for (int y = 0; y < picture.pixelHeight(); ++y)
            for (int x = 0; x < picture.pixelWidth(); ++x) {
                const bool card = x >= left && x < left + 120 && y >= 640 && y < 760;
                const bool dark = card && ((x - left) / 20 + (y - 640) / 20) % 2 == 1;
                const std::uint8_t v = card ? (dark ? 20 : 235) : 128;
                picture.setPixel(x, y, {v, v, v, 255});
            }
        const auto path = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "manual-control" / "card-scene.png";
        std::filesystem::create_directories(path.parent_path());
        (void)picture.writePNG(path);
        return capture::Scene::fromImageFile(path, 5000, 2.0).valueOr(nullptr);
    };
    int cardLeft = 780;
    capture::SceneSimulator::shared().setScene(sceneWithCardAt(cardLeft));
    settle();

    // The card's centre in the window: where the snapshot differs most from the plain wall.
    const auto cardCentre = [this](const gfx::Bitmap& picture) {
        const gfx::Rect r = previewRect();
        double sx = 0, sy = 0, n = 0;
        for (int y = int(r.origin.y) + 60; y < int(r.origin.y + r.size.height) - 60; ++y)
            for (int x = int(r.origin.x) + 10; x < int(r.origin.x + r.size.width) - 10; ++x) {
                const auto p = picture.pixel(x, y);
                if (std::abs(int(p.g) - int(picture.pixel(x + 1, y).g)) > 40) {
                    sx += x;
                    sy += y;
                    ++n;
                }
            }
        return gfx::Point{n > 0 ? sx / n : -1, n > 0 ? sy / n : -1};
    };
    const gfx::Point card = cardCentre(snapshot("card-before-tap"));
    ASSERT_GT(card.x, 0);

    // A tap on the card, as the focus screen passes it on: the focus point goes there, and the mark
    // with it.
    const auto before = camera->videoDevice->focusPointOfInterest();
    const gfx::Point cardInPreview = camera->previewView->convertPointFrom(card, nullptr);
    camera->focusScreenTapToFocus(cardInPreview);
    settle(0.5);
    const auto previewLayer = camera->previewView->videoPreviewLayer();
    const auto expected = previewLayer->captureDevicePointOfInterestForPoint(cardInPreview);
    const auto tapped = camera->videoDevice->focusPointOfInterest();
    EXPECT_NEAR(tapped.x, expected.x, 0.02);
    EXPECT_NEAR(tapped.y, expected.y, 0.02);
    EXPECT_GT(std::hypot(tapped.x - before.x, tapped.y - before.y), 0.02);

    // The card moves right a little each frame; the mark and the focus point stay on it.
    for (int step = 0; step < 12; ++step) {
        cardLeft += 6;
        capture::SceneSimulator::shared().setScene(sceneWithCardAt(cardLeft));
        settle(0.25);
    }
    settle(0.5);
    const gfx::Point moved = cardCentre(snapshot("card-tracked"));
    EXPECT_GT(moved.x, card.x + 20);
    ASSERT_TRUE(MainViewControllerPeer::tapFocusExposeShapeLayer(*camera));
    const gfx::Point mark =
        camera->previewView->convertPointTo(MainViewControllerPeer::tapFocusExposeShapeLayer(*camera)->position(), nullptr);
    EXPECT_NEAR(mark.x, moved.x, 20);
    EXPECT_NEAR(mark.y, moved.y, 20);
    const auto followed = previewLayer->captureDevicePointOfInterestForPoint(
        camera->previewView->convertPointFrom(moved, nullptr));
    const auto now = camera->videoDevice->focusPointOfInterest();
    EXPECT_NEAR(now.x, followed.x, 0.04);
    EXPECT_NEAR(now.y, followed.y, 0.04);
}

}  // namespace
}  // namespace manual_control_snapshot_tests
