// The timelines of the camera-types widget: now and the same moment a calendar day later, never reloaded.
#pragma once

#include "platform/widgets/Shape.h"
#include "platform/widgets/Timeline.h"
#include "widget/CameraTypesEntry.h"

#include <functional>

namespace widget {

class CameraTypesTimelineProvider : public widgets::TimelineProvider<CameraTypesEntry> {
public:
    // Now, at the context's display size.
    CameraTypesEntry placeholder(const widgets::TimelineProviderContext& context) override;
    // The placeholder's entry, passed on before returning.
    void getSnapshot(const widgets::TimelineProviderContext& context,
                     std::function<void(CameraTypesEntry)> completion) override;
    // Two entries, today and tomorrow, with the policy never; passed on before returning.
    void getTimeline(const widgets::TimelineProviderContext& context,
                     std::function<void(widgets::Timeline<CameraTypesEntry>)> completion) override;
};

}  // namespace widget
