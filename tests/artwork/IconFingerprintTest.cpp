// The icon baselines tell a redrawn icon from a changed one: the same drawing passes, and a
// drawing moved by a point, recoloured, reshaped or left out fails.
#include "tests/artwork/support/IconFingerprint.h"
#include "tests/artwork/support/IconRendering.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <gtest/gtest.h>

namespace icon_fingerprint_tests {
namespace {

using icon_test::IconFingerprint;

// A ring in a 30-point frame, as an icon would draw it.
auto ring(double dx, gfx::Color color, double width) {
    // The values are captured by copy because the lambda runs later, inside renderIcon, when the
    // parameters of ring are gone. The frame argument is ignored: with dx 0 and width 2 the paint
    // spans 4 to 26 of the 30 points.
    return [=](const gfx::Rect&) {
        const auto ctx = gfx::currentContext();
        if (!ctx) return;
        auto path = gfx::Path::oval({5 + dx, 5, 20, 20});
        path.lineWidth = width;
        ctx->setStrokeColor(color);
        ctx->strokePath(path);
    };
}

IconFingerprint fingerprint(const std::function<void(const gfx::Rect&)>& draw) {
    // The fingerprint is given the same ground colour the icon was rendered on. Thirty points at
    // 3x make the 90x90 that most lines of the last test begin with.
    return IconFingerprint::of(icon_test::renderIcon({30, 30}, 3, draw, icon_test::kSheetGround), icon_test::kSheetGround);
}

TEST(IconFingerprintTest, TheSameDrawingPassesAndAChangedOneFails) {
    const auto kept = fingerprint(ring(0, gfx::Color::white(), 2));
    ASSERT_TRUE(kept.painted());
    const auto back = IconFingerprint::parse(kept.text());
    // A failed parse has to stop the test here, because back is dereferenced next.
    ASSERT_TRUE(back);
    EXPECT_TRUE(IconFingerprint::near(*back, fingerprint(ring(0, gfx::Color::white(), 2))));
    // A shift of 0.2 points is 0.6 of a pixel at 3x; the 1.5 points that must fail below are 4.5
    // pixels.
    EXPECT_TRUE(IconFingerprint::near(kept, fingerprint(ring(0.2, gfx::Color::white(), 2))));  // anti-aliasing only

    const struct {
        const char* change;
        std::function<void(const gfx::Rect&)> draw;
    } changed[] = {
        {"moved a point and a half", ring(1.5, gfx::Color::white(), 2)},
        {"another colour", ring(0, gfx::Color(1, 0.58, 0, 1), 2)},
        {"a filled disc", [](const gfx::Rect&) {
             const auto ctx = gfx::currentContext();
             ctx->setFillColor(gfx::Color::white());
             ctx->fillPath(gfx::Path::oval({5, 5, 20, 20}));
         }},
        {"nothing", [](const gfx::Rect&) {}},
    };
    for (const auto& c : changed) EXPECT_FALSE(IconFingerprint::near(kept, fingerprint(c.draw))) << c.change;
}

TEST(IconFingerprintTest, ALineOfAnotherFormIsNoBaseline) {
    // Among these, one has a last field of three characters, one has three numbers in its second
    // group instead of four, and one has 64 characters ending in x.
    const std::string lines[] = {"", "30x30", "90x90 1,2,3,4 5,6,7,8 123", "90x90 1,2,3,4 5,6,7 " + std::string(64, '0'),
                                 "90x90 1,2,3,4 5,6,7,8 " + std::string(63, '0') + "x"};
    for (const auto& line : lines)
        EXPECT_FALSE(IconFingerprint::parse(line)) << line;
}

}  // namespace
}  // namespace icon_fingerprint_tests
