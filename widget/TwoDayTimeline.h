// The timeline the lens and camera-types widgets share: an entry for now and one for the same
// moment a calendar day later (in the current time zone), never reloaded. Entries are made of a
// date and the context's display size.
#pragma once

#include "platform/foundation/Date.h"
#include "platform/widgets/Shape.h"
#include "platform/widgets/Timeline.h"

namespace widget {

// The moment `days` calendar days after `date` in the current time zone: the same wall-clock time
// across a change of daylight-saving time.
foundation::Date addingCalendarDays(foundation::Date date, int days);

template <typename Entry>
widgets::Timeline<Entry> twoDayTimeline(const widgets::TimelineProviderContext& context) {
    const foundation::Date now = foundation::Date::now();
    widgets::Timeline<Entry> timeline;
    for (int day = 0; day < 2; ++day)
        timeline.entries.push_back(Entry{addingCalendarDays(now, day), context.displaySize});
    timeline.policy = widgets::TimelineReloadPolicy::never();
    return timeline;
}

}  // namespace widget
