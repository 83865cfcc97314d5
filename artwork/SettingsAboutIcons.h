#pragma once
// The second settings icons, two-tone like the first (see artwork/SettingsIconStyle.h): an at
// sign (contact), a compass (website), a ring opened twice on its right around three upright
// bars (about), a processor chip (device information), a hand tapping with its raised index
// finger (haptic feedback), a small square inside a rounded square (focus tracking) and a cube
// seen corner-on (keeping depth photos), the last in "Orange" and its dark shade (Orange's hue and
// saturation at brightness 0.4) instead of the tints.
//
// Each picture lies in a group rectangle snapped from the frame; its ovals and rectangles are
// snapped again inside it, its free-form points are fractions of it. The about ring and the tap
// arc keep their radius from a width, so they stay circles in a frame that is not square. A
// routine without a current context or with a frame without room, or whose colour is missing,
// draws nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

// Only "Tint".
void drawSettingsContactUsIcon(const gfx::Rect& frame);
void drawSettingsWebsiteIcon(const gfx::Rect& frame);
// Looks up "Tint Dark" too, without using it.
void drawSettingsAboutOrvelaIcon(const gfx::Rect& frame);
void drawSettingsDeviceInfoIcon(const gfx::Rect& frame);
void drawSettingsHapticFeedbackIcon(const gfx::Rect& frame);
// The outer square's outline is lineWidth wide.
void drawSettingsFocusTrackingIcon(const gfx::Rect& frame, double lineWidth);
// "Orange" only.
void drawSettingsKeepDepthPhotoIcon(const gfx::Rect& frame);

namespace artwork {

// The hand's group: x minX + floor(0.28906·W + 0.25) + 0.25, width floor(0.73438·W) −
// floor(0.28906·W + 0.25) + 0.25; y on half points from 0.10938 to 0.82803 of the height
// ((18.25, 7.5, 29.25, 45) at 64 points).
gfx::Rect hapticFeedbackGroup(const gfx::Rect& frame);

// Every routine above in the 64 x 64 frame (focus tracking with its owner's line width 1).
std::vector<IconEntry> settingsAboutIcons();

}  // namespace artwork
