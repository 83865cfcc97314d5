// The timelines of the ultra-wide lens widget: now and the same moment a calendar day later, never reloaded.
#pragma once

#include "platform/widgets/Shape.h"
#include "platform/widgets/Timeline.h"
#include "widget/UltraWideAngleCameraEntry.h"

#include <functional>

namespace widget {

class UltraWideAngleCameraTimelineProvider : public widgets::TimelineProvider<UltraWideAngleCameraEntry> {
public:
    // Now, at the context's display size.
    UltraWideAngleCameraEntry placeholder(const widgets::TimelineProviderContext& context) override;
    // The placeholder's entry, passed on before returning.
    void getSnapshot(const widgets::TimelineProviderContext& context,
                     std::function<void(UltraWideAngleCameraEntry)> completion) override;
    // Two entries, today and tomorrow, with the policy never; passed on before returning.
    void getTimeline(const widgets::TimelineProviderContext& context,
                     std::function<void(widgets::Timeline<UltraWideAngleCameraEntry>)> completion) override;
};

}  // namespace widget
