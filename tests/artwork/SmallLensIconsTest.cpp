/*
 * Checks the small lens icons by recording the operations a routine issues and comparing paths,
 * colours, line widths and text attributes with fixed figures. Two tables group the faces: those
 * in kCompact draw straight in the frame, those in kDual behind an inset transform. inState binds
 * a routine to its highlight flag so that the recording and rendering helpers can call it with a
 * frame alone, and textOf and expectText take the recorded text apart. Texts that depend on the
 * telephoto factor are recorded while a ProfileScope is alive. One test looks at rendered pixels
 * instead, to see how outline and fill overlap.
 */
#include "artwork/SmallLensIcons.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "tests/artwork/support/AppearanceScopes.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"
#include "tests/artwork/support/WithoutCatalogColor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace small_lens_icons_tests {
namespace {

using namespace icon_test;
using gfx::Color;
using gfx::Rect;

// expectText has this frame's 64 points written into its arithmetic, so the texts it checks have
// to be recorded here.
const Rect kFrame{0, 0, 64, 64};

// The name has to be in the colour catalogue, because the optional is dereferenced unchecked.
Color named(const char* name) { return Color::named(name)->resolved(); }

using Routine = void (*)(const Rect&, bool);

struct Named {
    const char* name;
    Routine draw;
};

const Named kCompact[] = {
    {"wide", drawControlCenterCameraChangeWideSmallIcon},
    {"tele", drawControlCenterCameraChangeTeleSmallIcon},
    {"ultra wide", drawControlCenterCameraChangeUltraWideSmallIcon},
    {"second tele", drawControlCenterCameraChangeSecondTeleSmallIcon},
};
const Named kDual[] = {
    {"dual", drawControlCenterCameraChangeDualSmallIcon},
    {"dual wide", drawControlCenterCameraChangeDualWideSmallIcon},
};

// Captures by value, so the returned closure stays valid after this call.
FrameRoutine inState(Routine draw, bool highlighted) {
    return [draw, highlighted](const Rect& f) { draw(f, highlighted); };
}

Operation textOf(const gfx::RecordingContext& rec) {
    const auto texts = rec.operations(Op::text);
    // EXPECT rather than ASSERT, since a fatal gtest assertion can't be used in a function that
    // returns a value; the empty Operation below keeps front() off an empty list.
    EXPECT_EQ(texts.size(), 1u);
    return texts.empty() ? Operation{} : texts.front();
}

// A text as a face writes it: the main font, kern and colour; for a text with "×" its font and
// baseline offset and the kern of the character before it; the rectangle's k and h.
struct ExpectedText {
    std::string text;
    const char* font;
    double size;
    // Empty means the text must carry no kern at all, which is not the same as a kern of 0.
    std::optional<double> kern;
    const char* suffixFont = nullptr;  // none: no "×"
    double suffixSize = 0, suffixBaseline = 0;
    // Set where the character before the × has a kern other than the first character's; when
    // empty, expectText falls back to kern.
    std::optional<double> digitKern = {};
    // k lifts the text by k / 2: 7 puts the rectangle 3.5 points above the centred position. h is
    // the rectangle's height and has no part in that offset.
    double k = 0, h = 20;
};

void expectText(const Operation& op, const ExpectedText& e, const Color& colour) {
    const gfx::AttributedString& s = op.attributedText;
    EXPECT_EQ(s.string(), e.text);
    const gfx::TextAttributes first = s.attributesAt(0);
    EXPECT_EQ(first.alignment, gfx::TextAlignment::center);
    EXPECT_EQ(first.font, gfx::Font::named(e.font, e.size));
    // Leaves this helper before the dereference below; the calling test carries on.
    ASSERT_TRUE(first.foregroundColor);
    EXPECT_EQ(first.foregroundColor->resolved(), colour);
    // With a suffix this is the index of the ×: in "2.5×" last is 3 and last - 1 is the 5. In "1×"
    // last - 1 is 0, the first character itself, so kern already describes it.
    const std::size_t last = s.length() - 1;
    if (e.suffixFont) {
        EXPECT_EQ(s.attributesAt(last).font, gfx::Font::named(e.suffixFont, e.suffixSize));
        EXPECT_EQ(s.attributesAt(last).baselineOffset, e.suffixBaseline);
        EXPECT_EQ(s.attributesAt(last - 1).kern, e.digitKern ? e.digitKern : e.kern);
    } else {
        // A single run means the attributes read at index 0 hold for the whole text.
        EXPECT_EQ(s.runs().size(), 1u);
        EXPECT_EQ(first.kern, e.kern);
    }
    // Measured from the main font alone, even where the × is set larger.
    const double lineHeight = gfx::Font::named(e.font, e.size)->lineHeight();
    expectRectNear(op.rect, {0, (64 - lineHeight - e.k) / 2, 64, e.h}, 1e-9);
}

TEST(SmallLensIcons, CompactGlyphsDrawACircleWithoutTransform) {
    const Color orange = named("Orange"), grey = named("Grey");
    // Off the origin, so that the absent translate shows the routine adding the frame's position
    // itself: the centre is (42, 52), and a circle 30 across starts at (27, 37).
    const Rect frame{10, 20, 64, 64};
    for (const Named& face : kCompact) {
        SCOPED_TRACE(face.name);
        const auto lit = record(inState(face.draw, true), frame);
        EXPECT_EQ(lit->operations(Op::translate).size(), 0u);
        EXPECT_EQ(lit->operations(Op::scale).size(), 0u);
        const auto litPaints = paints(*lit);
        // Stroked first, then the faint fill over the stroke's inner half.
        ASSERT_EQ(litPaints.size(), 2u);
        EXPECT_EQ(litPaints[0].op, Op::stroke);
        EXPECT_EQ(litPaints[0].strokeColor, orange);
        EXPECT_EQ(litPaints[0].lineWidth, 0.5);
        expectRectNear(litPaints[0].path.bounds(), {27, 37, 30, 30}, 1e-9);
        EXPECT_EQ(litPaints[1].op, Op::fill);
        EXPECT_EQ(litPaints[1].fillColor, orange.withAlphaComponent(0.1));
        EXPECT_TRUE(lit->shouldSmoothFonts());

        const auto plainPaints = paints(*record(inState(face.draw, false), frame));
        ASSERT_EQ(plainPaints.size(), 1u);
        EXPECT_EQ(plainPaints[0].strokeColor, grey);
        EXPECT_EQ(plainPaints[0].lineWidth, 0.5);
    }
}

TEST(SmallLensIcons, CompactTextsByFaceAndState) {
    const Color orange = named("Orange"), grey = named("Grey");
    struct Case {
        const char* name;
        Routine draw;
        bool highlighted;
        ExpectedText text;
    };
    const ProfileScope profile("phone-notched", telephotoFieldOfView(15.9));  // a factor of 5
    // Plain rows stop after the kern, which leaves suffixFont null and sends them through the
    // single-run check. In the lit rows the {} before k leaves digitKern empty; "0.5×" fills it,
    // because its 5 has -2.0 while the text starts with -0.5.
    const Case cases[] = {
        {"wide lit", drawControlCenterCameraChangeWideSmallIcon, true,
         {"1\u00D7", "SofiaSans-Regular_Medium", 15, -2.0, "SofiaSans-Regular", 19, -0.9, {}, 7}},
        {"wide", drawControlCenterCameraChangeWideSmallIcon, false, {"1", "SofiaSans-Regular_SemiBold", 15, {}}},
        {"second tele lit", drawControlCenterCameraChangeSecondTeleSmallIcon, true,
         {"2\u00D7", "SofiaSans-Regular_Medium", 15, -2.2, "SofiaSans-Regular", 19, -0.9, {}, 7}},
        {"second tele", drawControlCenterCameraChangeSecondTeleSmallIcon, false,
         {"2", "SofiaSans-Regular_SemiBold", 15, {}}},
        {"tele lit", drawControlCenterCameraChangeTeleSmallIcon, true,
         {"5\u00D7", "SofiaSans-Regular_Medium", 15, -2.3, "SofiaSans-Regular", 19, -0.9, {}, 7}},
        {"tele", drawControlCenterCameraChangeTeleSmallIcon, false, {"5", "SofiaSans-Regular_SemiBold", 15, -1.0}},
        {"ultra wide lit", drawControlCenterCameraChangeUltraWideSmallIcon, true,
         {"0.5\u00D7", "SofiaSansSemiCondensed-Regular_SemiBold", 13, -0.5, "SofiaSans-Regular", 19, -1.2, -2.0,
          10.8}},
        {"ultra wide", drawControlCenterCameraChangeUltraWideSmallIcon, false,
         {"0.5", "SofiaSans-Regular_Bold", 13, -0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectText(textOf(*record(inState(c.draw, c.highlighted), kFrame)), c.text, c.highlighted ? orange : grey);
    }
}

TEST(SmallLensIcons, LongerTelephotoFactorTakesTheNarrowStyles) {
    const ProfileScope profile("phone-notched", telephotoFieldOfView(30));  // a factor of 2.5
    const Color orange = named("Orange"), grey = named("Grey");
    expectText(textOf(*record(inState(drawControlCenterCameraChangeTeleSmallIcon, true), kFrame)),
               {"2.5\u00D7", "SofiaSansSemiCondensed-Regular_SemiBold", 14, -0.8, "SofiaSans-Regular_Medium", 18,
                -0.9, -2.2, 7},
               orange);
    expectText(textOf(*record(inState(drawControlCenterCameraChangeTeleSmallIcon, false), kFrame)),
               {"2.5", "SofiaSans-Regular_Bold", 14, -0.8}, grey);
    // The dual face: the kern −1.6 on the 5, in both states.
    for (const bool lit : {true, false}) {
        // Unlike the compact faces, this one keeps the × when plain and turns translucent white
        // instead of grey.
        expectText(textOf(*record(inState(drawControlCenterCameraChangeDualSmallIcon, lit), kFrame)),
                   {"2.5\u00D7", "SofiaSans-Regular_SemiBold", 16, -0.8, "SofiaSans-Regular_Medium", 20, -0.8, -1.6,
                    7, 40},
                   lit ? orange : named("White").withAlphaComponent(0.8));
    }
    // A decimal comma in German.
    const LocaleScope locale("de_DE");
    // The profile is still in force, so the factor is again 2.5 and only the separator changes.
    // The locale is set this late because the texts above expect a point.
    EXPECT_EQ(textOf(*record(inState(drawControlCenterCameraChangeTeleSmallIcon, false), kFrame)).text, "2,5");
}

TEST(SmallLensIcons, DualFacesInsetAndRings) {
    const Color orange = named("Orange"), grey = named("Grey");
    const ProfileScope profile("phone-notched", telephotoFieldOfView(std::nullopt));  // a factor of 1
    for (const Named& face : kDual) {
        SCOPED_TRACE(face.name);
        const auto lit = record(inState(face.draw, true), kFrame);
        const auto& ops = lit->operations();
        ASSERT_GE(ops.size(), 2u);
        EXPECT_EQ(ops[0].op, Op::translate);
        // Half of what the scale takes away: 64 · (1 - 0.86) / 2 = 4.48. The centre therefore
        // stays put, 4.48 + 0.86 · 32 = 32. Scaling first would shrink the offset too and move the
        // icon.
        EXPECT_DOUBLE_EQ(ops[0].x, 4.48);
        EXPECT_DOUBLE_EQ(ops[0].y, 4.48);
        EXPECT_EQ(ops[1].op, Op::scale);
        EXPECT_DOUBLE_EQ(ops[1].x, 0.86);
        const auto litPaints = paints(*lit);
        ASSERT_EQ(litPaints.size(), 1u);
        EXPECT_EQ(litPaints[0].op, Op::stroke);
        EXPECT_EQ(litPaints[0].strokeColor, orange);
        EXPECT_EQ(litPaints[0].lineWidth, 1);
        // Recorded paths keep the coordinates from before the transform; on screen this ring is
        // 0.86 · 36 = 30.96 across.
        expectRectNear(litPaints[0].path.bounds(), {14, 14, 36, 36}, 1e-9);
        // Without a telephoto camera both read 1×, in the one-character style.
        expectText(textOf(*lit),
                   {"1\u00D7", "SofiaSans-Regular_SemiBold", 16, -1.6, "SofiaSans-Regular_Medium", 20, -0.8, {}, 7,
                    40},
                   orange);

        const auto plain = paints(*record(inState(face.draw, false), kFrame));
        ASSERT_EQ(plain.size(), 3u);
        EXPECT_EQ(plain[0].op, Op::stroke);
        expectRectNear(plain[0].path.bounds(), {13, 13, 38, 38}, 1e-9);
        EXPECT_EQ(plain[1].op, Op::fill);
        EXPECT_EQ(plain[1].fillColor, grey.withAlphaComponent(0.1));
        expectRectNear(plain[1].path.bounds(), {17, 17, 30, 30}, 1e-9);
        EXPECT_EQ(plain[2].op, Op::stroke);
        for (const Operation* stroke : {&plain[0], &plain[2]}) {
            EXPECT_EQ(stroke->strokeColor, grey.withAlphaComponent(0.5));
            EXPECT_EQ(stroke->lineWidth, 1.5);
        }
    }
}

TEST(SmallLensIcons, HighlightedCircleShowsItsOuterHalfInPixels) {
    // The 0.5 outline's inner half lies under the 10 % fill: inside the circle the fill shows,
    // just outside only the stroke.
    const gfx::Bitmap image = renderIcon({64, 64}, 4, inState(drawControlCenterCameraChangeWideSmallIcon, true));
    // The outline is centred on radius 15 and covers 14.75 to 15.25. At scale 4 a pixel is 0.25
    // points wide, so 15.1 falls in the pixel from 15 to 15.25 and 15.4 in the first one beyond
    // the outline.
    EXPECT_GT(image.pixelAtPoint({32 + 15.1, 32}).a, 100);
    EXPECT_EQ(image.pixelAtPoint({32 + 15.4, 32}).a, 0);
    // 12 points from the centre is clear of both the text and the outline, leaving the fill alone:
    // 0.1 · 255 = 25.5, with 3 allowed for rounding.
    const int inner = image.pixelAtPoint({32, 32 + 12}).a;
    EXPECT_NEAR(inner, 0.1 * 255, 3);
}

TEST(SmallLensIcons, NothingIsDrawnWithoutContextRoomOrColour) {
    std::vector<Named> all(std::begin(kCompact), std::end(kCompact));
    all.insert(all.end(), std::begin(kDual), std::end(kDual));
    for (const Named& face : all) {
        SCOPED_TRACE(face.name);
        for (const bool lit : {true, false}) {
            // Has to run outside record; the check is simply that the call returns.
            face.draw(kFrame, lit);  // no context
            EXPECT_TRUE(record(inState(face.draw, lit), {0, 0, 64, 0})->operations().empty());
            // Removes the colour that belongs to the state. A plain dual face writes its text in
            // white, yet without grey even that text must be absent.
            EXPECT_TRUE(recordWithout(lit ? "Orange" : "Grey", [&] { face.draw(kFrame, lit); })->operations().empty());
        }
    }
}

TEST(SmallLensIcons, WritesEachIconAt3x) {
    // The icons come from the artwork's own table, so adding a face to kCompact or kDual does not
    // add it here.
    writeIconImages("small-lens-icons", artwork::smallLensIcons(), kSheetGround);
}

}  // namespace
}  // namespace small_lens_icons_tests
