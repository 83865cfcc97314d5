/*
 * Holds the steps a tile routine is built from. A routine first calls begin, which yields the
 * context and colours or nothing, then uses that tile to draw the glyph and the caption. The
 * glyph's transform is undone before drawGlyph returns, so the caption is placed in the caller's
 * coordinates.
 */
#include "artwork/QuickSettingsTileLayout.h"

#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"

#include <cmath>
#include <string>

namespace artwork {

// For a 56-point frame h is 53, the split is floor(44.5) = 44, and the band starts at 42 and is 9
// high.
gfx::Rect quickSettingsCaptionBand(const gfx::Rect& frame) {
    const double h = frame.height() - 3;
    const double split = std::floor(h * 0.83019 + 0.5);
    return {frame.minX(), split - 2, frame.width(), h - split};
}

// The context and frame are checked before the colour lookup, and a tile leaves here only with its
// real orange in place of the empty one it is built with.
std::optional<QuickSettingsTile> QuickSettingsTile::begin(std::string_view routine,
                                                          const gfx::Rect& frame) {
    auto ctx = requireContext(routine);
    if (!ctx || !requireFrame(frame, routine)) return std::nullopt;
    QuickSettingsTile tile{std::move(ctx), gfx::Color(1, 1, 1, 1), gfx::Color(0.69, 0.722, 0.753, 1),
                           {}};
    const std::optional<gfx::Color> orange = assetColor("Orange");
    if (!orange) return std::nullopt;
    tile.orange = *orange;
    return tile;
}

gfx::Color QuickSettingsTile::darkFill() const { return shadowTone(lightGrey, 0.4); }

void QuickSettingsTile::drawGlyph(bool showLabel, TilePlacement placement,
                                  const std::function<void(gfx::Context&)>& glyph) const {
    ctx->saveGState();
    if (placement == TilePlacement::fileFormat) {
        ctx->translateCTM(0, showLabel ? -5.5 : 0);
    } else {
        // The offset is not scaled: a 44-unit design covers 8.6 to 48.2, or 2.7 to 42.3 when
        // lifted for the caption.
        translateThenScale(*ctx, 8.6, showLabel ? 2.7 : 8.6, 0.9);
    }
    glyph(*ctx);
    ctx->restoreGState();
}

void QuickSettingsTile::drawCaption(bool showLabel, const gfx::Rect& frame, double labelFontSize,
                                    const TileCaption& caption) const {
    if (!showLabel) return;
    const std::string text = resources::localizedString(caption.key, caption.comment);
    gfx::TextAttributes attributes;
    // From system version 16 on, labelFontSize has no effect.
    attributes.font = ui::Device::current()->isSystemVersionAtLeast(16)
                          ? gfx::Font::systemFont(10, gfx::FontWeight::medium, gfx::FontWidth::condensed)
                          : gfx::Font::systemFont(labelFontSize, gfx::FontWeight::semibold);
    attributes.foregroundColor = orange;
    attributes.alignment = gfx::TextAlignment::center;
    const gfx::AttributedString string(text, attributes);
    const gfx::Rect band = quickSettingsCaptionBand(frame);
    // Measured at the width it is drawn in, so that line breaks agree.
    const double t = string.boundingRect(band.width()).height();
    ctx->saveGState();
    ctx->clipToRect(band);
    // Text taller than the band gets a negative offset and is trimmed equally above and below: 12
    // points in a 9-point band start 1.5 above it.
    string.drawInRect({band.minX(), band.minY() + (band.height() - t) * 0.5, band.width(), t});
    ctx->restoreGState();
}

std::vector<IconEntry> quickSettingsTileEntries(std::span<const std::pair<const char*, TileRoutine>> tiles) {
    std::vector<IconEntry> entries;
    for (const auto& [name, routine] : tiles) {
        // The routine pointer is captured by value, so the entry does not depend on the span's
        // storage.
        entries.push_back({name, {56, 56}, [routine](const gfx::Rect& f) { routine(false, f, 8); }});
        entries.push_back(
            {std::string(name) + " with caption", {56, 56}, [routine](const gfx::Rect& f) { routine(true, f, 8); }});
    }
    return entries;
}

}  // namespace artwork
