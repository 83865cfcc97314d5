// The widget extension's own settings store: the standard suite of the extension's process, never
// the application's store. Every access opens the store afresh, so callers on any thread see each
// other's writes. A missing key, or a value of another type, reads as absent.
//
// The golden-hour widgets share it: both location handlers write the last known coordinates, and
// the home-screen content view writes the last sunrise and sunset texts that its entry relevance
// reads back.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/location/Coordinate2D.h"

namespace widget {

class ExtensionDefaults {
public:
    static constexpr std::string_view kLastKnownLatitude = "lastKnownLatitude";    // double, degrees
    static constexpr std::string_view kLastKnownLongitude = "lastKnownLongitude";  // double, degrees
    static constexpr std::string_view kSunriseTime = "sunriseTime";  // short time string
    static constexpr std::string_view kSunsetTime = "sunsetTime";    // short time string

    // The store itself (the process's standard suite).
    static std::shared_ptr<defaults::UserDefaults> store();

    // Plain typed access by key.
    static void setValue(foundation::Value value, std::string_view key);
    static std::optional<double> doubleValue(std::string_view key);
    static std::optional<std::string> stringValue(std::string_view key);

    // The last known coordinates: present only when both the latitude and the longitude are stored
    // as numbers and form a valid coordinate (a latitude alone counts as nothing stored).
    static std::optional<location::Coordinate2D> lastKnownCoordinate();
    // Stores the latitude and then the longitude.
    static void setLastKnownCoordinate(const location::Coordinate2D& coordinate);

    // The last sunrise and sunset texts written by the home-screen content view.
    static std::optional<std::string> sunriseTime();
    static std::optional<std::string> sunsetTime();
    // Stores the sunrise text and then the sunset text.
    static void setSunTimes(const std::string& sunrise, const std::string& sunset);
};

}  // namespace widget
