/*
 * Draws the shooting-mode tiles: photo scenes, a burst, timers, brackets and a cube. Most routines
 * pass a lambda to drawTile, which begins the tile, works out three colours, runs the lambda in
 * design units and adds the caption. The timers with text go through drawQuickSettingsTimerTile
 * instead, because they need a font before anything may be drawn. Shapes are either constant
 * outline rows turned into paths or short point lists, and the single and dual-photo tiles share
 * the same person, sun and head. Within a glyph the order of the calls is the stacking order, with
 * later shapes lying over earlier ones.
 */
#include "artwork/QuickSettingsShootingModeTiles.h"

#include "artwork/IconPreconditions.h"
#include "artwork/IconGeometry.h"
#include "artwork/OutlineShapes.h"
#include "artwork/OutlineTable.h"
#include "artwork/QuickSettingsTileLayout.h"
#include "artwork/ShootingModeMarks.h"
#include "platform/gfx/Path.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <string>

namespace quick_settings_shooting_mode_tiles {

using artwork::kPointUnits;
using artwork::OutlineRow;
using artwork::OutlineRows;
using namespace artwork::outline_steps;

// Shared by the tile with outlined digits and the tiles with text, so that all timer tiles carry
// the same caption.
constexpr artwork::TileCaption kTimerCaption{"SECONDS", "Timer shot mode label."};

using artwork::closedPolylinePath;
using artwork::fillIn;
using artwork::outAndBackPath;
using artwork::strokeStyled;

// For rows assembled at run time; the constant tables go to outlinePath directly with the same
// units.
gfx::Path rowsPath(const OutlineRows& rows) { return artwork::outlinePath(kPointUnits, rows); }

// The shared pieces, in design units.
gfx::Path photoFrame() { return gfx::Path::roundedRect({3, 7, 38, 30}, 7); }
// Centred on (32, 16), 4 units from the top and right edges of photoFrame.
gfx::Path sun() { return gfx::Path::oval({27, 11, 10, 10}); }
// The peak at x 32 stands below the middle of the sun, and the slopes span the sun's width, x 27
// to 37.
gfx::Path mountain() { return outAndBackPath(kPointUnits, {{27, 30}, {32, 25}, {37, 30}}); }
// Centred at x 12.5, the middle of the person's body, and ending at y 14, one unit above the
// shoulders.
gfx::Path head() { return gfx::Path::oval({10.5, 10, 4, 4}); }

// The standing person, x 7 to 18: a body from y 15 with its top corners rounded by 2, arms cut
// from the torso by notches from the armpits at y 18, legs from the crotch at y 24; arms end at
// y 23 and legs at y 33 in half-round caps of radius 1.
constexpr double kCap = 4.0 / 3.0;        // the handle of a half circle of radius 1 in one curve
// 0.5523 of the radius is the usual handle length for a quarter circle drawn as one cubic curve;
// here it comes to about 1.10.
constexpr double kCorner = 2 * 0.5523;    // the handle of a quarter circle of radius 2
// A C row gives the end point first and then the two handles. The first cap runs from (9, 23) to
// (7, 23) with both handles 4/3 lower; a cubic reaches three quarters of its handles' depth, so
// the cap goes down exactly 1, to y 24. The arms are 2 wide, the slits beside the torso 1 wide,
// and the legs 2 wide with a gap of 1. The whole body is symmetric about x 12.5, so a changed
// point needs its mirror point changed too.
constexpr OutlineRow kPerson[] = {
    {M, 9, 23},
    {C, 7, 23, 9, 23 + kCap, 7, 23 + kCap},
    {L, 7, 17},
    {C, 9, 15, 7, 17 - kCorner, 9 - kCorner, 15},
    {L, 16, 15},
    {C, 18, 17, 16 + kCorner, 15, 18, 17 - kCorner},
    {L, 18, 23},
    {C, 16, 23, 18, 23 + kCap, 16, 23 + kCap},
    {L, 16, 18},
    {L, 15, 18},
    {L, 15, 33},
    {C, 13, 33, 15, 33 + kCap, 13, 33 + kCap},
    {L, 13, 24},
    {L, 12, 24},
    {L, 12, 33},
    {C, 10, 33, 12, 33 + kCap, 10, 33 + kCap},
    {L, 10, 18},
    {L, 9, 18},
    {Z},
};

// The digits "02" as outlines, 1.84 units thick; the counter of the 0 runs against its outline.
constexpr OutlineRow kDigits[] = {
    // 0: x 13.9 to 21.17, y 15.75 to 28.78.
    {M, 13.9, 19.385},
    {C, 17.535, 15.75, 13.9, 17.377, 15.528, 15.75},
    {C, 21.17, 19.385, 19.542, 15.75, 21.17, 17.377},
    {L, 21.17, 25.145},
    {C, 17.535, 28.78, 21.17, 27.153, 19.542, 28.78},
    {C, 13.9, 25.145, 15.528, 28.78, 13.9, 27.153},
    {Z},
    // its counter: x 15.74 to 19.33, y 17.59 to 26.94
    {M, 15.74, 19.385},
    {L, 15.74, 25.145},
    {C, 17.535, 26.94, 15.74, 26.136, 16.544, 26.94},
    {C, 19.33, 25.145, 18.526, 26.94, 19.33, 26.136},
    {L, 19.33, 19.385},
    {C, 17.535, 17.59, 19.33, 18.394, 18.526, 17.59},
    {C, 15.74, 19.385, 16.544, 17.59, 15.74, 18.394},
    {Z},
    // 2: x 22.43 to 29.74, y 15.75 to 28.67; the hook's end cut flat at y 19.43.
    {M, 22.43, 19.43},
    {C, 26.085, 15.75, 22.43, 17.40, 24.07, 15.75},
    {C, 29.74, 19.35, 28.10, 15.75, 29.74, 17.35},
    {C, 28.75, 22.05, 29.74, 20.35, 29.38, 21.25},
    {L, 24.95, 26.83},
    {L, 29.74, 26.83},
    {L, 29.74, 28.67},
    {L, 22.43, 28.67},
    {L, 22.43, 27.05},
    {L, 27.15, 21.11},
    {C, 27.90, 19.35, 27.60, 20.55, 27.90, 19.95},
    {C, 26.085, 17.59, 27.90, 18.35, 27.10, 17.59},
    {C, 24.27, 19.43, 25.05, 17.59, 24.27, 18.40},
    {Z},
};

// The left half of the dual-photo frame; the right half is it turned about (22, 22).
constexpr artwork::BracketBand kHalfFrame{2, 6, 38, 4, 8, 36, 18, 13.7, 17.7, 26.3};

// The short tick ends at (22, 7), which is also where the arc starts: 15 units straight above the
// centre (22, 22), at -90 degrees with y running down. The tick therefore has to come first and
// run upwards, or the two would not join into one line.
gfx::Path timerDial() {
    OutlineRows rows;
    artwork::addPolyline(rows, {{22, 10.5}, {22, 7}});
    artwork::addArc(rows, {22, 22}, 15, 15, -90, 225, false);
    return rowsPath(rows);
}

// The dial has free ends, unlike the closed and out-and-back paths of the other glyphs, so it
// needs a round cap as well as a round join.
void strokeTimerDial(gfx::Context& ctx, const gfx::Color& lightGrey) {
    strokeStyled(ctx, timerDial(), lightGrey, 2, gfx::LineJoin::round, gfx::LineCap::round);
}

// The palette a glyph may use, filled once per tile by drawTile.
struct Colours {
    gfx::Color white, lightGrey, faintGrey;
};

// The common course of the tiles whose glyph needs no font. The glyph sees only the context and
// the colours, not the tile, and works in design units.
void drawTile(std::string_view routine, bool showLabel, const gfx::Rect& frame, double labelFontSize,
              const artwork::TileCaption& caption,
              const std::function<void(gfx::Context&, const Colours&)>& glyph) {
    // Without a tile nothing is drawn, not even the caption.
    const auto tile = artwork::QuickSettingsTile::begin(routine, frame);
    if (!tile) return;
    // The faint grey is derived from the tile's light grey at an alpha of 0.4, so it follows any
    // change of that colour.
    const Colours colours{tile->white, tile->lightGrey, tile->lightGrey.withAlphaComponent(0.4)};
    // The lambda refers to the local colours and to the caller's glyph, so it must not outlive
    // this call.
    tile->drawGlyph(showLabel, artwork::TilePlacement::glyph,
                    [&](gfx::Context& ctx) { glyph(ctx, colours); });
    tile->drawCaption(showLabel, frame, labelFontSize, caption);
}

}  // namespace quick_settings_shooting_mode_tiles

void drawQuickSettingsShotModeSingleIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_shooting_mode_tiles::drawTile("drawQuickSettingsShotModeSingleIcon", showLabel,
                                                 frame, labelFontSize,
             {"SINGLE", "Single shot mode label."}, [](gfx::Context& ctx,
                                                       const quick_settings_shooting_mode_tiles::Colours& c) {
                 // The frame is stroked about its centre line, so its left side covers x 2 to 4
                 // and its top y 6 to 8.
                 artwork::strokeStyled(ctx, quick_settings_shooting_mode_tiles::photoFrame(),
                                       c.lightGrey, 2);
                 artwork::fillIn(ctx, quick_settings_shooting_mode_tiles::sun(), c.white);
                 // The ground from x 7 to 27 and the mountain in a single stroke. The path goes
                 // left and back, then over the peak and back, so it encloses no area, and the
                 // corner at (27, 30) is rounded as a join.
                 artwork::strokeStyled(ctx,
                              artwork::closedPolylinePath(artwork::kPointUnits,
                                                 {{27, 30}, {7, 30}, {27, 30}, {32, 25}, {37, 30}, {32, 25}, {27, 30}}),
                              c.lightGrey, 2, gfx::LineJoin::round);
                 // Filled after the ground line, which passes behind the legs at y 30; the feet
                 // reach y 34, so the person stands in front of it.
                 artwork::fillIn(ctx, artwork::outlinePath(artwork::kPointUnits,
                                                           quick_settings_shooting_mode_tiles::kPerson), c.white);
                 artwork::fillIn(ctx, quick_settings_shooting_mode_tiles::head(), c.white);
             });
}

void drawQuickSettingsShotModeBurstIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_shooting_mode_tiles::drawTile("drawQuickSettingsShotModeBurstIcon", showLabel,
                                                 frame, labelFontSize, {"BURST",
                                                     "Burst mode label."},
             [](gfx::Context& ctx, const quick_settings_shooting_mode_tiles::Colours& c) {
                 artwork::strokeStyled(ctx, quick_settings_shooting_mode_tiles::photoFrame(),
                                       c.lightGrey, 2);
                 // Three runners, each 6 units to the right of the one before: the first point
                 // goes from (12, 19) to (18, 19) to (24, 19). The colour rises from faint grey
                 // through light grey to white, and the brighter one is drawn over the dimmer. The
                 // two grey ones have only an arm and one long line from shoulder to foot.
                 artwork::strokeStyled(ctx, artwork::outAndBackPath(artwork::kPointUnits, {{12, 19},
                     {16, 15}, {19, 18}, {7, 30}}), c.faintGrey, 2,
                              gfx::LineJoin::round);
                 artwork::strokeStyled(ctx, artwork::outAndBackPath(artwork::kPointUnits, {{18, 19},
                     {22, 15}, {25, 18}, {13, 30}}), c.lightGrey,
                              2, gfx::LineJoin::round);
                 // The white runner has the same arm and long line and also a front arm to (36,
                 // 23) and a second leg over (31, 27) to (26, 29). Each branch is walked out and
                 // back to its starting point. (26, 23) lies on the line from (31, 18) to (19,
                 // 30), so the stop there for the second leg does not bend it.
                 artwork::strokeStyled(ctx,
                              artwork::closedPolylinePath(artwork::kPointUnits, {{24, 19},
                                                               {28, 15},
                                                               {31, 18},
                                                               {31, 23},
                                                               {36, 23},
                                                               {31, 23},
                                                               {31, 18},
                                                               {26, 23},
                                                               {19, 30},
                                                               {26, 23},
                                                               {31, 27},
                                                               {26, 29},
                                                               {31, 27},
                                                               {26, 23},
                                                               {31, 18},
                                                               {28, 15},
                                                               {24, 19}}),
                              c.white, 2, gfx::LineJoin::round);
                 // Only the white runner gets a head.
                 artwork::fillIn(ctx, gfx::Path::oval({31.5, 12.5, 4, 4}), c.white);
             });
}

void drawQuickSettingsShotModeLivePhotoIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_shooting_mode_tiles::drawTile("drawQuickSettingsShotModeLivePhotoIcon",
                                                 showLabel, frame, labelFontSize,
             {"LIVE PHOTO", "Live Photo mode label."}, [](gfx::Context& ctx,
                                                          const quick_settings_shooting_mode_tiles::Colours& c) {
                 // With its stroke of 3 the inner circle covers the radii 3.5 to 6.5, and the next
                 // one covers 10 to 12. The dots lie around both at radius 16.
                 artwork::strokeStyled(ctx, gfx::Path::oval({17, 17, 10, 10}), c.white, 3);
                 artwork::strokeStyled(ctx, gfx::Path::oval({11, 11, 22, 22}), c.white, 2);
                 // Diameters by the angle from the nearest axis: 0°, 10°, 20°, 30° and 40°.
                 constexpr double kDiameters[] = {1.98, 1.95, 1.86, 1.71, 1.53};
                 gfx::Path dots;
                 // One dot every 10 degrees. Neighbouring centres are about 2.79 units apart and
                 // the largest dot is 1.98 wide, so the dots never touch.
                 for (int i = 0; i < 36; ++i) {
                     // The angle within its quarter turn, from 0 to 80.
                     const int inQuarter = (i * 10) % 90;
                     // Folds the angle to the nearer axis. For i = 7 the angle is 70, the smaller
                     // of 70 and 20 is 20, and entry 2 gives 1.86. In steps of 10 the result is at
                     // most 40, so the index stays within the five entries; another step needs
                     // another table.
                     const double d = kDiameters[std::min(inQuarter, 90 - inQuarter) / 10];
                     // From degrees to radians. With y running down, growing angles go clockwise
                     // from the right.
                     const double a = i * 10 * std::numbers::pi / 180;
                     const double x = 22 + 16 * std::cos(a), y = 22 + 16 * std::sin(a);
                     // oval takes the surrounding box, so half the diameter comes off the centre:
                     // the dot at 0 degrees has its centre at (38, 22) and its box at (37.01,
                     // 21.01).
                     dots.append(gfx::Path::oval({x - d / 2, y - d / 2, d, d}));
                 }
                 // Makes no difference to the picture as long as the dots stay apart; overlapping
                 // dots would show holes.
                 dots.usesEvenOddFillRule = true;
                 artwork::fillIn(ctx, dots, c.lightGrey);
             });
}

void drawQuickSettingsShotModeTimerThreeSecondsIcon(bool showLabel, const gfx::Rect& frame,
                                                    double labelFontSize) {
    quick_settings_shooting_mode_tiles::drawTile("drawQuickSettingsShotModeTimerThreeSecondsIcon",
                                                 showLabel, frame, labelFontSize,
             quick_settings_shooting_mode_tiles::kTimerCaption, [](gfx::Context& ctx,
                 const quick_settings_shooting_mode_tiles::Colours& c) {
                 quick_settings_shooting_mode_tiles::strokeTimerDial(ctx, c.lightGrey);
                 // The digits are a fixed outline, so this glyph needs no font and can use
                 // drawTile.
                 artwork::fillIn(ctx, artwork::outlinePath(artwork::kPointUnits,
                                                           quick_settings_shooting_mode_tiles::kDigits), c.white);
             });
}

// Draws the dial with any short text in it. It follows the same course as drawTile but checks for
// the font in between.
void drawQuickSettingsTimerTile(bool showLabel, std::string_view seconds, const gfx::Rect& frame,
                                double labelFontSize) {
    // The name passed on is that of this shared routine, whichever of the public timer routines
    // was called.
    const auto tile = artwork::QuickSettingsTile::begin("drawQuickSettingsTimerTile", frame);
    if (!tile) return;
    // Fetched before the first drawing call, so a missing font leaves the tile empty and not with
    // a dial or caption alone.
    const auto font = artwork::requireFont("SofiaSans-Regular_Bold", 16);
    if (!font) return;
    tile->drawGlyph(showLabel, artwork::TilePlacement::glyph, [&](gfx::Context& ctx) {
        // The text box is 40 wide from x 2 and so is centred on x 22, the middle of the dial. One
        // and two digits therefore use the same box.
        artwork::paintTimerMark(ctx, quick_settings_shooting_mode_tiles::timerDial(),
                                tile->lightGrey,
                                {seconds, *font, -0.6, tile->white, {2, 12.6, 40, 20}});
    });
    tile->drawCaption(showLabel, frame, labelFontSize,
                      quick_settings_shooting_mode_tiles::kTimerCaption);
}

void drawQuickSettingsShotModeTimerFiveSecondsIcon(bool showLabel, const gfx::Rect& frame,
                                                   double labelFontSize) {
    // The three wrappers differ only in their text; frame, caption and font handling belong to the
    // shared routine.
    drawQuickSettingsTimerTile(showLabel, "5", frame, labelFontSize);
}

void drawQuickSettingsShotModeTimerTenSecondsIcon(bool showLabel, const gfx::Rect& frame,
                                                  double labelFontSize) {
    drawQuickSettingsTimerTile(showLabel, "10", frame, labelFontSize);
}

void drawQuickSettingsShotModeTimerThirtySecondsIcon(bool showLabel, const gfx::Rect& frame,
                                                     double labelFontSize) {
    drawQuickSettingsTimerTile(showLabel, "30", frame, labelFontSize);
}

void drawQuickSettingsShotModeBracketIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_shooting_mode_tiles::drawTile("drawQuickSettingsShotModeBracketIcon", showLabel,
                                                 frame, labelFontSize,
             {"BRACKET", "Bracket mode label."}, [](gfx::Context& ctx,
                                                    const quick_settings_shooting_mode_tiles::Colours& c) {
                 // The rectangle is the whole 44-unit design square and not the tile's frame,
                 // because the glyph already draws in design units.
                 artwork::paintBracketFrames(ctx, {0, 0, 44, 44}, {c.faintGrey, c.white, c.lightGrey, c.white});
             });
}

void drawQuickSettingsShotModeDualPhotoIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_shooting_mode_tiles::drawTile("drawQuickSettingsShotModeDualPhotoIcon",
                                                 showLabel, frame, labelFontSize,
             {"DUAL PHOTO", "Dual Photo mode label."}, [](gfx::Context& ctx,
                                                          const quick_settings_shooting_mode_tiles::Colours& c) {
                 // The divider is centred on x 22. Its radius is half its width, so both ends are
                 // fully round.
                 artwork::fillIn(ctx, gfx::Path::roundedRect({21, 4, 2, 36}, 1), c.white);
                 artwork::OutlineRows ground;
                 // Stops at x 18, so that with its round end it stays 2 units clear of the
                 // divider, whose left edge is at x 21. The ground of the single tile runs on to
                 // the mountain; here the mountain stands alone in the right half.
                 artwork::addPolyline(ground, {{18, 30}, {7, 30}, {18, 30}});
                 artwork::strokeStyled(ctx, quick_settings_shooting_mode_tiles::rowsPath(ground),
                                       c.lightGrey, 2, gfx::LineJoin::round);
                 artwork::strokeStyled(ctx, quick_settings_shooting_mode_tiles::mountain(),
                                       c.lightGrey, 2, gfx::LineJoin::round);
                 artwork::fillIn(ctx, quick_settings_shooting_mode_tiles::sun(), c.lightGrey);
                 // After the ground line, as in the single tile, so that the white legs cover it.
                 artwork::fillIn(ctx, artwork::outlinePath(artwork::kPointUnits,
                                                           quick_settings_shooting_mode_tiles::kPerson), c.white);
                 artwork::fillIn(ctx, quick_settings_shooting_mode_tiles::head(), c.white);
                 artwork::OutlineRows left;
                 // The half frame is a filled band and not a stroke. Its values 2, 6, 38 and 4, 8,
                 // 36 match the outer and inner edges that a 2 wide stroke of photoFrame has on
                 // the left, at the top and at the bottom.
                 artwork::addBracketBand(left, quick_settings_shooting_mode_tiles::kHalfFrame);
                 artwork::fillIn(ctx, quick_settings_shooting_mode_tiles::rowsPath(left),
                                 c.lightGrey);
                 // A half turn about the design centre sends (x, y) to (44 - x, 44 - y), so the
                 // outer edge at x 2 lands at x 42, where photoFrame's stroke ends too. The right
                 // half thus follows any change of the left one.
                 artwork::fillIn(ctx,
                                 quick_settings_shooting_mode_tiles::rowsPath(artwork::turnedHalf(left, 22, 22)), c.white);
             });
}

void drawQuickSettingsShotModeDepthIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_shooting_mode_tiles::drawTile("drawQuickSettingsShotModeDepthIcon", showLabel,
                                                 frame, labelFontSize,
             {"DEPTH", "Depth mode label."}, [](gfx::Context& ctx,
                                                const quick_settings_shooting_mode_tiles::Colours& c) {
                 const gfx::Point centre{22, 22};
                 // A cube seen corner on. These are the three rear edges, in grey and drawn first
                 // so that the white ones cover them at the centre. The path returns to the centre
                 // after each spoke. A spoke is 15 long: 15 * cos 30° is about 13 and 15 * sin 30°
                 // is 7.5, which gives (35, 29.5).
                 artwork::strokeStyled(
                     ctx,
                     artwork::closedPolylinePath(artwork::kPointUnits, {centre, {35, 29.5}, centre,
                         {22, 7}, centre, {9, 29.5}, centre}),
                     c.lightGrey, 2, gfx::LineJoin::round);
                 // The three front edges, the same spokes turned upside down: 29.5 becomes 14.5
                 // and 7 becomes 37.
                 artwork::strokeStyled(
                     ctx,
                     artwork::closedPolylinePath(artwork::kPointUnits, {centre, {35, 14.5}, centre,
                         {22, 37}, centre, {9, 14.5}, centre}),
                     c.white, 2, gfx::LineJoin::round);
                 // The outline is a hexagon of radius 15.5, with 22 + 15.5 * cos 30° = 35.42 and
                 // 22 - 7.75 = 14.25. It is half a unit larger than the spokes and drawn last, so
                 // its 2 wide stroke hides their round tips, grey ones included.
                 artwork::strokeStyled(
                     ctx,
                     artwork::closedPolylinePath(
                         artwork::kPointUnits,
                         {{22, 6.5}, {35.42, 14.25}, {35.42, 29.75}, {22, 37.5}, {8.58, 29.75}, {8.58, 14.25}}),
                     c.white, 2, gfx::LineJoin::round);
             });
}

namespace artwork {

std::vector<IconEntry> quickSettingsShootingModeTiles() {
    // The timer routine that takes a text has an extra parameter and so is not a row itself; it
    // appears through its three wrappers. As in the other tile families, a routine without a row
    // is missing from the entries.
    const std::pair<const char*, TileRoutine> tiles[] = {
        {"QuickSettingsShotModeSingle", drawQuickSettingsShotModeSingleIcon},
        {"QuickSettingsShotModeBurst", drawQuickSettingsShotModeBurstIcon},
        {"QuickSettingsShotModeLivePhoto", drawQuickSettingsShotModeLivePhotoIcon},
        {"QuickSettingsShotModeTimerThreeSeconds", drawQuickSettingsShotModeTimerThreeSecondsIcon},
        {"QuickSettingsShotModeTimerFiveSeconds", drawQuickSettingsShotModeTimerFiveSecondsIcon},
        {"QuickSettingsShotModeTimerTenSeconds", drawQuickSettingsShotModeTimerTenSecondsIcon},
        {"QuickSettingsShotModeTimerThirtySeconds", drawQuickSettingsShotModeTimerThirtySecondsIcon},
        {"QuickSettingsShotModeBracket", drawQuickSettingsShotModeBracketIcon},
        {"QuickSettingsShotModeDualPhoto", drawQuickSettingsShotModeDualPhotoIcon},
        {"QuickSettingsShotModeDepth", drawQuickSettingsShotModeDepthIcon},
    };
    return quickSettingsTileEntries(tiles);
}

}  // namespace artwork
