#pragma once
// Timelines: the entries a widget shows over time, each from its date on, with the policy that
// says when the host asks for the next timeline; and the provider protocol that makes them.
#include "platform/foundation/Date.h"
#include "platform/gfx/Geometry.h"
#include "platform/widgets/Environment.h"
#include "platform/widgets/View.h"

#include <concepts>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace widgets {

// How much an entry matters for the system's choice of widgets to show; duration in seconds
// (0: until the next entry).
struct TimelineEntryRelevance {
    double score = 0;
    double duration = 0;
    friend bool operator==(const TimelineEntryRelevance&, const TimelineEntryRelevance&) = default;
};

class TimelineReloadPolicy {
public:
    enum class Kind { atEnd, never, after };
    // Ask again once the last entry's date has passed.
    static TimelineReloadPolicy atEnd() { return TimelineReloadPolicy(Kind::atEnd, {}); }
    static TimelineReloadPolicy never() { return TimelineReloadPolicy(Kind::never, {}); }
    static TimelineReloadPolicy after(foundation::Date date) { return TimelineReloadPolicy(Kind::after, date); }

    Kind kind() const { return kind_; }
    // The date of `after`.
    std::optional<foundation::Date> date() const { return date_; }
    // "atEnd", "never" or "after <ISO 8601 UTC>".
    std::string description() const;
    friend bool operator==(const TimelineReloadPolicy&, const TimelineReloadPolicy&) = default;

private:
    TimelineReloadPolicy(Kind kind, std::optional<foundation::Date> date) : kind_(kind), date_(date) {}
    Kind kind_;
    std::optional<foundation::Date> date_;
};

template <typename Entry>
struct Timeline {
    std::vector<Entry> entries{};
    TimelineReloadPolicy policy = TimelineReloadPolicy::atEnd();
};

// What the host tells a provider about the widget it asks for.
struct TimelineProviderContext {
    WidgetFamily family = WidgetFamily::systemSmall;
    gfx::Size displaySize{};
    bool isPreview = false;
    Environment environment{};
};

// An entry is any copyable type with a public `foundation::Date date`; it may supply
// `std::optional<TimelineEntryRelevance> relevance() const`.
template <typename E>
concept TimelineEntry = std::copy_constructible<E> && requires(const E& e) {
    { e.date } -> std::convertible_to<foundation::Date>;
};

// A timeline provider. The host calls it on the main thread; each completion may be called at once
// or later (the host waits for it on the main run loop), exactly once.
template <typename Entry>
class TimelineProvider {
public:
    using EntryType = Entry;
    virtual ~TimelineProvider() = default;
    // An entry to show while the real one is made; returned at once.
    virtual Entry placeholder(const TimelineProviderContext& context) = 0;
    virtual void getSnapshot(const TimelineProviderContext& context, std::function<void(Entry)> completion) = 0;
    virtual void getTimeline(const TimelineProviderContext& context,
                             std::function<void(Timeline<Entry>)> completion) = 0;
};

// An entry with its type erased, as the host keeps it: its date, relevance and the view it shows.
struct AnyEntry {
    foundation::Date date{};
    std::optional<TimelineEntryRelevance> relevance{};
    std::function<View()> makeView{};
};
using AnyTimeline = Timeline<AnyEntry>;

}  // namespace widgets
