#pragma once
// The layout every quick-settings tile shares: a 56 x 56 point design at the origin of the
// context's coordinate space, a glyph drawn at fixed design coordinates inside a saved state and
// lifted when the caption is shown, and the caption, a localised word in "Orange" centred in a
// band under the glyph. The frame a tile is given places only the caption band.
//
// Two placements of the glyph:
//   file-format tiles  translate (0, 0), or (0, −5.5) with the caption; no scale
//   glyph tiles        translate (8.6, 8.6), or (8.6, 2.7) with the caption; then scale by 0.9
//
// The caption is the system font: condensed medium at 10 points on system version 16 or later,
// semibold at the label font size before it.

#include "artwork/IconSheetEntry.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Geometry.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace artwork {

enum class TilePlacement { fileFormat, glyph };

struct TileCaption {
    std::string_view key;
    std::string_view comment;
};

// The band the caption is centred in, for a frame of height h: the frame's minX and width, top
// floor((h − 3) × 0.83019 + 0.5) − 2 from the coordinate space's origin, and height
// (h − 3) − floor((h − 3) × 0.83019 + 0.5).
gfx::Rect quickSettingsCaptionBand(const gfx::Rect& frame);

// A tile being drawn: its context and colours, found before anything is drawn.
struct QuickSettingsTile {
    std::shared_ptr<gfx::Context> ctx;
    gfx::Color white;
    gfx::Color lightGrey;
    gfx::Color orange;

    // The current context, the fixed colours and "Orange"; nothing (and nothing drawn) when the
    // context or "Orange" is missing or the frame has no room.
    static std::optional<QuickSettingsTile> begin(std::string_view routine, const gfx::Rect& frame);

    // The light grey darkened by 0.4: the box fills and prefixes of the file-format tiles.
    gfx::Color darkFill() const;

    // Draws the glyph inside a saved state under the placement's transform.
    void drawGlyph(bool showLabel, TilePlacement placement,
                   const std::function<void(gfx::Context&)>& glyph) const;

    // Draws the caption when showLabel is true: the key's text centred in the band, clipped to it.
    void drawCaption(bool showLabel, const gfx::Rect& frame, double labelFontSize,
                     const TileCaption& caption) const;
};

// A tile routine: (showLabel, frame, labelFontSize).
using TileRoutine = void (*)(bool showLabel, const gfx::Rect& frame, double labelFontSize);

// The icon sheet's entries of the named tiles, in the drawer's 56 x 56 frame with label font size
// 8: each tile without its caption, then with it (its name followed by " with caption").
std::vector<IconEntry> quickSettingsTileEntries(std::span<const std::pair<const char*, TileRoutine>> tiles);

}  // namespace artwork
