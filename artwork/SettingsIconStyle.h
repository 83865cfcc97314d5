#pragma once
// What the settings icons share: their two tones, "Tint" (line work, outlines and small solid
// details) and "Tint Dark" (the main bodies), looked up afresh on every call, "Tint" first. A
// routine looks up every colour it needs before it draws, so a missing one leaves the picture
// wholly undrawn. The routines draw without a transform and leave the fill and stroke colours
// they set; strokes are 1 point wide unless a routine says otherwise.

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <memory>
#include <optional>
#include <string_view>

namespace artwork {

struct SettingsTints {
    gfx::Color tint, dark;
};

// "Tint" and "Tint Dark", or nothing when either is missing.
std::optional<SettingsTints> settingsTints();

// The start of a routine: the current context (with room in the frame) and both tints; nothing
// when either is missing, and the routine named then draws nothing.
struct SettingsIconStart {
    std::shared_ptr<gfx::Context> ctx;
    SettingsTints tints;
};
std::optional<SettingsIconStart> beginSettingsIcon(std::string_view routine, const gfx::Rect& frame);

}  // namespace artwork
