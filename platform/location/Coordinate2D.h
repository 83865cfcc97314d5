#pragma once
// A point on the Earth's surface in degrees (WGS 84).

#include <cmath>

namespace location {

struct Coordinate2D {
    double latitude = 0;
    double longitude = 0;

    // Latitude within [-90, 90] and longitude within [-180, 180], both finite.
    bool isValid() const {
        return std::isfinite(latitude) && std::isfinite(longitude) && latitude >= -90 && latitude <= 90 &&
               longitude >= -180 && longitude <= 180;
    }

    bool operator==(const Coordinate2D&) const = default;
};

}  // namespace location
