#pragma once
// The face of the control centre's quick-settings button and the entries of the max-resolution
// picker: a grabber bar, or a badge naming the format the next photo is saved in (one line for
// TIFF, PNG, JPG, RAW and HEIF; two lines for the high-quality JPG and HEIF and for ProRAW), and
// the resolution texts "12 mp" and "48 mp" (with a no-break space).
//
// The badges draw in a 64-unit design space: they scale the caller's context by W/64 − 0.05 and
// then translate it by 5 % of the frame's width and height in the scaled space (the frame's
// origin is not used), and leave that in force. Their colours are "Orange" and its dark shade
// (Orange blended 80 % toward opaque black); their words are in the system font with the rounded
// alternates. The grabber is a "Grey" bar, level and half transparent on a phone, upright and
// opaque on any other device. The resolution texts are "White" in the semi-condensed semibold face
// with small capitals, centred in the frame's width from the context's origin.
//
// A routine without a current context or with a frame without room, or whose colour or font is
// missing, draws nothing. The text routines leave font smoothing on.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <string_view>
#include <vector>

// The single-line badge: a dark body with an orange rim, the text in orange centred on it.
void drawControlCenterFormatBadgeIcon(const gfx::Rect& frame, std::string_view text);
void drawControlCenterQuickSettingsTIFFIcon(const gfx::Rect& frame);
void drawControlCenterQuickSettingsPNGIcon(const gfx::Rect& frame);
void drawControlCenterQuickSettingsJPEGIcon(const gfx::Rect& frame);
void drawControlCenterQuickSettingsRAWIcon(const gfx::Rect& frame);
void drawControlCenterQuickSettingsRAWPLUSIcon(const gfx::Rect& frame);
void drawControlCenterQuickSettingsHEIFIcon(const gfx::Rect& frame);
// The two-line badges: "JPG" over "HIGH", "HEIF" over "HIGH", "PRO" over "RAW".
void drawControlCenterQuickSettingsJPEGHIIcon(const gfx::Rect& frame);
void drawControlCenterQuickSettingsHEIFHIIcon(const gfx::Rect& frame);
void drawControlCenterQuickSettingsProRAWplusIcon(const gfx::Rect& frame);
// The grabber bar.
void drawControlCenterQuickSettingsIcon(const gfx::Rect& frame);
// The resolution text, and the two entries.
void drawControlCenterMaxResolutionIcon(const gfx::Rect& frame, std::string_view text);
void drawControlCenterMaxResolution12Icon(const gfx::Rect& frame);
void drawControlCenterMaxResolution48Icon(const gfx::Rect& frame);

namespace artwork {

// Every routine above in the 64 x 64 frame.
std::vector<IconEntry> quickSettingsBadgeIcons();

}  // namespace artwork
