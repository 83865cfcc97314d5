// The camera profiles: the pager's cameras in page order (with the back wide camera listed twice
// where the ultra-resolution key says so, the second telephoto marked), its clamped first page,
// its neighbours and dots; a sheet's texts, its duration texts and how its texts follow the
// text size.
#include "artwork/QuickSettingsFileFormatTiles.h"
#include "platform/gfx/ImageContext.h"
#include "settings/CameraProfilePC.h"
#include "settings/CameraProfileVC.h"
#include "settings/CameraProfilePCDelegate.h"
#include "settings/CellBackgroundLayer.h"
#include "settings/SubtitleLabel.h"
#include "settings/TitleLabel.h"

#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Locale.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transition.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/ui/Application.h"
#include "common/OrientationMapping.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/gfx/AffineTransform.h"
#include "settings/CameraProfilePCDelegate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <map>
#include <string>
#include <tuple>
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
    // It pages itself: its own data source and delegate; the page shown is the one asked for.
    EXPECT_EQ(pager->dataSource().get(), static_cast<ui::PageViewControllerDataSource*>(pager.get()));
    EXPECT_EQ(pager->delegate().get(), static_cast<ui::PageViewControllerDelegate*>(pager.get()));
    ASSERT_EQ(pager->viewControllers().size(), 1u);
    EXPECT_EQ(pager->viewControllers().front(), pager->currentPage());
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
    const auto fades = [](const layers::Layer& badge) {
        const auto fade = std::dynamic_pointer_cast<const layers::Transition>(badge.animationForKey("transition"));
        return fade && fade->type == layers::TransitionType::fade;
    };
    sheet.setRAWAvailability(true, false);
    EXPECT_TRUE(sheet.isRAWAvailable());
    EXPECT_FALSE(sheet.isProRAWAvailable());
    EXPECT_EQ(sheet.rawImage()->opacity(), 1);
    EXPECT_TRUE(fades(*sheet.rawImage())) << "the badge fades in";
    EXPECT_EQ(sheet.proRawImage()->opacity(), 0);
    // The camera changed: ProRAW only. The RAW badge does not stay behind.
    dispatch::Clock::advance(1.0);
    sheet.setRAWAvailability(false, true);
    EXPECT_FALSE(sheet.isRAWAvailable());
    EXPECT_TRUE(sheet.isProRAWAvailable());
    EXPECT_EQ(sheet.rawImage()->opacity(), 0);
    EXPECT_TRUE(fades(*sheet.rawImage())) << "the badge fades out";
    EXPECT_EQ(sheet.proRawImage()->opacity(), 1);
    EXPECT_TRUE(fades(*sheet.proRawImage()));
    EXPECT_TRUE(sheet.proRawImage()->contents());
    // Each badge is its tile's picture without the caption, 56 x 56 from the origin, corner size 8.
    const auto same = [](const layers::Contents& shown, void (*draw)(bool, const gfx::Rect&, double)) {
        const gfx::Bitmap want = gfx::renderImage({56, 56}, shown->scale(), false, [draw] { draw(false, {0, 0, 56, 56}, 8); });
        return shown->pixelWidth() == want.pixelWidth() &&
               std::memcmp(shown->data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()) == 0;
    };
    EXPECT_TRUE(same(sheet.proRawImage()->contents(), drawQuickSettingsFileFormatPRORAWIcon));
    EXPECT_TRUE(same(sheet.rawImage()->contents(), drawQuickSettingsFileFormatRAWIcon));
}

}  // namespace

namespace {

// A sheet of one camera of a phone whose cameras the test shapes, loaded in a window and laid
// out, its texts read as they show.
class CameraProfileSheetTest : public ::testing::Test {
public:
    void SetUp() override {
        foundation::Locale::setCurrent(foundation::Locale("en_US"));
        settings = defaults::UserDefaults::standard();
        settings->removeObject("maxResolutionEnabled");
    }
    void TearDown() override {
        settings->removeObject("maxResolutionEnabled");
        foundation::Locale::setCurrent(std::nullopt);
        device::DeviceProfile::resetCurrent();
        capture::Device::resetAll();
    }
    // The phone's profile with each camera's formats given these fields of view (first to last),
    // every first format's high-resolution still 4032 x 3024, and the system version given.
    void shape(const std::map<std::string, std::vector<double>>& fieldsOfView, int system = 18) {
        auto profile = *device::DeviceProfile::load("phone-notched");
        profile.systemVersion = device::SystemVersion(system);
        for (auto& camera : profile.cameras) {
            for (auto& format : camera.formats) format.highResolutionStillImageDimensions = {4032, 3024};
            const auto found = fieldsOfView.find(camera.uniqueID);
            if (found == fieldsOfView.end()) continue;
            for (std::size_t i = 0; i < camera.formats.size(); ++i)
                camera.formats[i].videoFieldOfView = found->second[std::min(i, found->second.size() - 1)];
        }
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
        capture::Device::resetAll();
    }
    std::shared_ptr<CameraProfileVC> sheetOf(const std::string& uniqueID, bool secondTele = false,
                                             gfx::Rect bounds = {0, 0, 390, 360}) {
        const auto sheet = std::make_shared<CameraProfileVC>(capture::Device::deviceWithUniqueID(uniqueID), 0, bounds);
        sheet->setSecondaryTele(secondTele);
        sheet->view()->setFrame(bounds);
        sheet->view()->layoutIfNeeded();
        return sheet;
    }
    // The value label that follows the cell title in the sheet's views.
    static std::shared_ptr<ui::Label> valueOf(CameraProfileVC& sheet, const std::string& title) {
        const auto& views = sheet.view()->subviews();
        for (std::size_t i = 0; i + 1 < views.size(); ++i)
            if (const auto label = std::dynamic_pointer_cast<TitleLabel>(views[i]); label && label->text() == title)
                return std::dynamic_pointer_cast<ui::Label>(views[i + 1]);
        ADD_FAILURE() << "no cell " << title;
        return nullptr;
    }
    static std::string shown(const ui::Label& label) {
        return label.attributedText() ? label.attributedText()->string() : label.text();
    }

    std::shared_ptr<defaults::UserDefaults> settings;
};

// Frames worked out in thirds of a width match to a rounding.
::testing::AssertionResult sameRect(const gfx::Rect& a, const gfx::Rect& b) {
    const double e = 1e-9;
    if (std::abs(a.origin.x - b.origin.x) < e && std::abs(a.origin.y - b.origin.y) < e &&
        std::abs(a.size.width - b.size.width) < e && std::abs(a.size.height - b.size.height) < e)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.origin.x << ", " << a.origin.y << ", " << a.size.width << ", "
                                         << a.size.height << ") against (" << b.origin.x << ", " << b.origin.y << ", "
                                         << b.size.width << ", " << b.size.height << ")";
}

::testing::AssertionResult samePoint(const gfx::Point& a, const gfx::Point& b) {
    if (std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") against (" << b.x << ", " << b.y << ")";
}

std::string line(const std::string& focal, const std::string& fov, const std::string& aperture, const std::string& mp) {
    const std::string nbsp = "\u00a0", gap(9, ' ');
    return focal + (focal.empty() ? "" : nbsp + "mm") + gap + fov + "\u00ba" + nbsp + "fov" + gap + "f/" + aperture + gap +
           mp + nbsp + "mp";
}

// Each kind of camera names itself, draws its lens and reads its focal length from the field of
// view of the format the table names; the second telephoto and the 48-megapixel wide camera take
// their own field of view and megapixels.
TEST_F(CameraProfileSheetTest, EachKindOfCameraNamesItsLensAndReadsItsFocalLength) {
    struct Case {
        const char* camera;
        std::vector<double> fieldsOfView;  // first format to last; the last is the active one
        bool secondTele;
        bool maxResolution;
        const char* name;
        std::string line;
    };
    const Case cases[] = {
        {"back-telephoto", {16.9, 16.9, 40}, false, false, "TELEPHOTO CAMERA", line("120", "40", "2.8", "12.2")},
        {"back-telephoto", {24.9, 24.9, 10}, false, false, "TELEPHOTO CAMERA", line("77", "10", "2.8", "12.2")},
        {"back-telephoto", {34.9}, false, false, "TELEPHOTO CAMERA", line("65", "34", "2.8", "12.2")},
        {"back-telephoto", {35}, false, false, "TELEPHOTO CAMERA", line("52", "35", "2.8", "12.2")},
        {"back-wide", {60, 60, 68.5}, false, false, "WIDE ANGLE CAMERA", line("24", "68", "1.78", "12.2")},
        {"back-wide", {73.9, 73.9, 68}, false, false, "WIDE ANGLE CAMERA", line("26", "68", "1.78", "12.2")},
        {"back-wide", {73.9}, false, true, "WIDE ANGLE CAMERA", line("24", "73", "1.78", "48.8")},
        {"back-wide", {60, 60, 68.5}, true, true, "TELEPHOTO CAMERA", line("48", "40", "1.78", "12.2")},
        {"back-wide", {73.9, 73.9, 68}, true, false, "TELEPHOTO CAMERA", line("52", "40", "1.78", "12.2")},
        {"front-wide", {70.5, 60, 60}, false, false, "SELFIE CAMERA", line("23", "60", "1.9", "12.2")},
        {"front-wide", {70, 80, 80}, false, false, "SELFIE CAMERA", line("32", "80", "1.9", "12.2")},
        {"back-ultra-wide", {106.2}, false, false, "ULTRA WIDE CAMERA", line("13", "106", "2.2", "12.2")},
        {"front-true-depth", {83.6}, false, false, "SELFIE CAMERA", line("", "83", "1.9", "12.2")},
        {"back-dual", {73.9}, false, false, "", line("", "73", "1.78", "12.2")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.camera) + (c.secondTele ? " as the second telephoto" : "") +
                     (c.maxResolution ? " at 48 MP" : "") + " " + c.line);
        shape({{c.camera, c.fieldsOfView}});
        if (c.maxResolution) settings->set(foundation::Value(true), "maxResolutionEnabled");
        else settings->removeObject("maxResolutionEnabled");
        const auto sheet = sheetOf(c.camera, c.secondTele);
        EXPECT_EQ(sheet->cameraTitle()->text(), c.name);
        ASSERT_TRUE(sheet->cameraSubtitleString());
        EXPECT_EQ(*sheet->cameraSubtitleString(), c.line);
        // The icon is drawn for every kind the table names, and for no other.
        const auto icon = sheet->view()->layer()->sublayers().front();
        EXPECT_EQ(static_cast<bool>(icon->contents()), std::string(c.name) != "") << "the camera's icon";
        EXPECT_EQ(icon->bounds(), (gfx::Rect{0, 0, 64, 64}));
    }
}

// The grid: checks in green or red by what the camera can lock, the focus range from the nearest
// focus (before version 15 none), the ISO and the durations of the active format.
TEST_F(CameraProfileSheetTest, TheGridReadsTheCamerasAbilitiesAndRanges) {
    shape({});
    const auto green = gfx::Color::named("Green"), red = gfx::Color::named("Red"), blue = gfx::Color::named("Blue");
    ASSERT_TRUE(green && red && blue);
    const auto wide = sheetOf("back-wide");
    for (const auto* title : {"MANUAL FOCUS", "TAP-TO-FOCUS", "MANUAL EXPOSURE", "MANUAL WB", "GRAY CARD WB"}) {
        SCOPED_TRACE(title);
        const auto value = valueOf(*wide, title);
        ASSERT_TRUE(value && value->attributedText());
        EXPECT_EQ(value->attributedText()->string(), "\u2713");
        const auto look = value->attributedText()->attributesAt(0);
        EXPECT_EQ(look.foregroundColor, green);
        EXPECT_EQ(look.font, gfx::Font::systemFont(17, gfx::FontWeight::medium));
    }
    const std::string nbsp = "\u00a0";
    EXPECT_EQ(shown(*valueOf(*wide, "FOCUS RANGE")), "15 cm - \u221e");
    EXPECT_EQ(shown(*valueOf(*wide, "ISO")), "32" + nbsp + "-" + nbsp + "6,400");
    EXPECT_EQ(shown(*valueOf(*wide, "DURATION")), "1/45k" + nbsp + "-" + nbsp + "1.0" + nbsp + "sec");
    for (const auto* title : {"FOCUS RANGE", "ISO", "DURATION"}) EXPECT_EQ(valueOf(*wide, title)->textColor(), *blue) << title;
    // A virtual camera locks nothing of its own: red crosses, the tap-to-focus aside.
    const auto dual = sheetOf("back-dual");
    for (const auto* title : {"MANUAL FOCUS", "MANUAL EXPOSURE", "MANUAL WB", "GRAY CARD WB"}) {
        SCOPED_TRACE(title);
        const auto value = valueOf(*dual, title);
        ASSERT_TRUE(value && value->attributedText());
        EXPECT_EQ(value->attributedText()->string(), "\u2717");
        EXPECT_EQ(value->attributedText()->attributesAt(0).foregroundColor, red);
    }
    EXPECT_EQ(shown(*valueOf(*dual, "TAP-TO-FOCUS")), "\u2713");

    shape({}, 14);
    EXPECT_EQ(shown(*valueOf(*sheetOf("back-wide"), "FOCUS RANGE")), "\u2014 \u2014") << "before version 15";
}

// The layout by the sheet's bounds: the top inset by its height, the gutters by its width, the
// rows of cells, their titles and values, and the badges side by side only when both show.
TEST_F(CameraProfileSheetTest, TheSheetLaysItselfOutByItsBounds) {
    shape({});
    struct Case {
        gfx::Rect bounds;
        double a;  // top inset
        double m;  // gutter
    };
    for (const auto& [bounds, a, m] : {Case{{0, 0, 390, 360}, 2, 4}, Case{{0, 0, 394, 370}, 2, 4}, Case{{0, 0, 395, 392}, 14, 8},
                                       Case{{0, 0, 600, 400}, 14, 8}, Case{{0, 0, 844, 401}, 24, 8}}) {
        SCOPED_TRACE(std::to_string(bounds.size.width) + " x " + std::to_string(bounds.size.height));
        const auto sheet = sheetOf("back-wide", false, bounds);
        const double W = bounds.size.width, c = (W - 6 * m) / 3, A = 2 * a;
        const double x[] = {2 * m, 3 * m + c, 4 * m + 2 * c};
        const auto& layers = sheet->view()->layer()->sublayers();
        EXPECT_EQ(layers.front()->position(), (gfx::Point{W / 2, a + 40})) << "the icon";
        EXPECT_EQ(sheet->cameraTitle()->center(), (gfx::Point{W / 2, a + 73}));
        EXPECT_EQ(sheet->cameraTitle()->bounds().size, (gfx::Size{318, 24}));
        EXPECT_EQ(sheet->cameraSubtitle()->center(), (gfx::Point{W / 2, a + 104}));
        EXPECT_EQ(sheet->cameraSubtitle()->bounds().size, (gfx::Size{312, 22}));
        const auto divider = layers.back();
        EXPECT_EQ(divider->position(), (gfx::Point{W / 2, a + 88})) << "the divider";
        EXPECT_EQ(divider->bounds().size.width, 320);
        std::vector<gfx::Rect> cells;
        for (const auto& layer : layers)
            if (std::dynamic_pointer_cast<CellBackgroundLayer>(layer)) cells.push_back(layer->frame());
        ASSERT_EQ(cells.size(), 9u);
        for (int i = 0; i < 9; ++i) EXPECT_TRUE(sameRect(cells[i], {x[i % 3], A + 130 + 54 * (i / 3), c, 46})) << "cell " << i + 1;
        const char* titles[] = {"MANUAL FOCUS", "TAP-TO-FOCUS", "FOCUS RANGE", "MANUAL EXPOSURE", "ISO", "DURATION", "MANUAL WB", "GRAY CARD WB"};
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(titles[i]);
            const auto value = valueOf(*sheet, titles[i]);
            ASSERT_TRUE(value);
            EXPECT_TRUE(sameRect(value->frame(), {x[i % 3] + 2, A + 150 + 54 * (i / 3), c - 4, 24}));
            for (const auto& view : sheet->view()->subviews()) {
                const auto title = std::dynamic_pointer_cast<TitleLabel>(view);
                if (title && title->text() == titles[i]) {
                    EXPECT_TRUE(sameRect(title->frame(), {x[i % 3] + 2, A + 136 + 54 * (i / 3), c - 4, 13}));
                }
            }
        }
        // One badge stands in the middle of the last cell; both stand at three and seven tenths.
        sheet->setRAWAvailability(true, false);
        sheet->view()->setNeedsLayout();
        sheet->view()->layoutIfNeeded();
        EXPECT_TRUE(samePoint(sheet->rawImage()->position(), {x[2] + 0.5 * c, A + 261}));
        sheet->setRAWAvailability(true, true);
        EXPECT_TRUE(samePoint(sheet->rawImage()->position(), {x[2] + 0.3 * c, A + 261}));
        EXPECT_TRUE(samePoint(sheet->proRawImage()->position(), {x[2] + 0.7 * c, A + 261}));
        EXPECT_EQ(sheet->rawImage()->bounds().size, (gfx::Size{56, 56}));
    }
}

// The camera line turns orange at its first layout and keeps its "fov" and "mp" in small capitals;
// the grid's titles and plates keep their look.
TEST_F(CameraProfileSheetTest, TheCameraLineTurnsOrangeAndTheGridKeepsItsLook) {
    shape({});
    const auto sheet = std::make_shared<CameraProfileVC>(capture::Device::deviceWithUniqueID("back-wide"), 0,
                                                         gfx::Rect{0, 0, 390, 360});
    sheet->loadViewIfNeeded();
    EXPECT_EQ(sheet->cameraSubtitle()->textColor(), gfx::Color::white()) << "before its first layout";
    sheet->view()->setFrame({0, 0, 390, 360});
    sheet->view()->layoutIfNeeded();
    const auto orange = gfx::Color::named("Orange");
    ASSERT_TRUE(orange);
    EXPECT_EQ(sheet->cameraSubtitle()->textColor(), *orange);
    const auto& text = sheet->cameraSubtitle()->attributedText();
    ASSERT_TRUE(text);
    const auto fov = text->string().find("fov");
    ASSERT_NE(fov, std::string::npos);
    const auto plain = text->attributesAt(0).font, small = text->attributesAt(text->length() - 1).font;
    ASSERT_TRUE(small);
    EXPECT_NE(plain, small) << "the mp is in small capitals";
    // "fov" sits after the no-break space, each a single UTF-16 unit, so its index is its offset
    // less the bytes the "º" and the space take beyond one each.
    const std::size_t fovAt = gfx::AttributedString(text->string().substr(0, fov)).length();
    EXPECT_EQ(text->attributesAt(fovAt).font, small);
    EXPECT_EQ(text->attributesAt(fovAt + 2).font, small);
    EXPECT_NE(text->attributesAt(fovAt + 3).font, small);
    EXPECT_NE(text->attributesAt(fovAt - 2).font, small);

    for (const auto& layer : sheet->view()->layer()->sublayers())
        if (const auto cell = std::dynamic_pointer_cast<CellBackgroundLayer>(layer); cell) {
            EXPECT_EQ(cell->backgroundColor(), gfx::Color::fromWhite(1, 0.05));
            EXPECT_EQ(cell->borderColor(), gfx::Color::fromWhite(1, 0.05));
            EXPECT_EQ(cell->borderWidth(), 0.5);
            EXPECT_EQ(cell->cornerRadius(), 8);
            EXPECT_EQ(cell->cornerCurve(), layers::CornerCurve::continuous);
        }
    const auto title = std::dynamic_pointer_cast<TitleLabel>(sheet->view()->subviews()[2]);
    ASSERT_TRUE(title);
    EXPECT_EQ(title->text(), "FOCUS RANGE") << "the grid's labels go in from the focus range";
    EXPECT_EQ(title->textColor(), gfx::Color::fromWhite(0.5, 1));
    EXPECT_EQ(title->lineBreakMode(), ui::LineBreakMode::byTruncatingTail);
    EXPECT_FALSE(title->adjustsFontSizeToFitWidth());
    EXPECT_EQ(sheet->cameraTitle()->textColor(), gfx::Color::fromWhite(0.6, 0.9));
}

// The lens picker is turned to the sheet's camera, as the second telephoto's own type where the
// sheet stands for it.
TEST_F(CameraProfileSheetTest, TheLensPickerTurnsToTheSheetsCamera) {
    shape({});
    struct Picker : CameraProfilePCDelegate {
        void switchCamera(ControlCenterButtonType) override {}
        std::vector<std::pair<std::string, capture::DevicePosition>> calls;
        void selectCameraInPicker(const std::string& type, capture::DevicePosition position) override {
            calls.emplace_back(type, position);
        }
    };
    const auto picker = std::make_shared<Picker>();
    for (const auto& [camera, secondTele, type] : {std::tuple{"back-wide", true, "builtInSecondTelePhoto"},
                                                   std::tuple{"back-wide", false, "builtInWideAngleCamera"},
                                                   std::tuple{"front-true-depth", false, "builtInTrueDepthCamera"}}) {
        const auto sheet = std::make_shared<CameraProfileVC>(capture::Device::deviceWithUniqueID(camera), 3, std::nullopt);
        sheet->setSecondaryTele(secondTele);
        sheet->setCameraController(picker);
        sheet->updateCameraPickerSelection();
        ASSERT_FALSE(picker->calls.empty());
        EXPECT_EQ(picker->calls.back().first, type);
        EXPECT_EQ(picker->calls.back().second, capture::Device::deviceWithUniqueID(camera)->position());
    }
}

}  // namespace

// The pager is its own source and delegate; its close button shows the light "xmark.circle" of
// 20 points in white at 40 %, 48 points square, 8 points in from the top right corner, and closes
// on a touch lifted inside it.
TEST_F(CameraProfilesTest, ThePagersSourceAndItsCloseButton) {
    const auto pager = CameraProfilePC::make(true, 0, {0, 0, 390, 360});
    EXPECT_EQ(pager->dataSource(), pager);
    EXPECT_EQ(pager->delegate(), pager);
    const auto close = pager->closeButton();
    ASSERT_TRUE(close->image());
    EXPECT_EQ(close->image()->symbolName(), "xmark.circle");
    EXPECT_EQ(close->image()->symbolConfiguration(), (ui::Image::SymbolConfiguration{20, gfx::FontWeight::light, ui::Image::SymbolScale::large}));
    EXPECT_EQ(close->tintColor(), gfx::Color::fromWhite(1, 0.4));
    const auto window = ui::Window::make({0, 0, 390, 844});
    pager->view()->setFrame({0, 0, 390, 360});
    window->addSubview(pager->view());
    pager->view()->layoutIfNeeded();
    EXPECT_EQ(close->superview(), pager->view());
    EXPECT_EQ(close->frame(), (gfx::Rect{390 - 8 - 48, 8, 48, 48}));
    int closed = 0;
    pager->setDidPressCloseButton([&closed] { ++closed; });
    close->sendActions(ui::ControlEvent::touchDown);
    EXPECT_EQ(closed, 0);
    close->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(closed, 1);
}

}  // namespace camera_profiles_tests
