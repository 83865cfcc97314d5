#pragma once
// What the control-centre icon families share: their fixed light grey-blue, the two insets they
// apply to the caller's context (and leave in force), the group rectangle of the flash and
// manual-control glyphs, and the start of every routine (a context and a frame with room).

#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <memory>
#include <string_view>

namespace artwork {

// Red 0.69, green 0.722, blue 0.753, opaque: made from its components, not from the catalogue.
gfx::Color controlCenterGreyBlue();

// The lens icons' inset: translate by 7 % of the frame's width on both axes, then scale by 0.86.
void applyLensInset(gfx::Context& ctx, const gfx::Rect& frame);

// The flash and manual-control glyphs' inset: translate by 10 % of the frame's width on both
// axes, then scale by 0.8.
void applyGlyphInset(gfx::Context& ctx, const gfx::Rect& frame);

// The group of the flash and manual-control glyphs, computed from the frame's own numbers:
// left minX + floor(0.25·W + 0.5), top minY + floor(0.25·H + 0.5), width floor(0.75·W + 0.5)
// − floor(0.25·W + 0.5), height floor(0.75·W + 0.5) − floor(0.25·H + 0.5) (its bottom edge, like
// the inset's translation, taken from the width). (16, 16, 32, 32) for a 64-point square.
gfx::Rect glyphGroup(const gfx::Rect& frame);

// The current context when there is one and the frame has room, else null: the routine named
// then draws nothing (each failure is logged once per routine).
std::shared_ptr<gfx::Context> beginIcon(std::string_view routine, const gfx::Rect& frame);

}  // namespace artwork
