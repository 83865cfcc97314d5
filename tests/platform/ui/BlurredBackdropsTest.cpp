// A backdrop drawn again as it was takes its earlier blur; one that differs, even by a pixel, is
// blurred anew.
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/ui/BlurredBackdrops.h"
#include "platform/ui/VisualEffectView.h"

#include <gtest/gtest.h>

#include <vector>

namespace blurred_backdrops_tests {

TEST(BlurredBackdrops, ABackdropSeenLatelyTakesItsBlurAndAnotherIsBlurredAnew) {
    ui::BlurredBackdrops blurs;
    const gfx::Rect area{10, 20, 40, 30};
    int blurred = 0;
    const auto blur = [&](gfx::Bitmap& bitmap, double sigma) {
        ++blurred;
        ui::VisualEffectView::blur(bitmap, sigma);
    };
    // A backdrop of a colour with a mark at a place: the mark moved by a pixel is another backdrop.
    const auto backdrop = [&](const gfx::Color& color, double markX) {
        return [color, markX](gfx::Context& ctx) {
            ctx.setFillColor(color);
            ctx.fillRect({10, 20, 40, 30});
            ctx.setFillColor(gfx::Color::white());
            ctx.fillRect({markX, 30, 2, 2});
        };
    };
    // What a blur of the backdrop drawn afresh gives.
    const auto fresh = [&](const gfx::Color& color, double markX) {
        ui::BlurredBackdrops once;
        return once.blurred(area, 1, 3, backdrop(color, markX), &ui::VisualEffectView::blur);
    };
    struct Step {
        gfx::Color color;
        double markX;
        int blursSoFar;
    };
    const std::vector<Step> steps = {
        {gfx::Color(1, 0, 0), 20, 1}, {gfx::Color(0, 0, 1), 20, 2}, {gfx::Color(1, 0, 0), 20, 2},
        {gfx::Color(1, 0, 0), 21, 3}, {gfx::Color(0, 0, 1), 20, 3}, {gfx::Color(1, 0, 0), 21, 3},
    };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE(i);
        const gfx::Bitmap got = blurs.blurred(area, 1, 3, backdrop(steps[i].color, steps[i].markX), blur);
        const gfx::Bitmap want = fresh(steps[i].color, steps[i].markX);
        ASSERT_EQ(got.pixelWidth(), want.pixelWidth());
        ASSERT_EQ(got.pixelHeight(), want.pixelHeight());
        EXPECT_TRUE(std::equal(got.data(), got.data() + got.pixelWidth() * got.pixelHeight(), want.data()));
        EXPECT_EQ(blurred, steps[i].blursSoFar);
    }
}

}  // namespace blurred_backdrops_tests
