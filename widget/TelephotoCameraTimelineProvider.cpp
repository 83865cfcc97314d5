/*
 * Makes the telephoto widget's entries from the clock and the context's display size, without
 * reading the lens. Snapshot and timeline both call their completion within the call itself.
 */
#include "widget/TelephotoCameraTimelineProvider.h"

#include "widget/TwoDayTimeline.h"

namespace widget {

TelephotoCameraEntry TelephotoCameraTimelineProvider::placeholder(const widgets::TimelineProviderContext& context) {
    return {foundation::Date::now(), context.displaySize};
}

void TelephotoCameraTimelineProvider::getSnapshot(const widgets::TimelineProviderContext& context,
                                                  std::function<void(TelephotoCameraEntry)> completion) {
    completion(placeholder(context));
}

void TelephotoCameraTimelineProvider::getTimeline(
    const widgets::TimelineProviderContext& context,
    std::function<void(widgets::Timeline<TelephotoCameraEntry>)> completion) {
    // One reading of the clock serves both entries, so they lie exactly a calendar day apart.
    completion(twoDayTimeline<TelephotoCameraEntry>(context));
}

}  // namespace widget
