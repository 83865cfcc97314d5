/*
 * Makes the ultra-wide widget's entries, which carry just a date and a display size; the lens is
 * read later, when the view is built. Snapshot and timeline both call their completion before they
 * return.
 */
#include "widget/UltraWideAngleCameraTimelineProvider.h"

#include "widget/TwoDayTimeline.h"

namespace widget {

UltraWideAngleCameraEntry UltraWideAngleCameraTimelineProvider::placeholder(
    const widgets::TimelineProviderContext& context) {
    return {foundation::Date::now(), context.displaySize};
}

void UltraWideAngleCameraTimelineProvider::getSnapshot(const widgets::TimelineProviderContext& context,
                                                       std::function<void(UltraWideAngleCameraEntry)> completion) {
    completion(placeholder(context));
}

void UltraWideAngleCameraTimelineProvider::getTimeline(
    const widgets::TimelineProviderContext& context,
    std::function<void(widgets::Timeline<UltraWideAngleCameraEntry>)> completion) {
    // The clock is read once for both entries, so the second is the first moved by one calendar
    // day.
    completion(twoDayTimeline<UltraWideAngleCameraEntry>(context));
}

}  // namespace widget
