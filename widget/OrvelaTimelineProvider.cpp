/*
 * Supplies the launcher widget's entries: the snapshot reuses the placeholder, and the timeline
 * comes from the shared twoDayTimeline template. Nothing is looked up, so each completion is
 * called directly, before its method returns.
 */
#include "widget/OrvelaTimelineProvider.h"

#include "widget/TwoDayTimeline.h"

namespace widget {

OrvelaEntry OrvelaTimelineProvider::placeholder(const widgets::TimelineProviderContext& context) {
    return OrvelaEntry{foundation::Date::now(), context.displaySize};
}

void OrvelaTimelineProvider::getSnapshot(const widgets::TimelineProviderContext& context,
                                         std::function<void(OrvelaEntry)> completion) {
    completion(placeholder(context));
}

void OrvelaTimelineProvider::getTimeline(const widgets::TimelineProviderContext& context,
                                         std::function<void(widgets::Timeline<OrvelaEntry>)> completion) {
    completion(twoDayTimeline<OrvelaEntry>(context));
}

}  // namespace widget
