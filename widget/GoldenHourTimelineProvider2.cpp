/*
 * Answers the widget host's three kinds of request for entries. The placeholder and the snapshot
 * are ready at once and ask for no location, while a timeline may wait for the location manager's
 * handler. Each path of a timeline request ends in complete(), which builds the single entry and
 * its reload time. A fix that arrives is written to ExtensionDefaults, where later snapshots and
 * fallback timelines find it through lastKnownLocation().
 */
#include "widget/GoldenHourTimelineProvider2.h"

#include <atomic>
#include <utility>

#include "platform/location/AuthorizationStatus.h"
#include "widget/ExtensionDefaults.h"

namespace widget {

GoldenHourTimelineProvider2::GoldenHourTimelineProvider2()
    : GoldenHourTimelineProvider2(WidgetLocationManager2::make()) {}

GoldenHourTimelineProvider2::GoldenHourTimelineProvider2(std::shared_ptr<WidgetLocationManager2> manager)
    : widgetLocationManager(std::move(manager)) {}

std::optional<location::Location> GoldenHourTimelineProvider2::lastKnownLocation() {
    const auto coordinate = ExtensionDefaults::lastKnownCoordinate();
    if (!coordinate) return std::nullopt;
    return location::Location(coordinate->latitude, coordinate->longitude);
}

GoldenHourEntry2 GoldenHourTimelineProvider2::placeholder(const widgets::TimelineProviderContext&) {
    return GoldenHourEntry2{foundation::Date::now(), location::Location(kDefaultLatitude, kDefaultLongitude), true};
}

void GoldenHourTimelineProvider2::getSnapshot(const widgets::TimelineProviderContext&,
                                              std::function<void(GoldenHourEntry2)> completion) {
    const auto stored = lastKnownLocation();
    completion(GoldenHourEntry2{foundation::Date::now(),
                                stored ? *stored : location::Location(kDefaultLatitude, kDefaultLongitude), true});
}

void GoldenHourTimelineProvider2::getTimeline(const widgets::TimelineProviderContext&,
                                              std::function<void(widgets::Timeline<GoldenHourEntry2>)> completion) {
    // However the request is answered, the host hears once.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // Copies of this closure share one flag, so the copy kept by the location handler and the one
    // used below agree on which came first. The exchange returns the old value, so just the first
    // call sees false and passes its timeline on.
    const Completion once = [answered, completion = std::move(completion)](widgets::Timeline<GoldenHourEntry2> t) {
        if (!answered->exchange(true)) completion(std::move(t));
    };

    const auto manager = widgetLocationManager ? widgetLocationManager->locationManager() : nullptr;
    if (manager) {
        const auto status = manager->authorizationStatus();
        if (status == location::AuthorizationStatus::restricted || status == location::AuthorizationStatus::denied) {
            complete(once, std::nullopt, false);
            return;
        }
        if (status != location::AuthorizationStatus::notDetermined) {
            // The handler captures nothing but once and calls static methods, so it does not need
            // this provider to be alive when the fix arrives.
            const bool asked = widgetLocationManager->requestLocation([once](std::optional<location::Location> fix) {
                if (fix) {
                    ExtensionDefaults::setLastKnownCoordinate(fix->coordinate());
                    complete(once, fix, true);
                    return;
                }
                complete(once, lastKnownLocation(), true);
            });
            // With false, control falls through to the stored coordinates, and once drops
            // whichever answer comes second.
            if (asked) return;
        }
    }

    // Not determined, or no location manager yet: the last known coordinates.
    const auto stored = lastKnownLocation();
    complete(once, stored, stored.has_value());
}

void GoldenHourTimelineProvider2::complete(const Completion& completion, std::optional<location::Location> location,
                                           bool hasPermissions) {
    const foundation::Date now = foundation::Date::now();
    widgets::Timeline<GoldenHourEntry2> timeline;
    timeline.entries.push_back(GoldenHourEntry2{now, std::move(location), hasPermissions});
    // Counted from the entry's own date: an entry dated 12:00:00 reloads after 12:10:00.
    timeline.policy = widgets::TimelineReloadPolicy::after(now.addingTimeInterval(kReloadInterval));
    completion(std::move(timeline));
}

}  // namespace widget
