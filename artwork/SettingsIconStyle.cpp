#include "artwork/SettingsIconStyle.h"

#include "artwork/IconGeometry.h"

namespace artwork {

std::optional<SettingsTints> settingsTints() {
    const auto tint = assetColor("Tint");
    if (!tint) return std::nullopt;
    const auto dark = assetColor("Tint Dark");
    if (!dark) return std::nullopt;
    return SettingsTints{*tint, *dark};
}

}  // namespace artwork
