#include "artwork/SettingsSupportIcons.h"

#include "artwork/ControlCenterIconStyle.h"
#include "artwork/EllipseArcs.h"
#include "artwork/IconGeometry.h"
#include "artwork/IconPreconditions.h"
#include "artwork/OutlineTable.h"
#include "artwork/SettingsDepthIcons.h"
#include "artwork/SettingsIconStyle.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Path.h"

#include <array>
#include <cmath>
#include <memory>
#include <optional>

namespace settings_support_icons {

using gfx::Color;
using gfx::Context;
using gfx::Path;
using gfx::Rect;

using artwork::AxisPoint;
using artwork::EllipseArcs;
using artwork::OutlineBar;

// The lifebuoy's ring: the inner circle first, anticlockwise from its top, then the outer one
// clockwise from its right, so that the inner disc stays empty under the non-zero rule.
constexpr EllipseArcs kInnerRing{0.5, 0.5, 0.29545, 0.29545, AxisPoint::top, false};
constexpr EllipseArcs kOuterRing{0.5, 0.5, 0.47727, 0.47727, AxisPoint::right, true};

Path lifebuoyRing(const Rect& box) {
    Path ring;
    kInnerRing.appendTo(ring, box);
    kOuterRing.appendTo(ring, box);
    return ring;
}

// The bands across the ring: top right, bottom right, bottom left, top left.
constexpr std::array<OutlineBar, 4> kBands{{
    {0.72727, 0.27273, 0.81818, 0.18182},
    {0.72727, 0.72727, 0.81818, 0.81818},
    {0.18182, 0.81818, 0.27273, 0.72727},
    {0.18182, 0.18182, 0.27273, 0.27273},
}};

// A centred label in one font and colour, with more attributes where given.
gfx::AttributedString label(const char* text, const gfx::Font& font, const Color& color,
                            gfx::TextAttributes more = {}) {
    more.font = font;
    more.foregroundColor = color;
    more.alignment = gfx::TextAlignment::center;
    return gfx::AttributedString(text, more);
}

}  // namespace settings_support_icons

void drawSettingsSupportIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect b = artwork::snappedBox(frame, 0.15625, 0.15625, 0.84375, 0.84375);
    artwork::fillIn(ctx, settings_support_icons::lifebuoyRing(b), start->tints.dark);
    for (const artwork::OutlineBar& band : settings_support_icons::kBands) {
        gfx::Path path;
        artwork::appendBar(path, b, band);
        artwork::strokeRoundJoined(ctx, path, 1, start->tints.tint);
    }
    gfx::Path rim = settings_support_icons::lifebuoyRing(b);
    rim.lineWidth = 1;
    artwork::strokeIn(ctx, rim, start->tints.tint);
}

void drawSettingsWhatsNewIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect box = artwork::halfPointBox(frame, 0.05, 0.25, 0.95, 0.75);
    artwork::fillThenStroke(ctx, gfx::Path::roundedRect(box, 4), start->tints.dark, 1,
                            start->tints.tint);
    ctx.setShouldSmoothFonts(true);
    const gfx::Font font = gfx::Font::systemFont(9, gfx::FontWeight::medium);
    ctx.drawText(settings_support_icons::label("NEW", font, start->tints.tint), {0, 11, 32, 20});
}

void drawSettingsUserManualIcon(const gfx::Rect& frame, double lineWidth) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    const auto georgia = artwork::requireFont("Georgia-Bold", 12);
    if (!georgia) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect m = artwork::halfPointBox(frame, 0.18, 0.18, 0.82, 0.82);
    artwork::fillThenStroke(ctx, gfx::Path::roundedRect(m, 4), start->tints.dark, lineWidth,
                            start->tints.tint);

    // The spine: its x from the book, its ends from the frame.
    const double inset = std::floor(frame.height() * 0.17) + 0.5;
    gfx::Path spine;
    spine.moveTo({m.minX() + 4, frame.minY() + inset});
    spine.lineTo({m.minX() + 4, frame.maxY() - inset});
    spine.lineTo({m.minX() + 4, frame.minY() + inset});
    spine.closePath();
    artwork::strokeRoundJoined(ctx, spine, 1, start->tints.tint);

    // Filled and outlined (a negative stroke width), slightly spaced.
    gfx::TextAttributes outlined;
    outlined.strokeColor = start->tints.tint;
    outlined.strokeWidth = -1;
    outlined.kern = 0.2;
    ctx.drawText(settings_support_icons::label("i", *georgia, start->tints.tint, outlined), {4.6,
        9.5, 26, 20});
}

void drawSettingsDarkModeIcon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    gfx::Context& ctx = *start->ctx;
    const gfx::Rect o = artwork::snappedBox(frame, 0.15625, 0.15625, 0.84375, 0.84375);
    artwork::fillThenStroke(ctx, gfx::Path::oval(o.insetBy(1, 1)), start->tints.dark, 1,
                            start->tints.tint);

    ctx.saveGState();
    // The moon: its box inset by a fifth of O's height on every side; the cut, one point smaller
    // and moved 3 points up and right, is taken out of it by the even-odd clip.
    const double inset = 0.2 * o.height();
    const gfx::Rect a = o.insetBy(inset, inset);
    const gfx::Rect k = a.insetBy(1, 1).offsetBy(3, -3);
    gfx::Path clip = gfx::Path::oval(k);
    clip.append(gfx::Path::oval(a));
    clip.usesEvenOddFillRule = true;
    ctx.clipToPath(clip);
    artwork::fillIn(ctx, gfx::Path::oval(a), start->tints.tint);
    ctx.restoreGState();
}

void drawSettingsMaxResolution48Icon(const gfx::Rect& frame) {
    const auto start = artwork::beginSettingsIcon(__func__, frame);
    if (!start) return;
    const auto sofia = artwork::requireFont("SofiaSans-Regular_Bold", 10);
    if (!sofia) return;
    gfx::Context& ctx = *start->ctx;
    artwork::paintFoldedPage(ctx, frame, start->tints.dark, start->tints.tint);

    // The badge starts at 0.49688 of the width while its width spans 0.29688 to 0.75312, so it
    // reaches past the page's right edge.
    const double w = frame.width(), h = frame.height();
    const gfx::Rect g{frame.minX() + std::floor(w * 0.49688) + 0.5,
                      frame.minY() + std::floor(h * 0.45312) + 0.5,
                 std::floor(w * 0.75312) - std::floor(w * 0.29688),
                 std::floor(h * 0.79688) - std::floor(h * 0.45312)};
    artwork::fillThenStroke(ctx, gfx::Path::roundedRect(g, 2.5), start->tints.dark, 1,
                            start->tints.dark);
    ctx.drawText(settings_support_icons::label("48", *sofia, start->tints.tint), g.offsetBy(0,
        -0.4));
}

namespace artwork {

std::vector<IconEntry> settingsSupportIcons() {
    const gfx::Size size{32, 32};
    return {
        {"drawSettingsSupportIcon", size, drawSettingsSupportIcon},
        {"drawSettingsWhatsNewIcon", size, drawSettingsWhatsNewIcon},
        {"drawSettingsUserManualIcon", size, withLineWidth(drawSettingsUserManualIcon, 1)},
        {"drawSettingsDarkModeIcon", size, drawSettingsDarkModeIcon},
        {"drawSettingsMaxResolution48Icon", size, drawSettingsMaxResolution48Icon},
    };
}

}  // namespace artwork
