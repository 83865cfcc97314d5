#pragma once
// The derived colours of the settings, shortcut and context-menu icons: a colour's shade at a
// brightness, its blend toward black, the fixed slate grey, and the ink that follows the main
// screen's appearance. Each is made afresh at every call of a routine, never kept.

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace artwork {

// The colour's hue and saturation at that brightness, with the colour's own alpha (read in the
// interface style in force).
gfx::Color shadeWithBrightness(const gfx::Color& color, double brightness);

// Red, green and blue times (1 − fraction), alpha a·(1 − fraction) + fraction: an opaque colour
// stays opaque.
gfx::Color blendTowardBlack(const gfx::Color& color, double fraction);

// Red 0.565, green 0.596, blue 0.627, opaque.
gfx::Color slateGrey();

// White while the main screen shows the dark appearance, black otherwise; opaque either way.
gfx::Color interfaceInk();

// The start of a routine drawn in an asset colour and a shade made from it: the current context
// (with room in the frame), the colour and its shade; nothing when the context or the colour is
// missing, and the routine named then draws nothing.
struct ShadedIconStart {
    std::shared_ptr<gfx::Context> ctx;
    gfx::Color color, shade;
};
std::optional<ShadedIconStart> beginShadedIcon(std::string_view routine, const gfx::Rect& frame,
                                               std::string_view colorName,
                                               const std::function<gfx::Color(const gfx::Color&)>& shadeOf);

// The two tones of the depth, keep-depth and social-network marks: "Orange" and its shade at
// brightness 0.4.
std::optional<ShadedIconStart> beginOrangeTwoToneIcon(std::string_view routine, const gfx::Rect& frame);

}  // namespace artwork
