// The timelines of the telephoto lens widget: now and the same moment a calendar day later, never reloaded.
#pragma once

#include "platform/widgets/Shape.h"
#include "platform/widgets/Timeline.h"
#include "widget/TelephotoCameraEntry.h"

#include <functional>

namespace widget {

class TelephotoCameraTimelineProvider : public widgets::TimelineProvider<TelephotoCameraEntry> {
public:
    // Now, at the context's display size.
    TelephotoCameraEntry placeholder(const widgets::TimelineProviderContext& context) override;
    // The placeholder's entry, passed on before returning.
    void getSnapshot(const widgets::TimelineProviderContext& context,
                     std::function<void(TelephotoCameraEntry)> completion) override;
    // Two entries, today and tomorrow, with the policy never; passed on before returning.
    void getTimeline(const widgets::TimelineProviderContext& context,
                     std::function<void(widgets::Timeline<TelephotoCameraEntry>)> completion) override;
};

}  // namespace widget
