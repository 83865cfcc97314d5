// Where the quick-guide pages put their targets and how their lines run, on phones with and
// without a notch and on tablets.
#include "onboarding/OnboardingPageLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace onboarding_page_layout_tests {
namespace {

using Line = OnboardingPageLayout::Line;
using Frames = OnboardingPageLayout::TargetFrames;

// One row of the frame table: the page and device going in, and the five frames expected
// afterwards. An empty optional means the frame must still be unset, not that it is ignored.
struct FrameCase {
    std::string name;
    int page;
    bool pad;
    bool notch;
    std::optional<gfx::Rect> bf1, bf2, bf3, bf4, bottomButton;
};

// The page's size. Expected values are written from its edges: a y of H starts right at the bottom
// edge and so lies under the page, while H - 44 with a height of 40 ends 4 points above it.
constexpr double W = 390, H = 520;
// The button the caller has marked, below the page, since 637 is greater than H. Its middle is
// (123, 669), the source of the 123 and 669 in the expected routes.
const gfx::Rect kMarked{91, 637, 64, 64};

TEST(OnboardingPageLayout, TargetFramesByPageDeviceAndNotch) {
    // The order in a row is name, page, tablet, notch, frames 1 to 4, marked button. Rows ending
    // in kMarked expect the caller's button untouched; tablet pages 1 to 4 expect it replaced by a
    // 60-point square near the right edge.
    const std::vector<FrameCase> cases = {
        {"page 0 phone", 0, false, false, gfx::Rect{185, 12, 20, 2}, gfx::Rect{185, H, 20, 2}, {}, {}, kMarked},
        {"focus, notched phone: under the page", 1, false, true, gfx::Rect{155, H, 80, 40}, gfx::Rect{8, H, 40, 40},
         gfx::Rect{W - 100, H, 40, 40}, gfx::Rect{W - 52, H, 40, 40}, kMarked},
        {"white balance, classic phone: inside the page", 4, false, false, gfx::Rect{155, H - 44, 80, 40},
         gfx::Rect{W - 44, H - 40, 40, 40}, gfx::Rect{W - 44, H - 88, 40, 40}, gfx::Rect{W - 44, H - 140, 40, 40},
         kMarked},
        {"ISO, notched phone", 3, false, true, gfx::Rect{40, H, 40, 40}, gfx::Rect{W - 80, H, 40, 40},
         gfx::Rect{185, 12, 20, 2}, {}, kMarked},
        {"ISO, classic phone", 3, false, false, gfx::Rect{W / 2 - 100, H - 44, 80, 40},
         gfx::Rect{W / 2 + 20, H - 44, 80, 40}, gfx::Rect{185, 12, 20, 2}, {}, kMarked},
        {"focus, tablet", 1, true, false, gfx::Rect{80, H - 60, 100, 40}, gfx::Rect{40, H - 60, 40, 40},
         gfx::Rect{80, 20, 40, 40}, gfx::Rect{20, 20, 40, 40}, gfx::Rect{W - 87, H / 2 - 108, 60, 60}},
        {"exposure, tablet", 2, true, false, gfx::Rect{80, H - 60, 140, 40}, gfx::Rect{40, H - 60, 40, 40},
         gfx::Rect{80, 20, 40, 40}, gfx::Rect{20, 20, 40, 40}, gfx::Rect{W - 165, H / 2 - 30, 60, 60}},
        {"ISO, tablet", 3, true, false, gfx::Rect{20, H - 60, 72, 40}, gfx::Rect{W - 252, H - 60, 72, 40},
         gfx::Rect{185, 20, 20, 2}, {}, gfx::Rect{W - 87, H / 2 + 48, 60, 60}},
        {"white balance, tablet", 4, true, false, gfx::Rect{80, H - 60, 140, 40}, gfx::Rect{40, H - 60, 40, 40},
         gfx::Rect{80, 20, 40, 40}, gfx::Rect{20, 20, 40, 40}, gfx::Rect{W - 87, H / 2 + 115, 60, 60}},
        {"page 0 tablet: a bar under the marked button", 0, true, false, gfx::Rect{185, 20, 20, 2},
         gfx::Rect{kMarked.midX() - 10, H, 20, 0}, {}, {}, kMarked},
        {"pages above 4 set nothing", 5, false, true, {}, {}, {}, {}, kMarked},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Frames frames;
        // The marked button goes in before the call because the frames are both input and output.
        // On a tablet's page 0 the second frame is derived from it: 123 - 10 gives x 113, centred
        // under the button.
        frames.bottomButton = kMarked;
        // The tablet flag is passed twice because the frames follow the first of the two and the
        // routes the second. Here they agree; a later test sets them apart.
        const auto spacing = OnboardingPageLayout::updateTargetFrames({c.page, c.pad, c.pad, c.notch, {W, H}}, frames);
        EXPECT_EQ(frames.buttonFrame1, c.bf1);
        EXPECT_EQ(frames.buttonFrame2, c.bf2);
        EXPECT_EQ(frames.buttonFrame3, c.bf3);
        EXPECT_EQ(frames.buttonFrame4, c.bf4);
        EXPECT_EQ(frames.bottomButton, c.bottomButton);
        // Only a tablet's default page sets the captions' spacing.
        EXPECT_EQ(spacing.has_value(), c.pad && c.page == 0);
        if (spacing) {
            // With H at 520 the spacing is 120.
            EXPECT_DOUBLE_EQ(*spacing, H - 400);
        }
    }
}

// A phone's page 0 names only frames 1 and 2, so frames 3 and 4 must come back as they went in.
// Code that reuses one set of frames across pages therefore still holds the earlier page's values.
TEST(OnboardingPageLayout, AFrameThePageDoesNotNameKeepsItsValue) {
    Frames frames;
    frames.buttonFrame3 = gfx::Rect{1, 2, 3, 4};
    frames.buttonFrame4 = gfx::Rect{5, 6, 7, 8};
    OnboardingPageLayout::updateTargetFrames({0, false, false, false, {W, H}}, frames);
    EXPECT_EQ(frames.buttonFrame3, (gfx::Rect{1, 2, 3, 4}));
    EXPECT_EQ(frames.buttonFrame4, (gfx::Rect{5, 6, 7, 8}));
}

// Captions in the page's coordinates.
const gfx::Rect kSub1{100, 300, 190, 40}, kSub2{100, 240, 190, 40}, kSub3{100, 180, 190, 40}, kSub4{100, 120, 190, 40};
// The final caption's middle is x 195 and its bottom y 194. Its line starts 8 points lower, at
// 202, where the first caption's downward line leaves a gap of 4.
const gfx::Rect kFinal{40, 150, 310, 44};

// One row of the route table. The fourth caption is a case of its own because its presence changes
// the way of other lines: on a tablet's page 1 the third caption's line leads to a top control
// with it and to the marked button without it.
struct RouteCase {
    std::string name;
    Line line;
    int page;
    bool pad;
    bool notch;
    bool withFourth;
    std::vector<gfx::Point> route;
};

// The line numbers do not match the captions': line3 belongs to the first caption, line2 to the
// second, line1 to the third and line4 to the fourth.
TEST(OnboardingPageLayout, LineRoutesRunFromTheCaptionToTheControl) {
    // Most ends stop 4 points short of the control. In the notched focus case, line2 leaves the
    // second caption at x 100 - 4 = 96, at its middle y 260, and ends over the control's middle, 8
    // + 20 = 28, at H - 4. On the tablet's focus page lines cross over: line4 ends beside frame 3,
    // at 80 + 40 + 4 = 124, and line1 under frame 4, at 20 + 40 + 4 = 64.
    const std::vector<RouteCase> cases = {
        {"page 0: up to the top bar", Line::line3, 0, false, false, false, {{195, 296}, {195, 18}}},
        {"page 0 phone: down to the bottom bar", Line::line2, 0, false, false, false, {{195, 284}, {195, H - 8}}},
        {"focus, notched phone: first caption straight down", Line::line3, 1, false, true, true,
         {{195, 344}, {195, H - 4}}},
        {"focus, notched phone: second caption round the left", Line::line2, 1, false, true, true,
         {{96, 260}, {64, 260}, {64, H - 28}, {28, H - 28}, {28, H - 4}}},
        {"focus, classic phone: second caption into the side of its control", Line::line2, 1, false, false, true,
         {{294, 260}, {W - 72, 260}, {W - 72, H - 20}, {W - 48, H - 20}}},
        {"focus, notched phone: third caption over and down", Line::line1, 1, false, true, true,
         {{294, 200}, {W - 80, 200}, {W - 80, H - 4}}},
        {"focus, classic phone: third caption into the side of its control", Line::line1, 1, false, false, true,
         {{294, 200}, {W - 64, 200}, {W - 64, H - 68}, {W - 48, H - 68}}},
        {"focus, phone: fourth caption", Line::line4, 1, false, true, true, {{294, 140}, {W - 32, 140}, {W - 32, H - 4}}},
        {"focus, tablet: fourth caption up and round to its control", Line::line4, 1, true, false, true,
         {{195, 116}, {195, 100}, {180, 100}, {180, 40}, {124, 40}}},
        {"focus, tablet: third caption round to the fourth control", Line::line1, 1, true, false, true,
         {{96, 200}, {100, 200}, {100, 80}, {40, 80}, {40, 64}}},
        {"focus, tablet: second caption down to its control", Line::line2, 1, true, false, true,
         {{96, 260}, {100, 260}, {100, H - 100}, {40, H - 100}, {40, H - 64}}},
        {"focus, tablet: first caption down and round", Line::line3, 1, true, false, true,
         {{195, 344}, {195, 360}, {200, 360}, {200, H - 40}, {184, H - 40}}},
        {"three captions, notched phone: second caption as with four", Line::line2, 2, false, true, false,
         {{96, 260}, {64, 260}, {64, H - 28}, {28, H - 28}, {28, H - 4}}},
        {"three captions, classic phone: second caption", Line::line2, 2, false, false, false,
         {{96, 260}, {W - 56, 260}, {W - 56, H - 44}, {W - 44, H - 44}}},
        {"ISO, classic phone: straight down above the control", Line::line3, 3, false, false, false,
         {{W / 2 - 60, 344}, {W / 2 - 60, H - 48}}},
        {"ISO, notched phone: down the caption's left", Line::line3, 3, false, true, false,
         {{108, 344}, {108, H - 28}, {60, H - 28}, {60, H - 4}}},
        {"ISO, notched phone: down the caption's right", Line::line2, 3, false, true, false,
         {{282, 284}, {282, H - 28}, {W - 60, H - 28}, {W - 60, H - 4}}},
        {"ISO, phone: third caption up to the top bar", Line::line1, 3, false, true, false,
         {{195, 176}, {195, 176}, {195, 14}}},
        {"ISO, tablet: third caption up to the top bar", Line::line1, 3, true, false, false,
         {{195, 176}, {195, 176}, {195, 26}}},
        {"final line, phone: down, across and down to the marked button", Line::lineFinal, 1, false, true, true,
         {{195, 202}, {195, 357}, {123, 357}, {123, H - 8}}},
        {"page 0 tablet: second caption up and across to the marked button", Line::line2, 0, true, false, false,
         {{195, 232}, {195, 669}, {75, 669}}},
        {"ISO, tablet: first caption down, across and down", Line::line3, 3, true, false, false,
         {{108, 344}, {108, 376}, {56, 376}, {56, H - 64}}},
        {"ISO, tablet: second caption down, across and down", Line::line2, 3, true, false, false,
         {{282, 284}, {282, 316}, {174, 316}, {174, H - 64}}},
        {"ISO, classic phone: second caption straight down above its control", Line::line2, 3, false, false, false,
         {{255, 284}, {255, H - 48}}},
        {"three captions, tablet: third caption down and round into the marked button", Line::line1, 1, true, false,
         false, {{294, 200}, {294, 356}, {367, 356}, {367, 182}}},
        {"three captions, notched phone: third caption over and down", Line::line1, 2, false, true, false,
         {{294, 200}, {310, 200}, {310, H - 4}}},
        {"final line, tablet: down, across and up under the marked button", Line::lineFinal, 1, true, false, true,
         {{195, 202}, {195, 358}, {333, 358}, {333, 220}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const OnboardingPageLayout::Page page{c.page, c.pad, c.pad, c.notch, {W, H}};
        Frames frames;
        frames.bottomButton = kMarked;
        // The targets come from the layout itself, so a changed frame also fails the routes that
        // lead to it. The marked button has to be set first, as phone pages leave it alone and the
        // final line needs it.
        OnboardingPageLayout::updateTargetFrames(page, frames);
        OnboardingPageLayout::Captions captions{kSub1, kSub2, kSub3, std::nullopt, kFinal};
        if (c.withFourth) captions.sub4 = kSub4;
        // The comparison is exact, point by point. A repeated point counts too, such as the
        // doubled (195, 176) in the ISO rows, so dropping duplicates from a route would fail here.
        EXPECT_EQ(OnboardingPageLayout::route(c.line, page, captions, frames), c.route);
    }
}

// A device that is neither phone nor tablet takes the phone's frames but the tablet's routes: the
// two halves of the layout follow their own flags.
TEST(OnboardingPageLayout, PhoneFramesWithTabletRoutesKeepEachHalfToItsFlag) {
    // The first flag, false, picks the phone's frames; the second, true, picks the tablet's
    // routes.
    const OnboardingPageLayout::Page page{1, false, true, false, {W, H}};
    Frames frames;
    frames.bottomButton = kMarked;
    EXPECT_FALSE(OnboardingPageLayout::updateTargetFrames(page, frames).has_value());
    EXPECT_EQ(frames.buttonFrame1, (gfx::Rect{155, H - 44, 80, 40}));
    // A tablet's page 1 would have moved this button to (303, 152), so an unchanged one shows that
    // the phone's branch ran.
    EXPECT_EQ(frames.bottomButton, kMarked);
    const OnboardingPageLayout::Captions captions{kSub1, kSub2, kSub3, kSub4, kFinal};
    // The tablet's way round: down from the caption, across beside the control and into its side.
    EXPECT_EQ(OnboardingPageLayout::route(Line::line3, page, captions, frames),
              (std::vector<gfx::Point>{{195, 344}, {195, 360}, {255, 360}, {255, H - 24}, {239, H - 24}}));
}

TEST(OnboardingPageLayout, ALineWithoutItsCaptionOrTargetIsNotDrawn) {
    const OnboardingPageLayout::Page page{1, false, false, true, {W, H}};
    // The marked button is left unset on purpose: a phone's page 1 does not fill it in, so the
    // final line below has a caption but no target.
    Frames frames;
    OnboardingPageLayout::updateTargetFrames(page, frames);
    EXPECT_TRUE(OnboardingPageLayout::route(Line::line4, page, {kSub1, kSub2, kSub3, std::nullopt, kFinal}, frames).empty());
    // No marked button: no final line.
    EXPECT_TRUE(OnboardingPageLayout::route(Line::lineFinal, page, {kSub1, kSub2, kSub3, kSub4, kFinal}, frames).empty());
    // The captions are complete and frame 1 is still set from page 1, so the unknown page number
    // alone must empty the route.
    EXPECT_TRUE(OnboardingPageLayout::route(Line::line3, {7, false, false, true, {W, H}}, {kSub1, kSub2, kSub3, kSub4, kFinal}, frames).empty());
}

// The way back doubles the length. Here the route is 10 + 30 = 40 long and the path 80, so half of
// the path ends exactly at (30, 10), the control's end.
TEST(OnboardingPageLayout, APathGoesToTheControlAndBackSoThatItsFirstHalfIsTheLine) {
    const std::vector<gfx::Point> route = {{0, 0}, {0, 10}, {30, 10}};
    const auto path = OnboardingPageLayout::path(route);
    // Out along the route and back along the same points, then closed where it began.
    std::vector<gfx::Point> points;
    // The closing element is skipped because it adds no point of its own; the way back has already
    // returned to the start.
    for (const auto& element : path.elements())
        if (element.type != gfx::PathElementType::closeSubpath) points.push_back(element.endPoint());
    EXPECT_EQ(points, (std::vector<gfx::Point>{{0, 0}, {0, 10}, {30, 10}, {0, 10}, {0, 0}}));
    // Retracing the same points must not widen the bounds beyond those of the route.
    EXPECT_EQ(path.bounds(), (gfx::Rect{0, 0, 30, 10}));
    // A single point has no segment to draw, so the path is empty, not a lone move.
    EXPECT_TRUE(OnboardingPageLayout::path({{1, 1}}).isEmpty());
}

}  // namespace
}  // namespace onboarding_page_layout_tests
