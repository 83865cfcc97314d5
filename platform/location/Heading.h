#pragma once
// A compass reading: degrees clockwise from north, 0 to 359.9. A negative value is invalid: a true
// heading is negative while the device's position is not available to correct the magnetic one.

#include "platform/foundation/Date.h"

namespace location {

struct Heading {
    double magneticHeading = 0;
    double trueHeading = -1;
    // Maximum deviation in degrees between the reported and the actual heading; negative when
    // the reading is invalid.
    double headingAccuracy = 0;
    foundation::Date timestamp;

    bool operator==(const Heading&) const = default;
};

}  // namespace location
