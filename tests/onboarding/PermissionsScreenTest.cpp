// The first-launch permissions screen on its own: each row's answer symbol and colour (the photo
// row starting from what the library already allows), where the icon, the rows and CONTINUE stand
// on a phone, a tablet and a phone held sideways, CONTINUE springing in again for a late answer,
// the text-size range by system version, and what the tear-down leaves.
#include "onboarding/IconView.h"
#include "onboarding/PermissionsButton.h"
#include "onboarding/PermissionsVC.h"

#include "platform/capture/Authorization.h"
#include "platform/device/DeviceProfile.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/UUID.h"
#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"
#include "platform/location/LocationManager.h"
#include "platform/location/SimulatedLocationSource.h"
#include "platform/photos/Library.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace permissions_screen_tests {
namespace {

class PermissionsScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        capture::Authorization::reset();
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::notDetermined);
        folder_ = std::filesystem::temp_directory_path() / ("orvela-permissions-" + foundation::UUID::random().string());
        device::DeviceStorage::setDataFolder(folder_);
        photos::Library::resetShared();
        location::SimulatedLocationSource::shared().reset();
    }
    void TearDown() override {
        window.reset();
        screen.reset();
        photos::Library::resetShared();
        std::filesystem::remove_all(folder_);
        device::DeviceStorage::setDataFolder({});
        location::SimulatedLocationSource::shared().reset();
        capture::Authorization::reset();
        device::DeviceProfile::resetCurrent();
    }
    void useProfile(const std::string& name, int system = 18) {
        auto profile = *device::DeviceProfile::load(name);
        profile.systemVersion = device::SystemVersion(system);
        device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
    }
    // The screen filling a window of the screen's size, turned as asked.
    void show(ui::InterfaceOrientation orientation = ui::InterfaceOrientation::portrait) {
        screen = std::make_shared<PermissionsVC>();
        window = ui::Window::make();
        window->setInterfaceOrientation(orientation);
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        dispatch::Clock::advance(0);
        window->layoutIfNeeded();
    }
    void settle() {
        for (const auto qos : {dispatch::QualityOfService::utility, dispatch::QualityOfService::standard,
                               dispatch::QualityOfService::userInitiated})
            dispatch::Queue::global(qos)->wait();
        dispatch::Clock::advance(0.5);
    }
    // The answer symbol of a row: the picture at its right-hand end.
    static std::shared_ptr<ui::ImageView> indicatorOf(const PermissionsButton& row) {
        for (const auto& view : row.subviews())
            if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(view); image && image->image()) {
                const auto& symbol = image->image()->symbolName();
                if (symbol == "circle" || symbol == "checkmark" || symbol == "xmark") return image;
            }
        return nullptr;
    }
    static std::pair<std::string, gfx::Color> answerOf(const PermissionsButton& row) {
        const auto indicator = indicatorOf(row);
        if (!indicator) return {"", gfx::Color::clear()};
        return {indicator->image()->symbolName(), indicator->tintColor()};
    }
    gfx::Rect inWindow(const ui::View& view) const { return view.convertRectTo(view.bounds(), window.get()); }

    std::filesystem::path folder_;
    std::shared_ptr<PermissionsVC> screen;
    std::shared_ptr<ui::Window> window;
};

gfx::Color colour(const char* name) { return *gfx::Color::named(name); }

// The photo row starts from what the library already allows: granted and refused rows are done
// (green check, red cross, no longer pressable), anything else waits with a grey circle.
TEST_F(PermissionsScreenTest, EachRowShowsItsAnswerAndThePhotoRowStartsFromTheLibrary) {
    useProfile("phone-notched");
    struct Case {
        photos::AuthorizationStatus library;
        const char* symbol;
        const char* colour;
        bool pressable;
    };
    for (const auto& c : {Case{photos::AuthorizationStatus::notDetermined, "circle", "Grey", true},
                          Case{photos::AuthorizationStatus::authorized, "checkmark", "Green", false},
                          Case{photos::AuthorizationStatus::denied, "xmark", "Red", false},
                          Case{photos::AuthorizationStatus::limited, "circle", "Grey", true}}) {
        SCOPED_TRACE(c.symbol + std::string(" for library status ") + std::to_string(static_cast<int>(c.library)));
        photos::Library::shared()->setAuthorizationStatus(c.library);
        show();
        EXPECT_EQ(answerOf(*screen->photoPermissionButton()), std::make_pair(std::string(c.symbol), colour(c.colour)));
        EXPECT_EQ(screen->photoPermissionButton()->isUserInteractionEnabled(), c.pressable);
        for (const auto& row : {screen->cameraPermissionButton(), screen->locationPermissionButton()}) {
            EXPECT_EQ(answerOf(*row), std::make_pair(std::string("circle"), colour("Grey")));
            EXPECT_TRUE(row->isUserInteractionEnabled());
        }
        const auto configuration = indicatorOf(*screen->cameraPermissionButton())->image()->symbolConfiguration();
        ASSERT_TRUE(configuration);
        EXPECT_EQ(configuration->pointSize, 12);
        EXPECT_EQ(configuration->weight, gfx::FontWeight::semibold);
        EXPECT_EQ(configuration->scale, ui::Image::SymbolScale::small);
    }
    // Answers: a granted camera, a limited library (refused here), a refused location.
    photos::Library::shared()->setAuthorizationStatus(photos::AuthorizationStatus::notDetermined);
    show();
    capture::Authorization::setRequestAccessAnswer(capture::MediaType::video, true);
    photos::Library::shared()->setRequestAnswer(photos::AuthorizationStatus::limited);
    screen->cameraPermissionPressed();
    screen->photosPermissionPressed();
    settle();
    screen->locationPermissionStatus(2);
    EXPECT_EQ(answerOf(*screen->cameraPermissionButton()), std::make_pair(std::string("checkmark"), colour("Green")));
    EXPECT_EQ(answerOf(*screen->photoPermissionButton()), std::make_pair(std::string("xmark"), colour("Red")));
    EXPECT_EQ(answerOf(*screen->locationPermissionButton()), std::make_pair(std::string("xmark"), colour("Red")));
    EXPECT_FALSE(screen->locationPermissionButton()->isUserInteractionEnabled()) << "answered without a press";
    screen->locationPermissionStatus(4);
    EXPECT_EQ(answerOf(*screen->locationPermissionButton()), std::make_pair(std::string("checkmark"), colour("Green")));

    // A status still to be decided leaves an open row open.
    show();
    screen->locationPermissionStatus(0);
    EXPECT_EQ(answerOf(*screen->locationPermissionButton()), std::make_pair(std::string("circle"), colour("Grey")));
    EXPECT_TRUE(screen->locationPermissionButton()->isUserInteractionEnabled());
}

// CONTINUE ticks and hands the camera answer given here to the delegate, each press once; without a
// delegate only the tick is felt.
TEST_F(PermissionsScreenTest, ContinueTicksAndHandsTheCameraAnswerOn) {
    struct Listener : PermissionsVCDelegate {
        std::vector<int> answers;
        void permissionsFinished(int cameraAuthorizationStatus) override { answers.push_back(cameraAuthorizationStatus); }
    };
    useProfile("phone-notched");
    for (const bool granted : {true, false}) {
        SCOPED_TRACE(granted);
        capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::notDetermined);
        show();
        const auto listener = std::make_shared<Listener>();
        screen->setDelegate(listener);
        capture::Authorization::setRequestAccessAnswer(capture::MediaType::video, granted);
        screen->cameraPermissionPressed();
        settle();
        ui::FeedbackLog::shared().clear();
        screen->nextPressed();
        EXPECT_EQ(listener->answers, std::vector<int>{granted ? 3 : 2});
        const auto felt = ui::FeedbackLog::shared().descriptions();
        EXPECT_NE(std::find(felt.begin(), felt.end(), "notification success"), felt.end());
        screen->nextPressed();
        EXPECT_EQ(listener->answers.size(), 2u);
    }
    screen->setDelegate({});
    ui::FeedbackLog::shared().clear();
    screen->nextPressed();
    const auto felt = ui::FeedbackLog::shared().descriptions();
    EXPECT_NE(std::find(felt.begin(), felt.end(), "notification success"), felt.end());
}

// Upright: the icon above the middle, the rows below it, CONTINUE on the bottom margin, each
// answer symbol at the right-hand end of its row; the tablet takes its own width and spacing and
// the pointer's highlight.
TEST_F(PermissionsScreenTest, TheIconTheRowsAndContinueStandWhereTheDeviceWantsThem) {
    struct Case {
        const char* profile;
        double stackWidth;
        double spacing;
        double bottomOffset;
        bool pointer;
    };
    for (const auto& c : {Case{"phone-notched", 0, 8, 8, false}, Case{"tablet", 360, 20, 20, true}}) {
        SCOPED_TRACE(c.profile);
        useProfile(c.profile);
        show();
        const auto bounds = screen->view()->bounds();
        const double width = c.stackWidth > 0 ? c.stackWidth : std::min(bounds.width(), bounds.height()) - 64;
        const auto icon = inWindow(*screen->cameraPermissionButton()->superview()->superview()->subviews().front());
        EXPECT_EQ(icon.size, (gfx::Size{128, 128}));
        EXPECT_EQ(icon.center(), (gfx::Point{bounds.midX(), bounds.midY() - 156}));
        const auto stack = inWindow(*screen->cameraPermissionButton()->superview());
        EXPECT_DOUBLE_EQ(stack.width(), width);
        EXPECT_EQ(stack.center(), (gfx::Point{bounds.midX(), bounds.midY() + 80}));
        const auto camera = inWindow(*screen->cameraPermissionButton());
        const auto photo = inWindow(*screen->photoPermissionButton());
        EXPECT_EQ(camera.height(), 64);
        EXPECT_DOUBLE_EQ(photo.minY() - camera.maxY(), c.spacing);
        for (const auto& row : {screen->cameraPermissionButton(), screen->photoPermissionButton(), screen->locationPermissionButton()}) {
            const auto mark = indicatorOf(*row);
            ASSERT_TRUE(mark);
            EXPECT_EQ(mark->frame().size, (gfx::Size{20, 20}));
            EXPECT_DOUBLE_EQ(mark->frame().maxX(), row->bounds().width() - 18);
            EXPECT_DOUBLE_EQ(mark->frame().midY(), row->bounds().midY());
            EXPECT_EQ(row->isPointerInteractionEnabled(), c.pointer);
        }
        const auto next = inWindow(*screen->nextButton());
        EXPECT_EQ(next.height(), 48);
        EXPECT_DOUBLE_EQ(next.midX(), bounds.midX());
        EXPECT_DOUBLE_EQ(next.maxY(), bounds.height() - screen->view()->layoutMargins().bottom - c.bottomOffset);
        EXPECT_EQ(screen->nextButton()->isPointerInteractionEnabled(), c.pointer);
        EXPECT_EQ(screen->nextButton()->alpha(), 0);
    }
}

// A phone on its side: the rows at two thirds of the width, the icon halfway to their left edge,
// both 32 points above the middle, CONTINUE under the rows.
TEST_F(PermissionsScreenTest, SidewaysTheRowsStandRightWithTheIconLeftAndContinueUnderThem) {
    useProfile("phone-notched");
    show(ui::InterfaceOrientation::landscapeRight);
    ASSERT_EQ(screen->view()->traitCollection().verticalSizeClass, ui::UserInterfaceSizeClass::compact);
    const auto bounds = screen->view()->bounds();
    const auto stack = screen->cameraPermissionButton()->superview();
    EXPECT_EQ(stack->center(), (gfx::Point{bounds.width() * 2 / 3, bounds.midY() - 32}));
    const auto icon = screen->view()->subviews().front();
    ASSERT_TRUE(std::dynamic_pointer_cast<IconView>(icon));
    EXPECT_EQ(icon->center(), (gfx::Point{stack->frame().minX() / 2, bounds.midY() - 32}));
    EXPECT_DOUBLE_EQ(screen->nextButton()->center().x, stack->center().x);
}

// CONTINUE comes in at the third answer, whichever it is, springing from a hundredth of its size;
// a location answer that arrives afterwards brings it in once more.
TEST_F(PermissionsScreenTest, ContinueSpringsInAtTheThirdAnswerAndAgainForALateOne) {
    useProfile("phone-notched");
    show();
    auto manager = location::LocationManager::make();
    screen->setLocationManager(manager);
    location::SimulatedLocationSource::shared().setAuthorizationStatus(location::AuthorizationStatus::authorizedWhenInUse);
    screen->locationPermissionStatus(4);
    EXPECT_EQ(screen->nextButton()->alpha(), 0) << "the location alone";
    capture::Authorization::setRequestAccessAnswer(capture::MediaType::video, false);
    screen->cameraPermissionPressed();
    settle();
    EXPECT_EQ(screen->nextButton()->alpha(), 0) << "two of three";
    photos::Library::shared()->setRequestAnswer(photos::AuthorizationStatus::authorized);
    screen->photosPermissionPressed();
    for (const auto qos : {dispatch::QualityOfService::utility, dispatch::QualityOfService::standard,
                           dispatch::QualityOfService::userInitiated})
        dispatch::Queue::global(qos)->wait();
    dispatch::Clock::advance(0);
    EXPECT_EQ(screen->nextButton()->alpha(), 1);
    EXPECT_LT(screen->nextButton()->layer()->presentation()->transform().m11, 0.05) << "it starts from a hundredth";
    dispatch::Clock::advance(0.5);
    EXPECT_NEAR(screen->nextButton()->layer()->presentation()->transform().m11, 1, 1e-3);
    EXPECT_EQ(screen->cameraPermission(), 2);
    // A later status springs it in again from a hundredth.
    screen->locationPermissionStatus(2);
    dispatch::Clock::advance(0.02);
    EXPECT_LT(screen->nextButton()->layer()->presentation()->transform().m11, 0.9);
    dispatch::Clock::advance(0.5);
    EXPECT_NEAR(screen->nextButton()->layer()->presentation()->transform().m11, 1, 1e-3);
}

// The rows and CONTINUE in their dress: rounded, bordered, washed, their titles in the application's
// faces; each row with its orange picture on the left; CONTINUE orange with black letters.
TEST_F(PermissionsScreenTest, TheRowsAndContinueWearTheirLook) {
    useProfile("phone-notched");
    show();
    struct Row {
        std::shared_ptr<PermissionsButton> button;
        const char* title;
        const char* symbol;
        gfx::Rect picture;
    };
    for (const auto& row : {Row{screen->cameraPermissionButton(), "Camera Access to Take Photos", "camera.fill", {14, 18, 28, 28}},
                            Row{screen->photoPermissionButton(), "Photos Access to Save Photos", "photo.fill", {14.5, 18, 28, 28}},
                            Row{screen->locationPermissionButton(), "Location Access to Tag Photos", "location.fill", {18, 21.5, 21, 21}}}) {
        SCOPED_TRACE(row.title);
        auto& b = *row.button;
        EXPECT_EQ(b.title(), row.title);
        EXPECT_EQ(b.layer()->cornerRadius(), 16);
        EXPECT_EQ(b.layer()->cornerCurve(), layers::CornerCurve::continuous);
        EXPECT_EQ(b.layer()->borderWidth(), 1);
        EXPECT_EQ(b.layer()->borderColor(), gfx::Color::fromWhite(1, 0.15));
        EXPECT_EQ(b.backgroundColor(), gfx::Color::fromWhite(1, 0.1));
        EXPECT_TRUE(b.isExclusiveTouch());
        EXPECT_EQ(b.contentEdgeInsets(), (ui::EdgeInsets{0, 8, 0, 8}));
        EXPECT_EQ(b.titleEdgeInsets(), (ui::EdgeInsets{0, 48, 0, 38}));
        EXPECT_EQ(b.titleLabel()->font().name(), "SofiaSansSemiCondensed-Regular_Medium");
        EXPECT_EQ(b.titleLabel()->numberOfLines(), 2);
        bool pictured = false;
        for (const auto& view : b.subviews())
            if (const auto image = std::dynamic_pointer_cast<ui::ImageView>(view); image && image->image() &&
                                                                                  image->image()->symbolName() == row.symbol) {
                pictured = true;
                EXPECT_EQ(image->frame(), row.picture);
                EXPECT_EQ(image->tintColor(), colour("Orange"));
            }
        EXPECT_TRUE(pictured);
    }
    auto& next = *screen->nextButton();
    EXPECT_EQ(next.title(), "CONTINUE");
    EXPECT_EQ(next.titleColor(), gfx::Color::black());
    EXPECT_EQ(next.backgroundColor(), colour("Orange"));
    EXPECT_EQ(next.layer()->cornerRadius(), 12);
    EXPECT_EQ(next.layer()->cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_EQ(next.layer()->borderColor(), gfx::Color::fromWhite(1, 0.2));
    EXPECT_EQ(next.contentEdgeInsets(), (ui::EdgeInsets{0, 20, 0, 20}));
    EXPECT_EQ(next.titleLabel()->font().name(), "SofiaSansSemiCondensed-Regular_Bold");
    EXPECT_TRUE(screen->prefersStatusBarHidden());
    EXPECT_EQ(screen->supportedInterfaceOrientations(), ui::interfaceOrientationMaskPortrait);
    EXPECT_EQ(PermissionsButton::kindFromRaw(3), PermissionsButton::ButtonKind::locationPermission);
    EXPECT_FALSE(PermissionsButton::kindFromRaw(4));
}

// A pressed row sinks to 98 % at 80 % in 0.3 s and springs back when let go; once tapped it fades
// its wash over 0.5 s with a medium tick and cannot be tapped again.
TEST_F(PermissionsScreenTest, ARowSinksUnderTheFingerAndIsAskedOnce) {
    useProfile("phone-notched");
    show();
    const auto row = screen->photoPermissionButton();
    row->setHighlighted(true);
    dispatch::Clock::advance(0.31);
    EXPECT_NEAR(row->layer()->presentation()->transform().m11, 0.98, 1e-9);
    EXPECT_NEAR(row->layer()->presentation()->opacity(), 0.8, 1e-6);
    row->setHighlighted(false);
    dispatch::Clock::advance(0.6);
    EXPECT_NEAR(row->layer()->presentation()->transform().m11, 1, 1e-3);
    EXPECT_NEAR(row->layer()->presentation()->opacity(), 1, 1e-3);

    photos::Library::shared()->setRequestAnswer(photos::AuthorizationStatus::authorized);
    ui::FeedbackLog::shared().clear();
    screen->photosPermissionPressed();
    EXPECT_FALSE(row->isUserInteractionEnabled());
    EXPECT_EQ(ui::FeedbackLog::shared().descriptions().front(), "impact medium");
    dispatch::Clock::advance(0.25);
    const auto midway = row->layer()->presentation()->backgroundColor();
    ASSERT_TRUE(midway);
    EXPECT_GT(midway->alpha(), 0.01) << "the wash is still fading";
    settle();
    EXPECT_EQ(row->backgroundColor().value_or(gfx::Color::white()).alpha(), 0);
}

// The icon stays unseen as the screen appears, fades in from half a second on, and then plays.
TEST_F(PermissionsScreenTest, TheIconFadesInAndPlays) {
    useProfile("phone-notched");
    show();
    const auto icon = std::dynamic_pointer_cast<IconView>(screen->view()->subviews().front());
    ASSERT_TRUE(icon);
    EXPECT_NEAR(icon->layer()->presentation()->opacity(), 0, 1e-6);
    dispatch::Clock::advance(0.45);
    EXPECT_NEAR(icon->layer()->presentation()->opacity(), 0, 1e-6) << "half a second's wait";
    dispatch::Clock::advance(0.6);
    EXPECT_NEAR(icon->layer()->presentation()->opacity(), 1, 1e-6);
    dispatch::Clock::advance(0.6);
    EXPECT_GT(icon->iconCShape()->presentation()->valueForKeyPath("lineWidth").doubleValue().value_or(0), 5.9)
        << "the circle drew in";
}

// The screen's text stops growing at extra-extra-extra-large and shrinking at small from version
// 15 on; before it, the reader's size holds.
TEST_F(PermissionsScreenTest, TheTextSizeIsHeldInItsRangeFromVersion15) {
    for (const auto& [system, limited] : {std::pair{14, false}, std::pair{15, true}, std::pair{18, true}}) {
        SCOPED_TRACE(system);
        useProfile("phone-notched", system);
        show();
        const auto view = screen->view();
        EXPECT_EQ(view->minimumContentSizeCategory().has_value(), limited);
        EXPECT_EQ(view->maximumContentSizeCategory().has_value(), limited);
        if (limited) {
            EXPECT_EQ(*view->minimumContentSizeCategory(), ui::ContentSizeCategory::small);
            EXPECT_EQ(*view->maximumContentSizeCategory(), ui::ContentSizeCategory::extraExtraExtraLarge);
        }
    }
}

// The tear-down lets the location manager go and takes away the icon, the rows, CONTINUE and the
// answer symbols; the emptied stack stays.
TEST_F(PermissionsScreenTest, TheTearDownLeavesOnlyTheEmptiedStack) {
    useProfile("phone-notched");
    show();
    screen->setLocationManager(location::LocationManager::make());
    const auto stack = screen->cameraPermissionButton()->superview();
    const auto marks = std::make_tuple(indicatorOf(*screen->cameraPermissionButton()), indicatorOf(*screen->photoPermissionButton()),
                                       indicatorOf(*screen->locationPermissionButton()));
    std::shared_ptr<IconView> icon;
    for (const auto& view : screen->view()->subviews())
        if (const auto found = std::dynamic_pointer_cast<IconView>(view)) icon = found;
    ASSERT_TRUE(icon);
    dispatch::Clock::advance(1.2);
    screen->tearDown();
    EXPECT_FALSE(icon->layer()->hasAnimations()) << "the icon's animations stop";
    EXPECT_TRUE(icon->layer()->sublayers().empty()) << "the icon draws nothing more";
    EXPECT_FALSE(screen->locationManager());
    ASSERT_EQ(screen->view()->subviews().size(), 1u);
    EXPECT_EQ(screen->view()->subviews().front(), stack);
    EXPECT_TRUE(stack->subviews().empty());
    for (const auto& mark : {std::get<0>(marks), std::get<1>(marks), std::get<2>(marks)}) EXPECT_FALSE(mark->superview());
}

}  // namespace
}  // namespace permissions_screen_tests
