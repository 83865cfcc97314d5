#pragma once
// The first settings icons: two-tone pictures beside the settings rows, in "Tint" and "Tint Dark"
// (see artwork/SettingsIconStyle.h). A sun (maximum screen brightness), a bell (focus signal), a
// bar between two chevrons (adjustment inertia), a copyright sign, a light bulb (quick guides,
// also the 32 x 32 icon of two prompts), two switches (privacy settings, also the settings
// footer's privacy button), a speech bubble (rate the application) and an open box with an arrow
// (share it).
//
// Each picture lies in a group rectangle snapped from the frame, its ovals and rectangles snapped
// again inside it; points of free-form outlines and line work are fractions of the group. Line
// work is drawn out and back, closed, so that its round joins give it round ends. A routine
// without a current context or with a frame without room, or whose colour is missing, draws
// nothing.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Geometry.h"

#include <vector>

void drawSettingsMaxScreenBrightnessIcon(const gfx::Rect& frame);
void drawSettingsFocusSignalIcon(const gfx::Rect& frame);
void drawSettingsAdjustmentInertiaIcon(const gfx::Rect& frame);
void drawSettingsCopyrightIcon(const gfx::Rect& frame);
void drawSettingsViewTutorialIcon(const gfx::Rect& frame);
void drawSettingsPrivacySettingsIcon(const gfx::Rect& frame);
void drawSettingsRateOrvelaIcon(const gfx::Rect& frame);
// Only "Tint": drawn even without "Tint Dark".
void drawSettingsShareOrvelaIcon(const gfx::Rect& frame);

namespace artwork {

// Every routine above in the 64 x 64 frame, and the light bulb in the prompts' 32 x 32.
std::vector<IconEntry> settingsPreferenceIcons();

}  // namespace artwork
