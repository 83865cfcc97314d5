// The manual-screen button by touch: the kind a tap reports, the halo that fades and goes, the
// turn the owner gave it kept through a press, and the value layout's labels.
#include "camera_screen/PreviewScreenButton.h"
#include "artwork/AutoLockIcons.h"
#include "artwork/IsoDurationAutoIcons.h"
#include "artwork/QuickSettingsDrawerIcons.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <set>
#include <vector>

namespace preview_screen_button_tests {
namespace {

using dispatch::Clock;

class Owner : public PreviewScreenButtonDelegate {
public:
    std::vector<PreviewButtonType> taps;
    void previewScreenButtonPressed(PreviewButtonType type) override { taps.push_back(type); }
};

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
    double angle() const { return button->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0); }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> holder;
    std::shared_ptr<PreviewScreenButton> button;
    std::shared_ptr<Owner> owner;
};

TEST_F(PreviewScreenButtonTest, ATapReportsTheKindCurrentAtTheTapAndTheHaloGoes) {
    const auto before = holder->layer()->sublayers().size();
    const auto touch = window->touchBegan({128, 128});
    EXPECT_EQ(holder->layer()->sublayers().size(), before + 1);
    // The owner switched the kind meanwhile.
    button->buttonType = PreviewButtonType::expososureLockButton;
    window->touchEnded({128, 128}, touch);
    EXPECT_EQ(owner->taps, std::vector<PreviewButtonType>{PreviewButtonType::expososureLockButton});
    Clock::advance(0.5);
    EXPECT_EQ(holder->layer()->sublayers().size(), before);
}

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
    EXPECT_NEAR(std::hypot(t.a, t.b), 1, 1e-9) << "back to full size";
}

TEST_F(PreviewScreenButtonTest, TheValueLayoutPlacesFourLabelsAndTheDivider) {
    button->setUpValueLabels(140, 40);
    ASSERT_TRUE(button->label1 && button->unitLabel1 && button->label2 && button->unitLabel2 && button->divider);
    EXPECT_EQ(button->label1->frame(), (gfx::Rect{10, 3, 54, 18}));
    EXPECT_EQ(button->unitLabel1->frame(), (gfx::Rect{10, 18, 54, 14}));
    EXPECT_EQ(button->label2->frame(), (gfx::Rect{76, 3, 54, 18}));
    EXPECT_EQ(button->unitLabel2->frame(), (gfx::Rect{76, 18, 54, 14}));
    EXPECT_EQ(button->divider->frame(), (gfx::Rect{69.5, 5, 1, 30}));
    EXPECT_DOUBLE_EQ(button->touchInScale, 0.9);
    EXPECT_DOUBLE_EQ(button->touchIndicatorScale, 1.1);
}

TEST_F(PreviewScreenButtonTest, APressShrinksAndTheReleaseFillFollowsTheOwnersOnState) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on);
        button->isHighlighted = on;
        const auto touch = window->touchBegan({128, 128});
        Clock::advance(0.3);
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
TEST(PreviewScreenButtonIcon, DrawsItsKindsPictureInTheCentredBoxOrTheRedrawnRectangle) {
    using T = PreviewButtonType;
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
        EXPECT_EQ(painted > 0, c.type != T::focusAutoButton);
    }
}

TEST(PreviewButtonType, RawValuesNameTheirKindsAndTheGapsNameNone) {
    using T = PreviewButtonType;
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
    std::set<int> raws;
    for (const T type : preview_button_type::allCases) {
        EXPECT_EQ(preview_button_type::fromRaw(preview_button_type::rawValue(type)), type);
        raws.insert(preview_button_type::rawValue(type));
    }
    EXPECT_EQ(raws.size(), preview_button_type::allCases.size()) << "unique raw values";
}

}  // namespace
}  // namespace preview_screen_button_tests
