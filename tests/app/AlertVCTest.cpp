// The shared alert: its layout on a phone in portrait and landscape, its buttons (haptic tick,
// closure, dismissal), the shrinking touch feedback, and how it springs in. Renders each layout
// to PNG at 3x.
#include "common/AlertVC.h"

#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/Succeeded.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

namespace alert_vc_tests {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Half a point is wider than the third of a point that one pixel takes at 3x, so a frame rounded
// to whole pixels still passes.
constexpr double kTolerance = 0.5;

// A phone window with a plain root controller, and the alert presented over it.
class AlertVCTest : public ::testing::Test {
protected:
    // The application and the feedback log are shared by the whole process, so both are cleared
    // first; otherwise a window or a tick from an earlier test could show up in this one.
    void SetUp() override {
        ui::Application::resetShared();
        ui::FeedbackLog::shared().clear();
        window = ui::Window::make();
        presenter = ui::ViewController::make();
        window->makeKeyAndVisible();
        window->setRootViewController(presenter);
        presenter->view()->setBackgroundColor(gfx::Color(0.2, 0.45, 0.8));
    }
    // The screen is reset as well because the text-size tests change its preferred category, which
    // would otherwise carry over into the next test's fonts.
    void TearDown() override {
        ui::Application::resetShared();
        ui::Screen::reset();
    }

    std::shared_ptr<app::AlertVC> makeAlert(std::optional<std::string> title, std::string body,
                                            std::optional<std::string> second) {
        // 64 is the icon's side and 24 the gap between the icon and the top stack; the one-button
        // test measures both. Passing no second title hides button 2.
        return app::AlertVC::make(ui::Image::systemImage("location.fill"), std::move(title), std::move(body),
                                  "Open Settings", std::move(second), 64, 24);
    }

    // Presents the alert the way every caller does and lets its spring settle.
    void present(const std::shared_ptr<app::AlertVC>& alert) {
        // The alert is its own transitioning delegate. Style and delegate must be set before
        // presenting, since the presentation picks its animation from them when it starts.
        alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
        alert->setTransitioningDelegate(alert);
        presenter->present(alert, true);
        settle();
    }
    void settle() {
        // Time here is the test clock's, so nothing really waits. One second is longer than any of
        // the alert's transitions checked below, and the layout pass then brings the frames up to
        // date for measuring.
        dispatch::Clock::advance(1.0);
        window->layoutIfNeededForDisplay();
    }

    // A view's frame in window coordinates.
    gfx::Rect inWindow(const std::shared_ptr<ui::View>& view) const {
        // A null target view stands for the window, so frames from different stacks can be
        // compared directly.
        return view->convertRectTo(view->bounds(), nullptr);
    }

    void writeSnapshot(const std::string& name) {
        const auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "app";
        std::filesystem::create_directories(dir);
        // Three pixels per point: a window 390 points wide must give a picture 1170 pixels wide. A
        // failed write fails the test with the error text.
        const gfx::Bitmap picture = window->snapshot(3);
        EXPECT_EQ(picture.pixelWidth(), static_cast<int>(window->bounds().size.width * 3));
        std::string error;
        EXPECT_TRUE(test_support::succeeded(picture.writePNG(dir / (name + "@3x.png")), error)) << error;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> presenter;
};

// ---- Layout ---------------------------------------------------------------------------------

TEST_F(AlertVCTest, OneButtonFillsTheBottomStackUnderACentredBody) {
    const auto alert = makeAlert("Location Access", "Allow access to your location to add it to your photos.",
                                 std::nullopt);
    present(alert);
    writeSnapshot("alert-one-button");

    EXPECT_EQ(presenter->presentedViewController(), alert);
    EXPECT_TRUE(alert->button2()->isHidden());

    const gfx::Rect screen = window->bounds();
    const gfx::Rect body = inWindow(alert->body());
    const gfx::Rect title = inWindow(alert->titleMain());
    const gfx::Rect icon = inWindow(alert->iconView());
    const gfx::Rect top = inWindow(alert->topStack());
    const gfx::Rect bottom = inWindow(alert->bottomStack());
    const gfx::Rect button1 = inWindow(alert->button1());

    // The body alone is centred on the screen, not the group as a whole; the title, icon and
    // buttons are placed from it. A change that centres the group would fail here.
    EXPECT_NEAR(body.midY(), screen.midY(), kTolerance);
    EXPECT_NEAR(top.midX(), screen.midX(), kTolerance);
    EXPECT_LE(top.size.width, 304 + kTolerance);
    // Title right above the body, the icon 24 points above the title, the buttons 32 below.
    EXPECT_NEAR(title.maxY() + 16, body.minY(), kTolerance);
    EXPECT_NEAR(icon.size.width, 64, kTolerance);
    EXPECT_NEAR(icon.size.height, 64, kTolerance);
    EXPECT_NEAR(icon.maxY() + 24, top.minY(), kTolerance);
    EXPECT_NEAR(icon.midX(), screen.midX(), kTolerance);
    EXPECT_NEAR(bottom.minY(), top.maxY() + 32, kTolerance);
    // The bottom stack may be wider than this but never narrower: under a top stack of 300 points
    // it must measure at least 240.
    EXPECT_GE(bottom.size.width, 0.8 * top.size.width - kTolerance);
    // Button 1 alone takes the whole width of the bottom stack.
    EXPECT_NEAR(button1.size.width, bottom.size.width, kTolerance);
    EXPECT_NEAR(button1.size.height, 40, kTolerance);
}

TEST_F(AlertVCTest, TwoButtonsStackInPortraitAndSitSideBySideInLandscape) {
    const auto alert = makeAlert("Dual Camera", "Depth needs the dual camera. Switch to it now?", "Not Now");
    present(alert);
    writeSnapshot("alert-two-buttons-portrait");

    gfx::Rect first = inWindow(alert->button1());
    gfx::Rect second = inWindow(alert->button2());
    EXPECT_FALSE(alert->button2()->isHidden());
    // In portrait the buttons form a column: equal widths, the same left edge, and 12 points
    // between the first one's bottom and the second one's top.
    EXPECT_NEAR(first.size.width, second.size.width, kTolerance);
    EXPECT_NEAR(first.minX(), second.minX(), kTolerance);
    EXPECT_NEAR(second.minY(), first.maxY() + 12, kTolerance);

    // Asserted rather than expected, because the landscape checks mean nothing if the turn was
    // refused.
    ASSERT_TRUE(ui::Application::shared()->setInterfaceOrientation(ui::InterfaceOrientation::landscapeRight, false));
    settle();
    writeSnapshot("alert-two-buttons-landscape");

    first = inWindow(alert->button1());
    second = inWindow(alert->button2());
    // In landscape the same 12 points separate the buttons sideways, and they share a top edge.
    // The body must still be at the screen's centre after the turn.
    EXPECT_NEAR(first.size.width, second.size.width, kTolerance);
    EXPECT_NEAR(first.minY(), second.minY(), kTolerance);
    EXPECT_NEAR(second.minX(), first.maxX() + 12, kTolerance);
    EXPECT_NEAR(inWindow(alert->body()).midY(), window->bounds().midY(), kTolerance);

    // Turning back shows that the stack's axis follows the orientation both ways and does not stay
    // horizontal after the first change.
    ASSERT_TRUE(ui::Application::shared()->setInterfaceOrientation(ui::InterfaceOrientation::portrait, false));
    settle();
    first = inWindow(alert->button1());
    second = inWindow(alert->button2());
    EXPECT_NEAR(second.minY(), first.maxY() + 12, kTolerance);
}

TEST_F(AlertVCTest, WithoutATitleTheBodyStaysAtTheCentre) {
    const auto alert = makeAlert(std::nullopt, "No photos yet.", std::nullopt);
    present(alert);

    // An absent title gives a label with empty text, and the body's position must not depend on
    // it.
    EXPECT_EQ(alert->titleMain()->text(), "");
    EXPECT_NEAR(inWindow(alert->body()).midY(), window->bounds().midY(), kTolerance);
}

// The look every caller relies on: the accent on the title and the button titles, a dark fill
// made from the accent, the buttons' rounded border, and how each stack lays its views out.
TEST_F(AlertVCTest, TextsButtonsAndStacksTakeTheAlertsStyle) {
    const auto alert = makeAlert("Location", "Allow location for geotagging.", "Not Now");
    present(alert);

    // The accent is resolved for the dark style explicitly, as the alert is dark whatever style
    // the window has; comparing with an unresolved colour could pick the light variant.
    const gfx::Color accent = gfx::Color::named("Orange").value().resolved(gfx::InterfaceStyle::dark);
    // Components are compared with a small margin because derived colours, such as the fill at a
    // fifth of the accent, come from floating-point arithmetic.
    const auto near = [](const gfx::Color& actual, const gfx::Color& expected) {
        return std::abs(actual.red() - expected.red()) < 1e-6 && std::abs(actual.green() - expected.green()) < 1e-6 &&
               std::abs(actual.blue() - expected.blue()) < 1e-6 && std::abs(actual.alpha() - expected.alpha()) < 1e-6;
    };
    EXPECT_TRUE(near(alert->view()->tintColor(), accent));
    EXPECT_TRUE(near(alert->titleMain()->textColor(), accent));
    EXPECT_EQ(alert->titleMain()->textAlignment(), ui::TextAlignment::center);
    EXPECT_EQ(alert->titleMain()->numberOfLines(), 1);
    EXPECT_EQ(alert->body()->textAlignment(), ui::TextAlignment::center);
    // Zero lines means no limit, so the body wraps as far as it needs, while the title above is
    // held to one line.
    EXPECT_EQ(alert->body()->numberOfLines(), 0);
    EXPECT_EQ(alert->iconView()->contentMode(), ui::ContentMode::scaleAspectFit);

    // Each colour component is scaled by 0.2 and the alpha stays 1, so the fill is an opaque dark
    // shade: a red of 1.0 becomes 0.2. It is not the accent at 20 percent opacity, which would let
    // the background through.
    const gfx::Color fill(accent.red() * 0.2, accent.green() * 0.2, accent.blue() * 0.2, 1.0);
    for (const auto& button : {alert->button1(), alert->button2()}) {
        SCOPED_TRACE(button == alert->button1() ? "button 1" : "button 2");
        // The optional colours are asserted before they are dereferenced, so a missing one ends
        // the test with a clear failure.
        ASSERT_TRUE(button->titleColor(ui::ControlState::normal));
        EXPECT_TRUE(near(*button->titleColor(ui::ControlState::normal), accent));
        ASSERT_TRUE(button->backgroundColor());
        EXPECT_TRUE(near(*button->backgroundColor(), fill));
        EXPECT_EQ(button->layer()->cornerRadius(), 10);
        EXPECT_EQ(button->layer()->cornerCurve(), layers::CornerCurve::continuous);
        EXPECT_EQ(button->layer()->borderWidth(), 1);
        ASSERT_TRUE(button->layer()->borderColor());
        EXPECT_TRUE(near(*button->layer()->borderColor(), accent.withAlphaComponent(0.05)));
        EXPECT_EQ(button->contentEdgeInsets(), (gfx::EdgeInsets{8, 24, 8, 24}));
        const auto& label = button->titleLabel();
        EXPECT_EQ(label->numberOfLines(), 1);
        EXPECT_TRUE(label->adjustsFontSizeToFitWidth());
        EXPECT_DOUBLE_EQ(label->minimumScaleFactor(), 0.5);
        // Recorded for a pointer; this device has none to hover.
        EXPECT_TRUE(button->isPointerInteractionEnabled());
    }

    struct StackCase {
        const char* name;
        std::shared_ptr<ui::StackView> stack;
        double spacing;
        ui::StackView::Alignment alignment;
        ui::StackView::Distribution distribution;
    };
    for (const StackCase& c : {StackCase{"top", alert->topStack(), 16, ui::StackView::Alignment::center,
                                         ui::StackView::Distribution::fill},
                               StackCase{"bottom", alert->bottomStack(), 12, ui::StackView::Alignment::fill,
                                         ui::StackView::Distribution::fillEqually}}) {
        SCOPED_TRACE(c.name);
        // Both stacks are vertical here because the window is in portrait; the bottom one's axis
        // changes in landscape, so this check holds for this orientation.
        EXPECT_EQ(c.stack->axis(), ui::LayoutConstraintAxis::vertical);
        EXPECT_EQ(c.stack->spacing(), c.spacing);
        EXPECT_EQ(c.stack->alignment(), c.alignment);
        EXPECT_EQ(c.stack->distribution(), c.distribution);
    }
}

TEST_F(AlertVCTest, LongBodyWrapsWithinItsWidthAndTheButtonsKeepClearOfTheEdges) {
    std::string body;
    // The sentence is 70 characters long, so 24 copies give 1680, far more than one line of 304
    // points can hold.
    for (int i = 0; i < 24; ++i) body += "Photos keep the location where they were taken when geotagging is on. ";
    const auto alert = makeAlert("Geotagging", body, "Cancel");
    present(alert);
    writeSnapshot("alert-long-body");

    const gfx::Rect text = inWindow(alert->body());
    EXPECT_LE(text.size.width, 304 + kTolerance);
    EXPECT_GT(text.size.height, 200);  // many lines

    const auto root = alert->view();
    const ui::EdgeInsets safe = root->safeAreaInsets();
    const gfx::Rect bottom = inWindow(alert->bottomStack());
    // The button stack keeps 20 points inside the safe area at the left and at the bottom, even
    // when the tall body above it pushes it down.
    EXPECT_GE(bottom.minX(), safe.left + 20 - kTolerance);
    EXPECT_LE(bottom.maxY(), window->bounds().maxY() - safe.bottom - 20 + kTolerance);
}

struct TextSizeCase {
    const char* name;
    ui::ContentSizeCategory category;
    // The expected size in points, worked out as the 18-point base times the body style's size for
    // the category over its default size of 17.
    double pointSize;
};

class AlertTextSizeTest : public AlertVCTest, public ::testing::WithParamInterface<TextSizeCase> {};

TEST_P(AlertTextSizeTest, TextFollowsTheTextSizeUpToExtraExtraExtraLarge) {
    const auto alert = makeAlert("Title", "Body", "Second");
    present(alert);
    // The category changes while the alert is already up, so this tests that live labels rescale,
    // not just that new ones start at the right size. The window has to update its traits for the
    // views to learn of it.
    ui::Screen::main()->setPreferredContentSizeCategory(GetParam().category);
    window->updateTraits();

    EXPECT_NEAR(alert->titleMain()->font().pointSize(), GetParam().pointSize, 1e-9);
    EXPECT_NEAR(alert->body()->font().pointSize(), GetParam().pointSize, 1e-9);
    EXPECT_NEAR(alert->button2()->titleLabel()->font().pointSize(), GetParam().pointSize, 1e-9);
    EXPECT_EQ(alert->titleMain()->font().name(), "SofiaSansSemiCondensed-Regular_Bold");
    EXPECT_EQ(alert->body()->font().name(), "SofiaSansSemiCondensed-Regular");
}

// The sizes come to about 14.8, 18, 24.4 and 24.4 points. The last two are equal on purpose: the
// largest accessibility category must give no more than extraExtraExtraLarge, which is where the
// alert's text stops growing.
INSTANTIATE_TEST_SUITE_P(
    Categories, AlertTextSizeTest,
    ::testing::Values(TextSizeCase{"extraSmall", ui::ContentSizeCategory::extraSmall, 18.0 * 14 / 17},
                      TextSizeCase{"large", ui::ContentSizeCategory::large, 18.0},
                      TextSizeCase{"extraExtraExtraLarge", ui::ContentSizeCategory::extraExtraExtraLarge, 18.0 * 23 / 17},
                      TextSizeCase{"accessibilityLargest", ui::ContentSizeCategory::accessibilityExtraExtraExtraLarge,
                                   18.0 * 23 / 17}),
    [](const ::testing::TestParamInfo<TextSizeCase>& p) { return std::string(p.param.name); });

// ---- Presentation ---------------------------------------------------------------------------

TEST_F(AlertVCTest, SpringsInOverANearlyOpaqueDarkBackground) {
    const auto alert = makeAlert("Title", "Body", std::nullopt);
    // The present helper is not used because it runs the clock to the end, and this test has to
    // look at the alert in mid-animation.
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    alert->setTransitioningDelegate(alert);
    bool presented = false;
    presenter->present(alert, true, [&presented] { presented = true; });

    EXPECT_TRUE(alert->presenting());
    // A tenth of a second in: the background is fading in, the content still waits for its spring,
    // enlarged and invisible.
    dispatch::Clock::advance(0.1);
    // Reads the presentation layer, which holds the value on screen at this moment. The view's own
    // properties already hold the animation's end value and would hide the progress.
    const auto onScreen = [](const std::shared_ptr<ui::View>& view, const char* keyPath) {
        return view->layer()->presentation()->valueForKeyPath(keyPath);
    };
    const double fading = onScreen(alert->view(), "backgroundColor").colorValue().value().alpha();
    EXPECT_GT(fading, 0.1);
    EXPECT_LT(fading, 0.9);
    // The content has not begun to move after 0.1 s: opacity is still 0 and the scale still at its
    // starting 1.1, while the background is already part way in.
    EXPECT_DOUBLE_EQ(onScreen(alert->topStack(), "opacity").doubleValue().value(), 0);
    EXPECT_NEAR(onScreen(alert->iconView(), "transform.scale").doubleValue().value(), 1.1, 1e-9);
    // The completion must not run before the transition ends; after settling it must have run.
    EXPECT_FALSE(presented);

    settle();
    EXPECT_TRUE(presented);
    const gfx::Color background = alert->view()->backgroundColor().value();
    const gfx::Color dark = gfx::Color::named("Background").value().resolved(gfx::InterfaceStyle::dark);
    EXPECT_NEAR(background.red(), dark.red(), 1e-6);
    // The background ends at 94 percent opacity, so a trace of the screen beneath remains.
    EXPECT_NEAR(background.alpha(), 0.94, 1e-6);
    // The casts give the stacks and the icon view one common type, which the braced list needs.
    for (const auto& part : {std::static_pointer_cast<ui::View>(alert->topStack()),
                             std::static_pointer_cast<ui::View>(alert->bottomStack()),
                             std::static_pointer_cast<ui::View>(alert->iconView())}) {
        EXPECT_DOUBLE_EQ(part->alpha(), 1);
        EXPECT_TRUE(part->transform().isIdentity());
    }
    // The alert is drawn over the screen it covers.
    const gfx::Bitmap picture = window->snapshot(1);
    // The presenter's blue of 0.8 is 204 of 255. Through an alpha of 0.94 only 6 percent of it,
    // about 12, is left, plus the dark colour's own share; without the alert the corner would read
    // about 204 and fail.
    const gfx::RGBA8 corner = picture.pixel(5, 5);
    EXPECT_LT(corner.b, 60);
}

// An alert whose view leaves its window halfway through a transition (its screen torn down under
// it) still finishes that transition, coming in and going out; an unfinished one would refuse
// every later presentation.
TEST_F(AlertVCTest, ATransitionEndsEvenWhenTheAlertLeftItsWindowOnTheWay) {
    auto alert = makeAlert("Title", "Body", std::nullopt);
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    alert->setTransitioningDelegate(alert);
    bool presented = false;
    presenter->present(alert, true, [&presented] { presented = true; });
    dispatch::Clock::advance(0.1);
    // Makes sure the transition really is under way; removing the view before or after it would
    // test nothing.
    ASSERT_TRUE(alert->isBeingPresented());
    // Out of the window, the view's animations may be cut short, so the end of the transition
    // cannot depend on their running to completion on screen.
    alert->view()->removeFromSuperview();
    settle();
    EXPECT_TRUE(presented);
    EXPECT_FALSE(alert->isBeingPresented());

    // Going out the same way, its view still out of any window.
    bool dismissed = false;
    // The presenter dismisses here, not a button, as a view without a window cannot be tapped.
    // Both the completion and the cleared presented controller are checked, since the next
    // presentation depends on the latter.
    presenter->dismiss(true, [&dismissed] { dismissed = true; });
    settle();
    EXPECT_TRUE(dismissed);
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
}

// ---- Buttons --------------------------------------------------------------------------------

struct PressCase {
    const char* name;
    int button;                              // 1 or 2
    // Without a handler the press must still tick and dismiss the alert.
    bool withHandler;
    std::optional<bool> hapticSetting;       // nothing: absent
};

class AlertPressTest : public AlertVCTest, public ::testing::WithParamInterface<PressCase> {};

// Follows one press from the tap to the alert's release: closure first, then the content fading,
// then the background, and last the removal. Each clock step below adds to the previous one, so
// changing one shifts all the later checks.
TEST_P(AlertPressTest, PressTicksCallsTheClosureAndDismisses) {
    const PressCase& c = GetParam();
    if (c.hapticSetting) {
        defaults::UserDefaults::standard()->set(foundation::Value(*c.hapticSetting), "settingHapticFeedback");
    }
    auto alert = makeAlert("Title", "Body", "Second");
    present(alert);

    std::vector<std::string> pressed;
    // Whether the alert was still up, untouched, when its closure ran.
    std::vector<bool> untouchedAtClosure;
    // Captures the alert as a raw pointer. This lambda is copied into the alert's own handlers,
    // and a shared pointer there would make the alert keep itself alive and could break the
    // release check at the end.
    const auto untouched = [this, shown = alert.get()] {
        return presenter->presentedViewController().get() == shown && shown->topStack()->alpha() == 1 &&
               shown->view()->window() != nullptr;
    };
    if (c.withHandler) {
        alert->setButtonHandlers([&pressed, &untouchedAtClosure, untouched] {
                                     pressed.push_back("1");
                                     untouchedAtClosure.push_back(untouched());
                                 },
                                 [&pressed, &untouchedAtClosure, untouched] {
                                     pressed.push_back("2");
                                     untouchedAtClosure.push_back(untouched());
                                 });
    }
    // Drops anything logged while the alert came in, so the log compared below holds just what the
    // press caused.
    ui::FeedbackLog::shared().clear();
    const auto button = c.button == 1 ? alert->button1() : alert->button2();
    // Tapping the window at the button's centre goes through hit testing, so a button that is
    // covered or misplaced fails too, which calling the handler directly would miss.
    window->tap(inWindow(button).center());
    if (c.withHandler) {
        EXPECT_THAT(untouchedAtClosure, ElementsAre(true)) << "the closure runs before the alert goes";
    }

    // Going: the content fades and grows over 0.2 s while the background stays; the background
    // then clears over 0.3 s.
    const auto onScreen = [](const std::shared_ptr<ui::View>& view, const char* keyPath) {
        return view->layer()->presentation()->valueForKeyPath(keyPath);
    };
    // Halfway through the 0.2 s content fade. The bounds are loose so that the animation curve may
    // change, but the background has to be at exactly its full 0.94.
    dispatch::Clock::advance(0.1);
    const double fadingContent = onScreen(alert->topStack(), "opacity").doubleValue().value();
    EXPECT_GT(fadingContent, 0.05);
    EXPECT_LT(fadingContent, 0.95);
    EXPECT_NEAR(onScreen(alert->view(), "backgroundColor").colorValue().value().alpha(), 0.94, 1e-6);
    // Now 0.35 s after the tap: the content finished at 0.2 s, and the background, clearing from
    // 0.2 to 0.5 s, is about halfway. The content must hold its end state of opacity 0 and scale
    // 1.1 and not jump back.
    dispatch::Clock::advance(0.25);
    for (const auto& part : {std::static_pointer_cast<ui::View>(alert->topStack()),
                             std::static_pointer_cast<ui::View>(alert->bottomStack()),
                             std::static_pointer_cast<ui::View>(alert->iconView())}) {
        EXPECT_DOUBLE_EQ(onScreen(part, "opacity").doubleValue().value(), 0);
        EXPECT_NEAR(onScreen(part, "transform.scale").doubleValue().value(), 1.1, 1e-9);
    }
    const double clearing = onScreen(alert->view(), "backgroundColor").colorValue().value().alpha();
    EXPECT_GT(clearing, 0.05);
    EXPECT_LT(clearing, 0.9);
    EXPECT_NE(alert->iconView()->image(), nullptr) << "the icon goes only at the end";

    // The optional equals false only when it holds false. An absent setting takes the other
    // branch, so haptics count as on by default.
    if (c.hapticSetting == false) {
        EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), IsEmpty());
    } else {
        // The tick comes first and the generator is then prepared again, in that order; a second
        // tick or a missing one fails the match.
        EXPECT_THAT(ui::FeedbackLog::shared().descriptions(), ElementsAre("impact light", "prepare impact"));
    }
    if (c.withHandler) {
        // Exactly one entry, that of the tapped button: this catches swapped handlers as well as a
        // closure that runs twice.
        EXPECT_THAT(pressed, ElementsAre(std::to_string(c.button)));
    }

    settle();
    EXPECT_EQ(presenter->presentedViewController(), nullptr);
    EXPECT_EQ(alert->view()->window(), nullptr);
    EXPECT_EQ(alert->iconView()->image(), nullptr);

    // Nothing else keeps the alert once it is gone.
    const std::weak_ptr<app::AlertVC> weak = alert;
    alert.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(AlertVCTest, APressWhileTheAlertComesInActsOnceWhenItHasCome) {
    auto alert = makeAlert("Title", "Body", std::nullopt);
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    alert->setTransitioningDelegate(alert);
    presenter->present(alert, true);
    // Advancing by zero runs the work that is already due without letting time pass, so the alert
    // is in the window but its animation has barely begun. The layout pass then gives button 1 a
    // frame to tap.
    dispatch::Clock::advance(0);
    window->layoutIfNeededForDisplay();
    ASSERT_TRUE(alert->isBeingPresented());

    int pressed = 0;
    // The second handler is empty because button 2 is hidden when the alert has no second title.
    alert->setButtonHandlers([&pressed] { ++pressed; }, {});
    // Twice, as an impatient finger would, while the alert still springs in.
    window->tap(inWindow(alert->button1()).center());
    window->tap(inWindow(alert->button1()).center());
    EXPECT_EQ(pressed, 0) << "not before the alert has come";

    // The first second covers the rest of the way in, the next leaves room for the dismissal that
    // the early press leads to. The count of 1 shows that the two taps are merged into one action.
    settle();
    settle();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(presenter->presentedViewController(), nullptr) << "the press took the alert away";
}

// The four cases cover both buttons, a press without closures, and the haptic setting absent, on
// and off. The names become part of the test names, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Presses, AlertPressTest,
                         ::testing::Values(PressCase{"firstButton", 1, true, std::nullopt},
                                           PressCase{"secondButton", 2, true, true},
                                           PressCase{"noClosure", 1, false, std::nullopt},
                                           PressCase{"hapticsOff", 2, true, false}),
                         [](const ::testing::TestParamInfo<PressCase>& p) { return std::string(p.param.name); });

TEST_F(AlertVCTest, ButtonShrinksUnderTheFingerAndGrowsBackWithoutFiringWhenCancelledOrLeftOutside) {
    const auto alert = makeAlert("Title", "Body", std::nullopt);
    present(alert);
    int fired = 0;
    // Sets button 1's closure alone; any firing during the cancelled or abandoned touches would
    // raise the count checked at the end.
    alert->didPressButton1 = [&fired] { ++fired; };
    const auto button = alert->button1();
    const gfx::Point centre = inWindow(button).center();

    const auto touch = window->touchBegan(centre);
    dispatch::Clock::advance(0.2);
    // With no rotation, the transform's a component is the horizontal scale, so 0.95 means a
    // button shrunk by 5 percent.
    EXPECT_NEAR(button->transform().a, 0.95, 1e-9);
    window->touchCancelled(touch);
    // The way back is animated: 0.05 s after the cancel the button is still below full size, and
    // at 0.1 s it must have arrived.
    dispatch::Clock::advance(0.05);
    EXPECT_LT(button->layer()->presentation()->valueForKeyPath("transform.scale").doubleValue().value_or(0), 1.0);
    dispatch::Clock::advance(0.05);
    // A missing value reads as 0, which fails this check instead of throwing.
    EXPECT_NEAR(button->layer()->presentation()->valueForKeyPath("transform.scale").doubleValue().value_or(0), 1.0,
                1e-6);

    const auto second = window->touchBegan(centre);
    dispatch::Clock::advance(0.2);
    // 300 points down is well outside a button 40 points high, so lifting the finger there must
    // count as leaving it and not as a press.
    window->touchMoved({centre.x, centre.y + 300}, second);
    window->touchEnded({centre.x, centre.y + 300}, second);
    dispatch::Clock::advance(0.3);
    EXPECT_TRUE(button->transform().isIdentity());

    EXPECT_EQ(fired, 0);
    // The alert must still be up: neither a cancelled touch nor one that ends outside may dismiss
    // it.
    EXPECT_EQ(presenter->presentedViewController(), alert);
}

TEST_F(AlertVCTest, TurnedButtonKeepsItsAngleWhileItShrinks) {
    const auto alert = makeAlert("Title", "Body", std::nullopt);
    present(alert);
    const auto button = alert->button1();
    const gfx::Point centre = inWindow(button).center();
    // The centre was measured before the turn and still hits the button, because a view turns
    // about its centre.
    button->setTransform(gfx::AffineTransform::rotation(0.5));

    window->touchBegan(centre);
    dispatch::Clock::advance(0.3);
    // The shrink has to be combined with the transform already there. Expected are a = 0.95 × cos
    // 0.5, about 0.834, and b = 0.95 × sin 0.5, about 0.455; code that simply set a scale would
    // give 0.95 and 0.
    const gfx::AffineTransform expected = gfx::AffineTransform::rotation(0.5).scaled(0.95, 0.95);
    EXPECT_NEAR(button->transform().a, expected.a, 1e-9);
    EXPECT_NEAR(button->transform().b, expected.b, 1e-9);
}

}  // namespace
}  // namespace alert_vc_tests
