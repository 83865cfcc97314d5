// The control strip's button under a finger: how far it shrinks, that it comes back upright at full
// size in the turn the strip gave it, the background it rests on, and which lifts count as a tap.
#include "manual_screens/ControlStripButton.h"
#include "artwork/AutoLockIcons.h"
#include "artwork/FocusIcons.h"
#include "artwork/IsoDurationLockIcons.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/layers/Transition.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/PointerInteraction.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"
#include "tests/support/PointerInteractionOnPad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <string>
#include <tuple>
#include <vector>

namespace control_strip_button_tests {
namespace {

using dispatch::Clock;

class Strip : public ControlStripButtonDelegate {
public:
    void controlStripButtonTapped(ControlStripButton& button) override { taps.push_back(button.buttonType); }
    std::vector<PreviewButtonType> taps;
};

double scaleOf(const ControlStripButton& button) {
    const auto t = button.transform();
    return std::hypot(t.a, t.b);
}

double angleOf(const ControlStripButton& button) {
    return button.layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
}

std::size_t impactsSoFar() {
    std::size_t count = 0;
    for (const auto& event : ui::FeedbackLog::shared().events()) count += event.kind == ui::FeedbackEvent::Kind::impact ? 1 : 0;
    return count;
}

TEST(ControlStripButtonTest, APressShrinksTheButtonAndTheLiftDecidesTheTap) {
    const struct {
        const char* name;
        bool valueLabels;
        bool highlighted;
        bool liftOutside;
        double pressedScale;
    } cases[] = {
        {"an icon button", false, false, false, 0.8},
        {"the read-out button", true, false, false, 0.9},
        {"a highlighted button", false, true, false, 0.8},
        {"a finger slid off first", false, false, true, 0.8},
        {"a highlighted button slid off", false, true, true, 0.8},
    };
    const double quarter = std::numbers::pi / 2;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto window = ui::Window::make(gfx::Rect{0, 0, 400, 400});
        const auto button = ControlStripButton::make({100, 100, 112, 54});
        button->buttonType = c.valueLabels ? PreviewButtonType::isoDurationButton : PreviewButtonType::expososureHistogramButton;
        if (c.valueLabels) button->setUpValueLabels();
        button->isHighlighted = c.highlighted;
        if (c.highlighted) button->setHighlightedBackground();
        const auto strip = std::make_shared<Strip>();
        button->delegate = strip;
        window->addSubview(button);
        // The strip keeps its buttons turned to the interface.
        button->setTransform(gfx::AffineTransform::rotation(quarter));
        Clock::advance(0);

        const auto touch = window->touchBegan({156, 127});
        Clock::advance(0.3);
        EXPECT_NEAR(scaleOf(*button), c.pressedScale, 1e-6);
        EXPECT_NEAR(angleOf(*button), quarter, 1e-6);

        const std::size_t impacts = impactsSoFar();
        const gfx::Point lift = c.liftOutside ? gfx::Point{300, 300} : gfx::Point{156, 127};
        window->touchMoved(lift, touch);
        window->touchEnded(lift, touch);
        Clock::advance(1);
        EXPECT_NEAR(scaleOf(*button), 1, 1e-6);
        EXPECT_NEAR(angleOf(*button), quarter, 1e-6);
        // The rest background follows the owner's state, not the press.
        const auto background = button->layer()->backgroundColor().value_or(gfx::Color::white());
        EXPECT_NEAR(background.alpha(), c.highlighted ? 0.3 : 0, 1e-6);
        EXPECT_EQ(strip->taps.size(), c.liftOutside ? 0u : 1u);
        EXPECT_EQ(impactsSoFar() - impacts, c.liftOutside ? 0u : 1u);
    }
}

// What the button draws is its kind's icon from the strip set: in the 40-point box centred in its
// bounds, or for the ISO and duration auto and lock kinds in
// the rectangle it is asked to redraw; the auto/lock pair draws the letter, then the padlock.
TEST(ControlStripButtonTest, DrawsItsKindsPictureInTheCentredBoxOrTheRedrawnRectangle) {
    using T = PreviewButtonType;
    const struct {
        const char* name;
        T type;
        gfx::Rect frame;
        std::function<void()> expected;
    } cases[] = {
        {"magnifier, line widths 2 and 1", T::focusMagnifierButton, {30, 30, 60, 50},
         [] { drawControlStripFocusMagnifierIcon({10, 5, 40, 40}, 2, 1); }},
        {"Auto letter, then the padlock", T::autoLockVertical, {0, 0, 40, 40}, [] {
             drawControlStripAutoIcon({0, 0, 40, 40});
             drawControlStripLockIcon({0, 0, 40, 40});
         }},
        {"duration lock in the whole rectangle", T::durationLockButton, {0, 0, 112, 54},
         [] { drawControlStripDurationLockIcon({0, 0, 112, 54}, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto button = ControlStripButton::make(c.frame);
        button->buttonType = c.type;
        const gfx::Size size = c.frame.size;
        const gfx::Bitmap drawn = gfx::renderImage(size, 2, false, [&] { button->draw(button->bounds()); });
        const gfx::Bitmap expected = gfx::renderImage(size, 2, false, c.expected);
        int differing = 0, painted = 0;
        for (int y = 0; y < drawn.pixelHeight(); ++y)
            for (int x = 0; x < drawn.pixelWidth(); ++x) {
                differing += drawn.pixel(x, y) == expected.pixel(x, y) ? 0 : 1;
                painted += drawn.pixel(x, y).a > 0 ? 1 : 0;
            }
        EXPECT_EQ(differing, 0);
        EXPECT_GT(painted, 0);
    }
}

// The button's look: clear, clipping, continuous corners of 9; the read-out layers where the strip
// expects them; a new kind fades in over 0.3 s; the backgrounds colour a divider when there is
// one. A press taken away (cancelled) springs back without a tap.
TEST(ControlStripButtonTest, ItsLookItsReadOutsItsFadeAndACancelledPress) {
    const auto button = ControlStripButton::make({0, 0, 112, 54});
    EXPECT_TRUE(button->clipsToBounds());
    EXPECT_DOUBLE_EQ(button->layer()->cornerRadius(), 9);
    EXPECT_EQ(button->layer()->cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_EQ(button->backgroundColor(), gfx::Color::fromWhite(0, 0));
    EXPECT_TRUE(button->isUserInteractionEnabled());
    EXPECT_DOUBLE_EQ(button->touchInScale, 0.8);

    button->setUpValueLabels();
    EXPECT_TRUE(button->shouldRotateInternally);
    EXPECT_DOUBLE_EQ(button->touchInScale, 0.9);
    EXPECT_EQ(button->leftContainer->frame(), (gfx::Rect{0, 0, 54, 54}));
    EXPECT_EQ(button->rightContainer->frame(), (gfx::Rect{58, 0, 54, 54}));
    EXPECT_EQ(button->leftContainer->superlayer(), button->layer());
    for (const auto& [label, container, frame] :
         {std::tuple{button->label1, button->leftContainer, gfx::Rect{0, 12, 54, 18}},
          std::tuple{button->unitLabel1, button->leftContainer, gfx::Rect{0, 26, 54, 15}},
          std::tuple{button->label2, button->rightContainer, gfx::Rect{0, 12, 54, 18}},
          std::tuple{button->unitLabel2, button->rightContainer, gfx::Rect{0, 26, 54, 15}}}) {
        ASSERT_TRUE(label);
        EXPECT_EQ(label->superlayer(), container);
        EXPECT_EQ(label->frame(), frame);
        EXPECT_EQ(label->alignmentMode(), layers::TextLayerAlignment::center);
    }

    button->buttonType = PreviewButtonType::expososureLockButton;
    button->updateIcon();
    const auto keys = button->layer()->animationKeys();
    ASSERT_EQ(keys.size(), 1u);
    const auto fade = std::dynamic_pointer_cast<const layers::Transition>(button->layer()->animationForKey(keys.front()));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->type, layers::TransitionType::fade);
    EXPECT_DOUBLE_EQ(fade->duration, 0.3);

    button->divider = std::make_shared<layers::Layer>();
    button->setHighlightedBackground();
    EXPECT_EQ(button->backgroundColor()->alpha(), 0.3);
    EXPECT_EQ(button->divider->backgroundColor(), gfx::Color::fromWhite(0, 0.4));
    button->setNormalBackground();
    EXPECT_EQ(button->backgroundColor(), gfx::Color::fromWhite(0, 0));
    EXPECT_EQ(button->divider->backgroundColor(), gfx::Color(1, 1, 1, 0.2));

    const auto window = ui::Window::make(gfx::Rect{0, 0, 400, 400});
    const auto tapped = ControlStripButton::make({100, 100, 40, 40});
    const auto strip = std::make_shared<Strip>();
    tapped->delegate = strip;
    window->addSubview(tapped);
    const auto touch = window->touchBegan({120, 120});
    Clock::advance(0.3);
    EXPECT_NEAR(scaleOf(*tapped), 0.8, 1e-6);
    const std::size_t impacts = impactsSoFar();
    window->touchCancelled(touch);
    Clock::advance(0.5);
    EXPECT_NEAR(scaleOf(*tapped), 1, 1e-6);
    EXPECT_TRUE(strip->taps.empty());
    EXPECT_EQ(impactsSoFar(), impacts);
}

// On a tablet each button, as the strip makes and sets it up, carries one pointer interaction on
// itself with the button as its delegate; a phone has no pointer and the button none.
TEST(ControlStripButtonTest, OnlyATabletsButtonTakesThePointer) {
    test_support::expectOnlyATabletsButtonTakesThePointer([] {
        const auto button = ControlStripButton::make();
        button->buttonType = PreviewButtonType::focusNearButton;
        button->setUp();
        return button;
    });
}

}  // namespace
}  // namespace control_strip_button_tests
