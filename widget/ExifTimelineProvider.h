// The timelines of the metadata widget: one entry with the library's newest item, asked for again
// an hour later (the application's reload requests come sooner).
#pragma once

#include "platform/widgets/Shape.h"  // before Timeline.h, which needs FillStyle
#include "platform/widgets/Timeline.h"
#include "widget/ExifEntry.h"

#include <functional>

namespace widget {

class ExifTimelineProvider : public widgets::TimelineProvider<ExifEntry> {
public:
    // Now, no image, the empty summary, with access.
    ExifEntry placeholder(const widgets::TimelineProviderContext& context) override;
    // With read access (full or limited) the newest item at the context's size; otherwise at once
    // an entry without image whose seven texts are single spaces.
    void getSnapshot(const widgets::TimelineProviderContext& context,
                     std::function<void(ExifEntry)> completion) override;
    // One entry, as for the snapshot; without access it has no image, the access-denied text as
    // its focal length and no access. Reloaded one hour after the entry's time.
    void getTimeline(const widgets::TimelineProviderContext& context,
                     std::function<void(widgets::Timeline<ExifEntry>)> completion) override;
};

}  // namespace widget
