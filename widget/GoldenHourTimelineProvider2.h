// The lock-screen golden-hour widget's timelines: one entry dated now, asked for again ten minutes
// later. Whether the entry holds the device's fresh location, the last stored one or none follows
// the location authorisation:
// - restricted or denied: no location, no permission;
// - authorised: one location request; its fix is stored and shown, and when it fails the last
//   stored coordinates serve (with permission, also when there are none);
// - not determined, or before the location manager is set up: the last stored coordinates, with
//   permission when there are some.
// Every request completes exactly once, also when a later request comes while it waits.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "widget/GoldenHourEntry2.h"
#include "widget/WidgetLocationManager2.h"

namespace widget {

class GoldenHourTimelineProvider2 : public widgets::TimelineProvider<GoldenHourEntry2> {
public:
    static constexpr double kReloadInterval = 10 * 60;
    // Where the placeholder and a snapshot without stored coordinates stand.
    static constexpr double kDefaultLatitude = 37.2;
    static constexpr double kDefaultLongitude = -122.0;

    GoldenHourTimelineProvider2();
    explicit GoldenHourTimelineProvider2(std::shared_ptr<WidgetLocationManager2> widgetLocationManager);

    std::shared_ptr<WidgetLocationManager2> widgetLocationManager;

    GoldenHourEntry2 placeholder(const widgets::TimelineProviderContext& context) override;
    void getSnapshot(const widgets::TimelineProviderContext& context,
                     std::function<void(GoldenHourEntry2)> completion) override;
    void getTimeline(const widgets::TimelineProviderContext& context,
                     std::function<void(widgets::Timeline<GoldenHourEntry2>)> completion) override;

    // The last known coordinates of the settings store as a location, when both are stored.
    static std::optional<location::Location> lastKnownLocation();

private:
    using Completion = std::function<void(widgets::Timeline<GoldenHourEntry2>)>;
    // The one-entry timeline for now, reloaded ten minutes later.
    static void complete(const Completion& completion, std::optional<location::Location> location,
                         bool hasPermissions);
};

}  // namespace widget
