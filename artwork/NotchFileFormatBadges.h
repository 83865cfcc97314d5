#pragma once
// The file-format badges of the notch badge on the left of the screen notch, drawn at fixed
// points of the badge's 64 x 64 space (no frame is read): a one-word badge, the format word in
// "Orange" in a box of the badge dark with an "Orange" rim (JPG, TIFF, PNG, RAW, HEIF), or a
// two-band badge, an "Orange" box holding a dark band with the format word and an orange band
// with a small-caps prefix in the badge dark (JPG HI and HEIF HI with "high", ProRAW with "pro").
//
// The badge dark is the red, green and blue of "Orange" times 0.2, opaque. Words are
// "SofiaSans-Regular_Medium" 13 with kern 0.2, prefixes "SofiaSans-Regular_Bold" 12 in small
// capitals. Font smoothing is turned on and left on. Without a current context, "Orange" or one
// of the fonts a routine draws nothing.

#include "artwork/IconSheetEntry.h"

#include <string_view>
#include <vector>

void drawNotchFileFormatJPGIcon();
void drawNotchFileFormatJPGHIIcon();
void drawNotchFileFormatTIFFIcon();
void drawNotchFileFormatPNGIcon();
void drawNotchFileFormatRAWIcon();
void drawNotchFileFormatHEIFIcon();
void drawNotchFileFormatHEIFHIIcon();
void drawNotchFileFormatPRORAWIcon();

// The one-word badge: the box (15.5, 24, 33, 16) with corner radius 4 stroked in "Orange" 1 wide
// and then filled dark, and the word drawn from the top of (0, 24.5, 64, 20).
void drawNotchFileFormatBadge(std::string_view text);

namespace artwork {

// Every badge in the notch badge's 64 x 64 space.
std::vector<IconEntry> notchFileFormatBadges();

}  // namespace artwork
