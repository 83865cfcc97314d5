/*
 * Makes the wide lens widget's entries from the current time and the context's display size.
 * Snapshot and timeline both hand over their result synchronously, through the completion.
 */
#include "widget/WideAngleCameraTimelineProvider.h"

#include "widget/TwoDayTimeline.h"

namespace widget {

WideAngleCameraEntry WideAngleCameraTimelineProvider::placeholder(const widgets::TimelineProviderContext& context) {
    return {foundation::Date::now(), context.displaySize};
}

void WideAngleCameraTimelineProvider::getSnapshot(const widgets::TimelineProviderContext& context,
                                                  std::function<void(WideAngleCameraEntry)> completion) {
    completion(placeholder(context));
}

void WideAngleCameraTimelineProvider::getTimeline(
    const widgets::TimelineProviderContext& context,
    std::function<void(widgets::Timeline<WideAngleCameraEntry>)> completion) {
    // Both entries derive from a single reading of the clock, so no drift arises between them.
    completion(twoDayTimeline<WideAngleCameraEntry>(context));
}

}  // namespace widget
