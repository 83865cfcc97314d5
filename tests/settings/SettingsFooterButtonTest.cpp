// The social footer's icon button: each draw gives it back its rounded corners, its clear
// background and exclusive touch (a colour set from outside goes at the next draw), with or
// without an icon; and a finger shrinks it and washes it white, which the lift or a cancel undoes.
#include "settings/SettingsFooterButton.h"

#include "artwork/SocialNetworkIcons.h"
#include "platform/gfx/ImageContext.h"
#include "platform/layers/Animation.h"
#include "platform/layers/MediaTimingFunction.h"

#include "platform/dispatch/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace settings_footer_button_tests {
namespace {

struct Shown {
    std::shared_ptr<ui::Window> window = ui::Window::make({0, 0, 100, 100});
    std::shared_ptr<SettingsFooterButton> button = std::make_shared<SettingsFooterButton>();

    explicit Shown(int number) {
        window->setBackgroundColor(gfx::Color::black());
        button->setButtonNumber(number);
        button->setFrame({30, 30, 40, 40});
        button->setTintColor(gfx::Color{1, 0.5, 0, 1});
        window->addSubview(button);
        window->makeKeyAndVisible();
    }
    // Where the icon draws, away from the corners.
    int litPixels() {
        const gfx::Bitmap shot = window->snapshot(1);
        int lit = 0;
        for (int y = 36; y < 64; ++y)
            for (int x = 36; x < 64; ++x) lit += shot.pixel(x, y).r + shot.pixel(x, y).g + shot.pixel(x, y).b > 60;
        return lit;
    }
};

double washOf(const ui::View& view) {
    const auto colour = view.layer()->presentation()->backgroundColor();
    return colour ? colour->alpha() : 0;
}

double scaleOf(const ui::View& view) { return view.layer()->presentation()->transform().m11; }

TEST(SettingsFooterButton, EveryDrawGivesBackItsCornersClearBackgroundAndExclusiveTouch) {
    for (const int number : {0, 1, 2, 3, 4, 7}) {
        SCOPED_TRACE(number);
        Shown shown(number);
        EXPECT_EQ(shown.litPixels() > 20, number >= 1 && number <= 4) << "an icon for 1 to 4 only";
        // Set from outside, then drawn again.
        shown.button->setBackgroundColor(gfx::Color{1, 0, 0, 1});
        shown.button->layer()->setCornerRadius(0);
        shown.button->setExclusiveTouch(false);
        shown.button->setNeedsDisplay();
        shown.window->snapshot(1);
        const auto background = shown.button->layer()->backgroundColor();
        ASSERT_TRUE(background);
        EXPECT_EQ(*background, gfx::Color::fromWhite(1, 0));
        EXPECT_EQ(shown.button->layer()->cornerRadius(), 10);
        EXPECT_TRUE(shown.button->isExclusiveTouch());
    }
}

TEST(SettingsFooterButton, AFingerShrinksAndWashesItAndTheLiftOrACancelUndoesIt) {
    const struct {
        const char* name;
        ui::TouchPhase end;
        double seconds;
    } ends[] = {{"lifted", ui::TouchPhase::ended, 0.3}, {"cancelled", ui::TouchPhase::cancelled, 0.5}};
    for (const auto& each : ends) {
        SCOPED_TRACE(each.name);
        Shown shown(1);
        const auto touch = ui::Touch::make({50, 50});
        shown.window->sendEvent(ui::Event({touch}, dispatch::Clock::now()));
        dispatch::Clock::advance(0.1);
        EXPECT_GT(scaleOf(*shown.button), 0.95);
        EXPECT_LT(scaleOf(*shown.button), 1);
        dispatch::Clock::advance(0.11);
        EXPECT_NEAR(scaleOf(*shown.button), 0.95, 1e-9);
        EXPECT_NEAR(washOf(*shown.button), 0.1, 1e-9);

        touch->update({50, 50}, each.end);
        shown.window->sendEvent(ui::Event({touch}, dispatch::Clock::now()));
        dispatch::Clock::advance(each.seconds - 0.05);
        EXPECT_LT(scaleOf(*shown.button), 1) << "still on its way back";
        dispatch::Clock::advance(0.06);
        EXPECT_NEAR(scaleOf(*shown.button), 1, 1e-9);
        EXPECT_NEAR(washOf(*shown.button), 0, 1e-9);
    }
}

// Each number draws its own network's mark, fitted to the rectangle drawn: 1 Facebook,
// 2 Instagram, 3 Twitter, 4 YouTube; any other number, 5 included (the privacy switches in the
// footer's picture table), draws none.
TEST(SettingsFooterButton, EachNumberDrawsItsNetworksMark) {
    using Routine = void (*)(const gfx::Rect&);
    const std::pair<int, Routine> marks[] = {{1, drawSettingsFacebookIcon}, {2, drawSettingsInstagramIcon},
                                             {3, drawSettingsTwitterIcon}, {4, drawSettingsYoutubeIcon}};
    const gfx::Rect rect{0, 0, 40, 40};
    const auto same = [](const gfx::Bitmap& a, const gfx::Bitmap& b) {
        if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
        for (int y = 0; y < a.pixelHeight(); ++y)
            for (int x = 0; x < a.pixelWidth(); ++x)
                if (!(a.pixel(x, y) == b.pixel(x, y))) return false;
        return true;
    };
    for (const auto& [number, routine] : marks) {
        SCOPED_TRACE(number);
        SettingsFooterButton button;
        button.setButtonNumber(number);
        const auto drawn = gfx::renderImage(rect.size, 2, false, [&] { button.draw(rect); });
        for (const auto& [other, otherRoutine] : marks)
            EXPECT_EQ(same(drawn, gfx::renderImage(rect.size, 2, false, [&, r = otherRoutine] { r(rect); })), other == number)
                << "against the mark of " << other;
    }
    const auto blank = gfx::renderImage(rect.size, 2, false, [] {});
    for (const int number : {0, 5, 6, -1}) {
        SCOPED_TRACE(number);
        SettingsFooterButton button;
        button.setButtonNumber(number);
        EXPECT_TRUE(same(gfx::renderImage(rect.size, 2, false, [&] { button.draw(rect); }), blank));
    }
}

// The press runs on an ease-out curve, and a lift while it still runs turns back from where the
// button has got to rather than jumping to the end first.
TEST(SettingsFooterButton, ThePressEasesOutAndALiftMidwayTurnsBackFromWhereItIs) {
    Shown shown(2);
    const auto touch = ui::Touch::make({50, 50});
    shown.window->sendEvent(ui::Event({touch}, dispatch::Clock::now()));
    const auto press = shown.button->layer()->animationForKey("transform");
    ASSERT_TRUE(press);
    EXPECT_DOUBLE_EQ(press->duration, 0.2);
    ASSERT_TRUE(press->timingFunction);
    EXPECT_EQ(*press->timingFunction, layers::MediaTimingFunction::easeOut());
    dispatch::Clock::advance(0.1);
    const double midway = scaleOf(*shown.button);
    EXPECT_LT(midway, 0.975) << "past half the way at half the time";
    touch->update({50, 50}, ui::TouchPhase::ended);
    shown.window->sendEvent(ui::Event({touch}, dispatch::Clock::now()));
    const auto back = shown.button->layer()->animationForKey("transform");
    ASSERT_TRUE(back);
    EXPECT_DOUBLE_EQ(back->duration, 0.3);
    dispatch::Clock::advance(0.01);
    EXPECT_NEAR(scaleOf(*shown.button), midway, 0.01) << "from where it was, not from 0.95";
    dispatch::Clock::advance(0.3);
    EXPECT_NEAR(scaleOf(*shown.button), 1, 1e-9);
}

}  // namespace
}  // namespace settings_footer_button_tests
