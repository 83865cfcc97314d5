#include "widget/SolarPhase.h"

#include "widget/Solar.h"

#include <algorithm>
#include <vector>

namespace widget {

namespace solar_phase {

// Two events of the same kind closer than this are one event computed twice: near the hour at
// which Solar moves an event to the neighbouring UTC day, two adjacent days may both give it.
constexpr double kSameEventWindow = 6 * 3600;

enum class Kind { sunrise, sunset };

struct Event {
    double time;
    Kind kind;
};

// The latest of the times within [from, to], if any.
std::optional<foundation::Date> latestWithin(const std::vector<double>& times, double from, double to) {
    std::optional<foundation::Date> found;
    for (double time : times) {
        if (time >= from && time <= to && (!found || time > found->timeIntervalSince1970())) {
            found = foundation::Date(time);
        }
    }
    return found;
}

}  // namespace solar_phase

std::optional<SolarPhase> SolarPhase::at(foundation::Date moment, double latitude, double longitude) {
    std::vector<solar_phase::Event> events;
    std::vector<double> goldenHours;
    std::vector<double> civilSunrises;
    for (int offset = -1; offset <= 1; ++offset) {
        const auto solar = Solar::make(moment.addingTimeInterval(offset * Solar::kSecondsPerDay), latitude, longitude);
        if (!solar) return std::nullopt;
        if (solar->sunrise()) events.push_back({solar->sunrise()->timeIntervalSince1970(), solar_phase::Kind::sunrise});
        if (solar->sunset()) events.push_back({solar->sunset()->timeIntervalSince1970(), solar_phase::Kind::sunset});
        if (solar->goldenHour()) goldenHours.push_back(solar->goldenHour()->timeIntervalSince1970());
        if (solar->civilSunrise()) civilSunrises.push_back(solar->civilSunrise()->timeIntervalSince1970());
    }
    // In time order; at equal times the sunrise comes first, so a moment equal to both counts as
    // after the sunset.
    std::sort(events.begin(), events.end(), [](const solar_phase::Event& a, const solar_phase::Event& b) {
        return a.time != b.time ? a.time < b.time
                                : a.kind == solar_phase::Kind::sunrise && b.kind == solar_phase::Kind::sunset;
    });
    std::vector<solar_phase::Event> merged;
    for (const solar_phase::Event& event : events) {
        if (!merged.empty() && merged.back().kind == event.kind &&
            event.time - merged.back().time < solar_phase::kSameEventWindow) {
            continue;
        }
        merged.push_back(event);
    }

    const double now = moment.timeIntervalSince1970();
    const auto next =
        std::find_if(merged.begin(), merged.end(), [now](const solar_phase::Event& e) { return e.time > now; });
    if (next == merged.begin() || next == merged.end()) return std::nullopt;
    const solar_phase::Event& previous = *std::prev(next);
    if (previous.kind == next->kind) return std::nullopt;

    SolarPhase phase;
    phase.isDaytime = previous.kind == solar_phase::Kind::sunrise;
    phase.progress = (now - previous.time) / (next->time - previous.time);
    if (phase.isDaytime) {
        phase.sunrise = foundation::Date(previous.time);
        phase.sunset = foundation::Date(next->time);
        phase.goldenHour = solar_phase::latestWithin(goldenHours, previous.time, next->time);
    } else {
        phase.sunset = foundation::Date(previous.time);
        phase.sunrise = foundation::Date(next->time);
        phase.civilSunrise = solar_phase::latestWithin(civilSunrises, previous.time, next->time);
    }
    return phase;
}

}  // namespace widget
