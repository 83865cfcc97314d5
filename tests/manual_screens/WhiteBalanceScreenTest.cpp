// The white-balance screen on its own, in a window, against a camera controller that writes down
// what it is asked: where its rulers, read-outs, dot and buttons sit on each kind of device, the
// read-out's fonts by text size, the tint read-out's styles, the preset plate and its picker, the
// colours of each white-balance mode, the lock toggle and the long-press reset.
#include "manual_screens/WhiteBalanceScreenVC.h"

#include "common/SettingsKey.h"
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/PreviewCaption.h"
#include "manual_screens/TemperatureRulerBar.h"
#include "manual_screens/TintRulerBar.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Font.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UserActivity.h"
#include "platform/ui/Window.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "preview/HistogramDisplay.h"

#include "manual_screens/ControlStripView.h"
#include "tests/manual_screens/support/SurfaceRecognisers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace white_balance_screen_tests {
namespace {

using dispatch::Clock;

// Stands in for the camera controller. Most requests leave a short word in calls, in the order
// they arrive, so a test can compare the whole conversation. What the screen reads back comes from
// plain fields that a test sets beforehand. It carries out nothing itself: a mode asked for here
// does not change the device.
class Camera : public WhiteBalanceScreenVCDelegate {
public:
    void whiteBalanceScreenLockDevice() override { calls.push_back("lock"); }
    // Values sent while the device is held are written down as "set", and those sent without
    // holding it as "setOwn" below. The two words let a test tell a drag in progress from a
    // one-off change; both leave their pair in last.
    void setWhiteBalanceWhileLocked(float t, float value) override {
        calls.push_back("set");
        last = {t, value};
    }
    void whiteBalanceScreenUnlockDevice() override { calls.push_back("unlock"); }
    void setWhiteBalance(float t, float value) override {
        calls.push_back("setOwn");
        last = {t, value};
    }
    // The kelvin is cut to a whole number, so a preset of 4000 is found in calls as "preset 4000".
    // The value does not go into last.
    void setWhiteBalanceTemperature(float t) override { calls.push_back("preset " + std::to_string(static_cast<int>(t))); }
    float currentWhiteBalanceTemperature() override { return temperature; }
    float currentWhiteBalanceTint() override { return tint; }
    // The mode is kept as its enum number. The tests below expect "mode 0" when the screen asks to
    // lock and "mode 2" when it asks for automatic.
    void setWhiteBalanceMode(capture::WhiteBalanceMode mode) override {
        calls.push_back("mode " + std::to_string(static_cast<int>(mode)));
    }
    // Leaves no trace in calls, as do the zoom factor, the zoom's end, the unsupported alert and
    // the control set-up. A test that compares the whole list cannot notice these requests.
    void setGrayWorldWhiteBalance() override {}
    void presentManualWhiteBalanceOverlay() override { calls.push_back("overlay on"); }
    void removeManualWhiteBalanceOverlay() override { calls.push_back("overlay off"); }
    void pauseWhiteBalanceHistogramTimer() override { calls.push_back("feed paused"); }
    void whiteBalanceScreenZoomBegan() override { calls.push_back("zoom began"); }
    void whiteBalanceScreenSetZoomFactor(double) override {}
    void whiteBalanceScreenZoomEnded() override {}
    void whiteBalanceScreenCrownDidHitEdge() override { calls.push_back("edge"); }
    void showCustomWhiteBalanceUnsupportedAlert(const std::string&) override {}
    void configureWhiteBalanceScreenControls(WhiteBalanceScreenVC&) override {}
    // Switching the feed on also tells its pace, which is kept apart from the word so that the
    // list of calls stays comparable without a number in it.
    void setWhiteBalanceHistogramVisible(bool visible, double interval) override {
        calls.push_back(visible ? "feed on" : "feed off");
        feedInterval = interval;
    }
    void startWhiteBalanceHistogramTimer() override { calls.push_back("feed resumed"); }
    std::shared_ptr<capture::Device> screensVideoDevice() override { return device; }
    std::shared_ptr<ControlStripView> screensControlStrip() override { return strip; }
    FileFormat screensFileFormatNumber() override { return format; }
    ShootingMode screensShootingModeNumber() override { return shootingMode; }

    // Counts exact matches only, so a preset must be asked for with its kelvin, as in "preset
    // 6000".
    int count(const std::string& call) const { return static_cast<int>(std::count(calls.begin(), calls.end(), call)); }
    // Null until the fixture's start hands over the wide back camera. Tests put this device into a
    // mode themselves, because the screen reads the real state from it.
    std::shared_ptr<capture::Device> device;
    // The control strip of a notched phone, when a test gives the screen one.
    std::shared_ptr<ControlStripView> strip;
    // Grows for the whole life of the fixture, across restarts of the screen too. Tests clear it
    // just before the step they want to watch.
    std::vector<std::string> calls;
    float temperature = 5000;
    float tint = 0;
    double feedInterval = 0;
    FileFormat format = FileFormat::jpg;
    ShootingMode shootingMode = ShootingMode::singleShot;
    // Temperature first, tint second, from the latest "set" or "setOwn".
    std::pair<float, float> last{0, 0};
};

// Compares the corner and the size within a millionth of a point, since many of the expected
// frames come from halving and subtracting and may differ in the last bits.
void expectRect(const gfx::Rect& actual, const gfx::Rect& expected) {
    EXPECT_NEAR(actual.minX(), expected.minX(), 1e-6);
    EXPECT_NEAR(actual.minY(), expected.minY(), 1e-6);
    EXPECT_NEAR(actual.size.width, expected.size.width, 1e-6);
    EXPECT_NEAR(actual.size.height, expected.size.height, 1e-6);
}

// Gives each test a fresh screen in a window on a chosen device, with the clock under its control.
// The helpers reach the read-outs through the layer tree by position, so a change in the order of
// sublayers in the screen must be followed here.
class WhiteBalanceScreenTest : public ::testing::Test {
protected:
    void SetUp() override { start("phone-classic"); }
    void TearDown() override {
        // The window holds the screen as its root, so both references are dropped before the
        // shared application and screen are reset. Whatever happens on their destruction then
        // still meets the surroundings they were built in.
        window.reset();
        screen.reset();
        ui::Application::resetShared();
        ui::Screen::configure(nullptr);
        ui::Screen::reset();
        capture::Device::resetAll();
        // The screen writes these two settings itself while it is used. Left behind, they would
        // open the next test with a preset picker or a histogram already showing.
        for (const std::string_view key : {settings_key::whiteBalancePresetNumber.key, settings_key::histogramVisibleWB.key})
            defaults::UserDefaults::standard()->removeObject(key);
    }

    // Builds everything anew for a device profile. It may be called again within a test, and the
    // camera object survives it, so values such as a temperature of 5600 set on the camera
    // beforehand are what the new screen finds on loading.
    void start(const std::string& profile, const std::function<void(device::DeviceProfile&)>& tweak = {}) {
        window.reset();
        screen.reset();
        ui::Application::resetShared();
        ui::Screen::reset();
        capture::Device::resetAll();
        // A copy of the loaded profile, so a tweak such as another system version does not reach
        // the next load. The name must be one that load finds, as its result is dereferenced at
        // once.
        auto loaded = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(profile));
        if (tweak) tweak(*loaded);
        // The profile has to be in place before the screen is made below, because the notch is
        // read from it and the layout follows it.
        ui::Screen::configure(loaded);
        // Marks the screen as visited before. On a first visit it would drop a stored histogram
        // choice, which only two tests want.
        defaults::UserDefaults::standard()->set(foundation::Value(true), settings_key::wbScreenVisited.key);
        for (const std::string_view key : {settings_key::whiteBalancePresetNumber.key, settings_key::histogramVisibleWB.key})
            defaults::UserDefaults::standard()->removeObject(key);
        camera->device = capture::Device::deviceWithUniqueID("back-wide");
        // The constructor is told whether there is a notch. With one, the screen makes no lock
        // button or preset picker of its own and relies on the control strip.
        screen = std::make_shared<WhiteBalanceScreenVC>(ui::Screen::profile()->hasNotch);
        screen->setDelegate(camera);
        window = ui::Window::make();
        window->setRootViewController(screen);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        // One second is enough for the entrance springs to finish, so tests start with the
        // controls at rest and fully shown.
        Clock::advance(1);
    }

    // The box of a ruler's read-out: the sublayer of its container that is not the ruler.
    static std::shared_ptr<layers::Layer> box(const ui::View& container, const ui::View& ruler) {
        // Compares layers by identity and takes the first that is not the ruler's. The gradient
        // mask does not get in the way, since a mask is not among a layer's sublayers.
        for (const auto& layer : container.layer()->sublayers())
            if (layer != ruler.layer()) return layer;
        return nullptr;
    }
    std::shared_ptr<layers::Layer> temperatureBox() const { return box(*screen->adjusterContainerView(), *screen->adjusterView()); }
    // The tint ruler is taken as the first subview of its container, here and in tintRuler. The
    // box is then the first sublayer that does not belong to it.
    std::shared_ptr<layers::Layer> tintBox() const {
        const auto& container = *screen->adjusterContainerView2();
        for (const auto& layer : container.layer()->sublayers())
            if (layer != container.subviews().front()->layer()) return layer;
        return nullptr;
    }
    // In a box, index 0 is the red marker, 1 the main text and, for the temperature, 2 the unit.
    // An index past the end throws, and a layer that is not text comes back as null.
    std::shared_ptr<layers::TextLayer> text(const std::shared_ptr<layers::Layer>& inBox, std::size_t index) const {
        return std::dynamic_pointer_cast<layers::TextLayer>(inBox->sublayers().at(index));
    }
    std::shared_ptr<layers::TextLayer> mainLabel() const { return text(temperatureBox(), 1); }
    std::shared_ptr<layers::TextLayer> postLabel() const { return text(temperatureBox(), 2); }
    std::shared_ptr<layers::TextLayer> tintLabel() const { return text(tintBox(), 1); }
    std::shared_ptr<ui::View> tintRuler() const { return screen->adjusterContainerView2()->subviews().front(); }

    // Made with the fixture, before SetUp runs, so start can hand it to the screen and every later
    // screen of the same test shares it.
    std::shared_ptr<Camera> camera = std::make_shared<Camera>();
    std::shared_ptr<WhiteBalanceScreenVC> screen;
    std::shared_ptr<ui::Window> window;
};

// How the screen is built: the clipping root without safe-area margins, the read-outs at the
// screen's scale (temperature and its unit left-aligned, the tint centred), the touch surface with
// its four recognisers; loaded, its controls wait hidden until it appears.
TEST_F(WhiteBalanceScreenTest, TheScreenIsBuiltAsItsPartsAsk) {
    const auto root = screen->view();
    EXPECT_TRUE(root->clipsToBounds());
    EXPECT_FALSE(root->insetsLayoutMarginsFromSafeArea());
    // Text layers do not take the screen's scale by themselves; at a scale of 1 the read-outs
    // would look blurred on a dense display.
    const double scale = ui::Screen::main()->scale();
    for (const auto& [label, alignment] : {std::pair{mainLabel(), layers::TextLayerAlignment::left},
                                           std::pair{postLabel(), layers::TextLayerAlignment::left},
                                           std::pair{tintLabel(), layers::TextLayerAlignment::center}}) {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->alignmentMode(), alignment);
        EXPECT_DOUBLE_EQ(label->contentsScale(), scale);
    }

    // The pan's view leads to the touch surface, which must be a view of its own and not the root.
    const auto surface = screen->panGesture()->view();
    ASSERT_TRUE(surface);
    EXPECT_NE(surface, root);
    ASSERT_NO_FATAL_FAILURE(testing_support::expectSurfaceRecognisers(
        *surface, std::dynamic_pointer_cast<ui::GestureRecognizerDelegate>(screen), [](const auto&) {}));
    EXPECT_EQ(screen->panGesture()->minimumNumberOfTouches(), 1);
    EXPECT_EQ(screen->panGesture()->maximumNumberOfTouches(), 1);

    // A screen loaded but not yet shown keeps its controls hidden, the gray-card button among them.
    const auto loaded = std::make_shared<WhiteBalanceScreenVC>(false);
    loaded->setDelegate(camera);
    // Asking for the view is what loads it. This screen is put in no window, so its entrance does
    // not run and the hidden state can be seen.
    loaded->view();
    EXPECT_EQ(loaded->adjusterContainerView()->alpha(), 0);
    EXPECT_EQ(loaded->adjusterContainerView2()->alpha(), 0);
    for (const auto& button : {loaded->wbManualButton(), loaded->histogramButton(), loaded->lockUnlockButton(), loaded->horizontalPickerButton()})
        EXPECT_NEAR(button->transform().a, 0.01, 1e-9);
}

// The ruler let go collapses on the system's spring: from 17 one of 0.7 s bouncing by half; before,
// 1.0 s with damping 0.7 for the temperature (up and down) and 0.8 for the tint (sideways). The
// buttons come back 0.75 s after the release.
TEST_F(WhiteBalanceScreenTest, ALetGoRulerCollapsesByTheSystemsSpringAndTheButtonsComeBack) {
    // The damping ratio and starting velocity are compared for each system and direction. A bounce
    // of 0.5 means a damping ratio of 1 - 0.5 = 0.5, the value in the last row; that row leaves
    // the animation's duration unchecked.
    const struct {
        int major;
        bool sideways;
        double ratio, velocity;
        std::optional<double> duration;
    } cases[] = {{15, false, 0.7, 20, 1.0}, {15, true, 0.8, 20, 1.0}, {17, false, 0.5, 0.5, std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.major) + (c.sideways ? " sideways" : " up and down"));
        start("phone-classic", [&](device::DeviceProfile& profile) { profile.systemVersion.major = c.major; });
        const auto container = c.sideways ? screen->adjusterContainerView2() : screen->adjusterContainerView();
        // One point per sixtieth of a second for thirty steps: 30 pt of travel, along the ruler
        // the case is about.
        const gfx::Point from{200, 400};
        const auto touch = window->touchBegan(from);
        gfx::Point at = from;
        for (int i = 1; i <= 30; ++i) {
            Clock::advance(1.0 / 60);
            at = c.sideways ? gfx::Point{from.x + i, from.y} : gfx::Point{from.x, from.y + i};
            window->touchMoved(at, touch);
        }
        // The finger rests and then reports the same place once more, so it is let go with no
        // speed. Without the pause the release would count as a flick.
        Clock::advance(0.3);
        window->touchMoved(at, touch);
        window->touchEnded(at, touch);
        // The spring is looked for by type among the container layer's animations, so the test
        // does not depend on the key it is stored under.
        std::shared_ptr<const layers::SpringAnimation> collapse;
        for (const auto& key : container->layer()->animationKeys())
            if (auto spring = std::dynamic_pointer_cast<const layers::SpringAnimation>(container->layer()->animationForKey(key)))
                collapse = spring;
        ASSERT_TRUE(collapse);
        // The damping ratio of a spring is its damping divided by 2 * sqrt(stiffness * mass).
        // Comparing the ratio leaves the screen free to choose the stiffness and mass.
        EXPECT_NEAR(collapse->damping / (2 * std::sqrt(collapse->stiffness * collapse->mass)), c.ratio, 1e-9);
        EXPECT_DOUBLE_EQ(collapse->initialVelocity, c.velocity);
        if (c.duration) {
            EXPECT_DOUBLE_EQ(collapse->duration, *c.duration);
        }
        const auto lock = screen->lockUnlockButton();
        // The two steps straddle the 0.75 s delay: at 0.7 s the lock button is still shrunk, at
        // 0.7 + 0.35 = 1.05 s the buttons have their full size.
        Clock::advance(0.7);
        EXPECT_NE(lock->transform(), gfx::AffineTransform::identity()) << "not yet";
        Clock::advance(0.35);
        for (const auto& button : {screen->histogramButton(), screen->wbManualButton(), lock, screen->horizontalPickerButton()}) {
            EXPECT_FALSE(button->isHidden());
            EXPECT_EQ(button->transform(), gfx::AffineTransform::identity());
        }
        Clock::advance(1);
    }
}

// Sets the geometry out for three devices in one table, then derives the other frames from it.
// Both rulers are twice as long as the window they slide behind, and the red markers sit at the
// middle of those windows, where the value is read.
TEST_F(WhiteBalanceScreenTest, TheRulersReadOutsDotAndButtonsSitWhereTheDeviceSays) {
    struct Case {
        const char* profile;
        double column, tintWidth, inset, labelX, postWidth, presetWidth, pickerHeight;
        bool ownButtons, phone;
    } cases[] = {{"phone-classic", 314, 160, 8, 2, 52, 80, 160, true, true},
                 {"phone-notched", 290, 160, 8, 2, 52, 80, 160, false, true},
                 {"tablet", 400, 320, 20, 4, 56, 120, 240, true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.profile);
        // The bounds are read after the restart, since the expected frames depend on the size of
        // the device just chosen.
        start(c.profile);
        const auto b = screen->view()->bounds();
        const double s = c.column, w = c.tintWidth;
        // Twice the column, so that either end of the scale can reach the marker. With a column of
        // 314 the ruler is 628 long; its centre at 1.5 * 314 = 471 puts its top at 157, the middle
        // of the column. The vertical position depends on the temperature and is not checked here.
        expectRect(screen->adjusterView()->frame(), {0, screen->adjusterView()->frame().minY(), 10, 2 * s});
        EXPECT_EQ(tintRuler()->frame().size.width, 2 * w);
        EXPECT_EQ(tintRuler()->frame().size.height, 10);
        // The column is centred between top and bottom and the tint's row between left and right,
        // each the same inset from its edge.
        expectRect(screen->adjusterContainerView()->frame(), {c.inset, (b.size.height - s) / 2, 8, s});
        expectRect(screen->adjusterContainerView2()->frame(), {(b.size.width - w) / 2, c.inset, w, 8});
        const auto mask = std::dynamic_pointer_cast<layers::GradientLayer>(screen->adjusterContainerView()->layer()->mask());
        const auto mask2 = std::dynamic_pointer_cast<layers::GradientLayer>(screen->adjusterContainerView2()->layer()->mask());
        ASSERT_TRUE(mask && mask2);
        // Far wider than the 8 pt container, because the read-out hangs out beside it: the box
        // begins at 11 and ends at 71. A mask as narrow as the container would cut the numbers
        // away.
        expectRect(mask->frame(), {0, 0, 80, s});
        expectRect(mask2->frame(), {0, -8, w, 80});
        EXPECT_EQ(mask2->startPoint(), (gfx::Point{0, 0.5}));
        EXPECT_EQ(mask2->endPoint(), (gfx::Point{1, 0.5}));
        // Start and end points make this gradient run sideways. For a width of 160 the inner stops
        // fall at 32 and 128, that is 32 pt in from either end.
        EXPECT_EQ(mask2->locations(), (std::vector<double>{0, 0.2, 0.8, 1}));
        // The box is centred on the column: for 314 it starts at 133, and its middle, 133 + 24 =
        // 157, is the column's middle.
        expectRect(temperatureBox()->frame(), {11, (s - 48) / 2, 60, 48});
        expectRect(tintBox()->frame(), {w / 2 - 20, 11, 40, 16});
        // Frames inside a box count from the box's corner. The offset of -11 undoes the box's own
        // 11, so the marker lies at the container's edge; 23 plus half its thickness of 2 is 24,
        // the middle of the box.
        expectRect(temperatureBox()->sublayers().at(0)->frame(), {-11, 23, 8, 2});
        expectRect(tintBox()->sublayers().at(0)->frame(), {19, -11, 2, 8});
        EXPECT_EQ(tintBox()->sublayers().at(0)->borderWidth(), 0.4);
        // The dot at tint 0 rides on the tint ruler.
        const auto& onRuler = tintRuler()->layer()->sublayers();
        // The dot is the last sublayer of the tint ruler, so the list must not be empty before
        // back is called.
        ASSERT_FALSE(onRuler.empty());
        const auto dot = onRuler.back();
        // The ruler is 2 * w long, so its middle is at w; starting 1.5 to the left centres a dot 3
        // pt wide on it.
        expectRect(dot->frame(), {w - 1.5, -6, 3, 3});
        EXPECT_EQ(dot->cornerRadius(), 1.5);
        EXPECT_EQ(dot->borderWidth(), 0.2);
        expectRect(mainLabel()->frame(), {c.labelX, 15, 60, 18});
        expectRect(postLabel()->frame(), {c.labelX, 30, c.postWidth, 14});
        expectRect(tintLabel()->frame(), {0, 0, 42, 20});
        EXPECT_EQ(postLabel()->attributedString()->string(), "kelvin");

        EXPECT_EQ(screen->lockUnlockButton() != nullptr, c.ownButtons);
        EXPECT_EQ(screen->horizontalPicker() != nullptr, c.ownButtons);
        // On a notched phone the lock button and the picker are null, so the remaining checks
        // would dereference nothing.
        if (!c.ownButtons) continue;
        const auto lock = screen->lockUnlockButton()->frame();
        const auto card = screen->wbManualButton()->frame();
        const auto preset = screen->horizontalPickerButton()->frame();
        if (c.phone) {
            // 40 pt buttons with a gap of 4 to the edges: 40 + 4 = 44. The gray-card button stands
            // 48 higher, which leaves 8 between the two.
            expectRect(lock, {b.maxX() - 44, b.maxY() - 44, 40, 40});
            expectRect(card, {lock.minX(), lock.minY() - 48, 40, 40});
            expectRect(preset, {b.midX() - 40, b.maxY() - 44, 80, 40});
        } else {
            // On a tablet the margin is 20. The preset plate begins at 80, which is the lock
            // button's right edge of 60 plus another 20.
            expectRect(lock, {20, b.maxY() - 60, 40, 40});
            expectRect(card, {20, 20, 40, 40});
            expectRect(preset, {80, b.maxY() - 60, 120, 40});
        }
        const auto picker = screen->horizontalPicker();
        // The picker is measured before its quarter turn, so its height of 160 is the width it
        // takes up on the screen and 40 its height there. Bounds and centre are compared because
        // the frame of a turned view would mix the two.
        EXPECT_EQ(picker->bounds().size, (gfx::Size{40, c.pickerHeight}));
        EXPECT_EQ(picker->center(), (gfx::Point{preset.midX(), preset.midY()}));
        EXPECT_TRUE(picker->isHidden());
        // The picker lies over the preset button.
        const auto& views = screen->view()->subviews();
        // Later subviews are drawn over earlier ones. Found the other way round, the plate would
        // cover the open wheel and take its touches.
        EXPECT_LT(std::find(views.begin(), views.end(), screen->horizontalPickerButton()),
                  std::find(views.begin(), views.end(), std::static_pointer_cast<ui::View>(picker)));
    }
}

// The camera's values are set before the restart, since the screen reads them on loading. Changing
// the text size afterwards must rebuild the texts with new fonts and leave these values in them.
TEST_F(WhiteBalanceScreenTest, TextSizesAboveExtraLargeTakeLargerFontsAndKeepTheValues) {
    camera->temperature = 5600;
    camera->tint = 25;
    start("phone-classic");
    // Large and normal sizes alternate, so every step really changes the fonts, in both
    // directions. Extra large itself still has the normal ones: the larger fonts start one size
    // above it.
    struct Case {
        ui::ContentSizeCategory category;
        double mainSize, postSize, mainY;
    } cases[] = {{ui::ContentSizeCategory::accessibilityExtraLarge, 19, 15, 13},
                 {ui::ContentSizeCategory::extraLarge, 16, 14, 15},
                 {ui::ContentSizeCategory::extraExtraLarge, 19, 15, 13},
                 {ui::ContentSizeCategory::large, 16, 14, 15}};
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.category));
        ui::Screen::main()->setPreferredContentSizeCategory(c.category);
        window->layoutIfNeeded();
        Clock::advance(0.1);
        EXPECT_EQ(mainLabel()->attributedString()->string(), "5600");
        // The bigger number also starts 2 pt higher, at 13 instead of 15, while the unit below it
        // stays at 30.
        EXPECT_EQ(mainLabel()->attributedString()->attributesAt(0).font->pointSize(), c.mainSize);
        EXPECT_EQ(mainLabel()->frame().minY(), c.mainY);
        EXPECT_EQ(postLabel()->attributedString()->attributesAt(0).font->pointSize(), c.postSize);
        EXPECT_EQ(postLabel()->attributedString()->attributesAt(0).kern, -0.2);
        EXPECT_EQ(postLabel()->frame().minY(), 30);
        // The tint's letter in the tint's style, its number in the temperature's.
        const auto tint = tintLabel()->attributedString();
        // The letter gives the side of zero, "r" above and "g" below, and the number is written
        // without a sign.
        EXPECT_EQ(tint->string(), "r25");
        EXPECT_EQ(tint->attributesAt(0).font->pointSize(), c.mainSize);
        EXPECT_EQ(tint->attributesAt(0).kern, -0.6);
        EXPECT_EQ(tint->attributesAt(1).kern, -0.8);
        EXPECT_EQ(tintLabel()->frame().minY(), 0);
    }
}

// The cases run in order and depend on each other, because the read-out changes its look only on
// crossing into or out of zero. From 0 to 25 it grows, from 25 to -30 it stays, at 0 it shrinks,
// and at 1 it grows again.
TEST_F(WhiteBalanceScreenTest, AsTheTintRulerMovesTheReadOutTakesTheTintsStyleAndShrinksAwayAtZero) {
    // The camera's tint is 0: the read-out starts shrunk away.
    const double w = screen->adjusterContainerView2()->bounds().size.width;
    struct Case {
        float tint;
        const char* text;
        double kern;   // of the digits
        int look;      // 0 as it was, 1 shrinks away and stays so, 2 grows back
    } cases[] = {{25, "r25", -0.6, 2}, {-30, "g30", -0.6, 0}, {0, "0", -0.8, 1}, {1, "r1", -0.6, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The look's animation is not removed when it ends, so it would still be found under its
        // key in the next case. Taking it off first makes a later find mean that this move added
        // it.
        tintLabel()->removeAnimation("tintLabel");
        // Moving the ruler itself, as a drag does, is enough: the screen follows the centre and
        // derives the tint from it. With a width of 160, a tint of 25 is a centre of 2 * (125 /
        // 300 * 160 - 40), about 53.3.
        tintRuler()->setCenter({WhiteBalanceScreenVC::tintCentre(c.tint, w), tintRuler()->center().y});
        EXPECT_EQ(screen->tint(), c.tint);
        const auto tint = tintLabel()->attributedString();
        EXPECT_EQ(tint->string(), c.text);
        // The last character is a digit in each of the texts, whether a letter stands before it or
        // not. Plain "0" carries the kerning of the temperature's style.
        EXPECT_EQ(tint->attributesAt(tint->length() - 1).kern, c.kern);
        const auto look = std::dynamic_pointer_cast<const layers::AnimationGroup>(tintLabel()->animationForKey("tintLabel"));
        EXPECT_EQ(look != nullptr, c.look != 0);
        if (c.look != 0) {
            // Both looks take 0.2 s and stay applied; the shrinking eases in, the growing out.
            ASSERT_TRUE(look);
            EXPECT_DOUBLE_EQ(look->duration, 0.2);
            EXPECT_EQ(look->fillMode, layers::FillMode::forwards);
            EXPECT_FALSE(look->isRemovedOnCompletion);
            ASSERT_TRUE(look->timingFunction);
            EXPECT_EQ(*look->timingFunction, c.look == 1 ? layers::MediaTimingFunction::easeIn()
                                                         : layers::MediaTimingFunction::easeOut());
        }
    }
}

// Follows the preset plate through its two ways of opening: by a press, which sends a preset to
// the camera, and by returning to a locked camera, which must not. It ends with the automatic mode
// closing the picker.
TEST_F(WhiteBalanceScreenTest, ThePresetPlateWidensWithoutOvershootOpensOnTheNearestPresetAndComesBackOnItsRow) {
    // The presets are 3200, 4000, 5200, 6000 and 7000. The values lie on both sides of a midpoint:
    // 3600 is equally far from 3200 and 4000 and goes to the lower one, 3601 to the higher. The
    // same holds for 6500 and 6501.
    struct Case {
        float kelvin;
        int row;
        const char* preset;
    } cases[] = {{3600, 0, "preset 3200"}, {3601, 1, "preset 4000"}, {6500, 3, "preset 6000"}, {6501, 4, "preset 7000"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kelvin);
        camera->temperature = c.kelvin;
        start("phone-classic");
        // Cleared after the restart, so that what follows in the list comes from the press alone.
        camera->calls.clear();
        screen->previewScreenButtonPressed(PreviewButtonType::whiteBalancePresetsButton);
        // The camera takes the preset at once, before any row is chosen, and the row is kept.
        EXPECT_EQ(camera->calls, (std::vector<std::string>{c.preset}));
        EXPECT_EQ(defaults::UserDefaults::standard()->intValue(settings_key::whiteBalancePresetNumber.key), c.row);
        EXPECT_EQ(screen->horizontalPicker()->selectedRowInComponent(0), c.row);
        // An open plate has no kind, so pressing it again asks for nothing; the wheel over it
        // takes the touches.
        EXPECT_EQ(screen->horizontalPickerButton()->buttonType, PreviewButtonType::none);
        // Samples the width every hundredth of a second for 0.4 s. The final width alone would not
        // show a spring that had swung past 160 and come back.
        double widest = 0;
        for (int i = 0; i < 40; ++i) {
            Clock::advance(0.01);
            // The presentation layer holds the width as drawn at this moment, while the layer
            // itself already has the target. It can be null when nothing has been drawn, and then
            // the layer is asked.
            const auto shown = screen->horizontalPickerButton()->layer()->presentation();
            widest = std::max(widest, (shown ? shown : screen->horizontalPickerButton()->layer())->bounds().size.width);
        }
        EXPECT_LE(widest, 160 + 1e-6) << "overshoot";
        EXPECT_EQ(screen->horizontalPickerButton()->bounds().size.width, 160);
        EXPECT_TRUE(screen->horizontalPicker()->isUserInteractionEnabled());
    }
    // Back on the screen with the camera still locked: the picker reopens on its row, 152 wide,
    // without a word to the camera.
    start("phone-classic");
    // Set on the device directly, which has to be held for the change. Together with the stored
    // row this is what the new screen finds when it decides to reopen the picker.
    ASSERT_TRUE(camera->device->lockForConfiguration().ok());
    camera->device->setWhiteBalanceMode(capture::WhiteBalanceMode::locked);
    camera->device->unlockForConfiguration();
    defaults::UserDefaults::standard()->set(foundation::Value(std::int64_t{3}), settings_key::whiteBalancePresetNumber.key);
    // A second screen takes the first one's place in the window, as when the user leaves and comes
    // back. The fixture's pointer is moved to it as well, so the helpers look at the new one.
    auto again = std::make_shared<WhiteBalanceScreenVC>(false);
    again->setDelegate(camera);
    camera->calls.clear();
    window->setRootViewController(again);
    screen = again;
    Clock::advance(1);
    EXPECT_TRUE(screen->isHorizontalPickerVisible());
    EXPECT_EQ(screen->horizontalPicker()->selectedRowInComponent(0), 3);
    EXPECT_EQ(screen->horizontalPickerButton()->bounds().size.width, 152);
    EXPECT_EQ(camera->count("preset 6000"), 0);

    // The camera back in an automatic mode closes it, narrowing the plate to 80 without overshoot.
    screen->updateControls(capture::WhiteBalanceMode::continuousAutoWhiteBalance);
    // The same sampling for the way back: the smallest drawn width must not fall below 80. The
    // start of 1000 is wider than any plate, so the first sample replaces it.
    double narrowest = 1000;
    for (int i = 0; i < 40; ++i) {
        Clock::advance(0.01);
        const auto shown = screen->horizontalPickerButton()->layer()->presentation();
        narrowest = std::min(narrowest, (shown ? shown : screen->horizontalPickerButton()->layer())->bounds().size.width);
    }
    EXPECT_GE(narrowest, 80 - 1e-6) << "overshoot";
    EXPECT_FALSE(screen->isHorizontalPickerVisible());
    EXPECT_TRUE(screen->horizontalPicker()->isHidden());
    // The plate gets its kind back, so the next press opens the picker again.
    EXPECT_EQ(screen->horizontalPickerButton()->buttonType, PreviewButtonType::whiteBalancePresetsButton);
    EXPECT_FALSE(defaults::UserDefaults::standard()->object(settings_key::whiteBalancePresetNumber.key));
}

// A temperature and tint from the camera place both rulers, at once or over 0.2 s; only a move asked
// to show its value writes the kelvin into the read-out, and only once the move is over, with a
// selection tick.
TEST_F(WhiteBalanceScreenTest, PlacingTheRulersStoresThePairAndOnlyAShownMoveWritesTheKelvinWithATick) {
    // Heights and widths come from the bounds; the formulas below divide the scale over them, so a
    // container not yet laid out would make every position 0.
    const double h = screen->adjusterContainerView()->bounds().size.height;
    const double w = screen->adjusterContainerView2()->bounds().size.width;
    ASSERT_GT(h, 0);
    ASSERT_GT(w, 0);
    // All four combinations of the two switches. Only the last one, animated and showing its
    // value, may write the read-out.
    struct Case {
        bool animated, showingLabel;
        float temperature, tint;
        bool writes;
    } cases[] = {{false, false, 3000, 30, false},
                 {false, true, 9000, -120, false},
                 {true, false, 6500, 75, false},
                 {true, true, 4321.6f, -40, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.animated << c.showingLabel);
        // Each case starts from the same place, and the log is emptied once this move is over, so
        // a tick heard later belongs to the move under test.
        screen->setAdjusterPositions(false, false, 5000, 0);
        Clock::advance(1);
        ui::FeedbackLog::shared().clear();
        screen->setAdjusterPositions(c.animated, c.showingLabel, c.temperature, c.tint);
        // The rulers read whole kelvin, so a fraction comes back as the nearest whole one.
        EXPECT_EQ(screen->wb(), std::round(c.temperature));
        EXPECT_EQ(screen->tint(), c.tint);
        // Written out here instead of calling the screen's own function, so the mapping is checked
        // independently. 2000 K gives -h / 2 and 10000 K gives 1.5 * h; for 6500 K and a height of
        // 314 the centre is 2 * (176.625 - 78.5) = 196.25.
        const double y = 2 * ((c.temperature - 2000.0) / 8000.0 * h - h / 4);
        // The tint runs the other way: a larger value moves the ruler left. 150 gives -w / 2, 0
        // gives w / 2 and -150 gives 1.5 * w. The centres are compared right after the call, so an
        // animated move too must set its target at once.
        const double x = 2 * ((150.0 - c.tint) / 300.0 * w - w / 4);
        EXPECT_NEAR(screen->adjusterView()->center().y, y, 1e-3);
        EXPECT_NEAR(tintRuler()->center().x, x, 1e-3);
        if (c.animated) {
            // Still on its way: nothing written, nothing felt.
            Clock::advance(0.1);
            EXPECT_EQ(ui::FeedbackLog::shared().count(), 0u);
        }
        Clock::advance(0.5);
        // By now even an animated move of 0.2 s is over, so the tick is either in the log or will
        // not come.
        const auto ticks = ui::FeedbackLog::shared().descriptions();
        EXPECT_EQ(std::count(ticks.begin(), ticks.end(), "selection"), c.writes ? 1 : 0);
        if (c.writes) {
            EXPECT_EQ(mainLabel()->attributedString()->string(), "4322");
        }
    }
}

// The crown moves the temperature ruler as a drag would, through a locked device; a step past
// either end stops the ruler there and tells the watch.
TEST_F(WhiteBalanceScreenTest, ACrownStepMovesTheTemperatureRulerAndStopsAtAnEndTellingTheWatch) {
    // Sets how far the ruler may go: its centre stays between -0.5 * h at 2000 K and 1.5 * h at
    // 10000 K.
    const double h = screen->adjusterContainerView()->bounds().size.height;
    // A full step moves the ruler 140 pt against the sign of the delta. With a height of 314, 6000
    // K has its centre at 157; one step takes it to 17, about 4217 K. From 2200 K the centre of
    // about -141 would land at -281 and stops at -157 instead.
    struct Case {
        float temperature;
        double delta, centre;
        bool edge;
    } cases[] = {{6000, 1.0, WhiteBalanceScreenVC::temperatureCentre(6000, h) - 140, false},
                 {6000, -0.5, WhiteBalanceScreenVC::temperatureCentre(6000, h) + 70, false},
                 {2200, 1.0, -0.5 * h, true},
                 {9800, -1.0, 1.5 * h, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.delta);
        screen->setAdjusterPositions(false, false, c.temperature, 0);
        camera->calls.clear();
        screen->adjustTemperature(c.delta);
        Clock::advance(0.5);
        EXPECT_NEAR(screen->adjusterView()->center().y, c.centre, 1e-6);
        EXPECT_EQ(camera->count("edge"), c.edge ? 1 : 0);
        ASSERT_FALSE(camera->calls.empty());
        // The device must be held before the value is set and let go afterwards. A lock is looked
        // for anywhere in the list, because a step at an end also leaves "edge" in it.
        const auto lock = std::find(camera->calls.begin(), camera->calls.end(), "lock");
        ASSERT_NE(lock, camera->calls.end());
        EXPECT_EQ(camera->count("set"), 1);
        EXPECT_EQ(camera->calls.back(), "unlock");
        // The camera must get the temperature of the place where the ruler stopped, not of where
        // the step would have led.
        EXPECT_EQ(camera->last.first, WhiteBalanceScreenVC::temperature(c.centre, h));
        EXPECT_FALSE(screen->listenToScroll());
    }
}

// A locked white balance turns the rulers, read-outs and tint dot orange, with the unit at 0.6 of
// the opacity; the two automatic modes share white. The red markers keep their colour throughout.
TEST_F(WhiteBalanceScreenTest, TheModeColoursTheRulersReadOutsAndDotAndSetsTheLockButton) {
    const auto colour = [](const char* name) { return gfx::Color::named(name).value_or(gfx::Color::white()); };
    struct Case {
        capture::WhiteBalanceMode mode;
        const char* main;
        gfx::Color post;
        PreviewButtonType lock;
    } cases[] = {
        {capture::WhiteBalanceMode::locked, "Orange", colour("Orange").withAlphaComponent(0.6), PreviewButtonType::expososureLockButton},
        {capture::WhiteBalanceMode::continuousAutoWhiteBalance, "White", PreviewCaption::subtitle(), PreviewButtonType::exposureAutoButton},
        {capture::WhiteBalanceMode::autoWhiteBalance, "White", PreviewCaption::subtitle(), PreviewButtonType::exposureAutoButton},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // Stored again before each case, because an automatic mode removes it and the last check
        // needs something to remove.
        defaults::UserDefaults::standard()->set(foundation::Value(std::int64_t{2}), settings_key::whiteBalancePresetNumber.key);
        screen->updateControls(c.mode);
        EXPECT_EQ(screen->lockUnlockButton()->buttonType, c.lock);
        EXPECT_EQ(screen->adjusterView()->tintColor(), colour(c.main));
        EXPECT_EQ(tintRuler()->tintColor(), colour(c.main));
        EXPECT_EQ(tintRuler()->layer()->sublayers().back()->backgroundColor(), colour(c.main));
        EXPECT_EQ(temperatureBox()->sublayers().at(0)->backgroundColor(), colour("Red"));
        EXPECT_EQ(tintBox()->sublayers().at(0)->backgroundColor(), colour("Red"));
        EXPECT_EQ(mainLabel()->attributedString()->attributesAt(0).foregroundColor, colour(c.main));
        EXPECT_EQ(tintLabel()->attributedString()->attributesAt(0).foregroundColor, colour(c.main));
        const auto post = postLabel()->attributedString()->attributesAt(0).foregroundColor;
        ASSERT_TRUE(post);
        // Compared channel by channel with a small tolerance, since the expected colour may be
        // derived by changing the opacity of another.
        EXPECT_NEAR(post->alpha(), c.post.alpha(), 1e-6);
        EXPECT_NEAR(post->red(), c.post.red(), 1e-6);
        EXPECT_NEAR(post->green(), c.post.green(), 1e-6);
        // Only an automatic mode forgets the preset.
        EXPECT_EQ(defaults::UserDefaults::standard()->object(settings_key::whiteBalancePresetNumber.key).has_value(),
                  c.mode == capture::WhiteBalanceMode::locked);
    }
}

// The toggle asks for the opposite of what the device is in, and the long press asks for automatic
// whatever was chosen. The camera object only writes requests down, so the device is put into each
// mode by hand.
TEST_F(WhiteBalanceScreenTest, TheLockToggleFollowsTheDeviceAndALongPressResetsWithPulseAndActivity) {
    camera->calls.clear();
    ASSERT_TRUE(camera->device->lockForConfiguration().ok());
    camera->device->setWhiteBalanceMode(capture::WhiteBalanceMode::locked);
    camera->device->unlockForConfiguration();
    screen->previewScreenButtonPressed(PreviewButtonType::expososureLockButton);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"mode 2"}));
    ASSERT_TRUE(camera->device->lockForConfiguration().ok());
    camera->device->setWhiteBalanceMode(capture::WhiteBalanceMode::continuousAutoWhiteBalance);
    camera->device->unlockForConfiguration();
    camera->calls.clear();
    screen->previewScreenButtonPressed(PreviewButtonType::exposureAutoButton);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"mode 0"}));

    // A long press with the picker open: automatic again, the picker closes, the pulse and the
    // activity.
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalancePresetsButton);
    Clock::advance(1);
    camera->calls.clear();
    ui::UserActivity::resetDonations();
    const auto touch = window->touchBegan({200, 400});
    // Long enough for the long press to be recognised while the finger is still down; the reset
    // does not wait for the release.
    Clock::advance(0.6);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"mode 2"}));
    EXPECT_FALSE(screen->isHorizontalPickerVisible());
    // The first sublayer is the lowest, so the pulse spreads beneath the controls.
    const auto pulse = screen->view()->layer()->sublayers().front();
    // 20 pt across and centred on the finger: 200 - 10 and 400 - 10.
    expectRect(pulse->frame(), {190, 390, 20, 20});
    ASSERT_TRUE(pulse->animationForKey("PulseAnimation"));
    EXPECT_EQ(pulse->animationForKey("PulseAnimation")->preferredFrameRateRange, (layers::FrameRateRange{80, 120, 120}));
    const auto activity = ui::UserActivity::current();
    ASSERT_TRUE(activity);
    // Only the part after the last dot is compared, so the application's prefix does not matter.
    // Without a dot, rfind gives npos, and npos + 1 wraps to 0, which keeps the whole text.
    EXPECT_EQ(activity->activityType.substr(activity->activityType.rfind('.') + 1), "resetWhiteBalance");
    EXPECT_EQ(activity->title, "Reset White Balance");
    EXPECT_TRUE(activity->isEligibleForSearch && activity->isEligibleForPrediction);
    window->touchEnded({200, 400}, touch);
    Clock::advance(1);
}

// Turning the wheel applies each row's preset at once and keeps the row; on a tablet the plate opens
// to 212 and closes to 120; kinds the screen does not dispatch ask nothing of the camera.
TEST_F(WhiteBalanceScreenTest, EachPickerRowAppliesItsPresetAndKeepsItsRowAndTheTabletPlateHasItsOwnWidths) {
    start("tablet");
    // The camera's default of 5000 K opens the wheel on row 2, the 5200 K preset. The loop below
    // starts from the far end, so its first selection is a change.
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalancePresetsButton);
    Clock::advance(1);
    EXPECT_EQ(screen->horizontalPickerButton()->bounds().size.width, 212);
    auto& wheel = *screen->horizontalPicker();
    const int kelvins[] = {3200, 4000, 5200, 6000, 7000};
    for (int row = 4; row >= 0; --row) {
        SCOPED_TRACE(row);
        camera->calls.clear();
        // Selecting a row from code only turns the wheel, and the picker does not report it. The
        // report that a finger would cause is therefore made by hand on the next line.
        wheel.selectRow(row, 0, false);
        screen->didSelectRow(wheel, row, 0);
        EXPECT_EQ(camera->calls, (std::vector<std::string>{"preset " + std::to_string(kelvins[row])}));
        EXPECT_EQ(defaults::UserDefaults::standard()->intValue(settings_key::whiteBalancePresetNumber.key), row);
    }
    camera->calls.clear();
    // Kinds that belong to other screens or to single presets. They must pass through without a
    // request, and none is also what the open plate carries.
    for (const auto kind : {PreviewButtonType::none, PreviewButtonType::focusAutoButton,
                            PreviewButtonType::whiteBalanceShadeButton, PreviewButtonType::focusNearButton})
        screen->previewScreenButtonPressed(kind);
    EXPECT_TRUE(camera->calls.empty());
    // Closing hides the wheel and lets the plate take touches again, without any mode report from
    // the camera.
    screen->closePresetPicker();
    Clock::advance(1);
    EXPECT_EQ(screen->horizontalPickerButton()->bounds().size.width, 120);
    EXPECT_TRUE(screen->horizontalPicker()->isHidden());
    EXPECT_TRUE(screen->horizontalPickerButton()->isUserInteractionEnabled());
}

// The long-press reset confirms itself with one success tap.
TEST_F(WhiteBalanceScreenTest, ALongPressResetConfirmsWithOneSuccessTap) {
    // Emptied first, so feedback from the screen's entrance is not counted.
    ui::FeedbackLog::shared().clear();
    const auto touch = window->touchBegan({120, 300});
    Clock::advance(0.6);
    window->touchEnded({120, 300}, touch);
    Clock::advance(1);
    const auto all = ui::FeedbackLog::shared().descriptions();
    EXPECT_EQ(std::count(all.begin(), all.end(), "notification success"), 1);
    EXPECT_EQ(camera->calls.back(), "mode 2");
}

// Dragged slowly across zero, the tint ruler catches there for a while so that a neutral tint is
// easy to hit. The drag goes to the right, which lowers the tint from 30.
TEST_F(WhiteBalanceScreenTest, TheTintRulerHoldsAtZeroForThirtyUpdatesWithOneSoftTapThenMovesOn) {
    camera->tint = 30;
    start("phone-classic");
    // The ruler's centre at tint 0. With a width of 160 that is 80, and a tint of 30 starts at 2 *
    // (120 / 300 * 160 - 40) = 48, so the ruler has 32 pt to go before it is caught.
    const double m = screen->adjusterContainerView2()->bounds().size.width / 2;
    ui::FeedbackLog::shared().clear();
    const auto touch = window->touchBegan({100, 400});
    int held = 0, longestHold = 0;
    for (int i = 1; i <= 120; ++i) {
        Clock::advance(1.0 / 60);
        window->touchMoved({100.0 + i, 400}, touch);
        // Counts updates in a row with the centre exactly at zero. At one point per update an
        // unheld ruler could be there for one update at most, so a longer run shows the hold.
        held = tintRuler()->center().x == m ? held + 1 : 0;
        longestHold = std::max(longestHold, held);
    }
    // The update that catches it at 0 and the thirty it is held for.
    EXPECT_EQ(longestHold, 31);
    const auto felt = ui::FeedbackLog::shared().descriptions();
    // Matched by its beginning, so whatever the description says after the kind of impact is left
    // open.
    EXPECT_EQ(std::count_if(felt.begin(), felt.end(), [](const std::string& f) { return f.rfind("impact soft", 0) == 0; }), 1);
    EXPECT_LT(screen->tint(), -5) << "it moves on past 0";
    // A rest before letting go, so the release adds no throw.
    Clock::advance(0.3);
    window->touchMoved({220, 400}, touch);
    window->touchEnded({220, 400}, touch);
    Clock::advance(1);
}

// A ruler let go without speed stays where it is. With standard presets on, the temperature is
// rounded to a whole hundred; past the end of the scale the ruler gives way a little and returns.
TEST_F(WhiteBalanceScreenTest, ASlowReleaseKeepsTheKelvinUnlessStandardPresetsRoundItAndPastAnEndItSpringsBack) {
    const auto settings = defaults::UserDefaults::standard();
    // Moves the finger up or down one point per sixtieth of a second, rests, and lets go. The sign
    // of by gives the direction and its whole part the number of steps; the last move lands on the
    // exact distance.
    const auto slowDrag = [this](double from, double by) {
        const auto touch = window->touchBegan({200, from});
        const int steps = static_cast<int>(std::abs(by));
        for (int i = 1; i <= steps; ++i) {
            Clock::advance(1.0 / 60);
            window->touchMoved({200, from + (by > 0 ? i : -i)}, touch);
        }
        Clock::advance(0.3);
        window->touchMoved({200, from + by}, touch);
        window->touchEnded({200, from + by}, touch);
    };
    for (const bool presets : {false, true}) {
        SCOPED_TRACE(presets ? "standard presets" : "free");
        // Stored before the restart, so the new screen finds the choice from its beginning.
        settings->set(foundation::Value(presets), settings_key::standardPresets.key);
        start("phone-classic");
        camera->calls.clear();
        // The first 10 pt are used up before the pan is recognised. A full scale of 8000 K over
        // 628 pt is about 12.7 K for each point, so 37 pt turn 5000 K into roughly 5471 K.
        slowDrag(400, 47);  // 37 pt after the pan begins: about 470 K warmer
        Clock::advance(1);
        EXPECT_GT(screen->wb(), 5300);
        // Holds in both directions: the remainder is 0 with standard presets and must not be 0
        // without them.
        EXPECT_EQ(std::fmod(screen->wb(), 100.0f) == 0, presets);
        // One hold for the whole drag, let go once. A second lock without its unlock would leave
        // the device held.
        EXPECT_EQ(camera->count("lock"), 1);
        EXPECT_EQ(camera->count("unlock"), 1);
        if (presets) {
            // Unlocked, then the rounded value as a one-off.
            EXPECT_EQ(camera->calls.back(), "setOwn");
            EXPECT_EQ(camera->last.first, screen->wb());
        } else {
            EXPECT_EQ(camera->calls.back(), "unlock");
        }
    }
    settings->removeObject(settings_key::standardPresets.key);

    // 100 pt past the warm end: held 10 pt past it, then back at the end, 10000 K on the camera.
    camera->temperature = 10000;
    start("phone-classic");
    // The ruler's centre at 10000 K: 471 for a height of 314. The camera starts there, so any drag
    // downwards goes past the end.
    const double high = 1.5 * screen->adjusterContainerView()->bounds().size.height;
    camera->calls.clear();
    const auto touch = window->touchBegan({200, 300});
    for (int i = 1; i <= 110; ++i) {
        Clock::advance(1.0 / 120);
        window->touchMoved({200, 300.0 + i}, touch);
    }
    // 110 pt of finger travel less the 10 before the pan begins make 100 pt of pull, of which the
    // ruler gives way by 10.
    EXPECT_NEAR(screen->adjusterView()->center().y, high + 10, 0.05);
    Clock::advance(0.3);
    window->touchMoved({200, 410}, touch);
    window->touchEnded({200, 410}, touch);
    Clock::advance(1);
    EXPECT_EQ(screen->adjusterView()->center().y, high);
    EXPECT_EQ(screen->wb(), 10000);
    // The camera gets the end of the scale and not a temperature beyond it, although the ruler was
    // drawn past that point.
    EXPECT_EQ(camera->last.first, 10000);
    EXPECT_EQ(camera->calls.back(), "unlock");
}

// Switching the histogram on and off is animated, and its button takes no touches meanwhile, so a
// second press cannot start the opposite change halfway. The stored number is the histogram's
// kind, and a missing key means switched off.
TEST_F(WhiteBalanceScreenTest, TheHistogramUnfoldsIsRememberedInItsKindAndFlattensAwayWhenSwitchedOff) {
    const auto settings = defaults::UserDefaults::standard();
    const double w = screen->view()->bounds().size.width;
    camera->calls.clear();
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalanceHistogramButton);
    ASSERT_TRUE(screen->histogramView());
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"feed on"}));
    // 220 wide and centred: half of it, 110, to the left of the middle.
    expectRect(screen->histogramView()->frame(), {w / 2 - 110, 40, 220, 48});
    EXPECT_TRUE(screen->histogramButton()->isHighlighted);
    EXPECT_FALSE(screen->histogramButton()->isUserInteractionEnabled());
    // The key is written when the unfolding is over, not at the press; half a second later it is
    // there.
    EXPECT_FALSE(settings->object(settings_key::histogramVisibleWB.key));
    Clock::advance(0.5);
    EXPECT_TRUE(screen->histogramView()->transform().isIdentity());
    // A push of 1 is the curves at rest in their full height. For switching off, the push becomes
    // the height less half a point, 47.5 for a view 48 high, which presses them flat.
    EXPECT_EQ(screen->histogramView()->curvePush, 1);
    EXPECT_TRUE(screen->histogramButton()->isUserInteractionEnabled());
    EXPECT_EQ(settings->intValue(settings_key::histogramVisibleWB.key), 1);

    // Switched to luminance by a tap on it, left and come back to: shown again in that kind.
    screen->histogramTypeChanged(2);
    EXPECT_EQ(settings->intValue(settings_key::histogramVisibleWB.key), 2);
    // Built after the kind was stored, so it has only the setting to go by.
    auto again = std::make_shared<WhiteBalanceScreenVC>(false);
    again->setDelegate(camera);
    window->setRootViewController(again);
    screen = again;
    Clock::advance(1);
    ASSERT_TRUE(screen->isHistogramVisible());
    ASSERT_TRUE(screen->histogramView());
    EXPECT_EQ(screen->histogramView()->type, HistogramDisplay::Type::luminance);
    EXPECT_EQ(screen->histogramView()->alpha(), 1);
    EXPECT_TRUE(screen->histogramButton()->isHighlighted);

    // Off: the curves lie flat, the view fades after 0.3 s and goes, and the key with it.
    camera->calls.clear();
    const auto histogram = screen->histogramView();
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalanceHistogramButton);
    EXPECT_EQ(camera->calls.front(), "feed off");
    EXPECT_EQ(histogram->curvePush, histogram->bounds().size.height - 0.5);
    EXPECT_FALSE(screen->histogramButton()->isHighlighted);
    // At 0.25 s the fade has not begun and the view is still in place; at 0.75 s it has been taken
    // out and the key removed.
    Clock::advance(0.25);
    EXPECT_TRUE(histogram->superview());
    Clock::advance(0.5);
    EXPECT_FALSE(histogram->superview());
    EXPECT_FALSE(screen->histogramView());
    EXPECT_FALSE(screen->isHistogramVisible());
    EXPECT_FALSE(settings->object(settings_key::histogramVisibleWB.key));
    EXPECT_TRUE(screen->histogramButton()->isUserInteractionEnabled());
}

// While the guide is shown, the buttons go. An open picker has to go with its plate and return
// with it, and a closed one must not be brought up by either step.
TEST_F(WhiteBalanceScreenTest, TheGuideFadesAnOpenPickerWithItsPlateAndBringsItBack) {
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalancePresetsButton);
    Clock::advance(1);
    const auto picker = screen->horizontalPicker();
    // The wheel stands turned by a quarter. The transform is remembered, because hiding it by
    // scaling as the buttons do would lose the turn; only its opacity may change.
    const auto turned = picker->transform();
    screen->hideButtonsForOnboarding();
    Clock::advance(1);
    EXPECT_EQ(screen->horizontalPickerButton()->alpha(), 0);
    EXPECT_TRUE(screen->horizontalPickerButton()->isHidden());
    EXPECT_EQ(picker->alpha(), 0) << "the picker would float over the empty place of its plate";
    EXPECT_EQ(picker->transform(), turned);
    screen->showButtonsForOnboarding(false);
    Clock::advance(1);
    EXPECT_EQ(screen->horizontalPickerButton()->alpha(), 1);
    EXPECT_EQ(picker->alpha(), 1);
    EXPECT_FALSE(picker->isHidden());
    EXPECT_EQ(picker->transform(), turned);

    // A closed picker is left alone.
    screen->updateControls(capture::WhiteBalanceMode::continuousAutoWhiteBalance);
    Clock::advance(1);
    ASSERT_TRUE(picker->isHidden());
    screen->hideButtonsForOnboarding();
    Clock::advance(1);
    EXPECT_TRUE(picker->isHidden());
    screen->showButtonsForOnboarding(false);
    Clock::advance(1);
    EXPECT_TRUE(picker->isHidden());
}

// Follows one screen from loading to leaving: shrunk controls, the entrance, the activity it
// offers to the system, and the two-step departure.
TEST_F(WhiteBalanceScreenTest, ItSpringsInDonatesItselfAndOnLeavingShrinksItsControlsTheGrayCardButtonLastWhenAsked) {
    // The first visit forgets a histogram choice left from before.
    const auto settings = defaults::UserDefaults::standard();
    settings->removeObject(settings_key::wbScreenVisited.key);
    // A choice of luminance with the visited mark missing. Loading alone must remove it, before
    // the screen is shown.
    settings->set(foundation::Value(std::int64_t{2}), settings_key::histogramVisibleWB.key);
    auto fresh = std::make_shared<WhiteBalanceScreenVC>(false);
    fresh->setDelegate(camera);
    // Loads the view without a window, so the state before the entrance can be looked at; the same
    // object is shown further down.
    fresh->loadViewIfNeeded();
    EXPECT_FALSE(settings->object(settings_key::histogramVisibleWB.key));
    // Loaded: everything shrunk away.
    EXPECT_EQ(fresh->adjusterContainerView()->alpha(), 0);
    EXPECT_EQ(fresh->adjusterContainerView2()->transform(), gfx::AffineTransform::scaling(0.8, 0.8));
    for (const auto& button : {fresh->wbManualButton(), fresh->lockUnlockButton(), fresh->horizontalPickerButton(), fresh->histogramButton()})
        EXPECT_EQ(button->transform(), gfx::AffineTransform::scaling(0.01, 0.01));

    ui::UserActivity::resetDonations();
    window->setRootViewController(fresh);
    screen = fresh;
    // Past the end of the entrance springs, so the sizes and opacities checked next are final.
    Clock::advance(1);
    EXPECT_EQ(screen->adjusterContainerView()->alpha(), 1);
    EXPECT_TRUE(screen->adjusterContainerView2()->transform().isIdentity());
    for (const auto& button : {screen->wbManualButton(), screen->lockUnlockButton(), screen->horizontalPickerButton(), screen->histogramButton()})
        EXPECT_TRUE(button->transform().isIdentity());
    EXPECT_TRUE(screen->canTakeStatusUpdates());
    EXPECT_TRUE(screen->pinchGesture()->isEnabled());
    EXPECT_EQ(screen->view()->accessibilityLabel(), "White Balance Screen");
    EXPECT_EQ(screen->horizontalPicker()->selectedRowInComponent(0), 2) << "daylight without a stored row";
    const auto activity = ui::UserActivity::current();
    ASSERT_TRUE(activity);
    EXPECT_EQ(activity->activityType.substr(activity->activityType.rfind('.') + 1), "whiteBalanceScreen");
    EXPECT_EQ(activity->title, "White Balance Screen");
    EXPECT_EQ(activity->keywords, (std::vector<std::string>{"whitebalance", "tint", "temperature", "kelvin", "gray", "shade",
                                                            "tungsten", "lock", "auto"}));

    // Leaving without the gray-card button among the first: it shrinks in a second step.
    screen->prepareForRemoval(false);
    EXPECT_FALSE(screen->canTakeStatusUpdates());
    EXPECT_FALSE(screen->pinchGesture()->isEnabled());
    // Checked right after the call: with false the gray-card button does not take part in the
    // first step. At 0.25 s it has been given the same small scale as the others.
    EXPECT_TRUE(screen->wbManualButton()->transform().isIdentity());
    Clock::advance(0.25);
    EXPECT_EQ(screen->lockUnlockButton()->transform(), gfx::AffineTransform::scaling(0.01, 0.01));
    EXPECT_EQ(screen->wbManualButton()->transform(), gfx::AffineTransform::scaling(0.01, 0.01));
    Clock::advance(0.5);
    // Hidden outright once shrunk. At a scale of 0.01 alone the buttons would still be in place as
    // tiny specks.
    for (const auto& button : {screen->wbManualButton(), screen->lockUnlockButton(), screen->horizontalPickerButton(), screen->histogramButton()})
        EXPECT_TRUE(button->isHidden());
    EXPECT_TRUE(screen->horizontalPicker()->isHidden());
    // No longer following its rulers.
    const auto shown = mainLabel()->attributedString()->string();
    // Moves the ruler to another temperature. The text stays, which shows that the screen has
    // stopped observing it and that a late move cannot reach the read-outs of a screen on its way
    // out.
    screen->adjusterView()->setCenter({screen->adjusterView()->center().x, 0});
    EXPECT_EQ(mainLabel()->attributedString()->string(), shown);
}

// The gray card over a shown histogram: the feed is held and the histogram hidden while the card
// is open, the controls go (the gray-card button last), the card comes in over the dimmed preview,
// and its close brings the controls back and the histogram with the feed at the default pace.
TEST_F(WhiteBalanceScreenTest, TheGrayCardHoldsTheHistogramWhileOpenAndBringsItBackAtTheDefaultPace) {
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalanceHistogramButton);
    Clock::advance(0.5);
    const auto histogram = screen->histogramView();
    ASSERT_TRUE(histogram);
    camera->calls.clear();
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalanceManualButton);
    // The feed stops before the overlay comes up, and it is paused rather than switched off, so
    // nothing else may appear in the list.
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"feed paused", "overlay on"}));
    EXPECT_TRUE(histogram->isHidden());
    // The flag stays set although the view is hidden. Closing the card relies on it to know that
    // there is a histogram to bring back.
    EXPECT_TRUE(screen->isHistogramVisible());
    // Unlike leaving the screen, opening the card keeps the reports coming; only the pinch is
    // turned off.
    EXPECT_TRUE(screen->canTakeStatusUpdates());
    EXPECT_FALSE(screen->pinchGesture()->isEnabled());
    const auto card = screen->manualWBVC();
    ASSERT_TRUE(card);
    // The card is a child of this screen with its view filling it, so both ties have to be undone
    // when it closes.
    EXPECT_EQ(card->parent().get(), screen.get());
    EXPECT_EQ(card->view()->superview(), screen->view());
    EXPECT_EQ(card->view()->frame(), screen->view()->bounds());
    Clock::advance(0.5);
    EXPECT_EQ(screen->wbManualButton()->transform(), gfx::AffineTransform::scaling(0.01, 0.01));
    for (const auto& button : {screen->wbManualButton(), screen->lockUnlockButton(), screen->horizontalPickerButton(),
                               screen->histogramButton()})
        EXPECT_TRUE(button->isHidden());

    // The gains took effect at 6500 K; an open preset picker closes with the card.
    screen->openPresetPicker();
    Clock::advance(0.5);
    ASSERT_TRUE(screen->isHorizontalPickerVisible());
    // Changed on the camera behind the screen's back, so the 6500 in the read-out below can only
    // come from asking the camera again on closing.
    camera->temperature = 6500;
    camera->calls.clear();
    screen->closeManualWBScreen();
    EXPECT_EQ(mainLabel()->attributedString()->string(), "6500");
    EXPECT_FALSE(screen->isHorizontalPickerVisible());
    EXPECT_FALSE(card->view()->isUserInteractionEnabled());
    Clock::advance(0.25);
    // Closing has two stages. After 0.25 s the overlay is gone but the card is still held; after
    // 0.5 s the card is released and the feed runs again.
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"overlay off"}));
    EXPECT_TRUE(screen->manualWBVC());
    Clock::advance(0.25);
    EXPECT_EQ(camera->calls, (std::vector<std::string>{"overlay off", "feed on"}));
    // The feed is switched on anew with its pace, instead of resumed, so an interval used before
    // the card opened does not carry over.
    EXPECT_DOUBLE_EQ(camera->feedInterval, defaultHistogramTimerDuration());
    EXPECT_FALSE(histogram->isHidden());
    EXPECT_FALSE(screen->manualWBVC());
    EXPECT_FALSE(card->parent());
    EXPECT_FALSE(card->view()->superview());
    Clock::advance(1);
    EXPECT_TRUE(screen->pinchGesture()->isEnabled());
    for (const auto& button : {screen->wbManualButton(), screen->lockUnlockButton(), screen->horizontalPickerButton(),
                               screen->histogramButton()})
        EXPECT_FALSE(button->isHidden());
}

// On a tablet the histogram is wider and lower, still centred near the top.
TEST_F(WhiteBalanceScreenTest, OnATabletTheHistogramIsWiderAndLower) {
    // Restarting gives the tablet's width, which the centred frame is computed from: half of 320
    // is 160.
    start("tablet");
    const double w = screen->view()->bounds().size.width;
    screen->previewScreenButtonPressed(PreviewButtonType::whiteBalanceHistogramButton);
    ASSERT_TRUE(screen->histogramView());
    expectRect(screen->histogramView()->frame(), {w / 2 - 160, 80, 320, 72});
}

// A pinch whose state the test sets.
class ScriptedPinch : public ui::PinchGestureRecognizer {
public:
    using ui::GestureRecognizer::setState;
};

// RAW, RAW+, depth and dual photo keep the zoom: a pinch there does nothing; in other formats
// and modes it zooms.
TEST_F(WhiteBalanceScreenTest, APinchZoomsExceptInRawOrDepthAndDualPhoto) {
    // A raw format is enough to block the zoom in an ordinary shooting mode, and depth or dual
    // photo is enough with an ordinary format. ProRAW does not count as raw here.
    const struct {
        FileFormat format;
        ShootingMode mode;
        bool zooms;
    } cases[] = {
        {FileFormat::raw, ShootingMode::singleShot, false},   {FileFormat::rawPlus, ShootingMode::singleShot, false},
        {FileFormat::jpg, ShootingMode::depth, false},        {FileFormat::jpg, ShootingMode::dualPhoto, false},
        {FileFormat::proRaw, ShootingMode::singleShot, true}, {FileFormat::heif, ShootingMode::livePhoto, true},
    };
    for (const auto& c : cases) {
        // Format times ten plus mode gives one number that tells the cases apart when a check
        // fails.
        SCOPED_TRACE(static_cast<int>(c.format) * 10 + static_cast<int>(c.mode));
        camera->format = c.format;
        camera->shootingMode = c.mode;
        camera->calls.clear();
        // Handed straight to the handler, so the result depends on the state set here and not on
        // how touches are recognised.
        ScriptedPinch pinch;
        pinch.setState(ui::GestureRecognizer::State::began);
        screen->pinchGestureDetected(pinch);
        EXPECT_EQ(camera->count("zoom began"), c.zooms ? 1 : 0);
        const auto& shown = screen->view()->subviews();
        // The zoom's read-out is found by its text among the root's subviews. It starts at "1.0×",
        // and its absence shows that the blocked pinch did not even bring it up.
        const bool readOut = std::any_of(shown.begin(), shown.end(), [](const auto& view) {
            const auto label = std::dynamic_pointer_cast<ui::Label>(view);
            return label && label->text() == "1.0×";
        });
        EXPECT_EQ(readOut, c.zooms);
        // Ends the gesture and lets time pass, so a read-out does not stay on for the next case.
        pinch.setState(ui::GestureRecognizer::State::ended);
        screen->pinchGestureDetected(pinch);
        Clock::advance(0.5);
    }
}

// On a notched phone the preset picker is the control strip's: the screen closes it there when the
// white balance turns automatic, by a report or by its own long press.
// The histogram's own tap pauses the feed and its resumption restarts the camera's white-balance
// feed; a first visit forgets a histogram kept from before, a later one keeps it.
TEST_F(WhiteBalanceScreenTest, TheFeedResumesThroughTheCameraAndAFirstVisitForgetsTheHistogram) {
    camera->calls.clear();
    screen->resumeHistogramTimer();
    EXPECT_EQ(camera->calls, std::vector<std::string>{"feed resumed"});

    const auto settings = defaults::UserDefaults::standard();
    // The same stored histogram meets both kinds of visit: the first drops it, the later one must
    // still find 2.
    for (const bool visited : {false, true}) {
        SCOPED_TRACE(visited);
        if (visited)
            settings->set(foundation::Value(true), settings_key::wbScreenVisited.key);
        else
            settings->removeObject(settings_key::wbScreenVisited.key);
        settings->set(foundation::Value(2), settings_key::histogramVisibleWB.key);
        const auto fresh = std::make_shared<WhiteBalanceScreenVC>(false);
        fresh->setDelegate(camera);
        // Loading the view is what carries out the forgetting; no window is needed.
        fresh->view();
        EXPECT_EQ(settings->intValue(settings_key::histogramVisibleWB.key), visited ? std::optional<std::int64_t>(2) : std::nullopt);
    }
    settings->set(foundation::Value(true), settings_key::wbScreenVisited.key);
}

// A mode report puts out the lit gray-card and preset buttons of the screen.
TEST_F(WhiteBalanceScreenTest, AModeReportPutsOutTheLitCardAndPresetButtons) {
    for (const auto mode : {capture::WhiteBalanceMode::locked, capture::WhiteBalanceMode::continuousAutoWhiteBalance}) {
        SCOPED_TRACE(static_cast<int>(mode));
        // Lit by hand, because the report must put the buttons out whatever lit them. A locked
        // mode does it just as an automatic one does.
        screen->wbManualButton()->isHighlighted = true;
        screen->horizontalPickerButton()->isHighlighted = true;
        screen->updateControls(mode);
        EXPECT_FALSE(screen->wbManualButton()->isHighlighted);
        EXPECT_FALSE(screen->horizontalPickerButton()->isHighlighted);
        Clock::advance(0.3);
    }
}

// The preset rows: the kinds at positions 25 to 29 (tungsten to shade) on clear buttons turned a quarter forward (the wheel stands a
// quarter back); a row offered again is returned as it is.
TEST_F(WhiteBalanceScreenTest, ThePresetRowsAreClearButtonsOfTheirKindsTurnedUpright) {
    auto& wheel = *screen->horizontalPicker();
    for (int row = 0; row < 5; ++row) {
        SCOPED_TRACE(row);
        // Null stands for no old view to reuse, so a new button is made.
        const auto view = std::dynamic_pointer_cast<PreviewScreenButton>(screen->viewForRow(wheel, row, 0, nullptr));
        ASSERT_TRUE(view);
        EXPECT_EQ(view->buttonType, preview_button_type::allCases.at(25 + row)) << "the case at position 25 + row";
        EXPECT_EQ(view->backgroundColor(), gfx::Color(0, 0, 0, 0));
        // For a turned view, atan2(b, a) is the angle of the turn. A quarter forward cancels the
        // wheel's quarter back, so the icons stand upright.
        EXPECT_NEAR(std::atan2(view->transform().b, view->transform().a), std::numbers::pi / 2, 1e-9);
        EXPECT_EQ(screen->viewForRow(wheel, row, 0, view), view);
    }
}

// With a notch the preset picker and the lit buttons live in the control strip, which the screen
// reaches through its delegate. The strip is made by the test and given to the camera.
TEST_F(WhiteBalanceScreenTest, OnANotchedPhoneAutomaticWhiteBalanceClosesTheStripsPresetPicker) {
    start("phone-notched");
    // The stored row must be there before the strip is made, since it opens its picker from it.
    // The second of waiting lets the opening finish.
    const auto open = [&] {
        defaults::UserDefaults::standard()->set(foundation::Value(2), settings_key::whiteBalancePresetNumber.key);
        camera->strip = ControlStripView::make(ActivePreviewViewController::whiteBalanceVC, false, {0, 444, 375, 56});
        window->addSubview(camera->strip->view());
        Clock::advance(1);
        ASSERT_TRUE(camera->strip->isHorizontalPickerVisible);
    };
    open();
    // The histogram switched on and off lights and puts out the strip's histogram button.
    {
        const auto histogram = camera->strip->button(PreviewButtonType::whiteBalanceHistogramButton);
        ASSERT_TRUE(histogram);
        screen->previewScreenButtonPressed(PreviewButtonType::whiteBalanceHistogramButton);
        EXPECT_TRUE(histogram->isHighlighted);
        // The histogram's switch is blocked while it unfolds, so the next press waits until that
        // is over.
        Clock::advance(1);
        screen->previewScreenButtonPressed(PreviewButtonType::whiteBalanceHistogramButton);
        EXPECT_FALSE(histogram->isHighlighted);
        Clock::advance(1);
    }
    // Any mode report puts out the strip's lit gray-card button.
    const auto card = camera->strip->button(PreviewButtonType::whiteBalanceManualButton);
    ASSERT_TRUE(card);
    card->isHighlighted = true;
    screen->updateControls(capture::WhiteBalanceMode::locked);
    EXPECT_FALSE(card->isHighlighted);
    EXPECT_TRUE(camera->strip->isHorizontalPickerVisible) << "a locked white balance keeps it";
    screen->updateControls(capture::WhiteBalanceMode::continuousAutoWhiteBalance);
    EXPECT_FALSE(camera->strip->isHorizontalPickerVisible);
    // The strip was added to the window and is also held by the camera, so both ties are cut
    // before the fixture is taken down.
    camera->strip->view()->removeFromSuperview();
    camera->strip.reset();
}

}  // namespace
}  // namespace white_balance_screen_tests
