// The control-centre button by touch and by its owner's calls: its look as set up, the camera
// screen's colours, selecting and deselecting with and without animation, the press that shrinks
// it in the highlighted colour and keeps the turn its owner gave it, and what reaches the delegate.
#include "camera_screen/ControlCenterButton.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Color.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transition.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace control_center_button_tests {
namespace {

using dispatch::Clock;
using T = ControlCenterButtonType;

// Notes the kind the button has at the moment of each call, so a test can check how often a tap or
// a long press was reported, in which order and for which kind.
class Owner : public ControlCenterButtonDelegate {
public:
    std::vector<T> taps, longPresses;
    void controlCenterButtonPressed(const std::shared_ptr<ControlCenterButton>& button) override {
        taps.push_back(button->buttonType());
    }
    void controlCenterButtonLongPressed(const std::shared_ptr<ControlCenterButton>& button) override {
        longPresses.push_back(button->buttonType());
    }
};

// The named colour lookup can come back empty, and black then stands in. Either way the alpha is
// 0.8, so the expectation holds whether or not the colour is found.
gfx::Color container() { return gfx::Color::named("PSBBackground").value_or(gfx::Color::black()).withAlphaComponent(0.8); }
// One value serves two looks: the fill of a selected button and the highlight shown during a
// press.
const gfx::Color kSelected = gfx::Color::fromWhite(0.4, 0.8);

// Puts a coloured button with a delegate into a window, so that touches sent to the window reach
// it. The frame runs from 100 to 156 on both axes, which makes {128, 128}, where the tests touch,
// its centre.
class ControlCenterButtonTest : public ::testing::Test {
public:
    void SetUp() override {
        window = ui::Window::make(gfx::Rect{0, 0, 400, 800});
        button = ControlCenterButton::make();
        button->setButtonType(T::focusButtonAuto);
        button->setFrame({100, 100, 56, 56});
        button->setUpColors();
        // The fixture keeps the owner alive by this pointer; a test that resets it leaves the
        // button without a delegate.
        owner = std::make_shared<Owner>();
        button->setDelegate(owner);
        window->addSubview(button);
        Clock::advance(0);
    }
    // Reads the turn out of the layer's transform; a missing value counts as no turn.
    double angle() const { return button->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0); }
    // The length of the transform's first row does not depend on the turn. Scale 0.95 with a
    // quarter turn gives a = 0 and b = 0.95, and the hypotenuse is still 0.95, whereas reading a
    // alone would give 0.
    double scale() const { return std::hypot(button->transform().a, button->transform().b); }
    // The background-colour animations added since `before` keys were listed.
    std::vector<std::shared_ptr<const layers::BasicAnimation>> fills() const {
        // Collects in the order of the layer's keys, skipping animations of other classes and of
        // other key paths. Callers compare the size before and after a call and take the last
        // entry as the new one.
        std::vector<std::shared_ptr<const layers::BasicAnimation>> found;
        for (const auto& key : button->layer()->animationKeys())
            if (auto basic = std::dynamic_pointer_cast<const layers::BasicAnimation>(button->layer()->animationForKey(key)))
                if (basic->keyPath == "backgroundColor") found.push_back(basic);
        return found;
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ControlCenterButton> button;
    std::shared_ptr<Owner> owner;
};

// Uses no fixture, because the fixture calls setUpColors and this test is about the look straight
// from make().
TEST(ControlCenterButtonSetUp, ContinuousCornersClippingAClearBorderAndTwoRecognisersThatLetTouchesThrough) {
    const auto window = ui::Window::make(gfx::Rect{0, 0, 200, 200});
    const auto button = ControlCenterButton::make();
    window->addSubview(button);
    const auto layer = button->layer();
    EXPECT_EQ(button->frame(), gfx::Rect{}) << "laid out by its owner";
    EXPECT_EQ(layer->cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_DOUBLE_EQ(layer->cornerRadius(), 12);
    EXPECT_TRUE(button->clipsToBounds());
    EXPECT_DOUBLE_EQ(layer->borderWidth(), 1);
    EXPECT_EQ(layer->borderColor(), gfx::Color::fromWhite(1, 0));
    EXPECT_EQ(layer->backgroundColor(), gfx::Color::fromWhite(1, 0)) << "the initial container colour";
    EXPECT_TRUE(button->isExclusiveTouch());
    EXPECT_FALSE(button->isMultipleTouchEnabled());
    EXPECT_FALSE(button->isSelected());
    // Stops the test on a wrong count, since the loop below would pass without a single check if
    // the list were empty.
    ASSERT_EQ(button->gestureRecognizers().size(), 2u);
    for (const auto& recognizer : button->gestureRecognizers()) {
        EXPECT_FALSE(recognizer->cancelsTouchesInView());
        EXPECT_FALSE(recognizer->delaysTouchesBegan());
        EXPECT_FALSE(recognizer->delaysTouchesEnded());
        // The other recogniser fails the cast and is held only to the three touch flags above.
        if (const auto longPress = std::dynamic_pointer_cast<ui::LongPressGestureRecognizer>(recognizer)) {
            EXPECT_DOUBLE_EQ(longPress->minimumPressDuration(), 0.5);
        }
    }
}

TEST_F(ControlCenterButtonTest, TheCameraScreensColoursFillTheLayer) {
    EXPECT_EQ(button->layer()->backgroundColor(), container());
}

TEST_F(ControlCenterButtonTest, SelectingAndDeselectingSetTheLookAtOnceAndAnimateOnlyWhenAsked) {
    const struct {
        const char* name;
        bool select, animated;
        gfx::Color background;
        double borderAlpha;
    } cases[] = {
        {"select at once", true, false, kSelected, 0.05},
        {"select animated", true, true, kSelected, 0.05},
        {"deselect at once", false, false, container(), 0},
        {"deselect animated", false, true, container(), 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Deselecting starts from a selected button.
        if (!c.select) button->select(false);
        // Fills last 0.2 seconds, so a full second lets one started by an earlier row run out
        // before the count is taken.
        Clock::advance(1);
        const auto before = fills().size();
        c.select ? button->select(c.animated) : button->deselect(c.animated);
        EXPECT_EQ(button->isSelected(), c.select);
        // The clock has not moved since the call, so for the animated rows too this shows that the
        // layer holds the final colour at once and the animation only covers the change.
        EXPECT_EQ(button->layer()->backgroundColor(), c.background);
        EXPECT_EQ(button->layer()->borderColor(), gfx::Color::fromWhite(1, c.borderAlpha));
        const auto added = fills();
        // Must be an assertion that stops the test: added.back() below needs at least one entry.
        // An animated row adds exactly one fill, a plain row none.
        ASSERT_EQ(added.size(), before + (c.animated ? 1 : 0));
        if (c.animated) {
            const auto& fill = added.back();
            EXPECT_DOUBLE_EQ(fill->duration, 0.2);
            // Selecting runs from the container colour to the selected one, deselecting the other
            // way round.
            EXPECT_EQ(fill->fromValue.colorValue(), c.select ? container() : kSelected)
                << "from the container, or from what the layer shows";
            EXPECT_EQ(fill->toValue.colorValue(), c.background);
        }
        // Lets this row's fill finish, then returns to the deselected look that the next row
        // starts from.
        Clock::advance(1);
        button->deselect(false);
    }
}

TEST_F(ControlCenterButtonTest, AnIconChangeFadesInFromTheTop) {
    button->setButtonType(T::focusButtonLocked);
    button->updateIcon("fade");
    std::shared_ptr<const layers::Transition> change;
    for (const auto& key : button->layer()->animationKeys())
        if (auto t = std::dynamic_pointer_cast<const layers::Transition>(button->layer()->animationForKey(key))) change = t;
    // Guards the reads below, as the pointer stays null when the layer has no transition.
    ASSERT_TRUE(change);
    EXPECT_EQ(change->type, "fade");
    EXPECT_EQ(change->subtype, layers::TransitionSubtype::fromTop);
    EXPECT_DOUBLE_EQ(change->duration, 0.2);
}

// Runs all four pairings of selected or not with release or cancel on one button, so each pass
// also shows that the one before left the scale and the turn intact.
TEST_F(ControlCenterButtonTest, APressShrinksInTheHighlightAndTheReleaseShowsTheSelectionTurnKept) {
    button->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    for (const bool selected : {false, true}) {
        for (const bool cancel : {false, true}) {
            SCOPED_TRACE(testing::Message() << "selected " << selected << " cancel " << cancel);
            button->markSelected(selected);
            const auto touch = window->touchBegan({128, 128});
            // Long enough for the shrink to settle, yet under the 0.5 seconds of a long press, so
            // lifting the finger still counts as a tap.
            Clock::advance(0.3);
            EXPECT_NEAR(scale(), 0.95, 1e-9);
            EXPECT_NEAR(angle(), std::numbers::pi / 2, 1e-9);
            EXPECT_EQ(button->layer()->backgroundColor(), kSelected) << "the highlighted colour";
            // Capturing starts after the press, so the text searched holds only what is logged
            // while the touch ends or is cancelled.
            testsupport::LogCapture::begin();
            cancel ? window->touchCancelled(touch) : window->touchEnded({128, 128}, touch);
            EXPECT_NE(testsupport::LogCapture::end().find(cancel ? "touchesCancelled\n" : "touchesEnded\n"), std::string::npos);
            Clock::advance(0.5);
            EXPECT_NEAR(scale(), 1, 1e-9);
            EXPECT_NEAR(angle(), std::numbers::pi / 2, 1e-9);
            EXPECT_EQ(button->layer()->backgroundColor(), selected ? kSelected : container());
            EXPECT_EQ(button->layer()->borderColor(), gfx::Color::fromWhite(1, selected ? 0.05 : 0));
        }
    }
    // Four touches were made, two of them cancelled, which leaves two taps.
    EXPECT_EQ(owner->taps, (std::vector<T>{T::focusButtonAuto, T::focusButtonAuto})) << "released touches tap";
}

// The kind none gets neither the shrink nor the highlight, but its tap still reaches the delegate,
// with none as the kind.
TEST_F(ControlCenterButtonTest, AButtonOfNoKindStaysStillYetReportsTaps) {
    button->setButtonType(T::none);
    const auto touch = window->touchBegan({128, 128});
    Clock::advance(0.3);
    EXPECT_NEAR(scale(), 1, 1e-9);
    EXPECT_EQ(button->layer()->backgroundColor(), container());
    window->touchEnded({128, 128}, touch);
    Clock::advance(0.5);
    EXPECT_EQ(owner->taps, std::vector<T>{T::none});
}

// With its owner gone a button still presses and releases; nobody is told.
TEST_F(ControlCenterButtonTest, WithoutItsOwnerATapAndALongPressTellNobody) {
    const std::weak_ptr<Owner> gone = owner;
    owner.reset();
    // Proves that the fixture held the last strong reference. If the button kept its delegate
    // alive, the touches below would not exercise the missing owner.
    ASSERT_TRUE(gone.expired());
    auto touch = window->touchBegan({128, 128});
    window->touchEnded({128, 128}, touch);
    touch = window->touchBegan({128, 128});
    // 0.7 seconds is past the 0.5 second threshold, so this second touch takes the long press
    // path, where the first took the tap path.
    Clock::advance(0.7);
    window->touchEnded({128, 128}, touch);
    Clock::advance(0.5);
    EXPECT_NEAR(scale(), 1, 1e-9);
}

// With a threshold of 0.5 seconds, nothing is reported at 0.4 and one report is there at 0.6,
// while the finger is still down. Holding on, moving by a point and lifting add no second one.
TEST_F(ControlCenterButtonTest, ALongPressReportsOnceWhenItBegins) {
    const auto touch = window->touchBegan({128, 128});
    Clock::advance(0.4);
    EXPECT_TRUE(owner->longPresses.empty());
    Clock::advance(0.2);
    EXPECT_EQ(owner->longPresses, std::vector<T>{T::focusButtonAuto});
    Clock::advance(2);
    window->touchMoved({129, 128}, touch);
    window->touchEnded({129, 128}, touch);
    Clock::advance(0.5);
    EXPECT_EQ(owner->longPresses.size(), 1u);
    EXPECT_TRUE(owner->taps.empty()) << "a long hold is no tap";
}

}  // namespace
}  // namespace control_center_button_tests
