/*
 * Records what the lens icon routines draw into a recording context and checks the operations:
 * their order, shapes, colours, line widths and text attributes, plus a few rendered pixels. The
 * tests mostly work alike: a frame goes to record(), paints() or textOf() picks the operations of
 * interest, and these are compared with hand-worked coordinates. A table of all listed routines in
 * their states feeds the checks on the inset and on drawing nothing. Locale, device profile and
 * font catalog influence the drawing, so a test has to set them before it records, and a removed
 * font has to be put back for the tests that follow.
 */
#include "artwork/LensIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/FontCatalog.h"
#include "platform/gfx/Path.h"
#include "tests/artwork/support/AppearanceScopes.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace lens_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Path;
using gfx::Point;
using gfx::Rect;

// The centre is (32, 32). Expected coordinates written as plain numbers, such as the ring at 14 to
// 50, hold for this frame only; tests with another frame work out their own.
const Rect kFrame{0, 0, 64, 64};
const Color kGreyBlue(0.69, 0.722, 0.753, 1);

// Resolved here so that comparisons are between plain colour values. The lookup is dereferenced at
// once, so the name has to be in the catalog when this is called.
Color named(const char* name) { return Color::named(name)->resolved(); }

double lineHeight(const char* font, double size) { return gfx::Font::named(font, size)->lineHeight(); }

// The name is more than a trace label: tests compare it with "dual", "dual wide" and "generic" to
// choose which expectations apply, so renaming an entry changes what is checked.
struct Named {
    const char* name;
    FrameRoutine draw;
};

// Every routine in a state (the routines without a flag once).
std::vector<Named> everyRoutine() {
    std::vector<Named> out{
        {"generic", drawControlCenterCameraChangeIcon},
        {"dual", drawControlCenterCameraChangeDualIcon},
        {"dual wide", drawControlCenterCameraChangeDualWideIcon},
        {"triple", drawControlCenterCameraChangeTripleIcon},
    };
    // These take a highlighted flag and so don't fit FrameRoutine directly; the loop below wraps
    // each one twice.
    const std::pair<const char*, void (*)(const Rect&, bool)> flagged[] = {
        {"wide", drawControlCenterCameraChangeWideIcon},
        {"tele", drawControlCenterCameraChangeTeleIcon},
        {"ultra wide", drawControlCenterCameraChangeUltraWideIcon},
        {"second tele", drawControlCenterCameraChangeSecondTeleIcon},
        {"front", drawControlCenterCameraChangeFrontIcon},
    };
    // Five routines in two states plus the four above give 14 entries. Both states share one name,
    // so a failure trace shows the routine but not the state; the highlighted one comes first.
    for (const auto& [name, routine] : flagged)
        for (bool highlighted : {true, false})
            out.push_back({name, [draw = routine, highlighted](const Rect& f) { draw(f, highlighted); }});
    return out;
}

// The one text operation of a recording.
Operation textOf(const gfx::RecordingContext& rec) {
    const auto texts = rec.operations(Op::text);
    // EXPECT rather than ASSERT, because ASSERT can't be used in a function that returns a value.
    // With no text recorded the caller gets a default Operation and goes on to fail its own
    // checks, instead of reading the front of an empty vector.
    EXPECT_EQ(texts.size(), 1u);
    return texts.empty() ? Operation{} : texts.front();
}

// What a text style asks for: the main font and kern, the "×" at an index with its font and
// offset, the kern of the character before it, and the rectangle's k and h.
struct ExpectedText {
    std::string text;
    const char* font;
    double size;
    std::optional<double> kern;
    // Zero-based position of the "×", which equals the length of the number before it: 1 for "2×",
    // 3 for "2.5×".
    std::size_t suffixIndex;
    const char* suffixFont;
    double suffixSize;
    double suffixBaseline;
    // Kern of the one character before the "×". When empty, that character is expected to have the
    // main kern.
    std::optional<double> digitKern;
    // k is taken off the free height before halving, which moves the rectangle up by k / 2. h is
    // only the rectangle's height and has no part in its position.
    double k, h;
};

void expectText(const Operation& op, const ExpectedText& e, const Color& colour, const Rect& frame) {
    const gfx::AttributedString& s = op.attributedText;
    EXPECT_EQ(s.string(), e.text);
    const gfx::TextAttributes first = s.attributesAt(0);
    EXPECT_EQ(first.alignment, gfx::TextAlignment::center);
    EXPECT_EQ(first.font, gfx::Font::named(e.font, e.size));
    // Leaves only this function on failure: the checks below are skipped, but the calling test
    // carries on.
    ASSERT_TRUE(first.foregroundColor);
    EXPECT_EQ(first.foregroundColor->resolved(), colour);
    // With the sign at index 1, character 0 is also the character before the sign, whose kern is
    // checked below along with digitKern. Checking it here as well would ignore digitKern.
    if (e.suffixIndex > 1) { EXPECT_EQ(first.kern, e.kern); }
    const gfx::TextAttributes suffix = s.attributesAt(e.suffixIndex);
    EXPECT_EQ(suffix.font, gfx::Font::named(e.suffixFont, e.suffixSize));
    EXPECT_EQ(suffix.baselineOffset, e.suffixBaseline);
    EXPECT_EQ(suffix.kern, e.kern);
    EXPECT_EQ(s.attributesAt(e.suffixIndex - 1).kern, e.digitKern ? e.digitKern : e.kern);
    EXPECT_EQ(s.attributesAt(e.suffixIndex - 1).baselineOffset, std::nullopt);
    // The frame's origin is deliberately absent: x is 0 and y comes from the height alone. For a
    // 64 point frame and k = 7, y is (57 - line height) / 2.
    expectRectNear(op.rect, {0, (frame.height() - lineHeight(e.font, e.size) - e.k) / 2, frame.width(), e.h},
                   1e-9);
}

TEST(LensIcons, InsetIconsTranslateByTheWidthAndScaleAndLeaveItInForce) {
    // Neither square nor at the origin: the vertical offset comes from the width too.
    const Rect frame{3, 5, 60, 80};
    for (const Named& routine : everyRoutine()) {
        SCOPED_TRACE(routine.name);
        const auto rec = record(routine.draw, frame);
        const auto& ops = rec->operations();
        ASSERT_FALSE(ops.empty());
        const std::string name = routine.name;
        // The dual icons draw at full size, so neither a translate nor a scale may appear anywhere
        // in their recording.
        if (name == "dual" || name == "dual wide") {
            EXPECT_EQ(rec->operations(Op::translate).size(), 0u);
            EXPECT_EQ(rec->operations(Op::scale).size(), 0u);
            continue;
        }
        ASSERT_EQ(ops[0].op, Op::translate);
        // A scale of 0.86 leaves 0.14 of the width, half on each side: 60 × 0.07 = 4.2. Taking y
        // from the height of 80 would give 5.6.
        EXPECT_DOUBLE_EQ(ops[0].x, 4.2);
        EXPECT_DOUBLE_EQ(ops[0].y, 4.2);
        ASSERT_EQ(ops[1].op, Op::scale);
        EXPECT_DOUBLE_EQ(ops[1].x, 0.86);
        EXPECT_DOUBLE_EQ(ops[1].y, 0.86);
        // Also fixes the order of the two steps. Translate then scale sends 10 to 4.2 + 8.6 =
        // 12.8; the reverse would give 0.86 × 14.2 = 12.212.
        expectPointNear(rec->ctm().apply({10, 10}), {4.2 + 8.6, 4.2 + 8.6});
        // Saves and restores balance, yet the matrix above is still changed. A caller that draws
        // more into the same context must save and restore the state around the icon itself.
        EXPECT_EQ(rec->gStateDepth(), 0);
    }
}

TEST(LensIcons, ZoomFactorGlyphInBothStates) {
    const Color orange = named("Orange"), grey = named("Grey"), white = named("White");
    const ExpectedText oneX{"1\u00D7", "SofiaSans-Regular_SemiBold", 16, -1.6, 1,
                            "SofiaSans-Regular_Medium", 20, -0.8, {}, 7, 40};

    const auto lit = record([](const Rect& f) { drawControlCenterCameraChangeWideIcon(f, true); }, kFrame);
    const auto litPaints = paints(*lit);
    // Highlighted, the ring is stroked only; the faint disc behind it belongs to the plain state,
    // which has two paints. Text is not counted among the paints.
    ASSERT_EQ(litPaints.size(), 1u);
    EXPECT_EQ(litPaints[0].op, Op::stroke);
    EXPECT_EQ(litPaints[0].strokeColor, orange);
    EXPECT_EQ(litPaints[0].lineWidth, 1);
    expectRectNear(litPaints[0].path.bounds(), {14, 14, 36, 36}, 1e-9);
    expectText(textOf(*lit), oneX, orange, kFrame);
    EXPECT_TRUE(lit->shouldSmoothFonts());

    const auto plain = record([](const Rect& f) { drawControlCenterCameraChangeSecondTeleIcon(f, false); }, kFrame);
    const auto plainPaints = paints(*plain);
    ASSERT_EQ(plainPaints.size(), 2u);
    EXPECT_EQ(plainPaints[0].op, Op::fill);
    EXPECT_EQ(plainPaints[0].fillColor, grey.withAlphaComponent(0.1));
    EXPECT_EQ(plainPaints[1].op, Op::stroke);
    EXPECT_EQ(plainPaints[1].strokeColor, grey.withAlphaComponent(0.5));
    EXPECT_EQ(plainPaints[1].lineWidth, 1.5);
    // Only the text differs between the factors, so fonts, kerns and rectangle are carried over
    // from the "1×" expectation.
    ExpectedText twoX = oneX;
    twoX.text = "2\u00D7";
    expectText(textOf(*plain), twoX, white.withAlphaComponent(0.8), kFrame);

    // The glyph gives its "×" style to the second character, whatever the text.
    const auto other = record([](const Rect& f) { drawControlCenterZoomFactorIcon(f, true, "3\u00D7"); }, kFrame);
    EXPECT_EQ(textOf(*other).attributedText.attributesAt(1).baselineOffset, -0.8);
}

TEST(LensIcons, TeleAndDualTextFollowTheTelephotoFactor) {
    struct Case {
        std::optional<double> fieldOfView;  // none: no telephoto camera
        const char* number;
    };
    // The wider the telephoto field of view, the smaller the factor shown: 15.9 gives 5 and 40
    // gives 2. Without a telephoto camera the text falls back to 1.
    const Case cases[] = {{std::nullopt, "1"}, {15.9, "5"}, {24.9, "3"}, {30, "2.5"}, {40, "2"}};
    const Color white = named("White").withAlphaComponent(0.8);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number);
        // Has to exist before the icons are recorded, since the number is worked out from the
        // profile while drawing.
        const ProfileScope profile("phone-notched", telephotoFieldOfView(c.fieldOfView));
        const std::string number = c.number;
        // Tells whole factors from "2.5", which has its own style to fit the longer text.
        const bool one = number.size() == 1;
        const std::size_t sign = number.size();

        const auto tele = record([](const Rect& f) { drawControlCenterCameraChangeTeleIcon(f, true); }, kFrame);
        ExpectedText teleText{number + "\u00D7", "SofiaSans-Regular_SemiBold", 16, one ? -1.6 : -0.8, sign,
                              "SofiaSans-Regular_Medium", 20, -0.8, {}, 7, 40};
        // In "2.5×" the "2" and the point have kern -0.8, while the "5" before the sign is drawn
        // in tighter with -1.6.
        if (!one) teleText.digitKern = -1.6;
        expectText(textOf(*tele), teleText, named("Orange"), kFrame);

        const auto dual = record(drawControlCenterCameraChangeDualIcon, kFrame);
        // A longer number changes the typeface too: a semi-condensed face at 14 instead of the
        // regular one at 15. The rectangle is 20 high here, against 40 for the tele icon.
        const ExpectedText dualText =
            one ? ExpectedText{number + "\u00D7", "SofiaSans-Regular_Medium", 15, -2.3, sign,
                               "SofiaSans-Regular", 19, -0.9, {}, 7, 20}
                : ExpectedText{number + "\u00D7", "SofiaSansSemiCondensed-Regular_SemiBold", 14, -0.8, sign,
                               "SofiaSans-Regular_Medium", 18, -0.9, -2.2, 7, 20};
        expectText(textOf(*dual), dualText, white, kFrame);
    }
}

TEST(LensIcons, HalfZoomTextsFollowTheLocaleAndTheState) {
    struct Case {
        const char* locale;
        const char* text;
    };
    const Color orange = named("Orange"), white = named("White").withAlphaComponent(0.8);
    // The locale changes only the decimal separator. Both texts are four characters long, so the
    // sign stays at index 3.
    for (const Case& c : {Case{"en_US", "0.5\u00D7"}, Case{"de_DE", "0,5\u00D7"}}) {
        SCOPED_TRACE(c.locale);
        const LocaleScope locale(c.locale);
        const ExpectedText lit{c.text, "SofiaSans-Regular_SemiBold", 16, -1.0, 3,
                               "SofiaSans-Regular_Medium", 20, -0.8, -1.8, 7, 40};
        // The plain state is not just a recolouring: the main font is a point smaller, the sign's
        // offset is -0.85 and k is 8.5, which places the text differently from the highlighted
        // one.
        const ExpectedText plain{c.text, "SofiaSans-Regular_SemiBold", 15, -1.0, 3,
                                 "SofiaSans-Regular_Medium", 20, -0.85, -1.8, 8.5, 40};
        expectText(textOf(*record([](const Rect& f) { drawControlCenterCameraChangeUltraWideIcon(f, true); }, kFrame)),
                   lit, orange, kFrame);
        expectText(textOf(*record([](const Rect& f) { drawControlCenterCameraChangeUltraWideIcon(f, false); }, kFrame)),
                   plain, white, kFrame);
        // The triple icon has no highlighted flag and shares the plain style of the ultra wide
        // icon, so a change to that style shows in both.
        expectText(textOf(*record(drawControlCenterCameraChangeTripleIcon, kFrame)), plain, white, kFrame);

        // Fixed texts do not follow the locale.
        EXPECT_EQ(textOf(*record(drawControlCenterCameraChangeDualWideIcon, kFrame)).text, "1\u00D7");
    }
}

TEST(LensIcons, RingsOfTheMultiCameraIcons) {
    const Color grey = named("Grey");
    struct Ring {
        Op op;
        double diameter;
    };
    struct Case {
        const char* name;
        FrameRoutine draw;
        // Listed in drawing order, which the loop below compares index by index.
        std::vector<Ring> rings;
    };
    const Case cases[] = {
        // The triple icon's two outer rings are not filled.
        {"triple", drawControlCenterCameraChangeTripleIcon,
         {{Op::stroke, 50}, {Op::stroke, 42}, {Op::fill, 34}, {Op::stroke, 34}}},
        // The dual icons fill both rings, so the inner disc carries both fills.
        {"dual wide", drawControlCenterCameraChangeDualWideIcon,
         {{Op::fill, 42}, {Op::stroke, 42}, {Op::fill, 34}, {Op::stroke, 34}}},
    };
    // Fixed sizes about the frame's centre, whatever the frame.
    const Rect frame{10, 20, 100, 80};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto ops = paints(*record(c.draw, frame));
        ASSERT_EQ(ops.size(), c.rings.size());
        for (std::size_t i = 0; i < ops.size(); ++i) {
            EXPECT_EQ(ops[i].op, c.rings[i].op);
            const double d = c.rings[i].diameter;
            // The frame's centre is (10 + 50, 20 + 40) = (60, 60). A diameter of 42 gives a box
            // from 39 to 81 on both axes.
            expectRectNear(ops[i].path.bounds(), {60 - d / 2, 60 - d / 2, d, d}, 1e-9);
            if (ops[i].op == Op::fill) { EXPECT_EQ(ops[i].fillColor, grey.withAlphaComponent(0.1)); }
            else {
                EXPECT_EQ(ops[i].strokeColor, grey.withAlphaComponent(0.5));
                EXPECT_EQ(ops[i].lineWidth, 1.5);
            }
        }
    }
}

TEST(LensIcons, TextRectangleStartsAtTheContextOriginWhateverTheFrame) {
    const Rect frame{10, 20, 64, 64};
    const auto rec = record([](const Rect& f) { drawControlCenterCameraChangeWideIcon(f, true); }, frame);
    // The ring follows the frame's centre; the text's rectangle does not follow its origin.
    expectRectNear(paints(*rec)[0].path.bounds(), {24, 34, 36, 36}, 1e-9);
    const Operation text = textOf(*rec);
    EXPECT_EQ(text.rect.minX(), 0);
    // The 64 is the frame's height; if the frame's y origin counted, the result would be 20
    // larger.
    EXPECT_NEAR(text.rect.minY(), (64 - lineHeight("SofiaSans-Regular_SemiBold", 16) - 7) / 2, 1e-9);
}

TEST(LensIcons, FrontIconFigureAndBorder) {
    const Color grey = named("Grey");
    for (const bool highlighted : {true, false}) {
        SCOPED_TRACE(highlighted);
        // The state changes the figure's colour only; the border expectations below are the same
        // for both values.
        const Color figure = highlighted ? named("Orange") : named("White").withAlphaComponent(0.7);
        const auto ops = paints(*record([&](const Rect& f) { drawControlCenterCameraChangeFrontIcon(f, highlighted); },
                                        kFrame));
        ASSERT_EQ(ops.size(), 4u);
        expectRectNear(ops[0].path.bounds(), {25, 21, 14, 14}, 1e-9);  // head
        EXPECT_EQ(ops[0].fillColor, figure);
        expectRectNear(ops[1].path.bounds(), {20, 39, 24, 8}, 1e-9);   // shoulders
        EXPECT_EQ(ops[1].fillColor, figure);
        // Only the shoulders' top corners are rounded: the path starts right of its top-left
        // corner and reaches the bottom-left corner itself.
        EXPECT_NEAR(cornerRadius(ops[1].path), 4, 1e-9);
        // The bottom-left corner is (20, 39 + 8). Were it rounded by 4 like the top ones, the path
        // would turn off at (20, 43) and (24, 47) and no element would end at the corner. The
        // comparison is exact, without a tolerance.
        bool squareBottomLeft = false;
        for (const auto& e : ops[1].path.elements())
            squareBottomLeft |= e.type != gfx::PathElementType::closeSubpath && e.endPoint() == Point{20, 47};
        EXPECT_TRUE(squareBottomLeft);
        expectRectNear(ops[2].path.bounds(), {16, 16, 32, 32}, 1e-9);  // border
        EXPECT_NEAR(cornerRadius(ops[2].path), 7, 1e-9);
        EXPECT_EQ(ops[2].fillColor, grey.withAlphaComponent(0.1));
        EXPECT_EQ(ops[3].op, Op::stroke);
        EXPECT_EQ(ops[3].strokeColor, grey.withAlphaComponent(0.4));
        EXPECT_EQ(ops[3].lineWidth, 1.5);
    }
}

TEST(LensIcons, GenericCameraChangeShapesAndFades) {
    const auto rec = record(drawControlCenterCameraChangeIcon, kFrame);
    const auto ops = paints(*rec);
    // Five shapes for the camera, then a gradient shaft and its arrowhead, twice: the gradients
    // are at 5 and 7, the arrowheads at 6 and 8.
    ASSERT_EQ(ops.size(), 9u);
    // The light colour with each component times 0.4 and alpha kept at 1, so 0.69 becomes 0.276.
    const Color dark(0.69 * 0.4, 0.722 * 0.4, 0.753 * 0.4, 1);

    // The body with its raised step, the top bar, the dot and the two lens discs.
    EXPECT_TRUE(ops[0].path.usesEvenOddFillRule);
    expectRectNear(ops[0].path.bounds(), {19, 21, 26, 20}, 1e-3);
    EXPECT_EQ(ops[0].fillColor, kGreyBlue);
    expectRectNear(ops[1].path.bounds(), {21, 21, 4, 1.5}, 1e-9);
    EXPECT_NEAR(cornerRadius(ops[1].path), 0.75, 1e-9);
    expectRectNear(ops[2].path.bounds(), {40, 27, 2, 2}, 1e-9);
    EXPECT_EQ(ops[2].fillColor, dark);
    expectRectNear(ops[3].path.bounds(), {25, 25, 14, 14}, 1e-9);
    EXPECT_EQ(ops[3].fillColor, dark);
    expectRectNear(ops[4].path.bounds(), {27, 27, 10, 10}, 1e-9);
    EXPECT_EQ(ops[4].fillColor, kGreyBlue);

    // Each shaft is a clipped gradient, solid at the arrowhead's end.
    const auto clips = rec->operations(Op::clip);
    ASSERT_EQ(clips.size(), 2u);
    const Rect upper = clips[0].path.bounds(), lower = clips[1].path.bounds();
    // From 9 o'clock over the top to 35° above 3 o'clock, on the 19.75 circle about (32, 32).
    EXPECT_NEAR(upper.minX(), 12.25, 1e-3);
    EXPECT_NEAR(upper.minY(), 12.25, 1e-3);
    // The shaft's middle line has radius 19 and its half width is 0.75, hence the outer 19.75. The
    // round end reaches 0.75 right of the middle line's last point: 32 + 15.56 + 0.75 is about
    // 48.31.
    EXPECT_NEAR(upper.maxX(), 32 + 19 * std::cos(35 * 3.14159265358979 / 180) + 0.75, 1e-3);  // its round end
    // The lower shaft is the upper one turned half a circle about (32, 32), so x becomes 64 - x
    // and y becomes 64 - y, and the right edge turns into the left.
    expectRectNear(lower, {64 - upper.maxX(), 64 - upper.maxY(), upper.width(), upper.height()}, 1e-9);
    EXPECT_EQ(ops[5].op, Op::linearGradient);
    expectPointNear(ops[5].start, {upper.maxX(), upper.midY()});
    expectPointNear(ops[5].end, {upper.minX(), upper.midY()});
    // Runs the other way from the upper gradient, because the turned shaft has its arrowhead on
    // the left.
    expectPointNear(ops[7].start, {lower.minX(), lower.midY()});
    expectPointNear(ops[7].end, {lower.maxX(), lower.midY()});
    const auto& stops = ops[5].gradient.stops();
    ASSERT_EQ(stops.size(), 3u);
    EXPECT_EQ(stops[0].color, kGreyBlue);
    EXPECT_NEAR(stops[1].color.alpha(), 0.5, 1e-9);
    EXPECT_NEAR(stops[1].location, 0.6, 1e-12);
    EXPECT_NEAR(stops[2].color.alpha(), 0, 1e-12);
    EXPECT_EQ(ops[5].options, 0u);
    // The arrowheads: corners at (48.5, 22) and (15.5, 42), arms reaching 5.5 back.
    expectRectNear(ops[6].path.bounds(), {43, 16.5, 5.5, 5.5}, 1e-3);
    expectRectNear(ops[8].path.bounds(), {15.5, 42, 5.5, 5.5}, 1e-3);
    // Restored after each shaft: the inset alone stays.
    EXPECT_EQ(rec->gStateDepth(), 0);
}

TEST(LensIcons, GenericCameraChangeLensRingAndFadingShaftInPixels) {
    // Read through the inset: p lands at 4.48 + 0.86·p.
    const Rendering image{renderIcon({64, 64}, 3, drawControlCenterCameraChangeIcon), {4.48, 4.48}, 0.86};
    EXPECT_TRUE(pixelNear(image.at(32, 32), kGreyBlue, 3));             // the lens's light centre
    // Six points from the centre lies between the inner disc's radius of 5 and the outer one's of
    // 7, so only the dark disc shows.
    EXPECT_TRUE(pixelNear(image.at(32, 26), Color(0.276, 0.289, 0.301, 1), 3));  // its dark ring
    EXPECT_TRUE(pixelNear(image.at(32 + 6, 32), Color(0.276, 0.289, 0.301, 1), 3));
    // Along the upper shaft (radius 19): near its solid end, at the top, near 9 o'clock.
    const double r = 19;
    // With y pointing down, angles grow clockwise on screen: 270 is the top, 318 is up to the
    // right near the arrowhead and 190 is just above 9 o'clock.
    auto onShaft = [&](double degrees) {
        const double a = degrees * 3.14159265358979 / 180;
        return image.at(32 + r * std::cos(a), 32 + r * std::sin(a)).a;
    };
    // The fade follows x, not the angle. At 318 degrees x is about 46.1, only 6% along the
    // gradient, so alpha is still near 240 of 255; at 190 degrees it is 97% along and nearly
    // clear.
    EXPECT_GT(onShaft(318), 200);
    EXPECT_GT(onShaft(270), 60);
    EXPECT_LT(onShaft(270), onShaft(318));
    EXPECT_LT(onShaft(190), 30);
}

TEST(LensIcons, BlendedMixesEveryComponent) {
    const Color from(0.2, 0.4, 0.6, 1), to(1, 0, 0.5, 0);
    // Each component moves independently, alpha included: 0.2 to 1 meets at 0.6 and alpha 1 to 0
    // at 0.5. Weighting the colours by alpha would leave red at 0.2.
    expectColor(artwork::blended(from, 0.5, to), 0.6, 0.2, 0.55, 0.5);
    expectColor(artwork::blended(from, 0, to), 0.2, 0.4, 0.6, 1);
    expectColor(artwork::blended(from, 1, to), 1, 0, 0.5, 0);
}

TEST(LensIcons, NothingIsDrawnWithoutContextRoomColourOrFont) {
    for (const Named& routine : everyRoutine()) {
        SCOPED_TRACE(routine.name);
        ASSERT_EQ(gfx::currentContext(), nullptr);
        // Nothing can be recorded without a context; the call only has to return normally.
        routine.draw(kFrame);
        // NaN compares false with everything, so a guard written as width <= 0 would let the last
        // frame through.
        for (const Rect& empty : {Rect{0, 0, 0, 64}, Rect{0, 0, 64, -0.0}, Rect{0, 0, NAN, 64}})
            EXPECT_TRUE(record(routine.draw, empty)->operations().empty());
        // The generic icon uses no named colour.
        if (std::string(routine.name) == "generic") continue;
        // All three names are needed by each remaining routine, even in a state that doesn't paint
        // with them: the highlighted wide icon shows only orange, yet draws nothing without
        // "Grey".
        for (const char* colour : {"Orange", "Grey", "White"})
            EXPECT_TRUE(recordWithout(colour, [&] { routine.draw(kFrame); })->operations().empty()) << colour;
    }
    // A missing font: the ring is not drawn either.
    auto& fonts = gfx::FontCatalog::shared();
    // Kept so that the face can be put back; the assertion comes before the removal, so an early
    // exit leaves the shared catalog as it was.
    const auto face = fonts.find("SofiaSans-Regular_Medium");
    ASSERT_TRUE(face);
    // This face is used for the "×" alone, so the test shows that the sign's font, too, is looked
    // up before the ring is drawn.
    fonts.remove("SofiaSans-Regular_Medium");
    const auto rec = record([](const Rect& f) { drawControlCenterCameraChangeTeleIcon(f, true); }, kFrame);
    // Put back straight after recording, ahead of the check, because other tests draw with the
    // same catalog.
    fonts.set("SofiaSans-Regular_Medium", *face);
    EXPECT_TRUE(rec->operations().empty());
}

TEST(LensIcons, WritesEachIconAt3x) {
    // The icons come from artwork::lensIcons(), a separate list from everyRoutine(), so a new icon
    // has to be added to the latter by hand to get the checks above.
    writeIconImages("lens-icons", artwork::lensIcons(), kSheetGround);
}

}  // namespace
}  // namespace lens_icons_tests
