/*
 * Answers the host's three requests with entries of a date and a display size. The snapshot reuses
 * placeholder, so the two keep the same form, while twoDayTimeline builds the timeline.
 */
#include "widget/CameraTypesTimelineProvider.h"

#include "widget/TwoDayTimeline.h"

namespace widget {

CameraTypesEntry CameraTypesTimelineProvider::placeholder(const widgets::TimelineProviderContext& context) {
    // The clock is read at each call, so a later snapshot carries a later date.
    return {foundation::Date::now(), context.displaySize};
}

void CameraTypesTimelineProvider::getSnapshot(const widgets::TimelineProviderContext& context,
                                              std::function<void(CameraTypesEntry)> completion) {
    completion(placeholder(context));
}

void CameraTypesTimelineProvider::getTimeline(const widgets::TimelineProviderContext& context,
                                              std::function<void(widgets::Timeline<CameraTypesEntry>)> completion) {
    completion(twoDayTimeline<CameraTypesEntry>(context));
}

}  // namespace widget
