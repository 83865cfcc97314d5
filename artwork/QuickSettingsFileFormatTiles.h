#pragma once
// The file-format tiles of the quick-settings drawer: a format word in a dark box with a white
// rim (JPG, RAW, TIFF, HEIF, PNG), or a white box split into a dark band with the format word and
// a white band with a small-caps prefix (JPG HI and HEIF HI with "high" below, ProRAW with "pro"
// above). They follow the tile layout of artwork/QuickSettingsTileLayout.h with the file-format
// placement (5.5 points up with the caption) and the caption "FORMAT".
//
// Every routine takes (showLabel, frame, labelFontSize); the drawer passes a 56 x 56 frame at the
// origin and a label font size of 8, the camera-profile pages render the RAW and ProRAW tiles
// without caption. The words are "SofiaSans-Regular_Medium" 13 in white, the prefixes
// "SofiaSans-Regular_Bold" 12 in small capitals in the dark fill. Without a current context,
// "Orange", one of those fonts, or room in the frame, a routine draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <string_view>
#include <vector>

void drawQuickSettingsFileFormatJPGIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsFileFormatRAWIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsFileFormatTIFFIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsFileFormatHEIFIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsFileFormatPNGIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsFileFormatJPGHIIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsFileFormatHEIFHIIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);
void drawQuickSettingsFileFormatPRORAWIcon(bool showLabel, const gfx::Rect& frame, double labelFontSize);

// The one-word tile: the box (11.5, 20, 33, 16) with corner radius 4, stroked white 1 wide and
// then filled dark, and the word drawn from the top of textFrame.
void drawQuickSettingsFileFormatTile(bool showLabel, std::string_view text, const gfx::Rect& frame,
                                     double labelFontSize, const gfx::Rect& textFrame);

// The two-line tile: the white box (11, 15, 34, 26) with corner radius 5, the dark band in
// bandFrame with only the given corners (gfx::RectCorner bits) rounded by 4.5, the prefix in
// prefixFrame and the format word in formatFrame.
void drawQuickSettingsTwoLineFileFormatTile(bool showLabel, unsigned corners, std::string_view prefix,
                                            std::string_view format, const gfx::Rect& frame,
                                            double labelFontSize, const gfx::Rect& bandFrame,
                                            const gfx::Rect& prefixFrame, const gfx::Rect& formatFrame);

namespace artwork {

// Every file-format tile in the drawer's 56 x 56 frame, without and with its caption.
std::vector<IconEntry> quickSettingsFileFormatTiles();

}  // namespace artwork
