/*
 * Draws contact sheets of the application's icons and writes them as PNG files, a light and a dark
 * one for each family. Writing starts from the table of families, renders each one twice and saves
 * each bitmap under a name built from the family and the appearance. Rendering works in two passes
 * over the same icons: the first measures the sheet, the second draws it, and both must advance by
 * the same amounts. The appearance is shared state outside the sheet, so a scope object sets it
 * before any icon draws and restores it afterwards.
 */
#include "host/IconSheet.h"

#include "artwork/AutoLockIcons.h"
#include "artwork/ButtonGlyphs.h"
#include "artwork/ControlCenterLineIcons.h"
#include "artwork/ControlCenterModeIcons.h"
#include "artwork/ExposureAidIcons.h"
#include "artwork/FlashModeIcons.h"
#include "artwork/FocusIcons.h"
#include "artwork/FormatBadges.h"
#include "artwork/IsoDurationAutoIcons.h"
#include "artwork/IsoDurationLockIcons.h"
#include "artwork/IsoDurationValueIcons.h"
#include "artwork/LensIcons.h"
#include "artwork/LivePhotoIndicatorPaths.h"
#include "artwork/MediaTypeBadges.h"
#include "artwork/MetadataGlyphs.h"
#include "artwork/QuickSettingsBadgeIcons.h"
#include "artwork/QuickSettingsDrawerIcons.h"
#include "artwork/SettingsAboutIcons.h"
#include "artwork/SettingsDocumentIcons.h"
#include "artwork/SettingsPreferenceIcons.h"
#include "artwork/SmallLensIcons.h"
#include "artwork/WhiteBalanceLightSourceIcons.h"
#include "artwork/WhiteBalancePickerIcons.h"
#include "artwork/LivePhotoInfoIcon.h"
#include "artwork/LivePhotoMetadataBadge.h"
#include "artwork/LivePhotoNotchIcon.h"
#include "artwork/MetadataBadges.h"
#include "artwork/NotchFileFormatBadges.h"
#include "artwork/NotchShootingModeIcons.h"
#include "artwork/QuickGuideButtons.h"
#include "artwork/QuickGuideIllustrations.h"
#include "artwork/QuickSettingsFileFormatTiles.h"
#include "artwork/QuickSettingsGeoGridLevelTiles.h"
#include "artwork/QuickSettingsShootingModeTiles.h"
#include "artwork/ShotModeInfoIcons.h"
#include "artwork/ContextMenuIcons.h"
#include "artwork/DeviceInfoCameraIcons.h"
#include "artwork/DeviceInfoDetailIcons.h"
#include "artwork/DeviceInfoExposureIcons.h"
#include "artwork/PermissionIcons.h"
#include "artwork/SettingsDepthIcons.h"
#include "artwork/SettingsSupportIcons.h"
#include "artwork/SiriScreenShortcutIcons.h"
#include "artwork/SiriShortcutCameraIcons.h"
#include "artwork/SiriShortcutModeIcons.h"
#include "artwork/SocialNetworkIcons.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageContext.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace icon_sheet {

constexpr double kMargin = 8;      // points around and between cells
constexpr double kCaption = 16;    // height of the line that names an icon
// The largest scale also appears as the literal 3 in both row-height sums of render, so a change
// here must be made there too, or rows overlap or leave gaps.
constexpr double kScales[] = {1, 2, 3};
// The grounds are picked by hand in render rather than resolved by name. Both pairs are dark,
// which lets one light caption colour serve both appearances.
const gfx::Color kGround(0.16, 0.16, 0.17, 1);
const gfx::Color kCell(0.24, 0.24, 0.25, 1);
const gfx::Color kDarkGround(0.04, 0.04, 0.05, 1);
const gfx::Color kDarkCell(0.1, 0.1, 0.11, 1);

// Switches the thread's appearance for the life of the scope, so that the named colours resolve
// in it, and puts the previous one back.
class AppearanceScope {
public:
    // The initialisers read both current styles before the body overwrites them; read any later,
    // the old values would be lost.
    explicit AppearanceScope(gfx::InterfaceStyle style)
        : previous_(gfx::Color::currentStyle()), previousScreen_(ui::Screen::main()->userInterfaceStyle()) {
        // The main screen's appearance too: the context-menu icons take their ink from it.
        ui::Screen::main()->setUserInterfaceStyle(style == gfx::InterfaceStyle::dark ? ui::UserInterfaceStyle::dark
                                                                                     : ui::UserInterfaceStyle::light);
        gfx::Color::setCurrentStyle(style);
    }
    // The two styles are restored from separate saved values, because they need not have agreed
    // before the scope began. This also runs when drawing throws, so a failed sheet doesn't leave
    // its appearance behind.
    ~AppearanceScope() {
        ui::Screen::main()->setUserInterfaceStyle(previousScreen_);
        gfx::Color::setCurrentStyle(previous_);
    }
    // A copy would restore the saved styles a second time, at the end of its own life, and could
    // undo a change made since.
    AppearanceScope(const AppearanceScope&) = delete;
    AppearanceScope& operator=(const AppearanceScope&) = delete;

private:
    gfx::InterfaceStyle previous_;
    ui::UserInterfaceStyle previousScreen_;
};

// Used both to measure the captions and to draw them. The two must share one font, or the sheet's
// width would not fit the text.
gfx::TextAttributes captionStyle() {
    gfx::TextAttributes caption;
    caption.font = gfx::Font::systemFont(11);
    caption.foregroundColor = gfx::Color(0.85, 0.85, 0.87, 1);
    return caption;
}

}  // namespace icon_sheet

// Builds the whole table anew on each call. The order here is the order in which the sheets are
// written, and each name becomes a file name, so names must be unique: a repeated one would
// overwrite the earlier family's sheets.
std::vector<IconFamily> IconSheet::families() {
    return {
        {"format-badges", artwork::formatBadgeIcons()},
        {"media-type-badges", artwork::mediaTypeBadgeIcons()},
        {"metadata-glyphs", artwork::metadataGlyphIcons()},
        {"button-glyphs", artwork::buttonGlyphIcons()},
        {"auto-lock-icons", artwork::autoLockIcons()},
        {"focus-icons", artwork::focusIcons()},
        {"exposure-aid-icons", artwork::exposureAidIcons()},
        {"iso-duration-value-icons", artwork::isoDurationValueIcons()},
        {"iso-duration-auto-icons", artwork::isoDurationAutoIcons()},
        {"iso-duration-lock-icons", artwork::isoDurationLockIcons()},
        {"quick-settings-drawer-icons", artwork::quickSettingsDrawerIcons()},
        {"white-balance-picker-icons", artwork::whiteBalancePickerIcons()},
        {"white-balance-light-source-icons", artwork::whiteBalanceLightSourceIcons()},
        {"live-photo-indicator", artwork::livePhotoIndicatorIcons()},
        {"lens-icons", artwork::lensIcons()},
        {"small-lens-icons", artwork::smallLensIcons()},
        {"flash-mode-icons", artwork::flashModeIcons()},
        {"control-center-mode-icons", artwork::controlCenterModeIcons()},
        {"quick-settings-badge-icons", artwork::quickSettingsBadgeIcons()},
        {"control-center-line-icons", artwork::controlCenterLineIcons()},
        {"settings-preference-icons", artwork::settingsPreferenceIcons()},
        {"settings-about-icons", artwork::settingsAboutIcons()},
        {"settings-document-icons", artwork::settingsDocumentIcons()},
        {"quick-guide-buttons", artwork::quickGuideButtons()},
        {"quick-guide-illustrations", artwork::quickGuideIllustrations()},
        {"metadata-badges", artwork::metadataBadges()},
        {"live-photo-metadata-badge", artwork::livePhotoMetadataBadges()},
        {"quick-settings-file-format-tiles", artwork::quickSettingsFileFormatTiles()},
        {"quick-settings-geo-grid-level-tiles", artwork::quickSettingsGeoGridLevelTiles()},
        {"quick-settings-shooting-mode-tiles", artwork::quickSettingsShootingModeTiles()},
        {"shot-mode-info-icons", artwork::shotModeInfoIcons()},
        {"live-photo-info-icon", artwork::livePhotoInfoIcons()},
        {"notch-shooting-mode-icons", artwork::notchShootingModeIcons()},
        {"notch-file-format-badges", artwork::notchFileFormatBadges()},
        {"live-photo-notch-icon", artwork::livePhotoNotchIcons()},
        {"settings-depth-icons", artwork::settingsDepthIcons()},
        {"settings-support-icons", artwork::settingsSupportIcons()},
        {"device-info-camera-icons", artwork::deviceInfoCameraIcons()},
        {"device-info-exposure-icons", artwork::deviceInfoExposureIcons()},
        {"device-info-detail-icons", artwork::deviceInfoDetailIcons()},
        {"permission-icons", artwork::permissionIcons()},
        {"social-network-icons", artwork::socialNetworkIcons()},
        {"siri-shortcut-mode-icons", artwork::siriShortcutModeIcons()},
        {"siri-shortcut-camera-icons", artwork::siriShortcutCameraIcons()},
        {"siri-screen-shortcut-icons", artwork::siriScreenShortcutIcons()},
        {"context-menu-icons", artwork::contextMenuIcons()},
    };
}

// The family lens-icons gives lens-icons.png for light and lens-icons-dark.png for dark.
std::string IconSheet::fileName(const IconFamily& family, gfx::InterfaceStyle style) {
    return family.name + (style == gfx::InterfaceStyle::dark ? "-dark" : "") + ".png";
}

gfx::Bitmap IconSheet::render(const IconFamily& family) {
    return render(family, gfx::InterfaceStyle::light);
}

gfx::Bitmap IconSheet::render(const IconFamily& family, gfx::InterfaceStyle style) {
    // Declared first so that it covers the measuring and the drawing. The returned bitmap is
    // complete before the destructor puts the old appearance back.
    const icon_sheet::AppearanceScope appearance(style);
    const bool dark = style == gfx::InterfaceStyle::dark;
    const gfx::Color ground = dark ? icon_sheet::kDarkGround : icon_sheet::kGround;
    const gfx::Color cellGround = dark ? icon_sheet::kDarkCell : icon_sheet::kCell;
    // Every icon is drawn at its design size times 1, 2 and 3, so the columns are as wide as the
    // widest icon at each scale.
    double widest = 0;
    // Each row adds a caption, the icon at its largest scale and a margin. Icons 24 and 10 points
    // high give 8 + (16 + 72 + 8) + (16 + 30 + 8) = 158.
    double height = icon_sheet::kMargin;
    for (const auto& icon : family.icons) {
        widest = std::max(widest, icon.designSize.width);
        height += icon_sheet::kCaption + icon.designSize.height * 3 + icon_sheet::kMargin;
    }
    // With a widest icon of 24 points this is 8 + 32 + 56 + 80 = 176. A family without icons still
    // gets a sheet, 32 by 8, showing only the ground.
    double width = icon_sheet::kMargin;
    for (double s : icon_sheet::kScales) width += widest * s + icon_sheet::kMargin;
    // A long name can be wider than the three columns. A caption 200 points wide over icons 10
    // points wide needs 216, where the columns alone would take 92.
    for (const auto& icon : family.icons)
        width = std::max(width, 2 * icon_sheet::kMargin + gfx::AttributedString(icon.name,
            icon_sheet::captionStyle()).size().width);

    // The sheet itself is rendered at 1 pixel per point; each icon is scaled into its cell by the
    // context transform, so a 3x cell shows what a 3x screen shows.
    return gfx::renderImage({width, height}, 1.0, true, [&] {
        auto ctx = gfx::currentContext();
        ctx->setFillColor(ground);
        ctx->fillRect({0, 0, width, height});
        const gfx::TextAttributes caption = icon_sheet::captionStyle();
        double y = icon_sheet::kMargin;
        for (const auto& icon : family.icons) {
            gfx::AttributedString(icon.name, caption).drawAtPoint({icon_sheet::kMargin, y});
            y += icon_sheet::kCaption;
            double x = icon_sheet::kMargin;
            for (double s : icon_sheet::kScales) {
                // The cell has the icon's own size, not the column's, so the ground behind it
                // shows the exact frame the icon is given.
                const gfx::Rect cell{x, y, icon.designSize.width * s, icon.designSize.height * s};
                ctx->setFillColor(cellGround);
                ctx->fillRect(cell);
                // Each icon routine leaves its transform and colours behind: its caller's save
                // and restore contain them.
                ctx->saveGState();
                // Clips while coordinates are still the sheet's, which is what cell is measured
                // in. Artwork that reaches outside its frame is cut off instead of spilling into a
                // neighbour or a caption.
                ctx->clipToRect(cell);
                // Translation must come before scaling, so that the offset isn't multiplied too.
                // For a cell at (40, 24) and scale 2, the icon's point (5, 5) lands at (50, 34);
                // in the other order the cell's corner itself would move to (80, 48).
                ctx->translateCTM(cell.origin.x, cell.origin.y);
                ctx->scaleCTM(s, s);
                // The icon gets the same rectangle at each scale; only the transform enlarges it.
                icon.draw({0, 0, icon.designSize.width, icon.designSize.height});
                ctx->restoreGState();
                // Steps by the widest icon rather than this one, so that columns line up across
                // rows. For 24 points they start at 8, 40 and 96.
                x += widest * s + icon_sheet::kMargin;
            }
            // Must match the height sum above, less the caption already added.
            y += icon.designSize.height * 3 + icon_sheet::kMargin;
        }
    });
}

// An existing folder is not an error. On a failure, sheets already written stay on disk, but their
// list is not returned.
foundation::Result<std::vector<std::filesystem::path>> IconSheet::writeAll(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> written;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) return foundation::fail("cannot create " + folder.string() + ": " + ec.message());
    for (const auto& family : families()) {
        for (const gfx::InterfaceStyle style : {gfx::InterfaceStyle::light, gfx::InterfaceStyle::dark}) {
            const auto path = folder / fileName(family, style);
            if (const auto png = render(family, style).writePNG(path); !png) return png.failure();
            // Reached only once the file is written, so the list holds no failed path.
            written.push_back(path);
        }
    }
    return written;
}
