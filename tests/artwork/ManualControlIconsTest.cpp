/*
 * Checks which icon routines each button type gets from its two owners, the control strip and the
 * preview screen, and where and in what colours they paint. The table from indexCases names the
 * expected routines; they are recorded directly and compared with a recording made through the
 * owner's entry point. Further tests pin down the centred 40-point box, the transforms applied
 * ahead of the drawing, and the types that leave the context untouched. The fixture supplies the
 * named colours the routines look up, so the recordings depend on it.
 */
#include "artwork/ManualControlIcons.h"

#include "artwork/AutoLockIcons.h"
#include "artwork/ExposureAidIcons.h"
#include "artwork/FocusIcons.h"
#include "artwork/IsoDurationAutoIcons.h"
#include "artwork/IsoDurationLockIcons.h"
#include "artwork/IsoDurationValueIcons.h"
#include "artwork/QuickSettingsDrawerIcons.h"
#include "artwork/WhiteBalanceLightSourceIcons.h"
#include "artwork/WhiteBalancePickerIcons.h"
#include "platform/gfx/ColorCatalog.h"
#include "tests/artwork/support/CatalogColoursTest.h"
#include "tests/artwork/support/IconRecording.h"
#include "tests/artwork/support/IconRendering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace manual_control_icons_tests {
namespace {

using namespace icon_test;
using T = PreviewButtonType;

// The six values differ from one another and from white, so a painted colour can be traced back to
// the name it was looked up by. EachButtonRoutinePaintsInTheColoursItNames repeats them as
// literals, so a change here has to be made there too.
class ManualControlIconsTest : public CatalogColoursTest {
protected:
    // Every asset colour the routines name, so that each of them draws.
    ManualControlIconsTest()
        : CatalogColoursTest({{"GreyBright", gfx::Color(0.5, 0.55, 0.6, 1)},
                              {"Orange", gfx::Color(1, 0.6, 0, 1)},
                              {"Red", gfx::Color(1, 0.2, 0.1, 1)},
                              {"Green", gfx::Color(0.1, 0.9, 0.2, 1)},
                              {"Blue", gfx::Color(0.1, 0.3, 1, 1)},
                              {"Cyan", gfx::Color(0.2, 0.8, 0.9, 1)}}) {}
};

// The box is always 40 by 40, at half the difference between the owner's size and 40. A width of
// 72 gives (72 - 40) / 2 = 16; a width of 30 gives -5, which is kept negative and not clamped to
// zero.
TEST_F(ManualControlIconsTest, IconBoxIsCentredByTheBoundsSizeOnly) {
    struct Case {
        gfx::Rect bounds;
        gfx::Rect box;
    };
    const Case cases[] = {
        {{0, 0, 40, 40}, {0, 0, 40, 40}},     {{0, 0, 72, 40}, {16, 0, 40, 40}},
        {{0, 0, 41, 40}, {0.5, 0, 40, 40}},    // not rounded
        {{10, 20, 72, 40}, {16, 0, 40, 40}},   // the origin is not added
        {{0, 0, 30, 35}, {-5, -2.5, 40, 40}},  // a small owner's box overhangs it
    };
    for (const Case& c : cases)
        EXPECT_EQ(artwork::manualControlIconBox(c.bounds), c.box) << c.bounds;
}

// The index: the routine(s) each owner calls for a case, and whether it gets the draw rect.
struct IndexCase {
    T type;
    // True for the four auto and lock buttons of ISO and duration, whose routines get the
    // rectangle to redraw as their frame. The other types get the centred icon box.
    bool drawRect;
    // Both routines take the frame as their sole argument; line widths and other parameters are
    // bound in the table.
    FrameRoutine strip;
    FrameRoutine preview;
};

// Builds one row for each button type that has an icon. A type newly given an icon needs a row
// here and a higher count in the test that walks the table.
std::vector<IndexCase> indexCases() {
    // Runs two routines in the same context with no save between them, so a transform left by the
    // first also applies to the second. The letter therefore has to come before the padlock. The
    // pointers are captured by value because the returned routine outlives this call.
    auto pair = [](void (*first)(const gfx::Rect&), void (*second)(const gfx::Rect&)) {
        return FrameRoutine([=](const gfx::Rect& f) {
            first(f);
            second(f);
        });
    };
    // Adapts a routine that also takes a line width by fixing that width at 2. The recordings can
    // match only if the owners pass 2 as well.
    auto lw = [](void (*draw)(const gfx::Rect&, double)) {
        return FrameRoutine([=](const gfx::Rect& f) { draw(f, 2); });
    };
    return {
        {T::autoLockHorizontal, false, pair(drawControlStripAutoIcon, drawControlStripLockIcon),
         pair(drawPreviewButtonAutoIcon, drawPreviewButtonLockIcon)},
        {T::autoLockVertical, false, pair(drawControlStripAutoIcon, drawControlStripLockIcon),
         pair(drawPreviewButtonAutoIcon, drawPreviewButtonLockIcon)},
        {T::focusNearButton, false, drawControlStripFocusNearIcon, drawPreviewButtonFocusNearIcon},
        {T::focusNormalButton, false, drawControlStripAutoIcon, drawPreviewButtonAutoIcon},
        {T::focusFarButton, false, drawControlStripFocusFarIcon, drawPreviewButtonFocusFarIcon},
        {T::focusLockButton, false, drawControlStripLockIcon, drawPreviewButtonLockIcon},
        {T::focusMagnifierButton, false,
         [](const gfx::Rect& f) { drawControlStripFocusMagnifierIcon(f, 2, 1); },
         [](const gfx::Rect& f) { drawPreviewButtonFocusMagnifierIcon(f, 2, 1); }},
        {T::exposureAutoButton, false, drawControlStripAutoIcon, drawPreviewButtonAutoIcon},
        {T::expososureLockButton, false, drawControlStripLockIcon, drawPreviewButtonLockIcon},
        {T::expososureHistogramButton, false, drawControlStripHistogramIcon,
         drawPreviewButtonHistogramIcon},
        {T::isoAutoButton, true, lw(drawControlStripIsoAutoIcon), lw(drawPreviewButtonIsoAutoIcon)},
        {T::isoLockButton, true, lw(drawControlStripIsoLockIcon), lw(drawPreviewButtonIsoLockIcon)},
        {T::durationAutoButton, true, lw(drawControlStripDurationAutoIcon),
         lw(drawPreviewButtonDurationAutoIcon)},
        {T::durationLockButton, true, lw(drawControlStripDurationLockIcon),
         lw(drawPreviewButtonDurationLockIcon)},
        {T::durationLockOpenButton, false, drawControlStripDurationLockOpenIcon,
         drawPreviewButtonDurationLockOpenIcon},
        {T::isoButton, false, lw(drawControlStripIsoIcon), lw(drawPreviewButtonIsoIcon)},
        {T::durationButton, false, lw(drawControlStripDurationIcon),
         lw(drawPreviewButtonDurationIcon)},
        {T::unlockButton, false, drawControlStripUnlockIcon, drawPreviewButtonUnlockIcon},
        {T::whiteBalancePresetsButton, false, drawControlStripWhiteBalancePresetsIcon,
         drawPreviewButtonWhiteBalancePresetsIcon},
        {T::whiteBalancePresetsButton2, false, drawControlStripWhiteBalancePresets2Icon,
         drawPreviewButtonWhiteBalancePresets2Icon},
        {T::whiteBalanceTungstenButton, false, drawControlStripWhiteBalanceTungstenIcon,
         drawPreviewButtonWhiteBalanceTungstenIcon},
        {T::whiteBalanceFlourescentButton, false, drawControlStripWhiteBalanceFlourescentIcon,
         drawPreviewButtonWhiteBalanceFlourescentIcon},
        {T::whiteBalanceDaylightButton, false, drawControlStripWhiteBalanceDaylightIcon,
         drawPreviewButtonWhiteBalanceDaylightIcon},
        {T::whiteBalanceCloudyButton, false, drawControlStripWhiteBalanceCloudyIcon,
         drawPreviewButtonWhiteBalanceCloudyIcon},
        {T::whiteBalanceShadeButton, false, drawControlStripWhiteBalanceShadeIcon,
         drawPreviewButtonWhiteBalanceShadeIcon},
        // White balance: the padlock for auto, the Auto letter for lock.
        {T::whiteBalanceAutoButton, false, drawControlStripLockIcon, drawPreviewButtonLockIcon},
        {T::whiteBalanceLockButton, false, drawControlStripAutoIcon, drawPreviewButtonAutoIcon},
        {T::whiteBalanceManualButton, false, drawControlStripWhiteBalanceManualIcon,
         drawPreviewButtonWhiteBalanceManualIcon},
        {T::whiteBalanceHistogramButton, false, drawControlStripHistogramIcon,
         drawPreviewButtonHistogramIcon},
        {T::manualWhiteBalanceSetButton, false, lw(drawControlStripManualWhiteBalanceSetIcon),
         lw(drawPreviewButtonManualWhiteBalanceSetIcon)},
        {T::manualWhiteBalanceCancelButton, false, lw(drawControlStripManualWhiteBalanceCancelIcon),
         lw(drawPreviewButtonManualWhiteBalanceCancelIcon)},
        {T::focusPeakingButton, false, drawControlStripFocusPeakingIcon,
         drawPreviewButtonFocusPeakingIcon},
        {T::highlightShadowButton, false, drawControlStripHighlightShadowIcon,
         drawPreviewButtonHighlightShadowIcon},
        {T::settingsButton, false, lw(drawControlStripSettingsIcon),
         lw(drawPreviewButtonSettingsIcon)},
        {T::closeButton, false, lw(drawControlStripCloseIcon), lw(drawPreviewButtonCloseIcon)},
        {T::questionMarkButton, false, lw(drawControlStripQuestionMarkIcon),
         lw(drawPreviewButtonQuestionMarkIcon)},
    };
}

// Each row is recorded twice per owner: once by calling the expected routines with the frame they
// should get, once by going through the owner's entry point with the raw bounds and draw rect.
// Equal recordings show that the right routine was chosen and that it was given the right frame.
TEST_F(ManualControlIconsTest, EveryCaseDrawsTheRoutinesOfTheIndexInBothOwners) {
    // A 72 × 40 owner (box (16, 0, 40, 40)) asked to redraw a rectangle that is neither its
    // bounds nor square, so the frame each routine gets tells box and draw rect apart.
    const gfx::Rect bounds(0, 0, 72, 40);
    const gfx::Rect drawRect(2, 3, 60, 36);
    // A literal and not a call to manualControlIconBox, so an error in that function shows up here
    // as a difference instead of moving both sides alike.
    const gfx::Rect box(16, 0, 40, 40);
    const auto cases = indexCases();
    // Guards against a row being dropped from the table, which the loop alone would not notice.
    ASSERT_EQ(cases.size(), 36u);  // 41 cases, five of them without an icon
    for (const IndexCase& c : cases) {
        SCOPED_TRACE(preview_button_type::name(c.type));
        // For example, isoAutoButton is expected in (2, 3, 60, 36), but isoButton in (16, 0, 40,
        // 40).
        const gfx::Rect frame = c.drawRect ? drawRect : box;
        auto stripExpected = record(c.strip, frame);
        auto previewExpected = record(c.preview, frame);
        // A routine that painted nothing would make the comparison below meaningless, for instance
        // if a colour it looks up were not available.
        ASSERT_FALSE(paints(*stripExpected).empty());
        ASSERT_FALSE(paints(*previewExpected).empty());
        expectSameDrawing(*record([&] { drawControlStripButtonIcon(c.type, bounds, drawRect); }),
                          *stripExpected);
        expectSameDrawing(*record([&] { drawPreviewScreenButtonIcon(c.type, bounds, drawRect); }),
                          *previewExpected);
    }
}

// The colours each button routine paints in: the asset colours it names (looked up by name, so the
// fixture's own colours must come out) and white. Where a routine paints only in the colours named,
// nothing else may appear; where it also has fixed colours of its own, the named ones must appear.
class ManualControlIconColoursTest : public ManualControlIconsTest {};

// Works in two directions. Every named colour must occur among the colours painted, and for rows
// marked onlyThese every visible painted colour must also be one of the named ones. The first
// direction catches a colour that has gone missing, the second a stray one.
TEST_F(ManualControlIconColoursTest, EachButtonRoutinePaintsInTheColoursItNames) {
    // The same values as in the fixture, except white, which is not looked up through it.
    const gfx::Color grey(0.5, 0.55, 0.6, 1), orange(1, 0.6, 0, 1), green(0.1, 0.9, 0.2, 1), blue(0.1, 0.3, 1, 1),
        cyan(0.2, 0.8, 0.9, 1), red(1, 0.2, 0.1, 1), white(1, 1, 1, 1);
    struct Case {
        const char* name;
        FrameRoutine draw;
        // May be empty, as for the preview ISO and duration captions; such a row then only
        // requires that something is painted.
        std::vector<gfx::Color> named;
        // False where the routine has fixed colours of its own. Those extra colours are then left
        // unchecked, but the named ones are still required.
        bool onlyThese;
    };
    auto lw = [](void (*draw)(const gfx::Rect&, double)) {
        return FrameRoutine([=](const gfx::Rect& f) { draw(f, 2); });
    };
    const std::vector<Case> cases = {
        {"strip focus near", drawControlStripFocusNearIcon, {grey}, true},
        {"strip focus far", drawControlStripFocusFarIcon, {grey}, true},
        {"strip magnifier", [](const gfx::Rect& f) { drawControlStripFocusMagnifierIcon(f, 2, 1); }, {grey}, true},
        {"strip duration lock open", drawControlStripDurationLockOpenIcon, {white}, true},
        // The histogram's peak is red besides.
        {"strip histogram", drawControlStripHistogramIcon, {blue, green, grey, red}, true},
        {"strip lock", drawControlStripLockIcon, {orange}, true},
        {"strip auto", drawControlStripAutoIcon, {grey}, true},
        {"strip gray card", drawControlStripWhiteBalanceManualIcon, {grey}, true},
        {"strip tungsten", drawControlStripWhiteBalanceTungstenIcon, {orange}, true},
        {"strip fluorescent", drawControlStripWhiteBalanceFlourescentIcon, {orange}, true},
        {"strip daylight", drawControlStripWhiteBalanceDaylightIcon, {orange}, true},
        {"strip cloudy", drawControlStripWhiteBalanceCloudyIcon, {orange}, true},
        {"strip shade", drawControlStripWhiteBalanceShadeIcon, {orange}, true},
        {"strip presets", drawControlStripWhiteBalancePresetsIcon, {grey}, true},
        {"strip presets 2", drawControlStripWhiteBalancePresets2Icon, {grey}, true},
        {"strip gray-card set", lw(drawControlStripManualWhiteBalanceSetIcon), {white}, true},
        {"strip gray-card cancel", lw(drawControlStripManualWhiteBalanceCancelIcon), {white}, true},
        {"strip settings", lw(drawControlStripSettingsIcon), {white}, true},
        {"strip close", lw(drawControlStripCloseIcon), {white}, true},
        {"strip question mark", lw(drawControlStripQuestionMarkIcon), {white}, true},
        {"strip focus peaking", drawControlStripFocusPeakingIcon, {white, cyan}, false},
        {"strip highlight shadow", drawControlStripHighlightShadowIcon, {blue}, false},
        {"strip ISO auto", lw(drawControlStripIsoAutoIcon), {white, grey}, true},
        {"strip ISO lock", lw(drawControlStripIsoLockIcon), {grey, orange}, true},
        {"strip duration auto", lw(drawControlStripDurationAutoIcon), {white, grey}, true},
        {"strip duration lock", lw(drawControlStripDurationLockIcon), {grey, orange}, true},
        {"strip ISO caption", lw(drawControlStripIsoIcon), {grey}, true},
        {"strip duration caption", lw(drawControlStripDurationIcon), {grey}, true},
        {"strip unlock", drawControlStripUnlockIcon, {grey}, true},
        {"preview focus near", drawPreviewButtonFocusNearIcon, {white}, true},
        {"preview auto", drawPreviewButtonAutoIcon, {white}, true},
        {"preview focus far", drawPreviewButtonFocusFarIcon, {white}, true},
        {"preview lock", drawPreviewButtonLockIcon, {orange}, true},
        {"preview magnifier", [](const gfx::Rect& f) { drawPreviewButtonFocusMagnifierIcon(f, 2, 1); }, {white}, true},
        {"preview histogram", drawPreviewButtonHistogramIcon, {white, blue, green, red}, true},
        {"preview ISO auto", lw(drawPreviewButtonIsoAutoIcon), {white}, false},
        {"preview ISO lock", lw(drawPreviewButtonIsoLockIcon), {orange}, false},
        {"preview duration auto", lw(drawPreviewButtonDurationAutoIcon), {white}, false},
        {"preview duration lock", lw(drawPreviewButtonDurationLockIcon), {orange}, false},
        {"preview duration lock open", drawPreviewButtonDurationLockOpenIcon, {white}, true},
        {"preview presets", drawPreviewButtonWhiteBalancePresetsIcon, {white}, true},
        {"preview presets 2", drawPreviewButtonWhiteBalancePresets2Icon, {white}, true},
        {"preview ISO", lw(drawPreviewButtonIsoIcon), {}, false},
        {"preview duration", lw(drawPreviewButtonDurationIcon), {}, false},
        {"preview unlock", drawPreviewButtonUnlockIcon, {white}, true},
        {"preview tungsten", drawPreviewButtonWhiteBalanceTungstenIcon, {orange}, true},
        {"preview fluorescent", drawPreviewButtonWhiteBalanceFlourescentIcon, {orange}, true},
        {"preview daylight", drawPreviewButtonWhiteBalanceDaylightIcon, {orange}, true},
        {"preview cloudy", drawPreviewButtonWhiteBalanceCloudyIcon, {orange}, true},
        {"preview shade", drawPreviewButtonWhiteBalanceShadeIcon, {orange}, true},
        {"preview gray card", drawPreviewButtonWhiteBalanceManualIcon, {white}, true},
        {"preview gray-card set", lw(drawPreviewButtonManualWhiteBalanceSetIcon), {white}, true},
        {"preview gray-card cancel", lw(drawPreviewButtonManualWhiteBalanceCancelIcon), {white}, true},
        {"preview settings", lw(drawPreviewButtonSettingsIcon), {white}, true},
        {"preview close", lw(drawPreviewButtonCloseIcon), {white}, true},
        {"preview question mark", lw(drawPreviewButtonQuestionMarkIcon), {white}, true},
        {"preview focus peaking", drawPreviewButtonFocusPeakingIcon, {white, cyan}, false},
        {"preview highlight shadow", drawPreviewButtonHighlightShadowIcon, {blue}, false},
    };
    // Compares red, green and blue within 0.001 and leaves out alpha, so a translucent orange
    // still counts as orange.
    const auto sameHue = [](const gfx::Color& a, const gfx::Color& b) {
        return std::abs(a.red() - b.red()) < 1e-3 && std::abs(a.green() - b.green()) < 1e-3 &&
               std::abs(a.blue() - b.blue()) < 1e-3;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto rec = record(c.draw, {0, 0, 40, 40});
        // Gathers the colour of each painting operation, whatever its kind: fills, strokes,
        // gradient stops and text runs. A new kind of painting operation has to be added to the
        // loop below, or its colours go unseen by both checks.
        std::vector<gfx::Color> painted;
        for (const auto& op : rec->operations()) {
            using Op = gfx::RecordingContext::Op;
            // The recording keeps the current fill and stroke colours with an operation, so the
            // one to read depends on the kind: the fill colour here, the stroke colour for
            // strokes.
            if (op.op == Op::fill || op.op == Op::fillRect) painted.push_back(op.fillColor);
            if (op.op == Op::stroke) painted.push_back(op.strokeColor);
            // A gradient does not paint in the current fill colour, so its stops are taken
            // instead, each as a colour of its own.
            if (op.op == Op::linearGradient || op.op == Op::radialGradient)
                for (const auto& stop : op.gradient.stops()) painted.push_back(stop.color);
            // Text carries its colour in the attributes of its runs. The colour is optional, and a
            // run without one adds nothing to the list.
            if (op.op == Op::text)
                for (const auto& run : op.attributedText.runs())
                    if (run.attributes.foregroundColor) painted.push_back(*run.attributes.foregroundColor);
        }
        // With an empty list the check for stray colours would pass without comparing anything,
        // and a row that names no colours would pass altogether.
        ASSERT_FALSE(painted.empty());
        for (const auto& colour : c.named) {
            EXPECT_TRUE(std::any_of(painted.begin(), painted.end(), [&](const gfx::Color& p) { return sameHue(p, colour); }))
                << "missing " << colour.red() << " " << colour.green() << " " << colour.blue();
        }
        if (!c.onlyThese) continue;
        for (const auto& p : painted) {
            // A fully transparent colour, such as the clear end of a fading gradient, leaves no
            // mark, so its red, green and blue do not matter.
            if (p.alpha() == 0) continue;
            EXPECT_TRUE(std::any_of(c.named.begin(), c.named.end(), [&](const gfx::Color& n) { return sameHue(p, n); }))
                << "also paints " << p.red() << " " << p.green() << " " << p.blue() << " " << p.alpha();
        }
    }
}

// Besides the five enumerators without an icon, 999 stands for a value outside the enumeration,
// which must be ignored too. The whole operation list has to be empty, not just the paints, so not
// even a transform may be applied for these types.
TEST_F(ManualControlIconsTest, FiveCasesDrawNoIcon) {
    for (T type : {T::none, T::focusAutoButton, T::expososureDurationButton, T::expososureIsoButton,
                   T::isoDurationButton, static_cast<T>(999)}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(record([&] {
                        drawControlStripButtonIcon(type, {0, 0, 40, 40}, {0, 0, 40, 40});
                    })
                        ->operations()
                        .empty());
        EXPECT_TRUE(record([&] {
                        drawPreviewScreenButtonIcon(type, {0, 0, 40, 40}, {0, 0, 40, 40});
                    })
                        ->operations()
                        .empty());
    }
}

// Maps the box's left and right edges through the transform in force at each paint. Because the
// scale is taken about the owner's corner, a box that does not start at zero is moved as well as
// shrunk, and it ends up off its own centre.
TEST_F(ManualControlIconsTest, PreTransformsScaleAboutTheOwnersCornerNotTheBoxCentre) {
    struct Case {
        T type;
        gfx::Rect bounds;
        double left, right;  // where the box's left and right edges land in the owner
    };
    // In the 72-point owner the box runs from 16 to 56. The letter's transform gives 2.8 + 0.86 ×
    // 16 = 16.56 and 2.8 + 0.86 × 56 = 50.96, where scaling about the box's centre would give 18.8
    // and 53.2. The padlock scales first, so its shift of 2 becomes 1.8, and 16 lands at 1.8 +
    // 14.4 = 16.2.
    const Case cases[] = {
        {T::focusNormalButton, {0, 0, 40, 40}, 2.8, 37.2},  // translate 2.8, scale 0.86
        {T::focusLockButton, {0, 0, 40, 40}, 1.8, 37.8},    // scale 0.9, translate 2
        {T::focusNormalButton, {0, 0, 72, 40}, 16.56, 50.96},
        {T::focusLockButton, {0, 0, 72, 40}, 16.2, 52.2},
    };
    for (const Case& c : cases) {
        // The expected edges are the same for both owners, so each case runs once through each
        // entry point.
        for (bool strip : {true, false}) {
            SCOPED_TRACE(::testing::PrintToString(c.bounds) + preview_button_type::name(c.type));
            auto rec = record([&] {
                strip ? drawControlStripButtonIcon(c.type, c.bounds, c.bounds)
                      : drawPreviewScreenButtonIcon(c.type, c.bounds, c.bounds);
            });
            const gfx::Rect box = artwork::manualControlIconBox(c.bounds);
            // Every paint is checked, not just the first, so a transform changed halfway through
            // the icon would show.
            for (const auto& op : paints(*rec)) {
                EXPECT_NEAR(op.ctm.apply({box.minX(), box.minY()}).x, c.left, 1e-9);
                EXPECT_NEAR(op.ctm.apply({box.maxX(), box.minY()}).x, c.right, 1e-9);
            }
        }
    }
}

// Covers the two types that draw a letter and a padlock together. The second transform is added to
// the first instead of replacing it, so the padlock comes out smaller and further in than it does
// on its own button.
TEST_F(ManualControlIconsTest, AutoLockPairDrawsThePadlockUnderTheLettersTransform) {
    for (T type : {T::autoLockHorizontal, T::autoLockVertical}) {
        for (bool strip : {true, false}) {
            SCOPED_TRACE(preview_button_type::name(type));
            auto rec = record([&] {
                strip ? drawControlStripButtonIcon(type, {0, 0, 40, 40}, {0, 0, 40, 40})
                      : drawPreviewScreenButtonIcon(type, {0, 0, 40, 40}, {0, 0, 40, 40});
            });
            const auto& ops = rec->operations();
            // Two pre-transforms, no save in between: translate, scale, ..., scale, translate.
            std::vector<Op> transforms;
            // Other operations are skipped, so this list shows the order of the translations and
            // scales alone; their amounts are checked through the transforms below.
            for (const auto& op : ops)
                if (op.op == Op::translate || op.op == Op::scale) transforms.push_back(op.op);
            EXPECT_EQ(transforms,
                      (std::vector<Op>{Op::translate, Op::scale, Op::scale, Op::translate}));

            // The letter lands at 2.8 + 0.86 p, the padlock at 4.348 + 0.774 p (not 1.8 + 0.9 p).
            const auto painted = paints(*rec);
            // The first and last paints stand for the letter and the padlock, which needs at least
            // two of them.
            ASSERT_GE(painted.size(), 2u);
            const gfx::AffineTransform letter = painted.front().ctm;
            // The padlock alone maps p to 1.8 + 0.9 p. Inside the letter's transform that becomes
            // 2.8 + 0.86 × (1.8 + 0.9 p) = 2.8 + 1.548 + 0.774 p, which is 4.348 + 0.774 p.
            const gfx::AffineTransform padlock = painted.back().ctm;
            // The middle point has different x and y, so a mapping that swapped the axes would not
            // pass.
            for (gfx::Point p : {gfx::Point{0, 0}, gfx::Point{20, 10}, gfx::Point{40, 40}}) {
                EXPECT_NEAR(letter.apply(p).x, 2.8 + 0.86 * p.x, 1e-9);
                EXPECT_NEAR(letter.apply(p).y, 2.8 + 0.86 * p.y, 1e-9);
                EXPECT_NEAR(padlock.apply(p).x, 4.348 + 0.774 * p.x, 1e-9);
                EXPECT_NEAR(padlock.apply(p).y, 4.348 + 0.774 * p.y, 1e-9);
            }
            // Saves and restores have to balance: an icon may leave its transform behind, as the
            // pair relies on, but not an open saved state.
            EXPECT_EQ(rec->gStateDepth(), 0);
        }
    }
}

// Snapping works on offsets from the box, not on absolute coordinates. Rounding the final
// positions would move the edges to whole points and put the icon off the box's centre at x =
// 20.5.
TEST_F(ManualControlIconsTest, ABoxAtAHalfPointPutsSnappedEdgesOnHalfPoints) {
    // A 41-point-wide owner: the box lies at x = 0.5, and the focus peaking frame, iris and
    // pupil (snapped edges) keep that half point in the routine's coordinates.
    auto rec = record([] {
        drawPreviewScreenButtonIcon(T::focusPeakingButton, {0, 0, 41, 40}, {0, 0, 41, 40});
    });
    const auto ops = paints(*rec);
    // The count is fixed because the paints are picked by index below: 0 for the frame, 3 for the
    // iris and 4 for the pupil.
    ASSERT_EQ(ops.size(), 5u);
    // Path bounds are taken before the transform. The frame runs from 9.5 to 31.5 across, centred
    // on 20.5, and from 9 to 31 down, centred on 20, because the 40-point height adds no half
    // point.
    expectRectNear(ops[0].path.bounds(), {9.5, 9, 22, 22});
    expectRectNear(ops[3].path.bounds(), {14.5, 14, 12, 12});
    expectRectNear(ops[4].path.bounds(), {16.5, 16, 8, 8});
    // The pre-transform is 7 % of the box's width, 2.8, whatever the owner's width.
    EXPECT_NEAR(ops[0].ctm.tx, 2.8, 1e-12);
}

// Produces images and asserts nothing itself. Only the horizontal type is written, as the table
// lists the same routines for the vertical one.
TEST_F(ManualControlIconsTest, WritesTheAutoLockPairAtThreeTimes) {
    // Has to come before the images are drawn, because the fixture's substitute colours would
    // otherwise end up in them.
    gfx::ColorCatalog::shared().reset();  // the catalogue's own colours
    const gfx::Size box{40, 40};
    // The owners' bounds and draw rect are the box itself.
    const auto strip = [](const gfx::Rect& f) {
        drawControlStripButtonIcon(T::autoLockHorizontal, f, f);
    };
    const auto preview = [](const gfx::Rect& f) {
        drawPreviewScreenButtonIcon(T::autoLockHorizontal, f, f);
    };
    writeIconImages("manual-control-icons",
                    {{"autoLock-strip", box, strip}, {"autoLock-preview", box, preview}},
                    kSheetGround);
}

}  // namespace
}  // namespace manual_control_icons_tests
