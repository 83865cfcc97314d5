/*
 * Queues handlers and answers them together with the next location or failure. Set-up publishes
 * the location manager, ask adds a handler and requests a fix, and the delegate callbacks empty
 * the queue through answer. The mutex guards both the manager pointer and the queue.
 */
#include "widget/WidgetLocationRequests.h"

#include <utility>

#include "platform/location/Accuracy.h"

namespace widget {

void WidgetLocationRequests::setUp(std::weak_ptr<location::LocationManagerDelegate> self) {
    auto manager = location::LocationManager::make();
    manager->setDesiredAccuracy(location::accuracy::reduced);
    // The delegate is set before the manager is published, so no request made through ask can
    // precede it.
    manager->setDelegate(std::move(self));
    {
        std::lock_guard lock(mutex_);
        locationManager_ = manager;
    }
    if (manager->authorizationStatus() == location::AuthorizationStatus::notDetermined) {
        manager->requestWhenInUseAuthorization();
    }
}

std::shared_ptr<location::LocationManager> WidgetLocationRequests::locationManager() const {
    std::lock_guard lock(mutex_);
    return locationManager_;
}

bool WidgetLocationRequests::ask(Handler handler) {
    std::shared_ptr<location::LocationManager> manager;
    {
        std::lock_guard lock(mutex_);
        if (!locationManager_) return false;
        manager = locationManager_;
        // The handler is queued before the request goes out, so even an immediate result finds it.
        waiting_.push_back(std::move(handler));
    }
    // Called without the lock, because a result delivered within this call would lock the same
    // mutex in answer.
    manager->requestLocation();
    return true;
}

bool WidgetLocationRequests::hasWaiting() const {
    std::lock_guard lock(mutex_);
    return !waiting_.empty();
}

void WidgetLocationRequests::locationManagerDidUpdateLocations(location::LocationManager&,
                                                               const std::vector<location::Location>& locations) {
    // An empty list is answered like a failure, with no location.
    answer(locations.empty() ? std::nullopt : std::optional(locations.back()));
}

void WidgetLocationRequests::locationManagerDidFailWithError(location::LocationManager&, const location::Error&) {
    answer(std::nullopt);
}

void WidgetLocationRequests::answer(const std::optional<location::Location>& result) {
    std::vector<Handler> handlers;
    {
        std::lock_guard lock(mutex_);
        // Swapping empties the queue in one step: with three handlers waiting, one result answers
        // all three, and the next finds none of them.
        handlers.swap(waiting_);
    }
    // Handlers run outside the lock, so one may call ask again; its new handler waits for a later
    // result.
    for (auto& handler : handlers) {
        if (handler) handler(result);
    }
}

}  // namespace widget
