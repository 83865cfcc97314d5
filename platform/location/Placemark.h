#pragma once
// A place that a reverse geocoder found for a position: the town and its region, as a person
// would name them.

#include "platform/location/Location.h"

#include <optional>
#include <string>
#include <vector>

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
    // The street address and the water nearby. The offline gazetteer knows towns only, so its
    // placemarks leave these empty.
    std::optional<std::string> subThoroughfare;  // the house number
    std::optional<std::string> thoroughfare;     // the street
    std::optional<std::string> subLocality;      // the district of the town
    std::optional<std::string> inlandWater;      // a lake or river at the position
    std::optional<std::string> ocean;            // a sea or ocean at the position
    std::vector<std::string> areasOfInterest;    // landmarks at the position

    bool operator==(const Placemark&) const = default;
};

}  // namespace location
