#pragma once
// The device's simulated position, compass and location permission, one per process. Tests and
// the host set them; every location manager of the process follows them.
//
// A fix is taken when it is set (or when a track reaches it) and carries the clock's time of that
// moment; a manager that starts later receives the current position as a fresh fix. A track plays
// its points on the clock, each at its offset from the moment the track was set; setting a fix or
// another track ends it. Thread-safe.

#include "platform/location/AuthorizationStatus.h"
#include "platform/location/Error.h"
#include "platform/location/Heading.h"
#include "platform/location/Location.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace location {

class LocationManager;

class SimulatedLocationSource {
public:
    struct TrackPoint {
        // Seconds after the track was set.
        double offset = 0;
        Location location;
    };

    static SimulatedLocationSource& shared();

    SimulatedLocationSource(const SimulatedLocationSource&) = delete;
    SimulatedLocationSource& operator=(const SimulatedLocationSource&) = delete;

    // Back to a device that has not been asked for access yet and would be granted it while in
    // use, has no fix and a compass without a reading. Managers are not told.
    void reset();

    AuthorizationStatus authorizationStatus() const;
    // As the user changing the permission in the device's settings: every manager is told.
    void setAuthorizationStatus(AuthorizationStatus status);
    // What the user answers when asked for access while in use (authorizedWhenInUse by default;
    // authorizedAlways answers as authorizedWhenInUse, notDetermined leaves the question open).
    AuthorizationStatus requestAnswer() const;
    void setRequestAnswer(AuthorizationStatus answer);

    // The current position, without a fix before the first one is set.
    std::optional<Location> location() const;
    // A new fix at the location's coordinate, taken now. Throws std::invalid_argument for an
    // invalid coordinate.
    void setLocation(const Location& location);
    // Plays the points in order of their offsets. Throws std::invalid_argument for an invalid
    // coordinate or a negative or non-finite offset.
    void setTrack(std::vector<TrackPoint> track);
    // Whether a manager has delivered a fix to its delegate (the application knows where it is).
    bool hasDeliveredLocation();
    // Tells every manager updating locations of a failure (e.g. ErrorCode::locationUnknown).
    void fail(const Error& error);

    std::optional<Heading> heading() const;
    // A new compass reading, taken now.
    void setHeading(const Heading& heading);
    bool headingAvailable() const;
    // A device without a compass delivers no headings.
    void setHeadingAvailable(bool available);

private:
    friend class LocationManager;
    SimulatedLocationSource() = default;

    void add(const std::shared_ptr<LocationManager>& manager);
    std::vector<std::shared_ptr<LocationManager>> managers();
    // Resolves a pending question, on the main queue.
    void answerRequest();
    void applyTrackPoint(std::uint64_t generation, const Location& location);

    mutable std::mutex mutex_;
    std::vector<std::weak_ptr<LocationManager>> managers_;
    AuthorizationStatus status_ = AuthorizationStatus::notDetermined;
    AuthorizationStatus answer_ = AuthorizationStatus::authorizedWhenInUse;
    std::optional<Location> location_;
    std::optional<Heading> heading_;
    bool headingAvailable_ = true;
    // Bumped by every new fix or track, so the points of an older track are dropped.
    std::uint64_t trackGeneration_ = 0;
};

}  // namespace location
