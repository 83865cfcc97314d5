// The social footer's icon button: each draw gives it back its rounded corners, its clear
// background and exclusive touch (a colour set from outside goes at the next draw), with or
// without an icon; and a finger shrinks it and washes it white, which the lift or a cancel undoes.
#include "settings/SettingsFooterButton.h"

#include "platform/dispatch/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Event.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>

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

}  // namespace
}  // namespace settings_footer_button_tests
