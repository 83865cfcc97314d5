/*
 * Gathers what a two-tone icon routine needs before its first stroke, the context first and then
 * both tints, and gives up at the first one missing, so without a context no colour is looked up.
 */
#include "artwork/SettingsIconStyle.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/IconGeometry.h"

namespace artwork {

std::optional<SettingsTints> settingsTints() {
    const auto tint = assetColor("Tint");
    if (!tint) return std::nullopt;
    const auto dark = assetColor("Tint Dark");
    if (!dark) return std::nullopt;
    return SettingsTints{*tint, *dark};
}

std::optional<SettingsIconStart> beginSettingsIcon(std::string_view routine, const gfx::Rect& frame) {
    auto ctx = beginIcon(routine, frame);
    if (!ctx) return std::nullopt;
    const auto tints = settingsTints();
    if (!tints) return std::nullopt;
    return SettingsIconStart{std::move(ctx), *tints};
}

}  // namespace artwork
