#include "host/IconSheet.h"

#include "artwork/AutoLockIcons.h"
#include "artwork/ButtonGlyphs.h"
#include "artwork/ExposureAidIcons.h"
#include "artwork/FocusIcons.h"
#include "artwork/FormatBadges.h"
#include "artwork/IsoDurationAutoIcons.h"
#include "artwork/IsoDurationLockIcons.h"
#include "artwork/IsoDurationValueIcons.h"
#include "artwork/MediaTypeBadges.h"
#include "artwork/MetadataGlyphs.h"
#include "artwork/QuickSettingsDrawerIcons.h"
#include "artwork/WhiteBalanceLightSourceIcons.h"
#include "artwork/WhiteBalancePickerIcons.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageContext.h"

#include <algorithm>
#include <cmath>
#include <system_error>

namespace {

constexpr double kMargin = 8;      // points around and between cells
constexpr double kCaption = 16;    // height of the line that names an icon
constexpr double kScales[] = {1, 2, 3};
const gfx::Color kGround(0.16, 0.16, 0.17, 1);
const gfx::Color kCell(0.24, 0.24, 0.25, 1);

gfx::TextAttributes captionStyle() {
    gfx::TextAttributes caption;
    caption.font = gfx::Font::systemFont(11);
    caption.foregroundColor = gfx::Color(0.85, 0.85, 0.87, 1);
    return caption;
}

}  // namespace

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
    };
}

gfx::Bitmap IconSheet::render(const IconFamily& family) {
    // Every icon is drawn at its design size times 1, 2 and 3, so the columns are as wide as the
    // widest icon at each scale.
    double widest = 0;
    double height = kMargin;
    for (const auto& icon : family.icons) {
        widest = std::max(widest, icon.designSize.width);
        height += kCaption + icon.designSize.height * 3 + kMargin;
    }
    double width = kMargin;
    for (double s : kScales) width += widest * s + kMargin;
    for (const auto& icon : family.icons)
        width = std::max(width, 2 * kMargin + gfx::AttributedString(icon.name, captionStyle()).size().width);

    // The sheet itself is rendered at 1 pixel per point; each icon is scaled into its cell by the
    // context transform, so a 3x cell shows what a 3x screen shows.
    return gfx::renderImage({width, height}, 1.0, true, [&] {
        auto ctx = gfx::currentContext();
        ctx->setFillColor(kGround);
        ctx->fillRect({0, 0, width, height});
        const gfx::TextAttributes caption = captionStyle();
        double y = kMargin;
        for (const auto& icon : family.icons) {
            gfx::AttributedString(icon.name, caption).drawAtPoint({kMargin, y});
            y += kCaption;
            double x = kMargin;
            for (double s : kScales) {
                const gfx::Rect cell{x, y, icon.designSize.width * s, icon.designSize.height * s};
                ctx->setFillColor(kCell);
                ctx->fillRect(cell);
                // Each icon routine leaves its transform and colours behind: its caller's save
                // and restore contain them.
                ctx->saveGState();
                ctx->clipToRect(cell);
                ctx->translateCTM(cell.origin.x, cell.origin.y);
                ctx->scaleCTM(s, s);
                icon.draw({0, 0, icon.designSize.width, icon.designSize.height});
                ctx->restoreGState();
                x += widest * s + kMargin;
            }
            y += icon.designSize.height * 3 + kMargin;
        }
    });
}

std::vector<std::filesystem::path> IconSheet::writeAll(const std::filesystem::path& folder,
                                                       std::string* error) {
    std::vector<std::filesystem::path> written;
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        if (error) *error = "cannot create " + folder.string() + ": " + ec.message();
        return written;
    }
    for (const auto& family : families()) {
        const auto path = folder / (family.name + ".png");
        if (!render(family).writePNG(path, error)) return written;
        written.push_back(path);
    }
    return written;
}
