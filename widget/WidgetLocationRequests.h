// What the golden-hour widgets' location sources share: one location manager, made on the main
// queue with reduced accuracy, which asks for access while in use when nobody has decided yet, and
// the requests that wait for its next result. Each waiting request is answered exactly once, with
// the next fix or with nothing when the fix fails; a request made while an earlier one still waits
// does not drop the earlier one: both receive that same next result.
#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/location/Location.h"
#include "platform/location/LocationManager.h"
#include "platform/location/LocationManagerDelegate.h"

namespace widget {

class WidgetLocationRequests : public location::LocationManagerDelegate {
public:
    using Handler = std::function<void(std::optional<location::Location>)>;

    // Empty until the set-up has run. Thread-safe.
    std::shared_ptr<location::LocationManager> locationManager() const;

    void locationManagerDidUpdateLocations(location::LocationManager& manager,
                                           const std::vector<location::Location>& locations) override;
    void locationManagerDidFailWithError(location::LocationManager& manager, const location::Error& error) override;

protected:
    // Makes the location manager, with `self` (this object) as its delegate. Runs on the main queue.
    void setUp(std::weak_ptr<location::LocationManagerDelegate> self);
    // Keeps `handler` for the next result and asks the location manager for one fix; false, and
    // nothing kept, before the set-up has run. Thread-safe.
    bool ask(Handler handler);
    bool hasWaiting() const;

private:
    // Hands the result to every waiting handler, each once, outside the lock.
    void answer(const std::optional<location::Location>& result);

    mutable std::mutex mutex_;
    std::shared_ptr<location::LocationManager> locationManager_;
    std::vector<Handler> waiting_;
};

}  // namespace widget
