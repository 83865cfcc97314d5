#pragma once
// A place that a reverse geocoder found for a position: the town and its region, as a person
// would name them.

#include "platform/location/Location.h"

#include <optional>
#include <string>

namespace location {

struct Placemark {
    // The town ("Cupertino"); absent when the place has none.
    std::optional<std::string> locality;
    // The region the town belongs to: a state, province, county or prefecture, in the form the
    // country uses for addresses ("CA", "Ontario", "Tokyo"); absent when the country has none.
    std::optional<std::string> administrativeArea;
    // The country's name in English ("United States").
    std::optional<std::string> country;
    // The town's own position (not the position that was looked up).
    std::optional<Location> location;

    bool operator==(const Placemark&) const = default;
};

}  // namespace location
