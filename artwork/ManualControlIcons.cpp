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

namespace {

using T = PreviewButtonType;
using Draw = void (*)(const gfx::Rect& frame);

// What a routine is given: nothing (no icon), the icon box, or the rectangle the owner's drawing
// method was asked to redraw.
enum class Frame { none, box, drawRect };

// One case of the index: the routines of the strip set and of the preview set, called in order
// with the same frame (a second routine only for the auto/lock pair).
struct IndexRow {
    T type;
    Frame frame;
    Draw strip[2];
    Draw preview[2];
};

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
    {T::isoAutoButton, Frame::drawRect,
     {[](const gfx::Rect& f) { drawControlStripIsoAutoIcon(f, 2); }},
     {[](const gfx::Rect& f) { drawPreviewButtonIsoAutoIcon(f, 2); }}},
    {T::isoLockButton, Frame::drawRect,
     {[](const gfx::Rect& f) { drawControlStripIsoLockIcon(f, 2); }},
     {[](const gfx::Rect& f) { drawPreviewButtonIsoLockIcon(f, 2); }}},
    {T::durationAutoButton, Frame::drawRect,
     {[](const gfx::Rect& f) { drawControlStripDurationAutoIcon(f, 2); }},
     {[](const gfx::Rect& f) { drawPreviewButtonDurationAutoIcon(f, 2); }}},
    {T::durationLockButton, Frame::drawRect,
     {[](const gfx::Rect& f) { drawControlStripDurationLockIcon(f, 2); }},
     {[](const gfx::Rect& f) { drawPreviewButtonDurationLockIcon(f, 2); }}},
    {T::durationLockOpenButton, Frame::box, {drawControlStripDurationLockOpenIcon},
     {drawPreviewButtonDurationLockOpenIcon}},
    {T::isoButton, Frame::box, {[](const gfx::Rect& f) { drawControlStripIsoIcon(f, 2); }},
     {[](const gfx::Rect& f) { drawPreviewButtonIsoIcon(f, 2); }}},
    {T::durationButton, Frame::box,
     {[](const gfx::Rect& f) { drawControlStripDurationIcon(f, 2); }},
     {[](const gfx::Rect& f) { drawPreviewButtonDurationIcon(f, 2); }}},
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
     {[](const gfx::Rect& f) { drawControlStripManualWhiteBalanceSetIcon(f, 2); }},
     {[](const gfx::Rect& f) { drawPreviewButtonManualWhiteBalanceSetIcon(f, 2); }}},
    {T::manualWhiteBalanceCancelButton, Frame::box,
     {[](const gfx::Rect& f) { drawControlStripManualWhiteBalanceCancelIcon(f, 2); }},
     {[](const gfx::Rect& f) { drawPreviewButtonManualWhiteBalanceCancelIcon(f, 2); }}},
    {T::focusPeakingButton, Frame::box, {drawControlStripFocusPeakingIcon},
     {drawPreviewButtonFocusPeakingIcon}},
    {T::highlightShadowButton, Frame::box, {drawControlStripHighlightShadowIcon},
     {drawPreviewButtonHighlightShadowIcon}},
    {T::settingsButton, Frame::box,
     {[](const gfx::Rect& f) { drawControlStripSettingsIcon(f, 2); }},
     {[](const gfx::Rect& f) { drawPreviewButtonSettingsIcon(f, 2); }}},
    {T::closeButton, Frame::box, {[](const gfx::Rect& f) { drawControlStripCloseIcon(f, 2); }},
     {[](const gfx::Rect& f) { drawPreviewButtonCloseIcon(f, 2); }}},
    {T::questionMarkButton, Frame::box,
     {[](const gfx::Rect& f) { drawControlStripQuestionMarkIcon(f, 2); }},
     {[](const gfx::Rect& f) { drawPreviewButtonQuestionMarkIcon(f, 2); }}},
};
static_assert(std::size(kIndex) == std::tuple_size_v<decltype(preview_button_type::allCases)>);

void drawOwnerIcon(PreviewButtonType type, const gfx::Rect& bounds, const gfx::Rect& drawRect,
                   bool strip) {
    // The owners hold the case index, and select by it rather than by the raw value.
    const std::size_t index = preview_button_type::caseIndex(type);
    if (index >= std::size(kIndex)) return;
    const IndexRow& row = kIndex[index];
    // A value that names no case reads as index 0, `none`.
    if (row.type != type || row.frame == Frame::none) return;
    const gfx::Rect frame =
        row.frame == Frame::drawRect ? drawRect : artwork::manualControlIconBox(bounds);
    for (Draw draw : strip ? row.strip : row.preview)
        if (draw) draw(frame);
}

}  // namespace

namespace artwork {

gfx::Rect manualControlIconBox(const gfx::Rect& bounds) {
    return {(bounds.width() - 40) * 0.5, (bounds.height() - 40) * 0.5, 40, 40};
}

}  // namespace artwork

void drawControlStripButtonIcon(PreviewButtonType type, const gfx::Rect& bounds,
                                const gfx::Rect& drawRect) {
    drawOwnerIcon(type, bounds, drawRect, true);
}

void drawPreviewScreenButtonIcon(PreviewButtonType type, const gfx::Rect& bounds,
                                 const gfx::Rect& drawRect) {
    drawOwnerIcon(type, bounds, drawRect, false);
}
