/*
 * Answers the widget host with a single entry holding a place and its name, or a message.
 * getTimeline() picks the source by authorization: a fresh fix, the stored place, or neither. A
 * place goes through geocode() for its name, and every timeline path ends in complete(), which
 * also sets the next reload. Fresh fixes are written to ExtensionDefaults, so a later request that
 * gets none can still show a place.
 */
#include "widget/GoldenHourTimelineProvider.h"

#include <atomic>
#include <utility>

#include "platform/location/AuthorizationStatus.h"
#include "platform/location/Geocoder.h"
#include "platform/resources/Localization.h"
#include "widget/ExtensionDefaults.h"

namespace widget {

namespace golden_hour_timeline_provider {

// In seconds: an entry made at 10:00 asks for a new timeline after 10:05.
constexpr double kReloadInterval = 5 * 60;

std::string locationNotAvailable() {
    return resources::localizedString("Location Not Available", "Location Not Available label.");
}

// Rebuilds a location from latitude and longitude alone; nullopt when the store holds no complete,
// valid pair.
std::optional<location::Location> storedLocation() {
    const auto coordinate = ExtensionDefaults::lastKnownCoordinate();
    if (!coordinate) return std::nullopt;
    return location::Location(coordinate->latitude, coordinate->longitude);
}

}  // namespace golden_hour_timeline_provider

GoldenHourTimelineProvider::GoldenHourTimelineProvider(std::shared_ptr<WidgetLocationManager> manager)
    : widgetLocationManager(std::move(manager)) {}

GoldenHourEntry GoldenHourTimelineProvider::placeholder(const widgets::TimelineProviderContext& context) {
    // A fixed sample place, so neither the placeholder nor the snapshot, which reuses it, needs
    // location access or has to wait for a fix.
    return GoldenHourEntry{foundation::Date::now(), location::Location(37.2, -122.0), "Current Location",
                           context.displaySize, true};
}

void GoldenHourTimelineProvider::getSnapshot(const widgets::TimelineProviderContext& context,
                                             std::function<void(GoldenHourEntry)> completion) {
    completion(placeholder(context));
}

void GoldenHourTimelineProvider::getTimeline(const widgets::TimelineProviderContext& context,
                                             std::function<void(widgets::Timeline<GoldenHourEntry>)> completion) {
    // Whatever path answers, and however often a location manager calls back, the host hears once.
    auto answered = std::make_shared<std::atomic<bool>>(false);
    // exchange returns the old value, so only the first call finds false and gets through, even if
    // two arrive at the same moment. The flag is held by shared pointer because all copies of this
    // function must see the same one. The parameter completion is moved from here, so the code
    // below has to use once.
    const Completion once = [answered, completion = std::move(completion)](widgets::Timeline<GoldenHourEntry> t) {
        if (!answered->exchange(true)) completion(std::move(t));
    };

    const auto manager = widgetLocationManager ? widgetLocationManager->locationManager() : nullptr;
    if (manager) {
        const auto status = manager->authorizationStatus();
        // A refusal ends here even when a place is stored: the entry has no location, and the
        // message takes the place of the name.
        if (status == location::AuthorizationStatus::restricted || status == location::AuthorizationStatus::denied) {
            complete(context, once, std::nullopt,
                     resources::localizedString("Location Permission Needed", "Location Persmision Needed label."),
                     false);
            return;
        }
        if (location::authorization_status::isAuthorized(status)) {
            // The callback holds copies of context and once but not the provider, so it does not
            // depend on this object's lifetime. If it is called again, a later fix is still
            // stored, although the host hears only the first answer.
            widgetLocationManager->requestLocation(
                [context, once](std::optional<location::Location> fix) { handleLocation(context, once, fix); });
            return;
        }
    }

    // Not determined, or the location manager is not made yet: the last stored place, if any.
    if (const auto stored = golden_hour_timeline_provider::storedLocation()) {
        geocode(context, once, *stored);
        return;
    }
    // With no stored place either, the entry has neither location nor message, and its permission
    // flag is false.
    complete(context, once, std::nullopt, "", false);
}

void GoldenHourTimelineProvider::handleLocation(const widgets::TimelineProviderContext& context,
                                                const Completion& completion,
                                                const std::optional<location::Location>& location) {
    if (location) {
        // Stored before the look-up starts, so the place is kept whatever the geocoder answers.
        ExtensionDefaults::setLastKnownCoordinate(location->coordinate());
        geocode(context, completion, *location);
        return;
    }
    if (const auto stored = golden_hour_timeline_provider::storedLocation()) {
        geocode(context, completion, *stored);
        return;
    }
    // Access is granted and only the place is missing, so the permission flag stays true and the
    // message gives the reason.
    complete(context, completion, std::nullopt, golden_hour_timeline_provider::locationNotAvailable(), true);
}

void GoldenHourTimelineProvider::geocode(const widgets::TimelineProviderContext& context,
                                         const Completion& completion, const location::Location& location) {
    location::Geocoder().reverseGeocodeLocation(
        location, [context, completion, location](
                      const foundation::Result<std::vector<location::Placemark>, location::ErrorCode>& placemarks) {
            // A failed look-up keeps the place: the view still computes its sun times.
            complete(context, completion, location, placeName(placemarks), true);
        });
}

// A failed look-up gives the message, a successful one without results an empty name. Only the
// first placemark counts: locality "Oakland" with area "CA" gives "Oakland, CA", and without an
// area just "Oakland".
std::string GoldenHourTimelineProvider::placeName(
    const foundation::Result<std::vector<location::Placemark>, location::ErrorCode>& placemarks) {
    if (!placemarks) return golden_hour_timeline_provider::locationNotAvailable();
    if (placemarks->empty()) return "";
    const location::Placemark& placemark = placemarks->front();
    std::string name = placemark.locality.value_or("");
    if (placemark.administrativeArea) name += ", " + *placemark.administrativeArea;
    return name;
}

void GoldenHourTimelineProvider::complete(const widgets::TimelineProviderContext& context,
                                          const Completion& completion, std::optional<location::Location> location,
                                          std::string locationString, bool hasPermissions) {
    GoldenHourEntry entry{foundation::Date::now(), std::move(location), std::move(locationString),
                          context.displaySize, hasPermissions};
    widgets::Timeline<GoldenHourEntry> timeline;
    // The policy needs the entry's date, so it is set before the entry is moved into the list.
    timeline.policy = widgets::TimelineReloadPolicy::after(
        entry.date.addingTimeInterval(golden_hour_timeline_provider::kReloadInterval));
    timeline.entries.push_back(std::move(entry));
    completion(std::move(timeline));
}

}  // namespace widget
