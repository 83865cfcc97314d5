#pragma once
// Delivers the device's location and compass heading to a delegate, on the main queue.
//
// Fixes come from the process's SimulatedLocationSource. Location updates need the application to
// be authorised (always or when in use); until then a started manager waits, and a refusal tells
// the delegate so (ErrorCode::denied) and stops the updates. Headings need no authorisation, but
// their true heading is invalid (-1) without it.
//
// The distance filter holds back a fix that lies closer than that many metres to the last fix
// delivered; the heading filter holds back a heading within that many degrees of the last one
// delivered. The first fix or heading after a start always goes through. Thread-safe; the delegate
// is held weakly.

#include "platform/location/Accuracy.h"
#include "platform/location/AuthorizationStatus.h"
#include "platform/location/Error.h"
#include "platform/location/Heading.h"
#include "platform/location/Location.h"
#include "platform/location/LocationManagerDelegate.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>

namespace location {

class LocationManager : public std::enable_shared_from_this<LocationManager> {
    struct Key {};

public:
    static std::shared_ptr<LocationManager> make();
    explicit LocationManager(Key) {}
    LocationManager(const LocationManager&) = delete;
    LocationManager& operator=(const LocationManager&) = delete;

    std::shared_ptr<LocationManagerDelegate> delegate() const;
    // The first delegate set receives the current authorisation status on the next turn of the
    // main queue.
    void setDelegate(std::weak_ptr<LocationManagerDelegate> delegate);

    // In metres, or one of the values of Accuracy.h; accuracy::best by default.
    double desiredAccuracy() const;
    void setDesiredAccuracy(double metres);
    // In metres; kFilterNone (the default, as any negative or non-finite value) passes every fix.
    double distanceFilter() const;
    void setDistanceFilter(double metres);
    // In degrees; 1 by default; kFilterNone (as any negative or non-finite value) passes every
    // heading.
    double headingFilter() const;
    void setHeadingFilter(double degrees);

    AuthorizationStatus authorizationStatus() const;
    // Asks the user for access while the application is in use, when the status is not yet
    // determined; the answer arrives as an authorisation change. Otherwise does nothing.
    void requestWhenInUseAuthorization();

    void startUpdatingLocation();
    void stopUpdatingLocation();
    // Asks for a single fix: the delegate receives one location update, or one failure (denied
    // without access, locationUnknown when no fix comes within kRequestLocationTimeout seconds),
    // and the request ends. While continuous updates run it does nothing (they deliver the fixes);
    // startUpdatingLocation turns a pending request into continuous updates, stopUpdatingLocation
    // cancels it. A new request replaces a pending one.
    void requestLocation();
    static constexpr double kRequestLocationTimeout = 10;
    void startUpdatingHeading();
    void stopUpdatingHeading();

    // The last fix and heading delivered by this manager.
    std::optional<Location> location() const;
    std::optional<Heading> heading() const;

    // Whether the device has a compass.
    static bool headingAvailable();

private:
    friend class SimulatedLocationSource;

    // Called by the source, on any thread; each queues its delivery on the main queue.
    void sourceDidUpdateLocation(const Location& fix);
    void sourceDidUpdateHeading(const Heading& heading);
    void sourceDidChangeAuthorization(AuthorizationStatus status);
    void sourceDidFail(const Error& error);

    // Each carries the number of the run of updates it was queued in; a fix or heading queued
    // before a stop and restart is dropped.
    void deliverLocation(const Location& fix, std::uint64_t run);
    void deliverHeading(Heading heading, std::uint64_t run);
    // The initial report only tells the delegate; a change also starts or stops the updates.
    void deliverAuthorization(AuthorizationStatus status, bool isChange);
    void deliverFailure(const Error& error);
    void requestTimedOut(std::uint64_t run);

    mutable std::mutex mutex_;
    std::weak_ptr<LocationManagerDelegate> delegate_;
    bool delegateWasSet_ = false;
    double desiredAccuracy_ = accuracy::best;
    double distanceFilter_ = kFilterNone;
    double headingFilter_ = 1;
    bool updatingLocation_ = false;
    // The location updates run for a single requested fix and end with its delivery or a failure.
    bool singleRequest_ = false;
    bool updatingHeading_ = false;
    std::uint64_t locationRun_ = 0;
    std::uint64_t headingRun_ = 0;
    // The last fix and heading delivered since the updates were started (the filters' references).
    std::optional<Location> lastFix_;
    std::optional<Heading> lastHeading_;
    // What location() and heading() report, kept across stops.
    std::optional<Location> latestFix_;
    std::optional<Heading> latestHeading_;
};

}  // namespace location
