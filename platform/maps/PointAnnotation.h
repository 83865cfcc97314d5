#pragma once
// A marked place on a map view, with its title.

#include "platform/location/Coordinate2D.h"

#include <string>

namespace maps {

struct PointAnnotation {
    location::Coordinate2D coordinate;
    std::string title;
};

}  // namespace maps
