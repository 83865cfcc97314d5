/*
 * Draws the five light-source pictures for white balance, each offered under a control strip name
 * and a preview button name, and lists all ten routines for the icon sheet. Every public routine
 * forwards to one drawing function, which first calls beginLightSourceIcon for the context and
 * colour and then hands both to a painter for the picture itself. The start also shrinks and
 * shifts the context, so it has to come before the painting. The bulb's glass outline is kept here
 * and passed to its painter; the other painters get just the frame and colour.
 */
#include "artwork/WhiteBalanceLightSourceIcons.h"

#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/LightSourcePictures.h"
#include "artwork/OutlineTable.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <array>
#include <optional>

namespace white_balance_light_source_icons {

using gfx::Rect;

using artwork::OutlineRow;
using namespace artwork::outline_steps;

// Where a light-source icon takes the vertical offset of its pre-transform from.
enum class OffsetY { fromWidth, fromHeight };

// The context and "Orange" when both exist, the context scaled by 0.9 and then moved by 0.05 of
// the frame; otherwise nothing, and nothing is drawn or changed.
std::optional<artwork::IconCanvas> beginLightSourceIcon(const Rect& frame, OffsetY offsetY) {
    // To be called once a draw: a second call on the same context would scale by 0.9 again, to
    // 0.81 in all.
    auto canvas = artwork::IconCanvas::withAssetColor("Orange");
    // Only the frame's size enters the offsets, not its origin. A 40 by 40 frame gives 2 and 2; at
    // 40 by 60, fromHeight gives a vertical 3 while fromWidth stays at 2. The test also keeps ctx
    // from being read out of an empty optional.
    if (canvas)
        artwork::scaleThenTranslate(
            *canvas->ctx, 0.9, 0.05 * frame.width(),
            0.05 * (offsetY == OffsetY::fromHeight ? frame.height() : frame.width()));
    return canvas;
}

// --- Tungsten ---------------------------------------------------------------------------------

// The glass, clockwise from the neck's top-right corner. Its round part is the ellipse about
// (0.5, 0.6875) with radii 0.5 and 0.3125; the filament is a notch from the neck's top edge: a
// slot down to a crossbar with round ends (each end four 45° arcs).
constexpr auto kBulbGlass = std::to_array<OutlineRow>({
    {M, 0.7, 0.25},
    {L, 0.7, 0.40102},                                          // neck, right
    {C, 1, 0.6875, 0.88224, 0.45072, 1, 0.56323},               // right shoulder
    {C, 0.5, 1, 1, 0.86009, 0.77614, 1},                        // bottom
    {C, 0, 0.6875, 0.22386, 1, 0, 0.86009},
    {C, 0.22843, 0.42507, 0, 0.58147, 0.08599, 0.48265},        // left shoulder
    {C, 0.29999, 0.401, 0.25121, 0.41586, 0.27513, 0.40778},
    {L, 0.3, 0.25},                                             // neck, left
    {L, 0.43333, 0.25},                                         // into the slot
    {L, 0.43333, 0.64583},
    {L, 0.36667, 0.64583},                                      // crossbar, left end
    {C, 0.31953, 0.65803, 0.34899, 0.64583, 0.33203, 0.65022},
    {C, 0.30000, 0.68750, 0.30702, 0.66585, 0.30000, 0.67645},
    {C, 0.31953, 0.71697, 0.30000, 0.69855, 0.30702, 0.70915},
    {C, 0.36667, 0.72917, 0.33203, 0.72478, 0.34899, 0.72917},
    {L, 0.63333, 0.72917},                                      // crossbar, right end
    {C, 0.68047, 0.71697, 0.65101, 0.72917, 0.66797, 0.72478},
    {C, 0.70000, 0.68750, 0.69298, 0.70915, 0.70000, 0.69855},
    {C, 0.68047, 0.65803, 0.70000, 0.67645, 0.69298, 0.66585},
    {C, 0.63333, 0.64583, 0.66797, 0.65022, 0.65101, 0.64583},
    {L, 0.56667, 0.64583},
    {L, 0.56667, 0.25},                                         // out of the slot
    {Z},
});

void drawTungsten(const Rect& frame) {
    // The frame is passed at full size because the reduction already lies in the context;
    // shrinking the frame as well would apply it twice.
    if (const auto canvas = beginLightSourceIcon(frame, OffsetY::fromHeight))
        artwork::paintBulbPicture(*canvas->ctx, frame, kBulbGlass, canvas->color);
}

// --- Fluorescent ------------------------------------------------------------------------------

void drawFluorescent(const Rect& frame) {
    // With fromWidth both offsets are the same, whatever the frame's height; only the tungsten
    // icon takes its vertical offset from the height.
    if (const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth))
        artwork::paintTubePicture(*canvas->ctx, frame, canvas->color);
}

// --- Daylight ---------------------------------------------------------------------------------

void drawDaylight(const Rect& frame) {
    if (const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth))
        artwork::paintSunPicture(*canvas->ctx, frame, canvas->color);
}

// --- Cloudy -----------------------------------------------------------------------------------

void drawCloudy(const Rect& frame) {
    // Without a context or the colour, the canvas is empty and the painting is skipped. Nothing is
    // returned, so the caller cannot tell that from a drawn icon.
    if (const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth))
        artwork::paintCloudPicture(*canvas->ctx, frame, canvas->color);
}

// --- Shade ------------------------------------------------------------------------------------

void drawShade(const Rect& frame) {
    if (const auto canvas = beginLightSourceIcon(frame, OffsetY::fromWidth))
        artwork::paintShadePicture(*canvas->ctx, frame, canvas->color);
}

}  // namespace white_balance_light_source_icons

// Strip and preview twins draw the same picture in "Orange".
void drawControlStripWhiteBalanceTungstenIcon(const gfx::Rect& frame) { white_balance_light_source_icons::drawTungsten(frame); }
void drawPreviewButtonWhiteBalanceTungstenIcon(const gfx::Rect& frame) { white_balance_light_source_icons::drawTungsten(frame); }
// The name is repeated in the sheet's list as a string, which the compiler does not check against
// the function, so a rename has to change both.
void drawControlStripWhiteBalanceFlourescentIcon(const gfx::Rect& frame) { white_balance_light_source_icons::drawFluorescent(frame); }
void drawPreviewButtonWhiteBalanceFlourescentIcon(const gfx::Rect& frame) { white_balance_light_source_icons::drawFluorescent(frame); }
void drawControlStripWhiteBalanceDaylightIcon(const gfx::Rect& frame) { white_balance_light_source_icons::drawDaylight(frame); }
void drawPreviewButtonWhiteBalanceDaylightIcon(const gfx::Rect& frame) { white_balance_light_source_icons::drawDaylight(frame); }
void drawControlStripWhiteBalanceCloudyIcon(const gfx::Rect& frame) { white_balance_light_source_icons::drawCloudy(frame); }
void drawPreviewButtonWhiteBalanceCloudyIcon(const gfx::Rect& frame) { white_balance_light_source_icons::drawCloudy(frame); }
void drawControlStripWhiteBalanceShadeIcon(const gfx::Rect& frame) { white_balance_light_source_icons::drawShade(frame); }
void drawPreviewButtonWhiteBalanceShadeIcon(const gfx::Rect& frame) { white_balance_light_source_icons::drawShade(frame); }

namespace artwork {

std::vector<IconEntry> whiteBalanceLightSourceIcons() {
    // The box is square, so fromWidth and fromHeight both give a vertical offset of 0.05 * 40 = 2
    // here. A change from one to the other shows only in a frame whose sides differ.
    const gfx::Size box{40, 40};
    return {
        {"drawControlStripWhiteBalanceTungstenIcon", box, drawControlStripWhiteBalanceTungstenIcon},
        {"drawPreviewButtonWhiteBalanceTungstenIcon", box, drawPreviewButtonWhiteBalanceTungstenIcon},
        {"drawControlStripWhiteBalanceFlourescentIcon", box, drawControlStripWhiteBalanceFlourescentIcon},
        {"drawPreviewButtonWhiteBalanceFlourescentIcon", box, drawPreviewButtonWhiteBalanceFlourescentIcon},
        {"drawControlStripWhiteBalanceDaylightIcon", box, drawControlStripWhiteBalanceDaylightIcon},
        {"drawPreviewButtonWhiteBalanceDaylightIcon", box, drawPreviewButtonWhiteBalanceDaylightIcon},
        {"drawControlStripWhiteBalanceCloudyIcon", box, drawControlStripWhiteBalanceCloudyIcon},
        {"drawPreviewButtonWhiteBalanceCloudyIcon", box, drawPreviewButtonWhiteBalanceCloudyIcon},
        {"drawControlStripWhiteBalanceShadeIcon", box, drawControlStripWhiteBalanceShadeIcon},
        {"drawPreviewButtonWhiteBalanceShadeIcon", box, drawPreviewButtonWhiteBalanceShadeIcon},
    };
}

}  // namespace artwork
