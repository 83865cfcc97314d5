/*
 * Passes fixes, headings, authorisation changes and failures from a shared simulated source to a
 * delegate. Deliveries are queued on the main queue, and fixes and headings are tested again
 * there, because the state may have changed while they waited. They carry a run number, so one
 * queued before a restart is recognised as stale. The mutex guards the state but is released
 * before the delegate is called, since a handler may call back into the manager and lock it again.
 */
#include "platform/location/LocationManager.h"

#include "platform/dispatch/Queue.h"
#include "platform/location/SimulatedLocationSource.h"

#include <cmath>
#include <utility>

namespace location {

namespace location_manager {

SimulatedLocationSource& source() { return SimulatedLocationSource::shared(); }

// NaN, infinities and negative values all become kFilterNone, so the delivery code needs only a
// test for >= 0. A filter of 0 is kept but holds nothing back, as no distance is below 0.
double filterValue(double value) { return std::isfinite(value) && value >= 0 ? value : kFilterNone; }

// The smaller angle between two headings, in degrees.
double angleBetween(double a, double b) {
    // For 350 and 10 the difference is 340, which is more than half a turn, so the result is 20.
    const double difference = std::fmod(std::fabs(a - b), 360.0);
    return difference > 180 ? 360 - difference : difference;
}

// Uses the true headings only when both readings have one, and otherwise the magnetic ones of
// both, so that a true heading is not measured against a magnetic one.
double headingChange(const Heading& from, const Heading& to) {
    if (from.trueHeading >= 0 && to.trueHeading >= 0) return angleBetween(from.trueHeading, to.trueHeading);
    return angleBetween(from.magneticHeading, to.magneticHeading);
}

// What a run of location updates, continuous or for a single fix, meets as it starts: a refusal,
// which fails it at once; no decision yet, where the first fix follows the grant (neither field is
// set); or access, with the source's fix, when it has one, stamped now.
struct RunStart {
    std::optional<Error> failure;
    std::optional<Location> fix;
};

RunStart runStart() {
    const AuthorizationStatus status = source().authorizationStatus();
    if (status == AuthorizationStatus::denied || status == AuthorizationStatus::restricted) {
        return {Error(ErrorCode::denied), std::nullopt};
    }
    if (!authorization_status::isAuthorized(status)) return {};
    if (const auto fix = source().location()) return {std::nullopt, fix->withTimestamp(foundation::Date::now())};
    return {};
}

}  // namespace location_manager

// The queued deliveries rely on weak_from_this, which works only for an object owned by a
// shared_ptr; the manager is therefore given its owner first and registered with the source
// afterwards.
std::shared_ptr<LocationManager> LocationManager::make() {
    auto manager = std::make_shared<LocationManager>(Key{});
    location_manager::source().add(manager);
    return manager;
}

std::shared_ptr<LocationManagerDelegate> LocationManager::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

void LocationManager::setDelegate(std::weak_ptr<LocationManagerDelegate> delegate) {
    bool first = false;
    {
        std::lock_guard lock(mutex_);
        // An empty or expired delegate does not count as the first, so the initial report is saved
        // for the first live one. Later replacements get no such report.
        first = !delegateWasSet_ && !delegate.expired();
        if (first) delegateWasSet_ = true;
        delegate_ = std::move(delegate);
    }
    if (!first) return;
    // The status is read when the block runs, so the delegate hears the value of that moment. The
    // weak pointer keeps a queued block from prolonging the manager's life.
    dispatch::Queue::main()->async([weak = weak_from_this()] {
        if (auto self = weak.lock()) self->deliverAuthorization(location_manager::source().authorizationStatus(),
            false);
    });
}

double LocationManager::desiredAccuracy() const {
    std::lock_guard lock(mutex_);
    return desiredAccuracy_;
}

void LocationManager::setDesiredAccuracy(double metres) {
    std::lock_guard lock(mutex_);
    desiredAccuracy_ = std::isfinite(metres) ? metres : accuracy::best;
}

double LocationManager::distanceFilter() const {
    std::lock_guard lock(mutex_);
    return distanceFilter_;
}

void LocationManager::setDistanceFilter(double metres) {
    std::lock_guard lock(mutex_);
    distanceFilter_ = location_manager::filterValue(metres);
}

double LocationManager::headingFilter() const {
    std::lock_guard lock(mutex_);
    return headingFilter_;
}

void LocationManager::setHeadingFilter(double degrees) {
    std::lock_guard lock(mutex_);
    headingFilter_ = location_manager::filterValue(degrees);
}

AuthorizationStatus LocationManager::authorizationStatus() const { return location_manager::source().authorizationStatus(); }

void LocationManager::requestWhenInUseAuthorization() {
    if (location_manager::source().authorizationStatus() != AuthorizationStatus::notDetermined) return;
    dispatch::Queue::main()->async([] { location_manager::source().answerRequest(); });
}

void LocationManager::startUpdatingLocation() {
    {
        std::lock_guard lock(mutex_);
        // A repeated start leaves continuous updates and their filter reference alone; a pending
        // single request passes this test and is turned into continuous updates.
        if (updatingLocation_ && !singleRequest_) return;
        singleRequest_ = false;
        updatingLocation_ = true;
        // The new number makes fixes queued earlier stale, and with them the timeout of a request
        // converted here.
        ++locationRun_;
        lastFix_.reset();
    }
    // Done after the lock is released, because sourceDidUpdateLocation takes the same
    // non-recursive mutex.
    const location_manager::RunStart start = location_manager::runStart();
    if (start.failure) {
        sourceDidFail(*start.failure);
    } else if (start.fix) {
        sourceDidUpdateLocation(*start.fix);
    }
}

void LocationManager::stopUpdatingLocation() {
    std::lock_guard lock(mutex_);
    // Clearing the flag is enough to drop fixes still queued; the run number covers a stop that is
    // followed by a new start.
    updatingLocation_ = false;
    singleRequest_ = false;
}

void LocationManager::requestLocation() {
    std::uint64_t run = 0;
    {
        std::lock_guard lock(mutex_);
        if (updatingLocation_ && !singleRequest_) return;
        updatingLocation_ = true;
        singleRequest_ = true;
        run = ++locationRun_;
        lastFix_.reset();
    }
    dispatch::Queue::main()->after(kRequestLocationTimeout, [weak = weak_from_this(), run] {
        if (auto self = weak.lock()) self->requestTimedOut(run);
    });
    const location_manager::RunStart start = location_manager::runStart();
    if (start.failure) {
        sourceDidFail(*start.failure);
    } else if (start.fix) {
        sourceDidUpdateLocation(*start.fix);
    }
}

void LocationManager::requestTimedOut(std::uint64_t run) {
    {
        std::lock_guard lock(mutex_);
        // If run 4 is replaced by run 5 after three seconds, the timer of run 4 finds a different
        // number and does nothing, while run 5 keeps its own full ten seconds.
        if (!singleRequest_ || !updatingLocation_ || run != locationRun_) return;
    }
    deliverFailure(Error(ErrorCode::locationUnknown));
}

void LocationManager::startUpdatingHeading() {
    {
        std::lock_guard lock(mutex_);
        if (updatingHeading_) return;
        updatingHeading_ = true;
        ++headingRun_;
        lastHeading_.reset();
    }
    if (auto heading = location_manager::source().heading()) {
        heading->timestamp = foundation::Date::now();
        sourceDidUpdateHeading(*heading);
    }
}

void LocationManager::stopUpdatingHeading() {
    std::lock_guard lock(mutex_);
    updatingHeading_ = false;
}

std::optional<Location> LocationManager::location() const {
    std::lock_guard lock(mutex_);
    return latestFix_;
}

std::optional<Heading> LocationManager::heading() const {
    std::lock_guard lock(mutex_);
    return latestHeading_;
}

bool LocationManager::headingAvailable() { return location_manager::source().headingAvailable(); }

void LocationManager::sourceDidUpdateLocation(const Location& fix) {
    std::uint64_t run = 0;
    {
        std::lock_guard lock(mutex_);
        if (!updatingLocation_) return;
        // Taken under the same lock as the flag, so the number belongs to the run that was found
        // active.
        run = locationRun_;
    }
    dispatch::Queue::main()->async([weak = weak_from_this(), fix, run] {
        if (auto self = weak.lock()) self->deliverLocation(fix, run);
    });
}

void LocationManager::sourceDidUpdateHeading(const Heading& heading) {
    std::uint64_t run = 0;
    {
        std::lock_guard lock(mutex_);
        if (!updatingHeading_) return;
        run = headingRun_;
    }
    dispatch::Queue::main()->async([weak = weak_from_this(), heading, run] {
        if (auto self = weak.lock()) self->deliverHeading(heading, run);
    });
}

void LocationManager::sourceDidChangeAuthorization(AuthorizationStatus status) {
    dispatch::Queue::main()->async([weak = weak_from_this(), status] {
        if (auto self = weak.lock()) self->deliverAuthorization(status, true);
    });
}

void LocationManager::sourceDidFail(const Error& error) {
    dispatch::Queue::main()->async([weak = weak_from_this(), error] {
        if (auto self = weak.lock()) self->deliverFailure(error);
    });
}

void LocationManager::deliverLocation(const Location& fix, std::uint64_t run) {
    std::shared_ptr<LocationManagerDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        if (!updatingLocation_ || run != locationRun_ ||
            !authorization_status::isAuthorized(location_manager::source().authorizationStatus()))
            return;
        // With a filter of 50, a fix 30 m away is dropped and the reference stays where it was, so
        // slow movement adds up until a fix at 50 m or more goes through.
        if (lastFix_ && distanceFilter_ >= 0 && lastFix_->distanceFrom(fix) < distanceFilter_) return;
        lastFix_ = fix;
        latestFix_ = fix;
        // The request ends before the delegate is called, so a new start or request made in its
        // handler is not undone here.
        if (singleRequest_) {
            updatingLocation_ = false;
            singleRequest_ = false;
        }
        delegate = delegate_.lock();
    }
    if (delegate) delegate->locationManagerDidUpdateLocations(*this, {fix});
}

void LocationManager::deliverHeading(Heading heading, std::uint64_t run) {
    std::shared_ptr<LocationManagerDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        if (!updatingHeading_ || run != headingRun_ || !location_manager::source().headingAvailable()) return;
        // The true heading needs the device's position.
        if (!authorization_status::isAuthorized(location_manager::source().authorizationStatus())) heading.trueHeading = -1;
        // With the default filter of 1, a turn from 359.6 to 0.2 is 0.6 degrees and is held back;
        // a turn of exactly 1 degree passes.
        if (lastHeading_ && headingFilter_ >= 0 && location_manager::headingChange(*lastHeading_,
            heading) < headingFilter_) {
            return;
        }
        lastHeading_ = heading;
        latestHeading_ = heading;
        delegate = delegate_.lock();
    }
    if (delegate) delegate->locationManagerDidUpdateHeading(*this, heading);
}

void LocationManager::deliverAuthorization(AuthorizationStatus status, bool isChange) {
    // The delegate is told first and the state is read afterwards, so a start or stop made in its
    // handler is taken into account below.
    if (auto delegate = this->delegate()) delegate->locationManagerDidChangeAuthorization(*this, status);
    if (!isChange) return;
    bool updating = false;
    bool delivered = false;
    std::uint64_t run = 0;
    {
        std::lock_guard lock(mutex_);
        updating = updatingLocation_;
        delivered = lastFix_.has_value();
        run = locationRun_;
    }
    if (!updating) return;
    if (status == AuthorizationStatus::denied || status == AuthorizationStatus::restricted) {
        deliverFailure(Error(ErrorCode::denied));
    } else if (authorization_status::isAuthorized(status) && !delivered) {
        if (const auto fix = location_manager::source().location()) {
            // Called directly, as this already runs on the main queue; the run number still
            // rejects the fix if another thread has restarted the updates meanwhile.
            deliverLocation(fix->withTimestamp(foundation::Date::now()), run);
        }
    }
}

void LocationManager::deliverFailure(const Error& error) {
    std::shared_ptr<LocationManagerDelegate> delegate;
    {
        std::lock_guard lock(mutex_);
        // A failure that finds no updates running is dropped, for example a second one queued for
        // a single request that the first has already ended.
        if (!updatingLocation_) return;
        // Without access the updates end; other failures are passing, except that they answer a
        // request for a single fix.
        if (error.code() == ErrorCode::denied || singleRequest_) {
            updatingLocation_ = false;
            singleRequest_ = false;
        }
        delegate = delegate_.lock();
    }
    if (delegate) delegate->locationManagerDidFailWithError(*this, error);
}

}  // namespace location
