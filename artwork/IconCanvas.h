#pragma once
// What an icon routine needs before it draws: the thread's current context and the colour it
// paints in. A routine that finds no canvas returns without drawing anything.

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <memory>
#include <optional>
#include <string_view>

namespace artwork {

struct IconCanvas {
    std::shared_ptr<gfx::Context> ctx;
    gfx::Color color;

    // The current context with the asset colour of that name, looked up only once there is a
    // context; nothing when either is missing (a missing colour is logged by the catalogue).
    static std::optional<IconCanvas> withAssetColor(std::string_view name);
    // The start of the routine named: the current context when there is one and the frame has
    // room, then the asset colour of that name; nothing when any is missing, and the routine then
    // draws nothing (each failure is logged once).
    static std::optional<IconCanvas> forRoutine(std::string_view routine, const gfx::Rect& frame,
                                                std::string_view colorName);
    // The current context with a fixed colour; nothing when there is no context.
    static std::optional<IconCanvas> withColor(const gfx::Color& color);
    // The line colour of the manual-control icon sets: "GreyBright" in the control-strip set
    // (strip true), white in the preview-button set.
    static std::optional<IconCanvas> forIconSet(bool strip);
};

}  // namespace artwork
