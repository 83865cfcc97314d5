#include "artwork/IsoDurationLockIcons.h"

#include "artwork/AutoLockIcons.h"
#include "artwork/IconCanvas.h"
#include "artwork/IconGeometry.h"
#include "artwork/IsoDurationValueIcons.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"

#include <optional>

namespace iso_duration_lock_icons {

using Quantity = artwork::IsoDurationQuantity;

// The lock-open icon's body and shackle group, measured in the frame; its shackle and gap in the
// shackle group.
constexpr artwork::BoxFractions kLockOpenBody{0.325, 0.475, 0.675, 0.75};
constexpr artwork::BoxFractions kShackleGroup{0.4, 0.275, 0.65, 0.675};
constexpr artwork::BoxFractions kShackle{0, 0, 0.8, 1};
constexpr artwork::ShackleGap kGap{0.6, 0.21875, 1, 0.59375};

// The padlock is "Orange" in both sets, the picture in the set's line colour.
void paintLockIcon(const gfx::Rect& frame, double lineWidth, Quantity quantity, bool strip) {
    const auto canvas = artwork::IconCanvas::withAssetColor("Orange");
    if (!canvas) return;
    const std::optional<gfx::Color> line = artwork::isoDurationLineColor(strip);
    if (!line) return;
    artwork::drawPadlockBesideValue(*canvas->ctx, frame, quantity, lineWidth, *line,
                                    artwork::drawSidePadlock, canvas->color);
}

}  // namespace iso_duration_lock_icons

void drawControlStripIsoLockIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_lock_icons::paintLockIcon(frame, lineWidth, iso_duration_lock_icons::Quantity::iso,
                                           true);
}

void drawPreviewButtonIsoLockIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_lock_icons::paintLockIcon(frame, lineWidth, iso_duration_lock_icons::Quantity::iso,
                                           false);
}

void drawControlStripDurationLockIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_lock_icons::paintLockIcon(frame, lineWidth,
                                           iso_duration_lock_icons::Quantity::duration, true);
}

void drawPreviewButtonDurationLockIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_lock_icons::paintLockIcon(frame, lineWidth,
                                           iso_duration_lock_icons::Quantity::duration, false);
}

// White in both sets, so the strip and preview routines are the same drawing.
void drawControlStripDurationLockOpenIcon(const gfx::Rect& frame) {
    const auto ctx = artwork::iconContext();
    if (!ctx) return;
    const gfx::Color white = gfx::Color::white();
    artwork::scaleThenTranslate(*ctx, 0.9, 0.05 * frame.width(), 0.05 * frame.width());

    white.setFill();
    artwork::padlockBody(artwork::snappedBox(frame, iso_duration_lock_icons::kLockOpenBody)).fill();

    // The shackle goes into a layer of its own, so erasing its gap leaves the body and whatever
    // lies beneath the icon untouched.
    const gfx::Rect group = artwork::snappedBox(frame, iso_duration_lock_icons::kShackleGroup);
    const gfx::Path shackle = artwork::padlockShackle(artwork::snappedBox(group,
        iso_duration_lock_icons::kShackle));
    artwork::strokeShackleWithGap(*ctx, shackle, group, iso_duration_lock_icons::kGap, white);
}

void drawPreviewButtonDurationLockOpenIcon(const gfx::Rect& frame) {
    drawControlStripDurationLockOpenIcon(frame);
}

namespace artwork {

std::vector<IconEntry> isoDurationLockIcons() {
    const gfx::Size rect{72, 40};
    const gfx::Size box{40, 40};
    return {
        {"drawControlStripIsoLockIcon", rect, withLineWidth(drawControlStripIsoLockIcon, 2)},
        {"drawPreviewButtonIsoLockIcon", rect, withLineWidth(drawPreviewButtonIsoLockIcon, 2)},
        {"drawControlStripDurationLockIcon", rect,
         withLineWidth(drawControlStripDurationLockIcon, 2)},
        {"drawPreviewButtonDurationLockIcon", rect,
         withLineWidth(drawPreviewButtonDurationLockIcon, 2)},
        {"drawControlStripDurationLockOpenIcon", box, drawControlStripDurationLockOpenIcon},
        {"drawPreviewButtonDurationLockOpenIcon", box, drawPreviewButtonDurationLockOpenIcon},
    };
}

}  // namespace artwork
