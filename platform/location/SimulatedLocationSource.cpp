/*
 * Holds one simulated position, compass reading and permission for the whole process and passes
 * new values on to the registered location managers. The setters that notify share one order:
 * change the state under mutex_, release it, then call the managers that managers() returns. The
 * lock has to be gone by then, because managers() takes the same non-recursive mutex. A track is
 * spread over the clock as main-queue tasks, and trackGeneration_ decides whether a task still
 * counts when it runs.
 */
#include "platform/location/SimulatedLocationSource.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/location/LocationManager.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>

namespace location {

namespace simulated_location_source {

void requireValid(const Location& location) {
    if (!location.coordinate().isValid()) {
        throw std::invalid_argument("invalid coordinate " + std::to_string(location.coordinate().latitude) +
                                    ", " + std::to_string(location.coordinate().longitude));
    }
}

}  // namespace simulated_location_source

SimulatedLocationSource& SimulatedLocationSource::shared() {
    static SimulatedLocationSource instance;
    return instance;
}

// Registered managers stay in the list. Scheduled track points are not cancelled; raising the
// generation makes them do nothing when their time comes.
void SimulatedLocationSource::reset() {
    std::lock_guard lock(mutex_);
    status_ = AuthorizationStatus::notDetermined;
    answer_ = AuthorizationStatus::authorizedWhenInUse;
    location_.reset();
    heading_.reset();
    headingAvailable_ = true;
    ++trackGeneration_;
}

AuthorizationStatus SimulatedLocationSource::authorizationStatus() const {
    std::lock_guard lock(mutex_);
    return status_;
}

void SimulatedLocationSource::setAuthorizationStatus(AuthorizationStatus status) {
    {
        std::lock_guard lock(mutex_);
        // An unchanged status stops here, so managers hear only of real changes.
        if (status_ == status) return;
        status_ = status;
    }
    for (const auto& manager : managers()) manager->sourceDidChangeAuthorization(status);
}

AuthorizationStatus SimulatedLocationSource::requestAnswer() const {
    std::lock_guard lock(mutex_);
    return answer_;
}

void SimulatedLocationSource::setRequestAnswer(AuthorizationStatus answer) {
    std::lock_guard lock(mutex_);
    answer_ = answer;
}

void SimulatedLocationSource::answerRequest() {
    AuthorizationStatus answer;
    {
        std::lock_guard lock(mutex_);
        // Answered already (several requests may be pending), or the user has not decided.
        if (status_ != AuthorizationStatus::notDetermined || answer_ == AuthorizationStatus::notDetermined) {
            return;
        }
        answer = answer_ == AuthorizationStatus::authorizedAlways ? AuthorizationStatus::authorizedWhenInUse
                                                                  : answer_;
    }
    // This call locks mutex_ again and tells the managers, so it has to come after the block above
    // has released the lock.
    setAuthorizationStatus(answer);
}

std::optional<Location> SimulatedLocationSource::location() const {
    std::lock_guard lock(mutex_);
    return location_;
}

void SimulatedLocationSource::setLocation(const Location& location) {
    simulated_location_source::requireValid(location);
    const Location fix = location.withTimestamp(foundation::Date::now());
    {
        std::lock_guard lock(mutex_);
        location_ = fix;
        // A running track ends here: if its points captured 4 and the count is now 5,
        // applyTrackPoint drops them.
        ++trackGeneration_;
    }
    for (const auto& manager : managers()) manager->sourceDidUpdateLocation(fix);
}

void SimulatedLocationSource::setTrack(std::vector<TrackPoint> track) {
    // Every point is checked before anything changes, so a throw leaves the running track as it
    // was.
    for (const auto& point : track) {
        simulated_location_source::requireValid(point.location);
        if (!std::isfinite(point.offset) || point.offset < 0) {
            throw std::invalid_argument("invalid track offset " + std::to_string(point.offset));
        }
    }
    // Points with equal offsets keep the caller's order. The check above has excluded NaN, which
    // would break the comparison's ordering.
    std::stable_sort(track.begin(), track.end(),
                     [](const TrackPoint& a, const TrackPoint& b) { return a.offset < b.offset; });
    std::uint64_t generation = 0;
    {
        std::lock_guard lock(mutex_);
        // An empty track gets here too and simply ends the one before.
        generation = ++trackGeneration_;
    }
    // Read once, so all the points count from the same moment: with a start of 100, offsets 0 and
    // 2.5 fall at 100 and 102.5.
    const double start = dispatch::Clock::now();
    for (const auto& point : track) {
        dispatch::Clock::scheduleOnQueue(
            start + point.offset, dispatch::Queue::main(),
            [generation, location = point.location] { shared().applyTrackPoint(generation, location); });
    }
}

void SimulatedLocationSource::applyTrackPoint(std::uint64_t generation, const Location& location) {
    const Location fix = location.withTimestamp(foundation::Date::now());
    {
        std::lock_guard lock(mutex_);
        // Tested under the same lock as the store, so a newer fix cannot slip in between and be
        // overwritten by an old point.
        if (generation != trackGeneration_) return;
        location_ = fix;
    }
    for (const auto& manager : managers()) manager->sourceDidUpdateLocation(fix);
}

void SimulatedLocationSource::fail(const Error& error) {
    for (const auto& manager : managers()) manager->sourceDidFail(error);
}

std::optional<Heading> SimulatedLocationSource::heading() const {
    std::lock_guard lock(mutex_);
    return heading_;
}

void SimulatedLocationSource::setHeading(const Heading& heading) {
    Heading reading = heading;
    reading.timestamp = foundation::Date::now();
    {
        std::lock_guard lock(mutex_);
        heading_ = reading;
    }
    for (const auto& manager : managers()) manager->sourceDidUpdateHeading(reading);
}

bool SimulatedLocationSource::headingAvailable() const {
    std::lock_guard lock(mutex_);
    return headingAvailable_;
}

void SimulatedLocationSource::setHeadingAvailable(bool available) {
    std::lock_guard lock(mutex_);
    headingAvailable_ = available;
}

void SimulatedLocationSource::add(const std::shared_ptr<LocationManager>& manager) {
    std::lock_guard lock(mutex_);
    std::erase_if(managers_, [](const auto& weak) { return weak.expired(); });
    managers_.push_back(manager);
}

bool SimulatedLocationSource::hasDeliveredLocation() {
    for (const auto& manager : managers())
        if (manager->location()) return true;
    return false;
}

std::vector<std::shared_ptr<LocationManager>> SimulatedLocationSource::managers() {
    std::vector<std::shared_ptr<LocationManager>> live;
    std::lock_guard lock(mutex_);
    std::erase_if(managers_, [](const auto& weak) { return weak.expired(); });
    for (const auto& weak : managers_) {
        // The last owner on another thread may let go after the purge above, so lock() can still
        // return null. The strong references keep each manager alive while a caller loops over
        // them.
        if (auto manager = weak.lock()) live.push_back(std::move(manager));
    }
    return live;
}

}  // namespace location
