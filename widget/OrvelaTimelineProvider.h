// The launcher widget's timelines: now and the same moment a calendar day later, never reloaded.
#pragma once

#include "platform/widgets/Timeline.h"
#include "widget/OrvelaEntry.h"

#include <functional>

namespace widget {

class OrvelaTimelineProvider : public widgets::TimelineProvider<OrvelaEntry> {
public:
    // Now, at the context's display size.
    OrvelaEntry placeholder(const widgets::TimelineProviderContext& context) override;
    // The placeholder's entry, passed on before returning.
    void getSnapshot(const widgets::TimelineProviderContext& context, std::function<void(OrvelaEntry)> completion) override;
    // The two-day timeline, passed on before returning.
    void getTimeline(const widgets::TimelineProviderContext& context,
                     std::function<void(widgets::Timeline<OrvelaEntry>)> completion) override;
};

}  // namespace widget
