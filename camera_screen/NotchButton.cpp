#include "camera_screen/NotchButton.h"

#include "artwork/FormatBadges.h"
#include "camera_screen/ControlCenterButtonType.h"

NotchButton::NotchButton() : ui::View(gfx::Rect{}) { setOpaque(false); }

void NotchButton::draw(const gfx::Rect& /*rect*/) {
    using T = ControlCenterButtonType;
    const auto kind = control_center_button_type::fromRaw(iconNumber);
    if (!kind) return;
    const auto area = bounds();
    // A format badge across the middle of the badge's square.
    const gfx::Rect badge{{area.size.width * 0.2, area.size.height * 0.38}, {area.size.width * 0.6, area.size.height * 0.24}};
    const double line = 1.0, radius = badge.size.height * 0.2;
    switch (*kind) {
        case T::quickSettings:
        case T::quickSettingsJPEG:
        case T::quickSettingsJPEGHI: drawFormatBadgeJPEG(badge, line, radius); break;
        case T::quickSettingsTIFF: drawFormatBadgeTIFF(badge, line, radius); break;
        case T::quickSettingsPNG: drawFormatBadgePNG(badge, line, radius); break;
        case T::quickSettingsHEIF:
        case T::quickSettingsHEIFHI: drawFormatBadgeHEIC(badge, line, radius); break;
        case T::quickSettingsRAW:
        case T::quickSettingsRAWPLUS:
        case T::quickSettingsProRAW:
        case T::quickSettingsProRAWplus: drawFormatBadgeRAW(badge, line, radius); break;
        default: break;
    }
}
