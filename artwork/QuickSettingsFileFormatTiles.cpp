/*
 * Draws the file-format tiles of the quick settings: a badge with one or two words and, under the
 * control of showLabel, a caption. The fixed-format routines supply words and rectangles, and two
 * painters do the work, one for a single word and one for a word on a dark band beside a second
 * word on white. Both painters begin a tile, fetch their fonts, draw the badge through the tile's
 * drawGlyph and then the caption through drawCaption. If the tile or a font is missing they return
 * before either step. The badge coordinates belong to a space 56 units wide, whose middle is x 28.
 */
#include "artwork/IconText.h"
#include "artwork/QuickSettingsFileFormatTiles.h"

#include "artwork/FontFeatures.h"
#include "artwork/IconPreconditions.h"
#include "artwork/QuickSettingsTileLayout.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Path.h"

#include <string>

namespace quick_settings_file_format_tiles {

// One caption serves all the tiles, so only the badge tells the formats apart.
constexpr artwork::TileCaption kFormatCaption{"FORMAT", "File format label."};

// The two-line steps, shared by the two-line tile and the JPG HI tile.
void drawTwoLine(std::string_view routine, bool showLabel, unsigned corners, std::string_view prefix,
                 std::string_view format, const gfx::Rect& frame, double labelFontSize,
                 const gfx::Rect& bandFrame, const gfx::Rect& prefixFrame,
                 const gfx::Rect& formatFrame) {
    // Both fonts are required before the first drawing step, so a missing face gives neither a
    // badge nor a caption instead of a tile with one word.
    const auto tile = artwork::QuickSettingsTile::begin(routine, frame);
    if (!tile) return;
    const auto medium = artwork::requireFont("SofiaSans-Regular_Medium", 13);
    const auto bold = artwork::requireFont("SofiaSans-Regular_Bold", 12);
    if (!medium || !bold) return;
    const gfx::Color dark = tile->darkFill();
    tile->drawGlyph(showLabel, artwork::TilePlacement::fileFormat, [&](gfx::Context& ctx) {
        ctx.setFillColor(tile->white);
        // The white body spans x 11 to 45 and y 15 to 41. The callers here pass a band from x 11.5
        // to 44.5, which leaves half a unit of white at each side, and the band's radius of 4.5 is
        // the body's 5 less that half unit. The body must be filled before the band, which lies on
        // top of it.
        ctx.fillPath(gfx::Path::roundedRect({11, 15, 34, 26}, 5));
        ctx.setFillColor(dark);
        ctx.fillPath(gfx::Path::roundedRect(bandFrame, corners, {4.5, 4.5}));
        ctx.setShouldSmoothFonts(true);
        // The prefix is dark because it stands on the white part of the body, while the format
        // word is white on the dark band. Only the prefix is set in small capitals, which is why
        // callers spell it in lower case.
        gfx::AttributedString(prefix, artwork::centredTextAttributes(artwork::withSmallCaps(*bold), dark, std::nullopt))
            .drawInRect(prefixFrame);
        gfx::AttributedString(format, artwork::centredTextAttributes(*medium, tile->white, 0.0))
            .drawInRect(formatFrame);
    });
    tile->drawCaption(showLabel, frame, labelFontSize, kFormatCaption);
}

// Needs only the medium face, so a one-word tile still draws when the bold one is missing.
void drawOneWord(std::string_view routine, bool showLabel, std::string_view text,
                 const gfx::Rect& frame, double labelFontSize, const gfx::Rect& textFrame) {
    const auto tile = artwork::QuickSettingsTile::begin(routine, frame);
    if (!tile) return;
    const auto medium = artwork::requireFont("SofiaSans-Regular_Medium", 13);
    if (!medium) return;
    const gfx::Color dark = tile->darkFill();
    tile->drawGlyph(showLabel, artwork::TilePlacement::fileFormat, [&](gfx::Context& ctx) {
        gfx::Path box = gfx::Path::roundedRect({11.5, 20, 33, 16}, 4);
        ctx.setStrokeColor(tile->white);
        // Stroked before it is filled, so the fill covers the inner half of the line and only the
        // outer half shows as a white rim. No line width is set here; the path's own applies.
        ctx.strokePath(box);
        ctx.setFillColor(dark);
        ctx.fillPath(box);
        ctx.setShouldSmoothFonts(true);
        gfx::AttributedString(text, artwork::centredTextAttributes(*medium, tile->white, 0.0)).drawInRect(textFrame);
    });
    tile->drawCaption(showLabel, frame, labelFontSize, kFormatCaption);
}

// Each set rounds the band only where it follows the body's outer edge. The straight edge faces
// the strip with the other word.
constexpr unsigned kTopCorners = gfx::topLeft | gfx::topRight;
constexpr unsigned kBottomCorners = gfx::bottomLeft | gfx::bottomRight;

}  // namespace quick_settings_file_format_tiles

void drawQuickSettingsFileFormatTile(bool showLabel, std::string_view text, const gfx::Rect& frame,
                                     double labelFontSize, const gfx::Rect& textFrame) {
    quick_settings_file_format_tiles::drawOneWord("drawQuickSettingsFileFormatTile", showLabel,
                                                  text, frame, labelFontSize, textFrame);
}

// The corners and all three rectangles come from the caller and must agree with each other: a band
// at the top needs the top corners and a prefix rectangle below it, a band at the bottom the
// reverse. Nothing here checks this.
void drawQuickSettingsTwoLineFileFormatTile(bool showLabel, unsigned corners, std::string_view prefix,
                                            std::string_view format, const gfx::Rect& frame,
                                            double labelFontSize, const gfx::Rect& bandFrame,
                                            const gfx::Rect& prefixFrame, const gfx::Rect& formatFrame) {
    quick_settings_file_format_tiles::drawTwoLine("drawQuickSettingsTwoLineFileFormatTile",
                                                  showLabel, corners, prefix, format, frame,
                labelFontSize, bandFrame, prefixFrame, formatFrame);
}

void drawQuickSettingsFileFormatJPGIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    // The text rectangle is 56 wide from x 0, which centres the word on the box. Its top is 20
    // here and 20.6 for the other one-word formats.
    drawQuickSettingsFileFormatTile(showLabel, "JPG", frame, labelFontSize, {0, 20, 56, 20});
}

void drawQuickSettingsFileFormatRAWIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    drawQuickSettingsFileFormatTile(showLabel, "RAW", frame, labelFontSize, {0, 20.6, 56, 20});
}

void drawQuickSettingsFileFormatTIFFIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    drawQuickSettingsFileFormatTile(showLabel, "TIFF", frame, labelFontSize, {0, 20.6, 56, 20});
}

void drawQuickSettingsFileFormatHEIFIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    drawQuickSettingsFileFormatTile(showLabel, "HEIF", frame, labelFontSize, {0, 20.6, 56, 20});
}

void drawQuickSettingsFileFormatPNGIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    drawQuickSettingsFileFormatTile(showLabel, "PNG", frame, labelFontSize, {0, 20.6, 56, 20});
}

void drawQuickSettingsFileFormatJPGHIIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    // Calls the painter directly, so the tile begins under this routine's own name; the HEIF and
    // RAW two-line tiles go through the general routine and begin under that one's name. The band
    // runs from y 15.5 to 30.5, leaving 10.5 units of white below it for the prefix.
    quick_settings_file_format_tiles::drawTwoLine("drawQuickSettingsFileFormatJPGHIIcon", showLabel,
                                                  quick_settings_file_format_tiles::kTopCorners,
                                                  "high", "JPG", frame,
                labelFontSize, {11.5, 15.5, 33, 15}, {0, 28.2, 56, 12}, {0, 15, 56, 20});
}

void drawQuickSettingsFileFormatHEIFHIIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    drawQuickSettingsTwoLineFileFormatTile(showLabel, quick_settings_file_format_tiles::kTopCorners,
                                           "high", "HEIF", frame, labelFontSize,
                                           {11.5, 15.5, 33, 15}, {0, 28.2, 56, 12}, {0, 16, 56, 20});
}

void drawQuickSettingsFileFormatPRORAWIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize) {
    // The layout is turned over: the band runs from y 25 to 40.5 and the prefix sits above it, in
    // the white from 15 to 25. The prefix argument still comes first; its rectangle alone decides
    // where it lands.
    drawQuickSettingsTwoLineFileFormatTile(showLabel,
                                           quick_settings_file_format_tiles::kBottomCorners, "pro",
                                           "RAW", frame, labelFontSize,
                                           {11.5, 25, 33, 15.5}, {0, 12.8, 56, 12}, {0, 25, 56, 20});
}

namespace artwork {

std::vector<IconEntry> quickSettingsFileFormatTiles() {
    // The table holds only routines with the common signature of label switch, frame and label
    // font size. The two general tiles take more arguments and are shown through these fixed
    // formats.
    const std::pair<const char*, TileRoutine> tiles[] = {
        {"QuickSettingsFileFormatJPG", drawQuickSettingsFileFormatJPGIcon},
        {"QuickSettingsFileFormatRAW", drawQuickSettingsFileFormatRAWIcon},
        {"QuickSettingsFileFormatTIFF", drawQuickSettingsFileFormatTIFFIcon},
        {"QuickSettingsFileFormatHEIF", drawQuickSettingsFileFormatHEIFIcon},
        {"QuickSettingsFileFormatPNG", drawQuickSettingsFileFormatPNGIcon},
        {"QuickSettingsFileFormatJPGHI", drawQuickSettingsFileFormatJPGHIIcon},
        {"QuickSettingsFileFormatHEIFHI", drawQuickSettingsFileFormatHEIFHIIcon},
        {"QuickSettingsFileFormatPRORAW", drawQuickSettingsFileFormatPRORAWIcon},
    };
    return quickSettingsTileEntries(tiles);
}

}  // namespace artwork
