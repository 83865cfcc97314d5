// The notch badges' press and action, and the maximum-resolution badge's opacity and redraw.
#include "tests/support/OpaqueInk.h"
#include "camera_screen/MaxResIndicator.h"
#include "camera_screen/NotchButton.h"
#include "platform/dispatch/Clock.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Animation.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace notch_badge_controls_tests {
namespace {

// A touch that ends on the badge runs its action; one that slides off first does not, and a badge
// without an action only springs back.
TEST(NotchBadgeControlsTest, OnlyATouchEndedOnTheBadgeRunsItsAction) {
    const auto window = ui::Window::make({0, 0, 400, 800});
    const auto badge = NotchButton::make();
    badge->setFrame({100, 10, 40, 30});
    window->addSubview(badge);
    EXPECT_TRUE(std::holds_alternative<std::monostate>(badge->icon())) << "nothing chosen yet";
    int pressed = 0;
    badge->setDidPressButton([&] { ++pressed; });

    const struct {
        gfx::Point end;
        int pressed;
    } cases[] = {{{120, 25}, 1}, {{120, 200}, 1}, {{101, 11}, 2}};
    for (const auto& c : cases) {
        const auto touch = window->touchBegan({120, 25});
        dispatch::Clock::advance(0.2);
        EXPECT_NEAR(badge->transform().a, 0.8, 1e-9) << "shrunk while held";
        if (c.end.y > 40) window->touchMoved(c.end, touch);
        window->touchEnded(c.end, touch);
        dispatch::Clock::advance(0.4);
        EXPECT_NEAR(badge->transform().a, 1.0, 1e-9) << "back once lifted";
        EXPECT_EQ(pressed, c.pressed) << c.end.x << " " << c.end.y;
    }

    badge->setDidPressButton({});
    const auto touch = window->touchBegan({120, 25});
    window->touchEnded({120, 25}, touch);
    EXPECT_EQ(pressed, 2);
}

// A new badge is see-through and takes one finger at a time; a cancelled touch springs back
// without the action, and the press keeps the quarter turn the camera screen gave the badge.
TEST(NotchBadgeControlsTest, ACancelledTouchRunsNothingAndThePressKeepsTheTurn) {
    const auto window = ui::Window::make({0, 0, 400, 800});
    const auto badge = NotchButton::make();
    EXPECT_EQ(badge->backgroundColor(), gfx::Color::fromWhite(0, 0));
    EXPECT_TRUE(badge->isExclusiveTouch());
    EXPECT_FALSE(badge->isMultipleTouchEnabled());
    badge->setFrame({100, 10, 40, 40});
    window->addSubview(badge);
    int pressed = 0;
    badge->setDidPressButton([&] { ++pressed; });
    badge->setTransform(gfx::AffineTransform::rotation(-std::numbers::pi / 2));
    const auto touch = window->touchBegan({120, 30});
    dispatch::Clock::advance(0.2);
    const auto held = badge->transform();
    EXPECT_NEAR(std::hypot(held.a, held.b), 0.8, 1e-9);
    EXPECT_NEAR(std::atan2(held.b, held.a), -std::numbers::pi / 2, 1e-9);
    window->touchCancelled(touch);
    dispatch::Clock::advance(0.4);
    const auto back = badge->transform();
    EXPECT_NEAR(std::hypot(back.a, back.b), 1, 1e-9);
    EXPECT_NEAR(std::atan2(back.b, back.a), -std::numbers::pi / 2, 1e-9);
    EXPECT_EQ(pressed, 0);
}

// Not animated, the opacity is in force at once with no fade; animated, it fades over half a
// second. A layout only asks for the text to be drawn again.
TEST(NotchBadgeControlsTest, TheResolutionBadgeShowsAtOnceOrFadesAndRedrawsOnLayout) {
    const auto window = ui::Window::make({0, 0, 400, 800});
    const auto indicator = MaxResIndicator::make();
    indicator->setFrame({10, 10, 24, 24});
    window->layer()->addSublayer(indicator);
    dispatch::Clock::advance(0.1);

    indicator->setOpacity(0.3f, false);
    EXPECT_NEAR(indicator->opacity(), 0.3, 1e-6);
    EXPECT_TRUE(indicator->animationKeys().empty());

    indicator->setOpacity(1.0f, true);
    EXPECT_NEAR(indicator->opacity(), 1.0, 1e-6);
    const auto keys = indicator->animationKeys();
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_DOUBLE_EQ(indicator->animationForKey(keys.front())->duration, 0.5);
    dispatch::Clock::advance(1);

    indicator->display();
    EXPECT_FALSE(indicator->needsDisplay());
    indicator->layoutSublayers();
    EXPECT_TRUE(indicator->needsDisplay());
}

// The resolution badge draws "48" in orange, centred across the layer less its last point and
// about its middle height.
TEST(NotchBadgeControlsTest, TheResolutionBadgeDrawsFortyEightInOrangeCentred) {
    const auto indicator = MaxResIndicator::make();
    indicator->setFrame({0, 0, 24, 24});
    const auto picture = gfx::renderImage({24, 24}, 4, false, [&] { indicator->drawInContext(*gfx::currentContext()); });
    const auto orange = gfx::Color::named("Orange");
    ASSERT_TRUE(orange);
    // Opaque text pixels carry the orange (premultiplying aside).
    const auto ink = test_support::OpaqueInk::of(picture, 4, *orange);
    EXPECT_EQ(ink.offColour, 0);
    ASSERT_GT(ink.painted, 40) << "two digits drawn";
    EXPECT_NEAR(ink.centreX, 11.5, 1.5) << "centred in the 23 points across";
    EXPECT_NEAR(ink.centreY, 12, 2) << "about the middle";
}

// The press shrinks over a tenth of a second and the release or cancel springs back over three
// tenths, each easing out.
TEST(NotchBadgeControlsTest, ThePressAndTheReleaseEaseOutOverTheirOwnDurations) {
    const auto window = ui::Window::make({0, 0, 400, 800});
    const auto badge = NotchButton::make();
    badge->setFrame({100, 10, 40, 40});
    window->addSubview(badge);
    auto only = [&]() -> std::shared_ptr<const layers::Animation> {
        const auto keys = badge->layer()->animationKeys();
        if (keys.size() != 1) return nullptr;
        return badge->layer()->animationForKey(keys.front());
    };
    for (bool cancel : {false, true}) {
        SCOPED_TRACE(cancel ? "cancelled" : "ended");
        const auto touch = window->touchBegan({120, 30});
        auto press = only();
        ASSERT_TRUE(press);
        EXPECT_DOUBLE_EQ(press->duration, 0.1);
        EXPECT_EQ(press->timingFunction, layers::MediaTimingFunction::easeOut());
        dispatch::Clock::advance(0.2);
        if (cancel)
            window->touchCancelled(touch);
        else
            window->touchEnded({120, 30}, touch);
        auto release = only();
        ASSERT_TRUE(release);
        EXPECT_DOUBLE_EQ(release->duration, 0.3);
        EXPECT_EQ(release->timingFunction, layers::MediaTimingFunction::easeOut());
        dispatch::Clock::advance(0.4);
    }
}

// The text is "48" in the badge's own font at 14 points, orange, kerned by -0.1, centred in the
// layer's width less one point, its 16-point box starting half the leftover height down; a new
// size draws it again at the new place.
TEST(NotchBadgeControlsTest, TheResolutionBadgeDrawsItsTextInItsFontKernAndBox) {
    const auto font = gfx::Font::named("SofiaSansSemiCondensed-Regular", 14);
    ASSERT_TRUE(font) << "the badge's font ships with the application";
    const auto orange = gfx::Color::named("Orange");
    ASSERT_TRUE(orange);
    for (const gfx::Size size : {gfx::Size{24, 24}, gfx::Size{40, 30}}) {
        const auto indicator = MaxResIndicator::make();
        indicator->setFrame({{0, 0}, size});
        const auto drawn = gfx::renderImage(size, 3, false, [&] { indicator->drawInContext(*gfx::currentContext()); });
        const auto expected = gfx::renderImage(size, 3, false, [&] {
            gfx::TextAttributes attributes;
            attributes.font = *font;
            attributes.foregroundColor = *orange;
            attributes.kern = -0.1;
            attributes.alignment = gfx::TextAlignment::center;
            gfx::AttributedString("48", attributes)
                .drawInRect({{0, (size.height - font->lineHeight()) / 2}, {size.width - 1, 16}});
        });
        bool same = drawn.pixelWidth() == expected.pixelWidth() && drawn.pixelHeight() == expected.pixelHeight();
        bool painted = false;
        for (int y = 0; same && y < drawn.pixelHeight(); ++y)
            for (int x = 0; x < drawn.pixelWidth(); ++x) {
                if (!(drawn.pixel(x, y) == expected.pixel(x, y))) same = false;
                if (drawn.pixel(x, y).a != 0) painted = true;
            }
        EXPECT_TRUE(painted) << size.width;
        EXPECT_TRUE(same) << size.width;
    }
}

}  // namespace
}  // namespace notch_badge_controls_tests
