/*
 * Draws the auto icons of the ISO and duration screen, one for each pairing of quantity and set.
 * The public routines only fix those two choices and pass them to paintAutoIcon, which fetches the
 * context and line colour together and leaves the layout to drawPadlockBesideValue. The list at
 * the end offers the same routines to the icon sheet.
 */
#include "artwork/IsoDurationAutoIcons.h"

#include "artwork/AutoLockIcons.h"
#include "artwork/IsoDurationValueIcons.h"
#include "platform/gfx/Context.h"

namespace iso_duration_auto_icons {

using Quantity = artwork::IsoDurationQuantity;

// The picture in the set's line colour beside the open padlock, white in both sets.
void paintAutoIcon(const gfx::Rect& frame, double lineWidth, Quantity quantity, bool strip) {
    // Without a canvas nothing is drawn. In the preview set only a missing context causes that, as
    // its colour is fixed; the strip set also needs "GreyBright".
    if (const auto canvas = artwork::isoDurationCanvas(strip))
        artwork::drawPadlockBesideValue(*canvas->ctx, frame, quantity, lineWidth, canvas->color,
                                        artwork::drawOpenPadlock, gfx::Color::white());
}

}  // namespace iso_duration_auto_icons

// The last argument picks the set whose line colour is used: true for the control strip, false for
// the preview button.
void drawControlStripIsoAutoIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_auto_icons::paintAutoIcon(frame, lineWidth, iso_duration_auto_icons::Quantity::iso,
                                           true);
}

void drawPreviewButtonIsoAutoIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_auto_icons::paintAutoIcon(frame, lineWidth, iso_duration_auto_icons::Quantity::iso,
                                           false);
}

void drawControlStripDurationAutoIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_auto_icons::paintAutoIcon(frame, lineWidth,
                                           iso_duration_auto_icons::Quantity::duration, true);
}

void drawPreviewButtonDurationAutoIcon(const gfx::Rect& frame, double lineWidth) {
    iso_duration_auto_icons::paintAutoIcon(frame, lineWidth,
                                           iso_duration_auto_icons::Quantity::duration, false);
}

namespace artwork {

std::vector<IconEntry> isoDurationAutoIcons() {
    const gfx::Size rect{72, 40};
    // Each entry has its width bound in, so the sheet passes only a frame.
    return {
        {"drawControlStripIsoAutoIcon", rect, withLineWidth(drawControlStripIsoAutoIcon, 2)},
        {"drawPreviewButtonIsoAutoIcon", rect, withLineWidth(drawPreviewButtonIsoAutoIcon, 2)},
        {"drawControlStripDurationAutoIcon", rect,
         withLineWidth(drawControlStripDurationAutoIcon, 2)},
        {"drawPreviewButtonDurationAutoIcon", rect,
         withLineWidth(drawPreviewButtonDurationAutoIcon, 2)},
    };
}

}  // namespace artwork
