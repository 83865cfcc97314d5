/*
 * Pairs the current drawing context with one colour, so that a routine gets both or nothing. Each
 * factory looks for the context first and returns early without it, so a missing colour is not
 * looked up or logged when nothing could be drawn.
 */
#include "artwork/IconCanvas.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"

#include <utility>

namespace artwork {

std::optional<IconCanvas> IconCanvas::withAssetColor(std::string_view name) {
    auto ctx = iconContext();
    if (!ctx) return std::nullopt;
    const std::optional<gfx::Color> color = assetColor(name);
    if (!color) return std::nullopt;
    return IconCanvas{std::move(ctx), *color};
}

std::optional<IconCanvas> IconCanvas::forRoutine(std::string_view routine, const gfx::Rect& frame,
                                                 std::string_view colorName) {
    auto ctx = beginIcon(routine, frame);
    if (!ctx) return std::nullopt;
    const std::optional<gfx::Color> color = assetColor(colorName);
    if (!color) return std::nullopt;
    return IconCanvas{std::move(ctx), *color};
}

std::optional<IconCanvas> IconCanvas::withColor(const gfx::Color& color) {
    auto ctx = iconContext();
    if (!ctx) return std::nullopt;
    return IconCanvas{std::move(ctx), color};
}

// Only the strip set can fail on a missing asset; the white set needs just a context.
std::optional<IconCanvas> IconCanvas::forIconSet(bool strip) {
    return strip ? withAssetColor("GreyBright") : withColor(gfx::Color::white());
}

}  // namespace artwork
