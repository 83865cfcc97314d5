// The timelines of the wide lens widget: now and the same moment a calendar day later, never reloaded.
#pragma once

#include "platform/widgets/Shape.h"
#include "platform/widgets/Timeline.h"
#include "widget/WideAngleCameraEntry.h"

#include <functional>

namespace widget {

class WideAngleCameraTimelineProvider : public widgets::TimelineProvider<WideAngleCameraEntry> {
public:
    // Now, at the context's display size.
    WideAngleCameraEntry placeholder(const widgets::TimelineProviderContext& context) override;
    // The placeholder's entry, passed on before returning.
    void getSnapshot(const widgets::TimelineProviderContext& context,
                     std::function<void(WideAngleCameraEntry)> completion) override;
    // Two entries, today and tomorrow, with the policy never; passed on before returning.
    void getTimeline(const widgets::TimelineProviderContext& context,
                     std::function<void(widgets::Timeline<WideAngleCameraEntry>)> completion) override;
};

}  // namespace widget
