// The camera profiles: the pager's cameras in page order (with the back wide camera listed twice
// where the ultra-resolution key says so, the second telephoto marked), its clamped first page,
// its neighbours and dots; a sheet's texts, its duration texts and how its texts follow the
// text size.
#include "settings/CameraProfilePC.h"
#include "settings/CameraProfileVC.h"
#include "settings/SubtitleLabel.h"
#include "settings/TitleLabel.h"

#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Locale.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/Application.h"
#include "common/OrientationMapping.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/gfx/AffineTransform.h"
#include "settings/CameraProfilePCDelegate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace camera_profiles_tests {
namespace {

using T = ControlCenterButtonType;

class CameraProfilesTest : public ::testing::Test {
public:
    void SetUp() override {
        capture::Device::resetAll();
        settings = defaults::UserDefaults::standard();
        for (const auto key : {"UltraResolutionCapable", "SecondTelephotoAvailable"}) settings->removeObject(key);
    }
    void TearDown() override {
        for (const auto key : {"UltraResolutionCapable", "SecondTelephotoAvailable"}) settings->removeObject(key);
        device::DeviceProfile::resetCurrent();
    }
    static std::vector<T> kinds(CameraProfilePC& pager) {
        std::vector<T> out;
        for (int i = 0; i < static_cast<int>(pager.cameraArray().size()); ++i) out.push_back(pager.makePage(i)->cameraButtonType());
        return out;
    }
    std::shared_ptr<defaults::UserDefaults> settings;
};

TEST_F(CameraProfilesTest, ThePagesReadFrontThenTheBackCamerasWideToTele) {
    const auto pager = CameraProfilePC::make(true, 2, {0, 0, 390, 360});
    ASSERT_TRUE(pager);
    EXPECT_EQ(kinds(*pager), (std::vector<T>{T::cameraChangeButtonFront, T::cameraChangeButtonUltraWide,
                                             T::cameraChangeButtonWide, T::cameraChangeButtonTele}));
    EXPECT_EQ(pager->currentPage()->deviceIndex(), 2);
    ASSERT_EQ(pager->pageIndicatorArray().size(), 4u);
    EXPECT_EQ(pager->pageController()->bounds(), (gfx::Rect{0, 0, 80, 12}));
    EXPECT_EQ(pager->pageIndicatorArray()[3]->position(), (gfx::Point{70, 6}));
    EXPECT_FLOAT_EQ(pager->pageIndicatorArray()[2]->opacity(), 0.8f);
    EXPECT_FLOAT_EQ(pager->pageIndicatorArray()[0]->opacity(), 0.2f);
    EXPECT_EQ(pager->pageIndicatorArray()[0]->cornerRadius(), 2) << "the first dot is a rounded square";
    // No page before the first, none after the last.
    const auto first = pager->makePage(0);
    const auto last = pager->makePage(3);
    EXPECT_FALSE(pager->viewControllerBefore(*pager, *first));
    EXPECT_FALSE(pager->viewControllerAfter(*pager, *last));
    EXPECT_EQ(std::dynamic_pointer_cast<CameraProfileVC>(pager->viewControllerAfter(*pager, *first))->deviceIndex(), 1);
}

TEST_F(CameraProfilesTest, TheUltraResolutionWideCameraIsListedTwiceAndOnlyThatPageIsTheSecondTelephoto) {
    settings->set(foundation::Value(true), "UltraResolutionCapable");
    settings->set(foundation::Value(true), "SecondTelephotoAvailable");
    const auto pager = CameraProfilePC::make(true, 0, {0, 0, 390, 360});
    ASSERT_TRUE(pager);
    EXPECT_EQ(kinds(*pager), (std::vector<T>{T::cameraChangeButtonFront, T::cameraChangeButtonUltraWide,
                                             T::cameraChangeButtonWide, T::cameraChangeButtonSecondTele,
                                             T::cameraChangeButtonTele}));
    EXPECT_EQ(pager->secondTelephotoIndex(), 3);
}

// A phone with one back lens lists it once whatever the keys say: no second place for the wide
// camera and no second-telephoto page, as the camera screen offers none there.
TEST_F(CameraProfilesTest, ASingleBackLensIsListedOnceWithoutASecondTelephoto) {
    device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(*device::DeviceProfile::load("phone-classic")));
    capture::Device::resetAll();
    settings->set(foundation::Value(true), "UltraResolutionCapable");
    settings->set(foundation::Value(true), "SecondTelephotoAvailable");
    const auto pager = CameraProfilePC::make(true, 9, {0, 0, 414, 392});
    ASSERT_TRUE(pager);
    EXPECT_EQ(kinds(*pager), (std::vector<T>{T::cameraChangeButtonFront, T::cameraChangeButtonWide}));
    EXPECT_FALSE(pager->secondTelephotoIndex());
    EXPECT_EQ(pager->pageIndicatorArray().size(), 2u);
    EXPECT_EQ(pager->currentPage()->deviceIndex(), 1) << "one past the end: the back wide camera";
}

// Stands for the camera screen: records the camera switches and the lens picker's choices.
struct CameraScreen : CameraProfilePCDelegate {
    std::vector<T> switches;
    std::vector<std::string> picked;
    void switchCamera(ControlCenterButtonType to) override { switches.push_back(to); }
    void selectCameraInPicker(const std::string& deviceType, capture::DevicePosition) override { picked.push_back(deviceType); }
};

std::vector<std::string> felt() {
    std::vector<std::string> out;
    for (const auto& event : ui::FeedbackLog::shared().events())
        if (event.kind != ui::FeedbackEvent::Kind::prepare) out.push_back(event.description());
    return out;
}

// A swipe that ends, even one given up halfway, ticks once, lights the dot of the page shown,
// turns the lens picker and the camera to it, and brings the close button back 0.5 s later over
// 0.3 s; the close button goes at once when a swipe starts.
TEST_F(CameraProfilesTest, AnEndedSwipeChoosesThePagesCameraAndBringsTheCloseButtonBack) {
    const auto screen = std::make_shared<CameraScreen>();
    const auto pager = CameraProfilePC::make(true, 1, {0, 0, 390, 392}, screen);
    ASSERT_TRUE(pager);
    const auto window = ui::Window::make({0, 0, 390, 844});
    window->setRootViewController(pager);
    window->makeKeyAndVisible();
    window->layoutIfNeededForDisplay();
    dispatch::Clock::advance(1);
    pager->pageViewControllerWillTransition(*pager, {pager->makePage(2)});
    EXPECT_EQ(pager->closeButton()->alpha(), 0);
    ui::FeedbackLog::shared().clear();
    screen->switches.clear();
    screen->picked.clear();
    // Given up: the first page is still the one shown.
    pager->pageViewControllerDidFinishAnimating(*pager, true, {}, false);
    EXPECT_EQ(felt(), std::vector<std::string>{"selection"});
    EXPECT_EQ(screen->switches, std::vector<T>{T::cameraChangeButtonUltraWide});
    EXPECT_EQ(screen->picked.size(), 1u);
    for (std::size_t i = 0; i < pager->pageIndicatorArray().size(); ++i)
        EXPECT_FLOAT_EQ(pager->pageIndicatorArray()[i]->opacity(), i == 1 ? 0.8f : 0.2f) << i;
    const auto shownAlpha = [&pager] { return pager->closeButton()->layer()->presentation()->opacity(); };
    dispatch::Clock::advance(0.45);
    EXPECT_NEAR(shownAlpha(), 0, 1e-6) << "still waiting";
    dispatch::Clock::advance(0.2);
    EXPECT_GT(shownAlpha(), 0.1);
    EXPECT_LT(shownAlpha(), 0.99);
    dispatch::Clock::advance(0.2);
    EXPECT_NEAR(shownAlpha(), 1, 1e-6);
}

// A first page asked for past the end switches the camera to the wide one half a second later,
// once, and only while the pager is on screen.
TEST_F(CameraProfilesTest, TheWideCameraComesHalfASecondLaterOnlyWhileThePagerShows) {
    const auto screen = std::make_shared<CameraScreen>();
    const auto shown = CameraProfilePC::make(true, 4, {0, 0, 390, 392}, screen);
    const auto window = ui::Window::make({0, 0, 390, 844});
    window->setRootViewController(shown);
    window->makeKeyAndVisible();
    window->layoutIfNeededForDisplay();
    const auto closed = CameraProfilePC::make(true, 4, {0, 0, 390, 392}, screen);
    closed->loadViewIfNeeded();
    dispatch::Clock::advance(0.45);
    EXPECT_TRUE(screen->switches.empty());
    dispatch::Clock::advance(0.1);
    EXPECT_EQ(screen->switches, std::vector<T>{T::cameraChangeButtonWide});
    dispatch::Clock::advance(2);
    EXPECT_EQ(screen->switches.size(), 1u);
}

// The close button plays a soft impact and runs its action, if one is set; the pager stays.
TEST_F(CameraProfilesTest, TheCloseButtonTicksAndRunsItsActionIfAny) {
    const auto pager = CameraProfilePC::make(true, 0, {0, 0, 390, 360});
    ui::FeedbackLog::shared().clear();
    pager->closeButtonPressed();
    EXPECT_EQ(felt(), std::vector<std::string>{"impact soft"});
    int closed = 0;
    pager->setDidPressCloseButton([&closed] { ++closed; });
    pager->closeButtonPressed();
    EXPECT_EQ(closed, 1);
}

// The dots stand 44 points above the bottom of a phone pager taller than 358 points, 24 above a
// shorter one and a tablet's; a phone turned to landscape turns the pager and swaps its sides, a
// tablet keeps it as it is.
TEST_F(CameraProfilesTest, TheDotsAndTheTurnFollowTheDevice) {
    struct Case {
        const char* device;
        gfx::Rect area;
        ui::InterfaceOrientation orientation;
        gfx::Size size;  // of the pager's view
        double dotsY;
        bool turned;
    };
    const Case cases[] = {
        {"phone-notched", {0, 0, 390, 392}, ui::InterfaceOrientation::portrait, {390, 392}, 392 - 44, false},
        {"phone-notched", {0, 0, 390, 358}, ui::InterfaceOrientation::portrait, {390, 358}, 358 - 24, false},
        {"phone-notched", {0, 0, 390, 392}, ui::InterfaceOrientation::landscapeLeft, {392, 390}, 390 - 44, true},
        {"tablet", {0, 0, 400, 340}, ui::InterfaceOrientation::portrait, {400, 340}, 340 - 24, false},
        {"tablet", {0, 0, 400, 340}, ui::InterfaceOrientation::landscapeLeft, {400, 340}, 340 - 24, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.device) + " " + std::to_string(static_cast<int>(c.orientation)));
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(*device::DeviceProfile::load(c.device)));
        capture::Device::resetAll();
        const auto window = ui::Window::make({0, 0, 390, 844});
        window->setInterfaceOrientation(c.orientation, false);
        const auto pager = CameraProfilePC::make(true, 0, c.area);
        ASSERT_TRUE(pager);
        // Held in a panel as the control-centre popup holds it, sized to its area.
        const auto popup = std::make_shared<ui::ViewController>();
        window->setRootViewController(popup);
        window->makeKeyAndVisible();
        popup->addChild(pager);
        pager->view()->setFrame({0, 0, c.area.size.width, c.area.size.height});
        popup->view()->addSubview(pager->view());
        pager->didMove(popup);
        window->layoutIfNeededForDisplay();
        dispatch::Clock::advance(1);
        EXPECT_EQ(pager->view()->bounds().size, c.size);
        EXPECT_EQ(pager->currentPage()->selfBounds(), (gfx::Rect{0, 0, c.size.width, c.size.height}));
        EXPECT_EQ(pager->view()->transform() != gfx::AffineTransform::identity(), c.turned);
        EXPECT_DOUBLE_EQ(pager->pageController()->position().y, c.dotsY);
        EXPECT_DOUBLE_EQ(pager->pageController()->position().x, pager->view()->frame().size.width / 2);
    }
}

// A turn of the interface while the pager shows: a phone's pager turns with it and swaps its
// sides, its sheet laid out anew; a tablet's stays as it is.
TEST_F(CameraProfilesTest, ATurnWhileShownTurnsAPhonesPagerOnly) {
    for (const char* device : {"phone-notched", "tablet"}) {
        SCOPED_TRACE(device);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(*device::DeviceProfile::load(device)));
        capture::Device::resetAll();
        const bool phone = device == std::string("phone-notched");
        const gfx::Rect area = phone ? gfx::Rect{0, 0, 390, 392} : gfx::Rect{0, 0, 400, 340};
        const auto app = ui::Application::shared();
        app->setInterfaceOrientation(ui::InterfaceOrientation::portrait, false);
        const auto window = ui::Window::make(phone ? gfx::Rect{0, 0, 390, 844} : gfx::Rect{0, 0, 1024, 1366});
        const auto popup = std::make_shared<ui::ViewController>();
        window->setRootViewController(popup);
        window->makeKeyAndVisible();
        const auto pager = CameraProfilePC::make(true, 0, area);
        popup->addChild(pager);
        pager->view()->setFrame(area);
        popup->view()->addSubview(pager->view());
        pager->didMove(popup);
        window->layoutIfNeededForDisplay();
        dispatch::Clock::advance(1);
        ASSERT_EQ(pager->view()->transform(), gfx::AffineTransform::identity());
        ASSERT_TRUE(app->setInterfaceOrientation(ui::InterfaceOrientation::landscapeLeft, true));
        dispatch::Clock::advance(1);
        window->layoutIfNeededForDisplay();
        if (phone) {
            EXPECT_EQ(pager->view()->bounds().size, (gfx::Size{392, 390}));
            EXPECT_EQ(pager->view()->transform(), orientation_mapping::screenRotation(ui::InterfaceOrientation::landscapeLeft));
            EXPECT_EQ(pager->currentPage()->selfBounds(), (gfx::Rect{0, 0, 392, 390}));
        } else {
            EXPECT_EQ(pager->view()->bounds().size, (gfx::Size{400, 340}));
            EXPECT_EQ(pager->view()->transform(), gfx::AffineTransform::identity());
        }
        app->setInterfaceOrientation(ui::InterfaceOrientation::portrait, false);
    }
}

TEST_F(CameraProfilesTest, AFirstPageOutsideTheListIsClamped) {
    const auto past = CameraProfilePC::make(true, 9, {0, 0, 390, 360});
    ASSERT_TRUE(past);
    EXPECT_EQ(past->currentPage()->cameraButtonType(), T::cameraChangeButtonWide) << "one past the end: the back wide camera";
    const auto before = CameraProfilePC::make(true, -3, {0, 0, 390, 360});
    ASSERT_TRUE(before);
    EXPECT_EQ(before->currentPage()->deviceIndex(), 0);
}

TEST_F(CameraProfilesTest, ASheetShowsItsCamerasTexts) {
    const auto pager = CameraProfilePC::make(true, 2, {0, 0, 390, 360});
    const auto sheet = pager->currentPage();
    sheet->loadViewIfNeeded();
    EXPECT_EQ(sheet->cameraTitle()->text(), "WIDE ANGLE CAMERA");
    ASSERT_TRUE(sheet->cameraSubtitleString());
    EXPECT_NE(sheet->cameraSubtitleString()->find("f/1.78"), std::string::npos) << *sheet->cameraSubtitleString();
    EXPECT_EQ(sheet->focusRangeSubtitle()->text(), "15 cm - \u221e");
    EXPECT_EQ(sheet->isoSubtitle()->text().substr(0, 2), "32");
}

TEST_F(CameraProfilesTest, DurationsReadAsFractionsOfASecond) {
    foundation::Locale::setCurrent(foundation::Locale("de_DE"));
    CameraProfileVC sheet(nullptr, 0, std::nullopt);
    foundation::Locale::setCurrent(std::nullopt);
    struct Case {
        double seconds;
        const char* text;
    };
    for (const auto& c : {Case{1.0 / 8000, "1/8k"}, Case{1.0 / 100000, "1/100k"}, Case{0.05, "1/20"},
                          Case{0.5, "1/2,0"}, Case{1.0, "1,0"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(sheet.durationString(c.seconds), c.text);
    }
}

// A sheet shown in a window on a phone, at a text size the test chooses.
class CameraProfileTextSizeTest : public CameraProfilesTest {
public:
    void SetUp() override {
        CameraProfilesTest::SetUp();
        saved = ui::Screen::main()->preferredContentSizeCategory();
        window = ui::Window::make(gfx::Rect{0, 0, 390, 844});
        root = ui::ViewController::make();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        ui::Screen::main()->setPreferredContentSizeCategory(saved);
        CameraProfilesTest::TearDown();
    }
    std::shared_ptr<CameraProfileVC> showSheet() {
        pager = CameraProfilePC::make(true, 2, {0, 0, 390, 360});
        root->addChild(pager);
        root->view()->addSubview(pager->view());
        pager->view()->setFrame({0, 484, 390, 360});
        const auto sheet = pager->currentPage();
        sheet->view()->layoutIfNeeded();
        return sheet;
    }
    static std::shared_ptr<TitleLabel> cellTitle(CameraProfileVC& sheet) {
        for (const auto& view : sheet.view()->subviews())
            if (auto title = std::dynamic_pointer_cast<TitleLabel>(view)) return title;
        return nullptr;
    }

    ui::ContentSizeCategory saved = ui::ContentSizeCategory::large;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<CameraProfilePC> pager;
};

TEST_F(CameraProfileTextSizeTest, TheSheetsTextsGrowWithTheTextSizeUpToTheLargestBelowTheAccessibilitySizes) {
    struct Case {
        ui::ContentSizeCategory category;
        double cellTitle;    // 12 points for the footnote style
        double cellValue;    // 17 points for the body style
        double cameraName;   // 16 points for the body style
        double cameraLine;   // 16 points for the footnote style
    };
    // Footnote reads 13, 17 and 19 points and body 17, 21 and 23 at the default size, at
    // extra-extra-large and at the cap; the accessibility size is held at the cap.
    for (const auto& c : {Case{ui::ContentSizeCategory::large, 12, 17, 16, 16},
                          Case{ui::ContentSizeCategory::extraExtraLarge, 12 * 17 / 13.0, 21, 16 * 21 / 17.0, 16 * 17 / 13.0},
                          Case{ui::ContentSizeCategory::accessibilityLarge, 12 * 19 / 13.0, 23, 16 * 23 / 17.0, 16 * 19 / 13.0}}) {
        SCOPED_TRACE(static_cast<int>(c.category));
        ui::Screen::main()->setPreferredContentSizeCategory(c.category);
        const auto sheet = showSheet();
        const auto title = cellTitle(*sheet);
        ASSERT_TRUE(title);
        EXPECT_DOUBLE_EQ(title->font().pointSize(), c.cellTitle);
        EXPECT_DOUBLE_EQ(sheet->isoSubtitle()->font().pointSize(), c.cellValue);
        EXPECT_DOUBLE_EQ(sheet->cameraTitle()->font().pointSize(), c.cameraName);
        EXPECT_DOUBLE_EQ(sheet->cameraSubtitle()->font().pointSize(), c.cameraLine);
        // The "mp" of the camera line is in small capitals of the same, grown size.
        const auto& line = sheet->cameraSubtitle()->attributedText();
        ASSERT_TRUE(line);
        const auto mp = line->attributesAt(line->length() - 1).font;
        ASSERT_TRUE(mp);
        EXPECT_DOUBLE_EQ(mp->pointSize(), c.cameraLine);
        // A grown title has room for its capitals: they are not cut off at the top or the bottom.
        EXPECT_GE(title->bounds().size.height, title->font().pointSize());
        pager->view()->removeFromSuperview();
        pager->removeFromParent();
    }
}

TEST_F(CameraProfileTextSizeTest, AShownSheetFollowsAChangeOfTheTextSize) {
    const auto sheet = showSheet();
    EXPECT_DOUBLE_EQ(sheet->isoSubtitle()->font().pointSize(), 17);
    ui::Screen::main()->setPreferredContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
    sheet->view()->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(sheet->isoSubtitle()->font().pointSize(), 21);
    const auto& line = sheet->cameraSubtitle()->attributedText();
    ASSERT_TRUE(line);
    ASSERT_TRUE(line->attributesAt(line->length() - 1).font);
    EXPECT_DOUBLE_EQ(line->attributesAt(line->length() - 1).font->pointSize(), 16 * 17 / 13.0);
}

}  // namespace

namespace {

TEST(CameraProfileBadges, ABadgeWhoseFlagTurnsFalseFadesOut) {
    CameraProfileVC sheet(nullptr, 0, gfx::Rect{0, 0, 390, 360});
    sheet.setRAWAvailability(true, false);
    EXPECT_EQ(sheet.rawImage()->opacity(), 1);
    EXPECT_EQ(sheet.proRawImage()->opacity(), 0);
    // The camera changed: ProRAW only. The RAW badge does not stay behind.
    sheet.setRAWAvailability(false, true);
    EXPECT_EQ(sheet.rawImage()->opacity(), 0);
    EXPECT_EQ(sheet.proRawImage()->opacity(), 1);
    EXPECT_TRUE(sheet.proRawImage()->contents());
}

}  // namespace
}  // namespace camera_profiles_tests
