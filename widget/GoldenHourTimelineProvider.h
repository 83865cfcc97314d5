// The home-screen golden-hour widget's timelines: one entry at a time, asked for again every five
// minutes. Whether the entry holds the device's location, the last stored one or none follows the
// location authorisation; the place is named by reverse geocoding.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/location/Error.h"
#include "platform/location/Location.h"
#include "platform/location/Placemark.h"
#include "widget/GoldenHourEntry.h"
#include "widget/WidgetLocationManager.h"

namespace widget {

class GoldenHourTimelineProvider : public widgets::TimelineProvider<GoldenHourEntry> {
public:
    explicit GoldenHourTimelineProvider(std::shared_ptr<WidgetLocationManager> widgetLocationManager);

    std::shared_ptr<WidgetLocationManager> widgetLocationManager;

    GoldenHourEntry placeholder(const widgets::TimelineProviderContext& context) override;
    void getSnapshot(const widgets::TimelineProviderContext& context,
                     std::function<void(GoldenHourEntry)> completion) override;
    // Completes exactly once, with one entry and a reload five minutes after the entry's date.
    void getTimeline(const widgets::TimelineProviderContext& context,
                     std::function<void(widgets::Timeline<GoldenHourEntry>)> completion) override;

    // The place name of a geocoding result: the locality, then ", " and the administrative area
    // when there is one; empty without a placemark; "Location Not Available" (localised) for a
    // failed look-up.
    static std::string placeName(const foundation::Result<std::vector<location::Placemark>, location::ErrorCode>& placemarks);

private:
    using Completion = std::function<void(widgets::Timeline<GoldenHourEntry>)>;
    // One entry for now with the reload five minutes later.
    static void complete(const widgets::TimelineProviderContext& context, const Completion& completion,
                         std::optional<location::Location> location, std::string locationString,
                         bool hasPermissions);
    // Names the place and completes with it.
    static void geocode(const widgets::TimelineProviderContext& context, const Completion& completion,
                        const location::Location& location);
    // The location handler of an authorised request.
    static void handleLocation(const widgets::TimelineProviderContext& context, const Completion& completion,
                               const std::optional<location::Location>& location);
};

}  // namespace widget
