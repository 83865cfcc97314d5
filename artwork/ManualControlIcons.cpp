/*
 * Maps a button kind to the routine that draws its icon, for two owners that share one table. The
 * two public hooks pass their arguments on with a flag that picks the strip or the preview column;
 * drawOwnerIcon turns the kind into a case index, reads that row, works out the rectangle and
 * calls the row's one or two routines. The table is constant and nothing is kept between calls.
 * Rows are found by position, so their order has to follow the declaration order of the kinds.
 */
#include "artwork/ManualControlIcons.h"

#include "artwork/AutoLockIcons.h"
#include "artwork/ExposureAidIcons.h"
#include "artwork/FocusIcons.h"
#include "artwork/IsoDurationAutoIcons.h"
#include "artwork/IsoDurationLockIcons.h"
#include "artwork/IsoDurationValueIcons.h"
#include "artwork/QuickSettingsDrawerIcons.h"
#include "artwork/WhiteBalanceLightSourceIcons.h"
#include "artwork/WhiteBalancePickerIcons.h"

#include <iterator>

namespace manual_control_icons {

using T = PreviewButtonType;
using Draw = void (*)(const gfx::Rect& frame);

// What a routine is given: nothing (no icon), the icon box, or the rectangle the owner's drawing
// method was asked to redraw.
enum class Frame { none, box, drawRect };

// One case of the index: the routines of the strip set and of the preview set, called in order
// with the same frame (a second routine only for the auto/lock pair).
struct IndexRow {
    // Already implied by the row's position, yet stored so that drawOwnerIcon can compare it with
    // the requested kind and draw nothing on a mismatch.
    T type;
    // With none, the two arrays are not looked at. A kind without an icon still needs its row,
    // since leaving it out would shift the rows after it.
    Frame frame;
    // Slots that a row leaves out are null: a single routine leaves the second slot null, and {}
    // leaves both.
    Draw strip[2];
    Draw preview[2];
};

// A routine that takes a line width, called with the owners' width of 2.
template <void (*routine)(const gfx::Rect&, double)>
void atWidth2(const gfx::Rect& frame) {
    // Adapts a routine with a second parameter to the one-parameter Draw type, so the table can
    // hold plain function pointers. The focus magnifier routines take two extra numbers and go
    // through captureless lambdas instead.
    routine(frame, 2);
}

// Rows in declaration order: row i belongs to the case with case index i.
constexpr IndexRow kIndex[] = {
    {T::none, Frame::none, {}, {}},
    {T::autoLockHorizontal, Frame::box, {drawControlStripAutoIcon, drawControlStripLockIcon},
     {drawPreviewButtonAutoIcon, drawPreviewButtonLockIcon}},
    {T::autoLockVertical, Frame::box, {drawControlStripAutoIcon, drawControlStripLockIcon},
     {drawPreviewButtonAutoIcon, drawPreviewButtonLockIcon}},
    {T::focusNearButton, Frame::box, {drawControlStripFocusNearIcon},
     {drawPreviewButtonFocusNearIcon}},
    {T::focusNormalButton, Frame::box, {drawControlStripAutoIcon}, {drawPreviewButtonAutoIcon}},
    {T::focusFarButton, Frame::box, {drawControlStripFocusFarIcon},
     {drawPreviewButtonFocusFarIcon}},
    {T::focusAutoButton, Frame::none, {}, {}},
    {T::focusLockButton, Frame::box, {drawControlStripLockIcon}, {drawPreviewButtonLockIcon}},
    {T::focusMagnifierButton, Frame::box,
     {[](const gfx::Rect& f) { drawControlStripFocusMagnifierIcon(f, 2, 1); }},
     {[](const gfx::Rect& f) { drawPreviewButtonFocusMagnifierIcon(f, 2, 1); }}},
    {T::expososureDurationButton, Frame::none, {}, {}},
    {T::expososureIsoButton, Frame::none, {}, {}},
    {T::exposureAutoButton, Frame::box, {drawControlStripAutoIcon}, {drawPreviewButtonAutoIcon}},
    {T::expososureLockButton, Frame::box, {drawControlStripLockIcon}, {drawPreviewButtonLockIcon}},
    {T::expososureHistogramButton, Frame::box, {drawControlStripHistogramIcon},
     {drawPreviewButtonHistogramIcon}},
    {T::isoDurationButton, Frame::none, {}, {}},
    {T::isoAutoButton, Frame::drawRect, {atWidth2<drawControlStripIsoAutoIcon>},
     {atWidth2<drawPreviewButtonIsoAutoIcon>}},
    {T::isoLockButton, Frame::drawRect, {atWidth2<drawControlStripIsoLockIcon>},
     {atWidth2<drawPreviewButtonIsoLockIcon>}},
    {T::durationAutoButton, Frame::drawRect, {atWidth2<drawControlStripDurationAutoIcon>},
     {atWidth2<drawPreviewButtonDurationAutoIcon>}},
    {T::durationLockButton, Frame::drawRect, {atWidth2<drawControlStripDurationLockIcon>},
     {atWidth2<drawPreviewButtonDurationLockIcon>}},
    {T::durationLockOpenButton, Frame::box, {drawControlStripDurationLockOpenIcon},
     {drawPreviewButtonDurationLockOpenIcon}},
    {T::isoButton, Frame::box, {atWidth2<drawControlStripIsoIcon>},
     {atWidth2<drawPreviewButtonIsoIcon>}},
    {T::durationButton, Frame::box, {atWidth2<drawControlStripDurationIcon>},
     {atWidth2<drawPreviewButtonDurationIcon>}},
    {T::unlockButton, Frame::box, {drawControlStripUnlockIcon}, {drawPreviewButtonUnlockIcon}},
    {T::whiteBalancePresetsButton, Frame::box, {drawControlStripWhiteBalancePresetsIcon},
     {drawPreviewButtonWhiteBalancePresetsIcon}},
    {T::whiteBalancePresetsButton2, Frame::box, {drawControlStripWhiteBalancePresets2Icon},
     {drawPreviewButtonWhiteBalancePresets2Icon}},
    {T::whiteBalanceTungstenButton, Frame::box, {drawControlStripWhiteBalanceTungstenIcon},
     {drawPreviewButtonWhiteBalanceTungstenIcon}},
    {T::whiteBalanceFlourescentButton, Frame::box, {drawControlStripWhiteBalanceFlourescentIcon},
     {drawPreviewButtonWhiteBalanceFlourescentIcon}},
    {T::whiteBalanceDaylightButton, Frame::box, {drawControlStripWhiteBalanceDaylightIcon},
     {drawPreviewButtonWhiteBalanceDaylightIcon}},
    {T::whiteBalanceCloudyButton, Frame::box, {drawControlStripWhiteBalanceCloudyIcon},
     {drawPreviewButtonWhiteBalanceCloudyIcon}},
    {T::whiteBalanceShadeButton, Frame::box, {drawControlStripWhiteBalanceShadeIcon},
     {drawPreviewButtonWhiteBalanceShadeIcon}},
    // In white balance the padlock belongs to the auto case and the Auto letter to the lock
    // case, the reverse of focus and exposure.
    {T::whiteBalanceAutoButton, Frame::box, {drawControlStripLockIcon},
     {drawPreviewButtonLockIcon}},
    {T::whiteBalanceLockButton, Frame::box, {drawControlStripAutoIcon},
     {drawPreviewButtonAutoIcon}},
    {T::whiteBalanceManualButton, Frame::box, {drawControlStripWhiteBalanceManualIcon},
     {drawPreviewButtonWhiteBalanceManualIcon}},
    {T::whiteBalanceHistogramButton, Frame::box, {drawControlStripHistogramIcon},
     {drawPreviewButtonHistogramIcon}},
    {T::manualWhiteBalanceSetButton, Frame::box,
     {atWidth2<drawControlStripManualWhiteBalanceSetIcon>},
     {atWidth2<drawPreviewButtonManualWhiteBalanceSetIcon>}},
    {T::manualWhiteBalanceCancelButton, Frame::box,
     {atWidth2<drawControlStripManualWhiteBalanceCancelIcon>},
     {atWidth2<drawPreviewButtonManualWhiteBalanceCancelIcon>}},
    {T::focusPeakingButton, Frame::box, {drawControlStripFocusPeakingIcon},
     {drawPreviewButtonFocusPeakingIcon}},
    {T::highlightShadowButton, Frame::box, {drawControlStripHighlightShadowIcon},
     {drawPreviewButtonHighlightShadowIcon}},
    {T::settingsButton, Frame::box, {atWidth2<drawControlStripSettingsIcon>},
     {atWidth2<drawPreviewButtonSettingsIcon>}},
    {T::closeButton, Frame::box, {atWidth2<drawControlStripCloseIcon>},
     {atWidth2<drawPreviewButtonCloseIcon>}},
    {T::questionMarkButton, Frame::box, {atWidth2<drawControlStripQuestionMarkIcon>},
     {atWidth2<drawPreviewButtonQuestionMarkIcon>}},
};
// Stops compilation when a kind is added without a row, or the reverse. Only the count is
// compared: two swapped rows still compile, and both kinds would then fail the type check in
// drawOwnerIcon and draw nothing.
static_assert(std::size(kIndex) == std::tuple_size_v<decltype(preview_button_type::allCases)>);

void drawOwnerIcon(PreviewButtonType type, const gfx::Rect& bounds, const gfx::Rect& drawRect,
                   bool strip) {
    // The owners hold the case index, and select by it rather than by the raw value.
    const std::size_t index = preview_button_type::caseIndex(type);
    // Keeps the table read in range whatever index comes back.
    if (index >= std::size(kIndex)) return;
    const IndexRow& row = kIndex[index];
    // A value that names no case reads as index 0, `none`.
    if (row.type != type || row.frame == Frame::none) return;
    // Box rows depend on bounds alone, drawRect rows on the caller's rectangle alone. With bounds
    // 60 x 50 and a redraw rectangle (0, 0, 60, 50), closeButton gets (10, 5, 40, 40), while
    // isoAutoButton gets (0, 0, 60, 50).
    const gfx::Rect frame =
        row.frame == Frame::drawRect ? drawRect : artwork::manualControlIconBox(bounds);
    // The auto/lock rows call the Auto routine first and the lock routine second, on the same
    // context with no save or restore between them, so a transform left by the first also acts on
    // the second. The null test skips the empty second slot of the single-routine rows.
    for (Draw draw : strip ? row.strip : row.preview)
        if (draw) draw(frame);
}

}  // namespace manual_control_icons

namespace artwork {

gfx::Rect manualControlIconBox(const gfx::Rect& bounds) {
    // Small bounds are not clamped: a width of 30 gives x = -5, so the box sticks out by 5 on
    // either side of bounds that start at 0.
    return {(bounds.width() - 40) * 0.5, (bounds.height() - 40) * 0.5, 40, 40};
}

}  // namespace artwork

// Differs from the preview hook only in the flag, so a change to the lookup or the frame belongs
// in drawOwnerIcon, where it reaches both owners.
void drawControlStripButtonIcon(PreviewButtonType type, const gfx::Rect& bounds,
                                const gfx::Rect& drawRect) {
    manual_control_icons::drawOwnerIcon(type, bounds, drawRect, true);
}

void drawPreviewScreenButtonIcon(PreviewButtonType type, const gfx::Rect& bounds,
                                 const gfx::Rect& drawRect) {
    manual_control_icons::drawOwnerIcon(type, bounds, drawRect, false);
}
