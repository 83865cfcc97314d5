// The manual-screen button by touch: the kind a tap reports, the halo that fades and goes, the
// turn the owner gave it kept through a press, and the value layout's labels.
#include "camera_screen/PreviewScreenButton.h"
#include "artwork/AutoLockIcons.h"
#include "artwork/IsoDurationAutoIcons.h"
#include "artwork/QuickSettingsDrawerIcons.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/layers/TextLayer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include "platform/ui/FeedbackLog.h"
#include "platform/layers/Transition.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/PointerInteraction.h"
#include "platform/ui/Screen.h"
#include "tests/support/PointerInteractionOnPad.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <string>
#include <vector>

namespace preview_screen_button_tests {
namespace {

using dispatch::Clock;

// Keeps the reported kinds in the order they arrive, so one comparison covers how many reports
// came and which kinds they carried, and an empty list means nothing was reported.
class Owner : public PreviewScreenButtonDelegate {
public:
    std::vector<PreviewButtonType> taps;
    void previewScreenButtonPressed(PreviewButtonType type) override { taps.push_back(type); }
};

// The button is 56 points square at (100, 100), so the touches at (128, 128) land on its centre:
// 100 + 56 / 2 = 128. Change the frame and those touch points have to move with it. The holder
// sits between window and button so that the halo, which goes into the button's superview, can be
// found and counted among the holder's sublayers.
class PreviewScreenButtonTest : public ::testing::Test {
public:
    void SetUp() override {
        window = ui::Window::make(gfx::Rect{0, 0, 400, 800});
        holder = ui::View::make({0, 0, 400, 800});
        window->addSubview(holder);
        button = PreviewScreenButton::make({100, 100, 56, 56});
        button->buttonType = PreviewButtonType::focusPeakingButton;
        button->setUp();
        owner = std::make_shared<Owner>();
        button->delegate = owner;
        holder->addSubview(button);
        Clock::advance(0);
    }
    // Reads the layer itself rather than its presentation copy, so the result is the value set and
    // not one part-way through an animation. A missing value reads as 0, which cannot pass for the
    // quarter turn the tests expect.
    double angle() const { return button->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> holder;
    std::shared_ptr<PreviewScreenButton> button;
    std::shared_ptr<Owner> owner;
};

// The touch begins while the kind is still focus peaking, from the set-up, and the kind changes
// before the finger lifts. A button that remembered its kind from touch-down would report focus
// peaking and fail here.
TEST_F(PreviewScreenButtonTest, ATapReportsTheKindCurrentAtTheTapAndTheHaloGoes) {
    // The sublayers are counted relative to this number, because the button's own layer is already
    // in the holder.
    const auto before = holder->layer()->sublayers().size();
    const auto touch = window->touchBegan({128, 128});
    EXPECT_EQ(holder->layer()->sublayers().size(), before + 1);
    // The owner switched the kind meanwhile.
    button->buttonType = PreviewButtonType::expososureLockButton;
    window->touchEnded({128, 128}, touch);
    EXPECT_EQ(owner->taps, std::vector<PreviewButtonType>{PreviewButtonType::expososureLockButton});
    // Half a second outlasts the halo's 0.3 s animation, so by now its layer has to be out of the
    // holder and not merely faded.
    Clock::advance(0.5);
    EXPECT_EQ(holder->layer()->sublayers().size(), before);
}

// Every tap is felt as a light impact after the owner is told, with or without an owner.
TEST_F(PreviewScreenButtonTest, EveryTapIsFeltEvenWithoutAnOwner) {
    // The pass with an owner has to come first: the second one drops the fixture's owner, and
    // nothing puts it back.
    for (const bool withOwner : {true, false}) {
        SCOPED_TRACE(withOwner);
        if (!withOwner) owner.reset();
        // The log is shared, so it is emptied in each pass; otherwise the first pass's impact
        // would be counted again in the second.
        ui::FeedbackLog::shared().clear();
        const auto touch = window->touchBegan({128, 128});
        window->touchEnded({128, 128}, touch);
        const auto felt = ui::FeedbackLog::shared().descriptions();
        // Asking for exactly one catches both a tap that is not felt and one that is felt twice.
        EXPECT_EQ(std::count(felt.begin(), felt.end(), "impact light"), 1);
        // Lets this pass's halo and release run out before the next touch begins.
        Clock::advance(0.5);
    }
}

// A new kind shows by a 0.3 s cross-fade and a redraw.
TEST_F(PreviewScreenButtonTest, AnIconChangeCrossFades) {
    // Gives anything still running from the set-up time to end, so that the single animation
    // expected below can only be the icon's fade.
    Clock::advance(0.5);
    button->buttonType = PreviewButtonType::expososureLockButton;
    button->updateIcon();
    const auto keys = button->layer()->animationKeys();
    // This has to stop the test when it fails, since front() on an empty list of keys is
    // undefined.
    ASSERT_EQ(keys.size(), 1u);
    const auto fade = std::dynamic_pointer_cast<const layers::Transition>(button->layer()->animationForKey(keys.front()));
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->type, layers::TransitionType::fade);
    EXPECT_DOUBLE_EQ(fade->duration, 0.3);
    EXPECT_TRUE(button->layer()->needsDisplay());
}

// The press scales a button that its owner has already rotated. The turn must hold at three
// moments: while pressed, after the cancel, and in the final transform, so the press has to build
// on the owner's transform and not replace it.
TEST_F(PreviewScreenButtonTest, ACancelledTouchReportsNothingAndKeepsTheQuarterTurn) {
    button->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    Clock::advance(0);
    const auto touch = window->touchBegan({128, 128});
    Clock::advance(0.3);
    EXPECT_NEAR(angle(), std::numbers::pi / 2, 1e-9);
    window->touchCancelled(touch);
    Clock::advance(0.5);
    EXPECT_TRUE(owner->taps.empty());
    EXPECT_NEAR(angle(), std::numbers::pi / 2, 1e-9);
    const auto t = button->transform();
    // For a rotation combined with a scale s, a is s·cos and b is s·sin of the angle, so their
    // hypotenuse is s whatever the turn. At a quarter turn a is about 0 and b about 1, giving 1;
    // looking at a alone would wrongly suggest a button shrunk to nothing.
    EXPECT_NEAR(std::hypot(t.a, t.b), 1, 1e-9) << "back to full size";
}

// The set-up look (clear, clipped, continuous corners of 10, one finger) and the press halo: a
// copy of the button in its superview in the pressed colour at 0.3, shrinking from the halo scale
// and fading over 0.3 s, invisible once done; the divider follows the fill.
TEST_F(PreviewScreenButtonTest, TheLookTheHaloAndTheDividerFollowingTheFill) {
    EXPECT_EQ(button->backgroundColor(), gfx::Color::fromWhite(0, 0));
    EXPECT_TRUE(button->clipsToBounds());
    EXPECT_TRUE(button->isExclusiveTouch());
    EXPECT_EQ(button->layer()->cornerCurve(), layers::CornerCurve::continuous);
    EXPECT_DOUBLE_EQ(button->layer()->cornerRadius(), 10);
    // With these three off, the recogniser neither holds back nor cancels the touches the button
    // itself receives, so the press look can start at touch-down and end at release while the tap
    // is still recognised.
    EXPECT_FALSE(button->tapGesture->cancelsTouchesInView());
    EXPECT_FALSE(button->tapGesture->delaysTouchesBegan());
    EXPECT_FALSE(button->tapGesture->delaysTouchesEnded());

    // The orange stands in when the named colour cannot be found, so the expectation holds with or
    // without the colour set.
    const auto pressed = gfx::Color::named("PSBHighlight").value_or(gfx::Color(1, 0.58, 0));
    // The icon layout goes first because the value labels, once set up, stay for the rest of the
    // test. The second pass expects the same 56-point halo frame, so setting up labels for 140 by
    // 40 must leave the button's own frame alone.
    for (const bool twoValues : {false, true}) {
        SCOPED_TRACE(twoValues);
        if (twoValues) button->setUpValueLabels(140, 40);
        const auto touch = window->touchBegan({128, 128});
        // The halo is the layer added last, hence the one at the back of the list.
        const auto halo = holder->layer()->sublayers().back();
        EXPECT_EQ(halo->frame(), (gfx::Rect{100, 100, 56, 56}));
        EXPECT_DOUBLE_EQ(halo->cornerRadius(), 10);
        EXPECT_EQ(halo->backgroundColor(), pressed.withAlphaComponent(0.3));
        // The layer's own opacity is already 0 and only the animation shows it, running from 1 to
        // 0. When the animation is removed the layer falls back to 0, so the halo does not flash
        // at the end.
        EXPECT_DOUBLE_EQ(halo->opacity(), 0);
        const auto group = std::dynamic_pointer_cast<const layers::AnimationGroup>(halo->animationForKey("PreviewTouch"));
        ASSERT_TRUE(group);
        EXPECT_DOUBLE_EQ(group->duration, 0.3);
        EXPECT_EQ(group->timingFunction, layers::MediaTimingFunction::easeIn());
        ASSERT_EQ(group->animations.size(), 2u);
        const auto grow = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[0]);
        // The order inside the group is part of the expectation: scale first, opacity second.
        const auto fade = std::dynamic_pointer_cast<const layers::BasicAnimation>(group->animations[1]);
        ASSERT_TRUE(grow && fade);
        EXPECT_EQ(grow->keyPath, "transform.scale");
        EXPECT_EQ(grow->fromValue.doubleValue(), twoValues ? 1.1 : 1.5);
        EXPECT_EQ(grow->toValue.doubleValue(), 1.0);
        EXPECT_EQ(fade->keyPath, "opacity");
        EXPECT_EQ(fade->fromValue.doubleValue(), 1.0);
        EXPECT_EQ(fade->toValue.doubleValue(), 0.0);
        window->touchCancelled(touch);
        Clock::advance(0.5);
    }
    // Runs after the pass that set up the value labels, so the divider has been laid out by the
    // time its colour is read.
    button->setHighlightedBackground();
    EXPECT_EQ(button->layer()->backgroundColor(), pressed);
    EXPECT_EQ(button->divider->backgroundColor(), gfx::Color::fromWhite(1, 0.5));
    button->setNormalBackground();
    EXPECT_EQ(button->divider->backgroundColor(), gfx::Color(1, 1, 1, 0.2));
}

// The columns mirror each other across the width of 140: 10 margin + 54 label + 12 gap + 54 label
// + 10 margin. The divider, 1 wide, starts at (140 - 1) / 2 = 69.5, and with 5 points free above
// and below it is 30 high. Each unit label starts at 18 while the value above it ends at 21, so
// their frames overlap by 3 points.
TEST_F(PreviewScreenButtonTest, TheValueLayoutPlacesFourLabelsAndTheDivider) {
    button->setUpValueLabels(140, 40);
    // Stops the test before a missing label or divider is dereferenced below.
    ASSERT_TRUE(button->label1 && button->unitLabel1 && button->label2 && button->unitLabel2 && button->divider);
    EXPECT_EQ(button->label1->frame(), (gfx::Rect{10, 3, 54, 18}));
    EXPECT_EQ(button->unitLabel1->frame(), (gfx::Rect{10, 18, 54, 14}));
    EXPECT_EQ(button->label2->frame(), (gfx::Rect{76, 3, 54, 18}));
    EXPECT_EQ(button->unitLabel2->frame(), (gfx::Rect{76, 18, 54, 14}));
    EXPECT_EQ(button->divider->frame(), (gfx::Rect{69.5, 5, 1, 30}));
    // The value layout moves less than an icon button does: it shrinks to 0.9 rather than 0.8, and
    // its halo starts at 1.1 rather than 1.5.
    EXPECT_DOUBLE_EQ(button->touchInScale, 0.9);
    EXPECT_DOUBLE_EQ(button->touchIndicatorScale, 1.1);
}

// While pressed, the fill is the highlight colour in both passes; after the touch it depends on
// isHighlighted. The pass with it off shows the fill going back, and the pass with it on shows
// that the release does not clear an active button.
TEST_F(PreviewScreenButtonTest, APressShrinksAndTheReleaseFillFollowsTheOwnersOnState) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        button->isHighlighted = on;
        const auto touch = window->touchBegan({128, 128});
        Clock::advance(0.3);
        // There is no rotation in this test, so a is the plain horizontal scale.
        EXPECT_NEAR(button->transform().a, 0.8, 1e-9) << "an icon button shrinks to 0.8";
        EXPECT_EQ(button->layer()->backgroundColor(), gfx::Color::named("PSBHighlight").value_or(gfx::Color(1, 0.58, 0)));
        window->touchCancelled(touch);
        Clock::advance(0.5);
        EXPECT_NEAR(button->transform().a, 1, 1e-9);
        const auto fill = on ? gfx::Color::named("PSBHighlight").value_or(gfx::Color(1, 0.58, 0))
                             : gfx::Color::named("PSBBackground").value_or(gfx::Color::fromWhite(0.17, 0.8));
        EXPECT_EQ(button->layer()->backgroundColor(), fill);
    }
    EXPECT_TRUE(owner->taps.empty()) << "a cancelled touch reports nothing";
}

// What the button draws is its kind's icon from the preview set: in the 40-point box centred in its
// bounds, or for the ISO and duration auto and lock kinds in the rectangle it is asked to redraw,
// with the line width 2 where the icon takes one, and nothing else.
// On a tablet each button, as its owner makes and sets it up, carries one pointer interaction on
// itself with the button as its delegate; a phone has no pointer and the button none.
TEST(PreviewScreenButtonPointer, OnlyATabletsButtonTakesThePointer) {
    // The button is made inside the callback, so its creation and set-up happen when the helper
    // asks for one and not before.
    test_support::expectOnlyATabletsButtonTakesThePointer([] {
        const auto button = PreviewScreenButton::make();
        button->buttonType = PreviewButtonType::closeButton;
        button->setUp();
        return button;
    });
}

// The button's drawing and a direct call to the expected icon function are rendered at the same
// size and compared pixel by pixel, so a wrong icon, box or line width shows up as differing
// pixels.
TEST(PreviewScreenButtonIcon, DrawsItsKindsPictureInTheCentredBoxOrTheRedrawnRectangle) {
    using T = PreviewButtonType;
    // The 40-point box is centred by halving what is left over: (56 - 40) / 2 = 8 for the square
    // button, and (50 - 40) / 2 = 5 by (44 - 40) / 2 = 2 for the close button. ISO auto takes the
    // whole 72 by 40 rectangle; centred in the box it would start at x = 16.
    const struct {
        const char* name;
        T type;
        gfx::Size size;
        std::function<void()> expected;
    } cases[] = {
        {"padlock in a square button", T::focusLockButton, {56, 56}, [] { drawPreviewButtonLockIcon({8, 8, 40, 40}); }},
        {"close cross, line width 2", T::closeButton, {50, 44}, [] { drawPreviewButtonCloseIcon({5, 2, 40, 40}, 2); }},
        {"ISO auto in the screen's 72 x 40 button", T::isoAutoButton, {72, 40},
         [] { drawPreviewButtonIsoAutoIcon({0, 0, 72, 40}, 2); }},
        {"nothing for a kind without an icon", T::focusAutoButton, {56, 56}, [] {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto button = PreviewScreenButton::make({0, 0, c.size.width, c.size.height});
        button->buttonType = c.type;
        const gfx::Bitmap drawn = gfx::renderImage(c.size, 2, false, [&] { button->draw(button->bounds()); });
        const gfx::Bitmap expected = gfx::renderImage(c.size, 2, false, c.expected);
        ASSERT_EQ(drawn.pixelWidth(), expected.pixelWidth());
        int differing = 0, painted = 0;
        for (int y = 0; y < drawn.pixelHeight(); ++y)
            for (int x = 0; x < drawn.pixelWidth(); ++x) {
                differing += drawn.pixel(x, y) == expected.pixel(x, y) ? 0 : 1;
                painted += drawn.pixel(x, y).a > 0 ? 1 : 0;
            }
        EXPECT_EQ(differing, 0);
        // Two blank pictures would also match, so a kind with an icon must leave some visible
        // pixels, and the one without must leave none.
        EXPECT_EQ(painted > 0, c.type != T::focusAutoButton);
    }
}

TEST(PreviewButtonType, RawValuesNameTheirKindsAndTheGapsNameNone) {
    using T = PreviewButtonType;
    // The numbers sit at the edges of the unused ranges, such as 99 and 102 around the pair 100
    // and 101. They must give no value at all, which is different from the kind none, whose raw
    // value is 0.
    for (const int gap : {7, 28, 37, 43, 99, 102, 159, 165, 172, -1}) EXPECT_EQ(preview_button_type::fromRaw(gap), std::nullopt) << gap;
    const std::pair<int, T> named[] = {{0, T::none},
                                       {100, T::autoLockHorizontal},
                                       {160, T::durationLockOpenButton},
                                       {161, T::isoDurationButton},
                                       {171, T::whiteBalancePresetsButton2},
                                       {42, T::questionMarkButton},
                                       {11, T::expososureLockButton},
                                       {18, T::whiteBalanceFlourescentButton}};
    for (const auto& [raw, type] : named) EXPECT_EQ(preview_button_type::fromRaw(raw), type) << raw;
    // Each kind must survive the trip to its number and back, and the set drops duplicates, so two
    // kinds sharing a number would leave it smaller than the list of cases.
    std::set<int> raws;
    for (const T type : preview_button_type::allCases) {
        EXPECT_EQ(preview_button_type::fromRaw(preview_button_type::rawValue(type)), type);
        raws.insert(preview_button_type::rawValue(type));
    }
    EXPECT_EQ(raws.size(), preview_button_type::allCases.size()) << "unique raw values";
}

// Stored and strip numbers name the kinds: every case keeps its raw value, in declaration order.
TEST(PreviewButtonType, EveryCaseHasItsFixedRawValueInOrder) {
    using T = PreviewButtonType;
    // The rows follow declaration order, not numeric order: 100 and 101 come straight after 0, and
    // 161 falls between 12 and 13. A new kind needs a row at the same position as its declaration.
    const std::pair<T, int> table[] = {
        {T::none, 0},
        {T::autoLockHorizontal, 100},
        {T::autoLockVertical, 101},
        {T::focusNearButton, 1},
        {T::focusNormalButton, 2},
        {T::focusFarButton, 3},
        {T::focusAutoButton, 4},
        {T::focusLockButton, 5},
        {T::focusMagnifierButton, 6},
        {T::expososureDurationButton, 8},
        {T::expososureIsoButton, 9},
        {T::exposureAutoButton, 10},
        {T::expososureLockButton, 11},
        {T::expososureHistogramButton, 12},
        {T::isoDurationButton, 161},
        {T::isoAutoButton, 13},
        {T::isoLockButton, 14},
        {T::durationAutoButton, 15},
        {T::durationLockButton, 16},
        {T::durationLockOpenButton, 160},
        {T::isoButton, 162},
        {T::durationButton, 163},
        {T::unlockButton, 164},
        {T::whiteBalancePresetsButton, 170},
        {T::whiteBalancePresetsButton2, 171},
        {T::whiteBalanceTungstenButton, 17},
        {T::whiteBalanceFlourescentButton, 18},
        {T::whiteBalanceDaylightButton, 19},
        {T::whiteBalanceCloudyButton, 20},
        {T::whiteBalanceShadeButton, 21},
        {T::whiteBalanceAutoButton, 22},
        {T::whiteBalanceLockButton, 23},
        {T::whiteBalanceManualButton, 24},
        {T::whiteBalanceHistogramButton, 25},
        {T::manualWhiteBalanceSetButton, 26},
        {T::manualWhiteBalanceCancelButton, 27},
        {T::focusPeakingButton, 38},
        {T::highlightShadowButton, 39},
        {T::settingsButton, 40},
        {T::closeButton, 41},
        {T::questionMarkButton, 42},
    };
    // Checked first and fatally, because the loop indexes allCases by the table's length.
    ASSERT_EQ(std::size(table), preview_button_type::allCases.size());
    for (std::size_t i = 0; i < std::size(table); ++i) {
        EXPECT_EQ(preview_button_type::allCases[i], table[i].first) << i;
        EXPECT_EQ(preview_button_type::rawValue(table[i].first), table[i].second) << i;
        // The buttons keep a kind as this position in one byte and pick its picture by it.
        EXPECT_EQ(preview_button_type::caseIndex(table[i].first), i) << i;
        // Position and raw value are different numbers: the close button has raw value 41 but
        // stands at position 39.
        EXPECT_EQ(preview_button_type::fromCaseIndex(static_cast<int>(i)), table[i].first) << i;
    }
    // With 41 kinds the valid positions run from 0 to 40, so 41 is the first one past the end, and
    // 255 is the largest a single byte can hold. Adding a kind makes 41 valid and this list has to
    // move on.
    for (const int outside : {-1, 41, 255}) EXPECT_EQ(preview_button_type::fromCaseIndex(outside), std::nullopt) << outside;
}

}  // namespace
}  // namespace preview_screen_button_tests
