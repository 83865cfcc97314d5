#pragma once
// The badges of the metadata viewer, drawn at fixed points of the badge layer's own space (its
// size is never read): the file type on a grey box, the white balance and the colour space in
// thin outlines as wide as their text, a video camera on a grey box, the depth-map label as a
// pill centred on the photo page, the flash symbol, HDR, and the image of the depth-maps button.
//
// The colours are the platform's dynamic label and background colours, resolved in the
// interface style in force when a badge is drawn, and the asset colours "Red", "Green" and
// "Blue" of the colour-space dots. Texts are centred in their rectangles from the top;
// "SofiaSansSemiCondensed-Regular_Bold" 14 for the file type, white balance and colour space.
// Without a current context, one of the colours or that font, a badge draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The grey box (0, 0, 40, 20) with the text in the background colour; the box does not follow
// the text.
void drawExifAssetFileTypeBadge(std::string_view text);
// An outline 8 wider than the text, filled faintly when the text is exactly "MWB".
void drawExifAssetWhiteBalanceBadge(std::string_view text);
// Three overlapping colour dots, screen-blended, and the text in an outline whose right edge
// stays 0.8 inside x 110.
void drawExifAssetColorSpaceBadge(std::string_view text);
// The grey box (0, 0, 40, 20) and a video camera placed by the frame (the layer passes
// (5, −5, 60, 30)).
void drawExifAssetVideoBadge(const gfx::Rect& frame);
// A pill 16 wider than the text, centred on a 240-point width, with the text.
void drawExifAssetDepthMapLabel(std::string_view text);
// The lightning-bolt symbol for exactly "On"; nothing otherwise. The text is never drawn.
void drawExifAssetFlashBadge(std::string_view text);
// The fixed outline (0.8, 0.8, 34.4, 16.4) with the text.
void drawExifAssetHDRBadge(std::string_view text);
// Three nested rounded rectangles in white on a 40 x 28 canvas, outermost first.
void drawExifDepthMapsButtonIcon();

// The metadata badge layer's drawing hook: the badge of an icon number, with the layer's text
// (an absent text draws as an empty one). 1 file type, 2 white balance, 3 colour space, 4 video,
// 5 depth-map label, 6 flash, 7 HDR, 8 Live Photo; 0, a new layer's number, and any other number
// draw nothing.
void drawExifAssetLayerIcon(int iconNumber, const std::optional<std::string>& text);

namespace artwork {

// Every badge at the size its owner gives the layer, with a typical text.
std::vector<IconEntry> metadataBadges();

}  // namespace artwork
