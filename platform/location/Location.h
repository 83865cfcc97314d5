#pragma once
// A location fix: where the device was, how precisely that is known, how it moved, and when.
// Accuracies are in metres; a negative accuracy marks the value it qualifies as invalid, and a
// negative course or speed is invalid too.

#include "platform/foundation/Date.h"
#include "platform/location/Coordinate2D.h"

namespace location {

class Location {
public:
    // Metres above sea level, the accuracies, course in degrees from true north, speed in m/s.
    Location(Coordinate2D coordinate, double altitude, double horizontalAccuracy, double verticalAccuracy,
             double course, double speed, foundation::Date timestamp);
    // A fix at the coordinate, taken now: altitude 0, horizontal accuracy 0, and the vertical
    // accuracy, course and speed invalid (-1).
    Location(double latitude, double longitude);

    const Coordinate2D& coordinate() const { return coordinate_; }
    double altitude() const { return altitude_; }
    double horizontalAccuracy() const { return horizontalAccuracy_; }
    double verticalAccuracy() const { return verticalAccuracy_; }
    double course() const { return course_; }
    double speed() const { return speed_; }
    foundation::Date timestamp() const { return timestamp_; }

    // The same fix taken at another time.
    Location withTimestamp(foundation::Date timestamp) const;

    // The great-circle distance in metres between the two coordinates (altitudes ignored).
    double distanceFrom(const Location& other) const;

    bool operator==(const Location&) const = default;

private:
    Coordinate2D coordinate_;
    double altitude_;
    double horizontalAccuracy_;
    double verticalAccuracy_;
    double course_;
    double speed_;
    foundation::Date timestamp_;
};

}  // namespace location
