#pragma once
// The checks an icon routine makes before it draws anything: a current context, a frame with
// room in it, and the named fonts it draws text in. A routine whose check fails draws nothing;
// each failure is logged once per routine (a missing colour or font is logged by its catalogue).

#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Geometry.h"

#include <memory>
#include <optional>
#include <string_view>

namespace artwork {

// The current context, or null when the thread has none.
std::shared_ptr<gfx::Context> requireContext(std::string_view routine);

// Whether the frame is finite with a positive width and height.
bool requireFrame(const gfx::Rect& frame, std::string_view routine);

// The font of that name at the size, or nothing when the font table lacks it.
std::optional<gfx::Font> requireFont(std::string_view name, double pointSize);

// Logs once that the number selects no routine of the dispatch.
void reportUnknownIconNumber(std::string_view dispatch, int number);

}  // namespace artwork
