// The camera controller as the source of the photos' GPS metadata: each location fix and compass
// heading of its own location manager refreshes the ready-made GPS dictionary that every capture
// request copies.
//
// The formatting runs on a background queue; the dictionary changes only on the main queue, one
// whole update at a time, under gpsDictionaryMutex so that the session queue can copy it safely.
#include "capture/MainViewController.h"

#include "capture/LocationMetadata.h"
#include "onboarding/PermissionsVC.h"
#include "platform/capture/Device.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/TimeZone.h"
#include "platform/imaging/PropertyKeys.h"
#include "platform/location/AuthorizationStatus.h"
#include "platform/location/Heading.h"
#include "platform/location/Location.h"
#include "platform/location/LocationManagerDelegate.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace main_view_controller_gps_metadata {

namespace gps = imaging::property::gps;

// Hands the location manager's reports to the controller, which it holds weakly.
class GPSLocationDelegate : public location::LocationManagerDelegate {
public:
    explicit GPSLocationDelegate(std::weak_ptr<MainViewController> controller) : controller_(std::move(controller)) {}

    void locationManagerDidChangeAuthorization(location::LocationManager& manager,
                                               location::AuthorizationStatus status) override {
        if (const auto controller = controller_.lock()) controller->locationManager(manager, status);
    }
    void locationManagerDidUpdateLocations(location::LocationManager& manager,
                                           const std::vector<location::Location>& locations) override {
        if (const auto controller = controller_.lock()) controller->locationManager(manager, locations);
    }
    void locationManagerDidUpdateHeading(location::LocationManager& manager,
                                         const location::Heading& heading) override {
        if (const auto controller = controller_.lock()) controller->locationManager(manager, heading);
    }

private:
    std::weak_ptr<MainViewController> controller_;
};

// A formatter of a fixed pattern in UTC. Metadata dates are machine-readable: they take the POSIX
// locale, whose calendar is the Gregorian one and whose digits are ASCII, whatever the user's
// locale and calendar.
foundation::DateFormatter utcFormatter(const char* pattern) {
    foundation::DateFormatter formatter;
    formatter.setLocale(foundation::Locale("en_US_POSIX"));
    formatter.setTimeZone(foundation::TimeZone::utc());
    formatter.setDateFormat(pattern);
    return formatter;
}

// What one location fix contributes, worked out away from the main queue.
struct FixValues {
    double latitude = 0;
    std::string latitudeRef;
    double longitude = 0;
    std::string longitudeRef;
    double altitude = 0;
    int altitudeRef = 0;
    double horizontalAccuracy = 0;
    std::string dateStamp;
    std::string timeStamp;
    // Absent when the fix's speed is invalid (negative).
    std::optional<double> speedKilometresPerHour;
};

FixValues fixValues(const location::Location& fix) {
    FixValues values;
    const double latitude = fix.coordinate().latitude;
    const double longitude = fix.coordinate().longitude;
    const double altitude = fix.altitude();
    values.latitude = std::fabs(latitude);
    values.latitudeRef = latitude > 0 ? "N" : "S";
    values.longitude = std::fabs(longitude);
    values.longitudeRef = longitude > 0 ? "E" : "W";
    values.altitude = std::fabs(altitude);
    values.altitudeRef = altitude < 0 ? 1 : 0;
    values.horizontalAccuracy = fix.horizontalAccuracy();
    values.dateStamp = utcFormatter("yyyy:MM:dd").string(fix.timestamp());
    values.timeStamp = utcFormatter("HH:mm:ss.SSSSSS").string(fix.timestamp());
    if (fix.speed() >= 0) values.speedKilometresPerHour = fix.speed() * 3.6;
    return values;
}

// The interface orientation of the application's first window.
ui::InterfaceOrientation firstWindowInterfaceOrientation() {
    const auto app = ui::Application::shared();
    const auto windows = app->windows();
    if (!windows.empty() && windows.front()) return windows.front()->interfaceOrientation();
    return app->interfaceOrientation();
}

// The direction the camera looks, from the direction the device's top points to: the front
// camera looks the other way, and a landscape interface turns the picture a quarter.
double frontCameraDirection(double direction) { return direction < 180 ? direction + 180 : direction - 180; }

double orientedDirection(double direction, ui::InterfaceOrientation orientation) {
    switch (orientation) {
        case ui::InterfaceOrientation::landscapeLeft: return direction < 270 ? direction + 90 : direction - 270;
        case ui::InterfaceOrientation::landscapeRight: return direction < 90 ? direction + 270 : direction - 90;
        default: return direction;
    }
}

}  // namespace main_view_controller_gps_metadata

std::shared_ptr<location::LocationManagerDelegate> MainViewController::gpsLocationManagerDelegate() {
    if (!locationMetadata_->gpsLocationDelegate)
        locationMetadata_->gpsLocationDelegate =
            std::make_shared<main_view_controller_gps_metadata::GPSLocationDelegate>(weakSelf());
    return locationMetadata_->gpsLocationDelegate;
}

foundation::ValueDictionary MainViewController::copyGPSDictionary() {
    const std::lock_guard lock(locationMetadata_->gpsDictionaryMutex);
    return locationMetadata_->gpsDictionary;
}

void MainViewController::locationManager(location::LocationManager& /*manager*/,
                                         const std::vector<location::Location>& locations) {
    if (locations.empty()) return;
    const location::Location fix = locations.back();
    std::weak_ptr<MainViewController> weak = weakSelf();
    dispatch::Queue::global(dispatch::QualityOfService::background)->async([weak, fix] {
        main_view_controller_gps_metadata::FixValues values = main_view_controller_gps_metadata::fixValues(fix);
        dispatch::Queue::main()->async([weak, values = std::move(values)] {
            const auto self = weak.lock();
            if (!self) return;
            const std::lock_guard lock(self->locationMetadata_->gpsDictionaryMutex);
            auto& dictionary = self->locationMetadata_->gpsDictionary;
            dictionary.set(imaging::property::gps::latitude, values.latitude);
            dictionary.set(imaging::property::gps::latitudeRef, values.latitudeRef);
            dictionary.set(imaging::property::gps::longitude, values.longitude);
            dictionary.set(imaging::property::gps::longitudeRef, values.longitudeRef);
            dictionary.set(imaging::property::gps::altitude, values.altitude);
            dictionary.set(imaging::property::gps::altitudeRef, values.altitudeRef);
            dictionary.set(imaging::property::gps::hPositioningError, values.horizontalAccuracy);
            dictionary.set(imaging::property::gps::dateStamp, values.dateStamp);
            dictionary.set(imaging::property::gps::timeStamp, values.timeStamp);
            // The fix comes from the location manager's satellite positioning; TIFF readers require
            // the method beside the position.
            dictionary.set(imaging::property::gps::processingMethod, "GPS");
            if (values.speedKilometresPerHour) {
                dictionary.set(imaging::property::gps::speedRef, "K");
                dictionary.set(imaging::property::gps::speed, *values.speedKilometresPerHour);
            } else {
                // An earlier fix's speed would be wrong for this one.
                dictionary.remove(imaging::property::gps::speedRef);
                dictionary.remove(imaging::property::gps::speed);
            }
        });
    });
}

void MainViewController::locationManager(location::LocationManager& /*manager*/, const location::Heading& heading) {
    std::weak_ptr<MainViewController> weak = weakSelf();
    const auto device = videoDevice;
    dispatch::Queue::global(dispatch::QualityOfService::background)->async([weak, heading, device] {
        const double trueHeading = heading.trueHeading;
        double direction = trueHeading;
        if (device && device->position() == capture::DevicePosition::front) direction = main_view_controller_gps_metadata::frontCameraDirection(direction);
        dispatch::Queue::main()->async([weak, trueHeading, direction] {
            const auto self = weak.lock();
            if (!self) return;
            const double imageDirection = main_view_controller_gps_metadata::orientedDirection(direction, main_view_controller_gps_metadata::firstWindowInterfaceOrientation());
            const std::lock_guard lock(self->locationMetadata_->gpsDictionaryMutex);
            auto& dictionary = self->locationMetadata_->gpsDictionary;
            if (trueHeading < 0) {
                // No valid true heading (no position to correct the compass): an earlier
                // direction would be wrong for this one.
                for (const char* key : {imaging::property::gps::destBearing, imaging::property::gps::destBearingRef, imaging::property::gps::imgDirection, imaging::property::gps::imgDirectionRef})
                    dictionary.remove(key);
                return;
            }
            dictionary.set(imaging::property::gps::destBearing, trueHeading);
            dictionary.set(imaging::property::gps::destBearingRef, "T");
            dictionary.set(imaging::property::gps::imgDirection, imageDirection);
            dictionary.set(imaging::property::gps::imgDirectionRef, "T");
        });
    });
}

void MainViewController::locationManager(location::LocationManager& /*manager*/, location::AuthorizationStatus status) {
    std::weak_ptr<MainViewController> weak = weakSelf();
    dispatch::Queue::main()->async([weak, status] {
        const auto self = weak.lock();
        if (!self) return;
        const auto permissions = std::dynamic_pointer_cast<PermissionsVC>(self->presentedViewController());
        if (permissions) permissions->locationPermissionStatus(static_cast<int>(status));
    });
}
