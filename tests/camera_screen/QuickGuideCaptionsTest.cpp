// The quick guides' pointer lines: in step 2 of the focus, exposure, ISO-and-duration and
// white-balance guides, on the notched and the classic phone, the line of each caption ends on the
// control that the caption names, nearer to it than to any other button of the screen.
#include "support/CameraScreenHarness.h"
#include "support/CameraStartup.h"

#include "camera_screen/PreviewScreenButton.h"
#include "common/PreviewButtonType.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "onboarding/OnboardingPageContentVC.h"
#include "onboarding/OnboardingPageLayout.h"
#include "onboarding/OnboardingViewController.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/MediaType.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "tests/support/Succeeded.h"
#include "tests/support/MainViewControllerPeer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace quick_guide_captions_tests {
namespace {

using testing_support::CameraScreenHarness;
using testing_support::loadProfile;
using Type = PreviewButtonType;
using Line = OnboardingPageLayout::Line;

// How far from a control's frame a line may stop and still point at it: the routes end a few
// points short of their target, and on the notched phone at the top of the strip the buttons sit in.
constexpr double kReach = 16;

struct Guide {
    const char* name;
    const char* visitedKey;
    // The control-centre button that opens the screen (none: the screen shown at launch).
    std::shared_ptr<ControlCenterButton> MainViewController::* button;
    // Each caption's title and the buttons it names; none for a caption that names no button (the
    // ISO-and-duration guide's exposure offset, the scale at the top of the preview), whose line
    // must end clear of every button.
    std::map<std::string, std::set<Type>> names;
};

const std::vector<Guide>& guides() {
    static const std::vector<Guide> all = {
        {"focus",
         "focusScreenVisited",
         MainViewControllerPeer::focusButtonField,
         {{"Near and Far", {Type::focusNearButton, Type::focusFarButton}},
          {"Focus Mode", {Type::focusAutoButton, Type::focusLockButton, Type::exposureAutoButton, Type::autoLockVertical,
                          Type::autoLockHorizontal}},
          {"Focus Peaking", {Type::focusPeakingButton}},
          {"Magnifier", {Type::focusMagnifierButton}}}},
        {"exposure",
         "exposureScreenVisited",
         nullptr,
         {{"ISO and Duration", {Type::isoDurationButton}},
          {"Exposure Lock", {Type::exposureAutoButton, Type::expososureLockButton, Type::autoLockVertical,
                             Type::autoLockHorizontal}},
          {"Clipping", {Type::highlightShadowButton}},
          {"Histogram", {Type::expososureHistogramButton}}}},
        {"ISO and duration",
         "isoScreenVisited",
         &MainViewController::exposureButton,
         {{"ISO", {Type::isoAutoButton, Type::isoLockButton}},
          {"Duration", {Type::durationAutoButton, Type::durationLockButton, Type::durationLockOpenButton}},
          {"Exposure Offset", {}}}},
        {"white balance",
         "wbScreenVisited",
         MainViewControllerPeer::whiteBalanceButtonField,
         {{"Presets", {Type::whiteBalancePresetsButton, Type::whiteBalancePresetsButton2}},
          {"White Balance Lock", {Type::whiteBalanceAutoButton, Type::whiteBalanceLockButton, Type::exposureAutoButton,
                                  Type::autoLockVertical, Type::autoLockHorizontal}},
          {"Gray Card", {Type::whiteBalanceManualButton}},
          {"Histogram", {Type::whiteBalanceHistogramButton}}}},
    };
    return all;
}

// A button of the screen under the guide, with its frame in the window.
struct Control {
    Type type;
    gfx::Rect frame;
};

bool shown(const ui::View& view) {
    for (const ui::View* v = &view; v; v = v->superview().get())
        if (v->isHidden() || v->alpha() <= 0.01) return false;
    return true;
}

// On the ISO-and-duration screen the strip's three toggles all carry the padlock's kind; each stands
// for what a tap on it toggles: the all-auto one first, then the ISO one, then the duration one.
Type stripToggle(const ControlStripButton& button, const std::shared_ptr<MainViewController>& camera) {
    const auto strip = camera ? camera->manualControlStrip() : nullptr;
    if (!strip || strip->activePreviewView != ActivePreviewViewController::exposureVC || !strip->viewIfLoaded())
        return button.buttonType;
    const auto& views = strip->viewIfLoaded()->subviews();
    const std::pair<std::size_t, Type> toggles[] = {
        {0, Type::exposureAutoButton}, {2, Type::isoAutoButton}, {4, Type::durationAutoButton}};
    for (const auto& [position, kind] : toggles)
        if (position < views.size() && views[position].get() == &button) return kind;
    return button.buttonType;
}

void collectControls(const std::shared_ptr<ui::View>& view, const std::shared_ptr<MainViewController>& camera,
                     std::vector<Control>& into) {
    Type type = Type::none;
    if (const auto strip = std::dynamic_pointer_cast<ControlStripButton>(view)) type = stripToggle(*strip, camera);
    if (const auto screen = std::dynamic_pointer_cast<PreviewScreenButton>(view)) type = screen->buttonType;
    if (type != Type::none && shown(*view)) into.push_back({type, view->convertRectTo(view->bounds(), nullptr)});
    for (const auto& sub : view->subviews()) collectControls(sub, camera, into);
}

// The window as shown, for looking at: ORVELA_TEST_OUTPUT_DIR/camera-screen/<name>.png.
void writeSnapshot(ui::Window& window, const std::string& name) {
    const std::filesystem::path folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "camera-screen";
    std::filesystem::create_directories(folder);
    std::string error;
    EXPECT_TRUE(test_support::succeeded(window.snapshot().writePNG(folder / (name + ".png")), error)) << error;
}

double distance(gfx::Point p, const gfx::Rect& r) {
    const double dx = std::max({r.minX() - p.x, 0.0, p.x - r.maxX()});
    const double dy = std::max({r.minY() - p.y, 0.0, p.y - r.maxY()});
    return std::hypot(dx, dy);
}

class QuickGuideCaptionsTest : public ::testing::Test {
protected:
    void TearDown() override {
        if (camera) MainViewControllerPeer::sessionQueue(*camera)->wait();
        window.reset();
        camera.reset();
        harness.reset();
        capture::Device::resetAll();
        capture::Authorization::reset();
    }

    // The camera on the phone with only this guide unseen, the guide opened and moved to step 2
    // with every caption and line in.
    std::shared_ptr<OnboardingPageContentVC> openAtStepTwo(const char* phone, const Guide& guide) {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
        harness = std::make_unique<CameraScreenHarness>(loadProfile(phone));
        defaults::UserDefaults::standard()->removeObject(guide.visitedKey);
        camera = std::make_shared<MainViewController>();
        window = testing_support::startCamera(camera);
        dispatch::Clock::advance(0.6);
        if (guide.button) {
            camera->controlCenterButtonPressed(camera.get()->*guide.button);
            dispatch::Clock::advance(0.6);
        }
        const auto overlay = MainViewControllerPeer::onboardingVC(*camera);
        if (!overlay) return nullptr;
        dispatch::Clock::advance(3);
        overlay->nextButtonPressed();
        for (int i = 0; i < 12; ++i) dispatch::Clock::advance(0.5);
        for (const auto& child : overlay->children())
            if (const auto page = std::dynamic_pointer_cast<OnboardingPageContentVC>(child)) return page;
        return nullptr;
    }

    std::unique_ptr<CameraScreenHarness> harness;
    std::shared_ptr<MainViewController> camera;
    std::shared_ptr<ui::Window> window;
};

TEST_F(QuickGuideCaptionsTest, EachCaptionsLineEndsOnTheControlItNamesOnBothPhones) {
    struct Case {
        const char* phone;
        const Guide* guide;
    };
    std::vector<Case> cases;
    for (const char* phone : {"phone-notched", "phone-classic"})
        for (const Guide& guide : guides()) cases.push_back({phone, &guide});
    for (const auto& [phone, guidePointer] : cases) {
        const Guide& guide = *guidePointer;
        SCOPED_TRACE(std::string(phone) + ", the " + guide.name + " guide");
        const auto page = openAtStepTwo(phone, guide);
        ASSERT_NE(page, nullptr);
        std::string name = std::string("quick-guide-") + phone + "-" + guide.name;
        std::replace(name.begin(), name.end(), ' ', '-');
        writeSnapshot(*window, name);
        std::vector<Control> controls;
        collectControls(window, camera, controls);
        ASSERT_GE(controls.size(), 3u);

        // The captions' titles carry the even tags 10, 12, 14 and 16, first to fourth; their lines
        // are line3, line2, line1 and line4.
        const Line lines[] = {Line::line3, Line::line2, Line::line1, Line::line4};
        const int count = static_cast<int>(guide.names.size());
        std::set<std::string> seen;
        for (int i = 0; i < count; ++i) {
            const auto title = std::dynamic_pointer_cast<ui::Label>(page->view()->viewWithTag(10 + 2 * i));
            ASSERT_NE(title, nullptr) << "caption " << i + 1;
            const std::string text = title->text();
            SCOPED_TRACE("\"" + text + "\"");
            const auto named = guide.names.find(text);
            if (named == guide.names.end()) {
                ADD_FAILURE() << "a caption this test does not know";
                continue;
            }
            seen.insert(text);
            const auto route = OnboardingPageLayout::route(lines[i], page->layoutPage(), page->captions(), page->targetFrames());
            ASSERT_FALSE(route.empty());
            const gfx::Point end = page->view()->convertPointTo(route.back(), nullptr);

            double toNamed = std::numeric_limits<double>::infinity();
            double toOther = std::numeric_limits<double>::infinity();
            Type nearestOther = Type::none;
            for (const auto& control : controls) {
                const double d = distance(end, control.frame);
                if (named->second.count(control.type)) {
                    toNamed = std::min(toNamed, d);
                } else if (d < toOther) {
                    toOther = d;
                    nearestOther = control.type;
                }
            }
            if (named->second.empty()) {
                EXPECT_GT(toOther, kReach) << "the line ends on button " << static_cast<int>(nearestOther);
                continue;
            }
            EXPECT_LE(toNamed, kReach) << "the line ends at " << end.x << ", " << end.y;
            EXPECT_LT(toNamed, toOther) << "the line ends nearer button " << static_cast<int>(nearestOther);
        }
        EXPECT_EQ(seen.size(), guide.names.size());
        TearDown();
    }
}

}  // namespace
}  // namespace quick_guide_captions_tests
