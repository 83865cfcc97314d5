/*
 * Paints badges at fixed coordinates into the current graphics context. The argument-free routines
 * hand their literals to drawNotchFileFormatBadge or drawTwoBand, and those two do the painting.
 * Both collect the context, colours and fonts before the first fill or stroke, so a missing one
 * cannot leave a half-painted badge. They then paint from back to front, because later fills cover
 * earlier ones.
 */
#include "artwork/IconText.h"
#include "artwork/NotchFileFormatBadges.h"

#include "artwork/FontFeatures.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Path.h"

#include <memory>
#include <optional>

namespace notch_file_format_badges {

// Holds a share of the context, so the reference the drawing routines take from it stays valid
// while the Badge lives.
struct Badge {
    std::shared_ptr<gfx::Context> ctx;
    gfx::Color orange;
    gfx::Color dark;
};

// The context, "Orange" and the badge dark, or nothing.
std::optional<Badge> beginBadge(std::string_view routine) {
    auto ctx = artwork::requireContext(routine);
    if (!ctx) return std::nullopt;
    const std::optional<gfx::Color> orange = artwork::assetColor("Orange");
    if (!orange) return std::nullopt;
    // The 1s are starting values for getRed to overwrite; alpha is not asked for because the dark
    // is built opaque. A red of 0.5, for instance, becomes 0.1.
    double r = 1, g = 1, b = 1;
    orange->getRed(&r, &g, &b, nullptr);
    return Badge{std::move(ctx), *orange, gfx::Color(r * 0.2, g * 0.2, b * 0.2, 1)};
}

// The rectangles are in badge coordinates, not relative to the band, and corners is a bit mask of
// the band corners to round.
struct TwoBand {
    unsigned corners;
    gfx::Rect band;
    std::string_view prefix;
    gfx::Rect prefixFrame;
    std::string_view format;
    gfx::Rect formatFrame;
};

void drawTwoBand(std::string_view routine, const TwoBand& t) {
    const auto badge = beginBadge(routine);
    if (!badge) return;
    const auto bold = artwork::requireFont("SofiaSans-Regular_Bold", 12);
    const auto medium = artwork::requireFont("SofiaSans-Regular_Medium", 13);
    if (!bold || !medium) return;
    gfx::Context& ctx = *badge->ctx;
    ctx.setFillColor(badge->orange);
    // The box spans x 15 to 49 and y 18 to 44. A band inset by 0.5 leaves that much of it as a
    // rim, and the band's radius 4.5 is 5 less the inset, which keeps the two curves parallel.
    ctx.fillPath(gfx::Path::roundedRect({15, 18, 34, 26}, 5));
    ctx.setFillColor(badge->dark);
    ctx.fillPath(gfx::Path::roundedRect(t.band, t.corners, {4.5, 4.5}));
    ctx.setShouldSmoothFonts(true);
    gfx::AttributedString(t.prefix, artwork::centredTextAttributes(artwork::withSmallCaps(*bold), badge->dark, 0))
        .drawInRect(t.prefixFrame);
    gfx::AttributedString(t.format, artwork::centredTextAttributes(*medium, badge->orange, 0.2))
        .drawInRect(t.formatFrame);
}

constexpr unsigned kTopCorners = gfx::topLeft | gfx::topRight;
constexpr unsigned kBottomCorners = gfx::bottomLeft | gfx::bottomRight;

}  // namespace notch_file_format_badges

void drawNotchFileFormatBadge(std::string_view text) {
    const auto badge = notch_file_format_badges::beginBadge("drawNotchFileFormatBadge");
    if (!badge) return;
    const auto medium = artwork::requireFont("SofiaSans-Regular_Medium", 13);
    if (!medium) return;
    gfx::Context& ctx = *badge->ctx;
    const gfx::Path box = gfx::Path::roundedRect({15.5, 24, 33, 16}, 4);
    ctx.setStrokeColor(badge->orange);
    // The stroke straddles the path and the fill then covers its inner half, so 0.5 of orange
    // stays visible outside. Swapping the two would show the full width.
    ctx.strokePath(box);
    ctx.setFillColor(badge->dark);
    ctx.fillPath(box);
    ctx.setShouldSmoothFonts(true);
    gfx::AttributedString(text, artwork::centredTextAttributes(*medium, badge->orange, 0.2))
        .drawInRect({0, 24.5, 64, 20});
}

void drawNotchFileFormatJPGIcon() { drawNotchFileFormatBadge("JPG"); }
void drawNotchFileFormatTIFFIcon() { drawNotchFileFormatBadge("TIFF"); }
void drawNotchFileFormatPNGIcon() { drawNotchFileFormatBadge("PNG"); }
void drawNotchFileFormatRAWIcon() { drawNotchFileFormatBadge("RAW"); }
void drawNotchFileFormatHEIFIcon() { drawNotchFileFormatBadge("HEIF"); }

// The band ends at y 34, which leaves the orange strip from 34 to 44 for the prefix.
void drawNotchFileFormatJPGHIIcon() {
    notch_file_format_badges::drawTwoBand("drawNotchFileFormatJPGHIIcon",
                {notch_file_format_badges::kTopCorners, {15.5, 18.5, 33, 15.5}, "high", {16, 31, 32,
                    12}, "JPG", {0, 18.5, 64, 20}});
}

void drawNotchFileFormatHEIFHIIcon() {
    notch_file_format_badges::drawTwoBand("drawNotchFileFormatHEIFHIIcon",
                {notch_file_format_badges::kTopCorners, {15.5, 18.5, 33, 15.5}, "high", {16, 31, 32,
                    12}, "HEIF", {0, 19, 64, 20}});
}

// Here the band starts at y 28, so the prefix strip lies above it, from 18 to 28.
void drawNotchFileFormatPRORAWIcon() {
    notch_file_format_badges::drawTwoBand("drawNotchFileFormatPRORAWIcon",
                {notch_file_format_badges::kBottomCorners, {15.5, 28, 33, 15.5}, "pro", {16, 15.8,
                    32, 12}, "RAW", {0, 28, 64, 20}});
}

namespace artwork {

std::vector<IconEntry> notchFileFormatBadges() {
    const gfx::Size size{64, 64};
    // The stored lambda copies the routine pointer, so no entry refers back to this function's
    // locals.
    auto entry = [&](const char* name, void (*routine)()) {
        return IconEntry{name, size, [routine](const gfx::Rect&) { routine(); }};
    };
    return {
        entry("NotchFileFormatJPG", drawNotchFileFormatJPGIcon),
        entry("NotchFileFormatJPGHI", drawNotchFileFormatJPGHIIcon),
        entry("NotchFileFormatTIFF", drawNotchFileFormatTIFFIcon),
        entry("NotchFileFormatPNG", drawNotchFileFormatPNGIcon),
        entry("NotchFileFormatRAW", drawNotchFileFormatRAWIcon),
        entry("NotchFileFormatHEIF", drawNotchFileFormatHEIFIcon),
        entry("NotchFileFormatHEIFHI", drawNotchFileFormatHEIFHIIcon),
        entry("NotchFileFormatPRORAW", drawNotchFileFormatPRORAWIcon),
    };
}

}  // namespace artwork
