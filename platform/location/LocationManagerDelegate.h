#pragma once
// What a location manager tells its delegate, always on the main queue. Every method is optional.

#include "platform/location/AuthorizationStatus.h"
#include "platform/location/Error.h"
#include "platform/location/Heading.h"
#include "platform/location/Location.h"

#include <vector>

namespace location {

class LocationManager;

class LocationManagerDelegate {
public:
    virtual ~LocationManagerDelegate() = default;

    // Once after the delegate is first set (with the status at that moment), then at each change.
    virtual void locationManagerDidChangeAuthorization(LocationManager& manager, AuthorizationStatus status) {
    }
    // New fixes, oldest first; the last one is the most recent.
    virtual void locationManagerDidUpdateLocations(LocationManager& manager,
                                                   const std::vector<Location>& locations) {}
    virtual void locationManagerDidUpdateHeading(LocationManager& manager, const Heading& heading) {}
    virtual void locationManagerDidFailWithError(LocationManager& manager, const Error& error) {}
};

}  // namespace location
