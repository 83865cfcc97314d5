#pragma once
// A place to hand to the maps application: its position and the name to show for it.

#include "platform/location/Coordinate2D.h"

#include <string>

namespace maps {

class MapItem {
public:
    MapItem(location::Coordinate2D coordinate, std::string name) : coordinate_(coordinate), name_(std::move(name)) {}

    const location::Coordinate2D& coordinate() const { return coordinate_; }
    const std::string& name() const { return name_; }

    // "maps://?ll=<latitude>,<longitude>&q=<name>", the coordinates in degrees with six decimals.
    std::string url() const;
    // Opens the place in the maps application through the application's URL opening; false when
    // the coordinate is not a place.
    bool openInMaps() const;

private:
    location::Coordinate2D coordinate_;
    std::string name_;
};

}  // namespace maps
