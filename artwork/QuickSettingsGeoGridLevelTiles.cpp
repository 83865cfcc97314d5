/*
 * Draws the geotagging, grid and level tiles by handing a small glyph function to one shared tile
 * frame. A public routine passes its own name, the caption and a lambda to drawTile, or two line
 * positions to drawGridTile, which builds such a lambda itself. The shared code begins the tile,
 * runs the lambda in the 44-unit design space and then draws the caption. The pieces hold no state
 * of their own, but the "off" glyphs change the context's clip, so they must save the graphics
 * state before cutting the band and restore it before the slash.
 */
#include "artwork/QuickSettingsGeoGridLevelTiles.h"

#include "artwork/IconGeometry.h"
#include "artwork/OutlineShapes.h"
#include "artwork/OutlineTable.h"
#include "artwork/QuickSettingsTileLayout.h"
#include "platform/gfx/Path.h"

#include <cmath>
#include <functional>
#include <string>
#include <string_view>

namespace quick_settings_geo_grid_level_tiles {

using artwork::fillIn;
using artwork::kPointUnits;
using artwork::OutlineRows;
using artwork::strokeStyled;

// Pins the unit to kPointUnits, so every outline built here uses the same design units as bars.
gfx::Path rowsPath(const OutlineRows& rows) { return artwork::outlinePath(kPointUnits, rows); }

// Round-ended lines: each from A to B and back, all in one path.
gfx::Path bars(std::initializer_list<artwork::OutlineBar> list) {
    // The far end of a bar is a turn in the path and not a free end, so it is the round join, not
    // a line cap, that rounds it. That is why callers stroke these paths with LineJoin::round. An
    // empty list gives an empty path.
    gfx::Path path;
    for (const artwork::OutlineBar& bar : list) artwork::appendBar(path, kPointUnits, bar);
    return path;
}

// The rectangle is the centre line of the stroke. At 2 wide the ring covers x 6 to 8 on the left
// and 36 to 38 on the right. With radius 7 its sides are straight only between 14 and 30.
gfx::Path frameRing() { return gfx::Path::roundedRect({7, 7, 30, 30}, 7); }

void strokeFrameRing(gfx::Context& ctx, const gfx::Color& lightGrey) { strokeStyled(ctx, frameRing(), lightGrey, 2); }

// Clips to everything but the cut band: a large square with the band taken out by the even-odd
// rule. The band is the strip within 4 units of the diagonal through (9, 9) and (35, 35).
void clipOutCutBand(gfx::Context& ctx) {
    // The band's edges are the lines x - y = off and x - y = -off. A line at 45 degrees lies off /
    // sqrt(2) from the diagonal, so for a distance of 4 the offset must be 4 * sqrt(2), about
    // 5.66.
    const double off = 4 * std::sqrt(2.0);  // the band's half width, measured along x
    // The square reaches 50 units past the 44-unit design on each side, so its own edges never cut
    // a glyph.
    gfx::Path clip = gfx::Path::rect({-50, -50, 144, 144});
    // The four corners of the strip lie on the edges of the square: about (-44.3, -50), (94,
    // 88.3), (88.3, 94) and (-50, -44.3).
    clip.moveTo({-50 + off, -50});
    clip.lineTo({94, 94 - off});
    clip.lineTo({94 - off, 94});
    clip.lineTo({-50, -50 + off});
    clip.closePath();
    // A point in the strip lies inside both outlines and so counts as outside under the even-odd
    // rule. It must be set before the path is used as a clip; otherwise the hole would depend on
    // the directions of the two outlines.
    clip.usesEvenOddFillRule = true;
    // The clip stays on the context until its state is restored, so each caller wraps this in
    // saveGState and restoreGState.
    ctx.clipToPath(clip);
}

// The ends lie on the frame ring: its corner arc has centre (14, 14) and radius 7 and meets the
// diagonal at 14 - 7 / sqrt(2), about 9.05. The slash is 2 wide in a gap 8 wide, which leaves 3
// units free on either side.
void strokeSlash(gfx::Context& ctx, const gfx::Color& white) {
    strokeStyled(ctx, bars({{9, 9, 35, 35}}), white, 2, gfx::LineJoin::round);
}

// A dart pointing to the upper right, with its tip at (29.5, 14.5) and its notch at (22.5, 21.5).
// It is symmetric about the line x + y = 44, so the slash of the "off" tile crosses it at a right
// angle.
gfx::Path locationArrow() {
    OutlineRows rows;
    artwork::addClosedPolyline(rows, {{13.5, 21.5}, {22.5, 21.5}, {22.5, 30.5}, {29.5, 14.5}});
    return rowsPath(rows);
}

// The filled and stroked arrow of the "on" tile in one colour.
void paintLocationArrow(gfx::Context& ctx, const gfx::Color& color) {
    // The 1 wide stroke adds half a unit around the fill, and its round joins blunt the sharp
    // corners.
    const gfx::Path arrow = locationArrow();
    fillIn(ctx, arrow, color);
    strokeStyled(ctx, arrow, color, 1, gfx::LineJoin::round);
}

// Both bars run from 7 to 37, so they end on the centre line of the frame ring and touch it
// without sticking out.
gfx::Path quadrantCross() { return bars({{22, 7, 22, 37}, {7, 22, 37, 22}}); }

// The frame for every tile here. The glyph gets the tile for its colours and draws in design
// units, whatever the size of the frame; the caption is drawn after it from the frame itself.
void drawTile(std::string_view routine, bool showLabel, const gfx::Rect& frame, double labelFontSize,
              const artwork::TileCaption& caption,
              const std::function<void(gfx::Context&, const artwork::QuickSettingsTile&)>& glyph) {
    // When begin gives no tile, neither glyph nor caption is drawn.
    const auto tile = artwork::QuickSettingsTile::begin(routine, frame);
    if (!tile) return;
    // The lambda holds references to the tile and to glyph, so it is valid only while this call
    // runs.
    tile->drawGlyph(showLabel, artwork::TilePlacement::glyph,
                    [&](gfx::Context& ctx) { glyph(ctx, *tile); });
    tile->drawCaption(showLabel, frame, labelFontSize, caption);
}

// The two positions serve as x for the upright lines and as y for the level ones, so the grid is
// the same in both directions. Keep them between 14 and 30: outside that range the line ends would
// miss the straight sides of the ring.
void drawGridTile(std::string_view routine, bool showLabel, const gfx::Rect& frame,
                  double labelFontSize, const artwork::TileCaption& caption, double first,
                  double second) {
    drawTile(routine, showLabel, frame, labelFontSize, caption, [&](gfx::Context& ctx, const auto& t) {
        // The ring goes first, so that the white line ends lie over the grey.
        strokeFrameRing(ctx, t.lightGrey);
        strokeStyled(
            ctx, bars({{first, 7, first, 37}, {second, 7, second, 37}, {7, first, 37, first}, {7, second, 37, second}}),
            t.white, 2, gfx::LineJoin::round);
    });
}

// Top, right, bottom and left, each 5 long. The inner ends stay 10 units from the centre, or 9
// with their rounding, clear of the level ring, which ends at 7.
gfx::Path levelTicks() {
    return bars({{22, 7, 22, 12}, {32, 22, 37, 22}, {22, 32, 22, 37}, {7, 22, 12, 22}});
}

// Both are centred on (22, 22). The ring covers the radii 5 to 7 and the dot has radius 3, which
// leaves a gap of 2.
void drawLevelRingAndDot(gfx::Context& ctx, const artwork::QuickSettingsTile& t) {
    strokeStyled(ctx, gfx::Path::oval({16, 16, 12, 12}), t.lightGrey, 2);
    fillIn(ctx, gfx::Path::oval({19, 19, 6, 6}), t.white);
}

}  // namespace quick_settings_geo_grid_level_tiles

void drawQuickSettingsGeoLocationOnIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_geo_grid_level_tiles::drawTile("drawQuickSettingsGeoLocationOnIcon", showLabel,
                                                  frame, labelFontSize,
             {"GEO ON", "Geo location on label."}, [](gfx::Context& ctx, const auto& t) {
                 quick_settings_geo_grid_level_tiles::strokeFrameRing(ctx, t.lightGrey);
                 quick_settings_geo_grid_level_tiles::paintLocationArrow(ctx, t.white);
             });
}

void drawQuickSettingsGeoLocationOffIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_geo_grid_level_tiles::drawTile("drawQuickSettingsGeoLocationOffIcon", showLabel,
                                                  frame, labelFontSize,
             {"GEO OFF", "Geo location off label."}, [](gfx::Context& ctx, const auto& t) {
                 // Saved because the clip would also swallow the slash, which lies entirely inside
                 // the cut band.
                 ctx.saveGState();
                 quick_settings_geo_grid_level_tiles::clipOutCutBand(ctx);
                 quick_settings_geo_grid_level_tiles::strokeFrameRing(ctx, t.lightGrey);
                 quick_settings_geo_grid_level_tiles::paintLocationArrow(ctx, t.lightGrey);
                 ctx.restoreGState();
                 quick_settings_geo_grid_level_tiles::strokeSlash(ctx, t.white);
             });
}

void drawQuickSettingsGridOffIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_geo_grid_level_tiles::drawTile("drawQuickSettingsGridOffIcon", showLabel, frame,
                                                  labelFontSize,
             {"GRID OFF", "Grid off label."}, [](gfx::Context& ctx, const auto& t) {
                 // The two bars cross on the diagonal, so the cut removes the middle of the cross:
                 // on the centre line y = 22, x from about 16.3 to 27.7 is missing.
                 ctx.saveGState();
                 quick_settings_geo_grid_level_tiles::clipOutCutBand(ctx);
                 quick_settings_geo_grid_level_tiles::strokeFrameRing(ctx, t.lightGrey);
                 artwork::strokeStyled(ctx, quick_settings_geo_grid_level_tiles::quadrantCross(),
                                       t.lightGrey, 2, gfx::LineJoin::round);
                 ctx.restoreGState();
                 quick_settings_geo_grid_level_tiles::strokeSlash(ctx, t.white);
             });
}

void drawQuickSettingsGridThirdsIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    // The ring's 30 units in three equal parts: 7 + 10 = 17 and 7 + 20 = 27.
    quick_settings_geo_grid_level_tiles::drawGridTile("drawQuickSettingsGridThirdsIcon", showLabel,
                                                      frame, labelFontSize,
                 {"THIRDS", "Rule of Thirds grid label."}, 17, 27);
}

void drawQuickSettingsGridGoldenSimpleIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    // The golden section of 30 units gives about 18.46 and 25.54; the lines stand on the whole
    // units beside them, which leaves fields of 11, 8 and 11.
    quick_settings_geo_grid_level_tiles::drawGridTile("drawQuickSettingsGridGoldenSimpleIcon",
                                                      showLabel, frame, labelFontSize,
                 {"GOLDEN", "Golden Ratio grid label."}, 18, 26);
}

void drawQuickSettingsGridQuadrantIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_geo_grid_level_tiles::drawTile("drawQuickSettingsGridQuadrantIcon", showLabel,
                                                  frame, labelFontSize,
             {"QUADRANT", "Quadrant grid label."}, [](gfx::Context& ctx, const auto& t) {
                 quick_settings_geo_grid_level_tiles::strokeFrameRing(ctx, t.lightGrey);
                 artwork::strokeStyled(ctx, quick_settings_geo_grid_level_tiles::quadrantCross(),
                                       t.white, 2, gfx::LineJoin::round);
             });
}

void drawQuickSettingsGridSquareIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_geo_grid_level_tiles::drawTile("drawQuickSettingsGridSquareIcon", showLabel,
                                                  frame, labelFontSize,
             {"SQUARE", "Square grid label."}, [](gfx::Context& ctx, const auto& t) {
                 quick_settings_geo_grid_level_tiles::strokeFrameRing(ctx, t.lightGrey);
                 artwork::strokeStyled(ctx, gfx::Path::roundedRect({13, 13, 18, 18}, 2), t.white,
                                       2);
             });
}

void drawQuickSettingsLevelOffIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_geo_grid_level_tiles::drawTile("drawQuickSettingsLevelOffIcon", showLabel, frame,
                                                  labelFontSize, {"LEVEL OFF", "Level off label."},
             [](gfx::Context& ctx, const auto& t) {
                 // The ticks are drawn without the clip. They come no nearer to the diagonal than
                 // the band's edge, since x and y differ by 10 or more along them, so they stay
                 // whole.
                 artwork::strokeStyled(ctx, quick_settings_geo_grid_level_tiles::levelTicks(),
                                       t.lightGrey, 2, gfx::LineJoin::round);
                 ctx.saveGState();
                 quick_settings_geo_grid_level_tiles::clipOutCutBand(ctx);
                 // Only the ring is drawn, without the dot of the other level tiles: a dot of
                 // radius 3 would lie wholly inside the band, whose half width is 4.
                 artwork::strokeStyled(ctx, gfx::Path::oval({16, 16, 12, 12}), t.lightGrey, 2);
                 ctx.restoreGState();
                 quick_settings_geo_grid_level_tiles::strokeSlash(ctx, t.white);
             });
}

void drawQuickSettingsLevelStandardIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_geo_grid_level_tiles::drawTile("drawQuickSettingsLevelStandardIcon", showLabel,
                                                  frame, labelFontSize,
             {"LEVEL", "Level on label."}, [](gfx::Context& ctx, const auto& t) {
                 quick_settings_geo_grid_level_tiles::drawLevelRingAndDot(ctx, t);
                 artwork::strokeStyled(ctx, quick_settings_geo_grid_level_tiles::levelTicks(),
                                       t.white, 2, gfx::LineJoin::round);
             });
}

void drawQuickSettingsLevelPitchIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    quick_settings_geo_grid_level_tiles::drawTile("drawQuickSettingsLevelPitchIcon", showLabel,
                                                  frame, labelFontSize,
             {"PITCH", "Pitch level label."}, [](gfx::Context& ctx, const auto& t) {
                 quick_settings_geo_grid_level_tiles::drawLevelRingAndDot(ctx, t);
                 // The horizon marks start at the same inner ends as the level ticks but are 7
                 // long, so they stand out 2 units beyond the scale at both sides.
                 artwork::strokeStyled(ctx, quick_settings_geo_grid_level_tiles::bars({{32, 22, 39,
                     22}, {5, 22, 12, 22}}), t.white, 2, gfx::LineJoin::round);
                 // The pitch scale: marks 3 long at steps of 5, mirrored about x = 22. The step at
                 // y 22 is left out because the white horizon marks lie there.
                 artwork::strokeStyled(ctx,
                              quick_settings_geo_grid_level_tiles::bars({{7, 12, 10, 12},
                                    {7, 17, 10, 17},
                                    {7, 27, 10, 27},
                                    {7, 32, 10, 32},
                                    {34, 12, 37, 12},
                                    {34, 17, 37, 17},
                                    {34, 27, 37, 27},
                                    {34, 32, 37, 32}}),
                              t.lightGrey, 2, gfx::LineJoin::round);
             });
}

namespace artwork {

std::vector<IconEntry> quickSettingsGeoGridLevelTiles() {
    // Each name is that of the routine without "draw" and "Icon". A new tile needs a row here to
    // be among the entries, and the rows set the order in which they are passed on.
    const std::pair<const char*, TileRoutine> tiles[] = {
        {"QuickSettingsGeoLocationOn", drawQuickSettingsGeoLocationOnIcon},
        {"QuickSettingsGeoLocationOff", drawQuickSettingsGeoLocationOffIcon},
        {"QuickSettingsGridOff", drawQuickSettingsGridOffIcon},
        {"QuickSettingsGridThirds", drawQuickSettingsGridThirdsIcon},
        {"QuickSettingsGridGoldenSimple", drawQuickSettingsGridGoldenSimpleIcon},
        {"QuickSettingsGridQuadrant", drawQuickSettingsGridQuadrantIcon},
        {"QuickSettingsGridSquare", drawQuickSettingsGridSquareIcon},
        {"QuickSettingsLevelOff", drawQuickSettingsLevelOffIcon},
        {"QuickSettingsLevelStandard", drawQuickSettingsLevelStandardIcon},
        {"QuickSettingsLevelPitch", drawQuickSettingsLevelPitchIcon},
    };
    return quickSettingsTileEntries(tiles);
}

}  // namespace artwork
