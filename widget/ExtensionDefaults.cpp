/*
 * Keeps a few typed values in the process's standard defaults. Each getter and setter goes through
 * store(), so the suite is chosen in one place; the coordinate and sun-time methods only pair up
 * keys on top of the plain accessors.
 */
#include "widget/ExtensionDefaults.h"

namespace widget {

std::shared_ptr<defaults::UserDefaults> ExtensionDefaults::store() {
    return defaults::UserDefaults::standard();
}

void ExtensionDefaults::setValue(foundation::Value value, std::string_view key) {
    store()->set(std::move(value), key);
}

std::optional<double> ExtensionDefaults::doubleValue(std::string_view key) {
    return store()->doubleValue(key);
}

std::optional<std::string> ExtensionDefaults::stringValue(std::string_view key) {
    return store()->stringValue(key);
}

std::optional<location::Coordinate2D> ExtensionDefaults::lastKnownCoordinate() {
    const auto latitude = doubleValue(kLastKnownLatitude);
    // This tests presence, not value: a stored latitude of 0, on the equator, passes.
    if (!latitude) return std::nullopt;
    const auto longitude = doubleValue(kLastKnownLongitude);
    if (!longitude) return std::nullopt;
    const location::Coordinate2D coordinate{*latitude, *longitude};
    // A damaged file could hold numbers that are no place on Earth; they are no location either.
    if (!coordinate.isValid()) return std::nullopt;
    return coordinate;
}

void ExtensionDefaults::setLastKnownCoordinate(const location::Coordinate2D& coordinate) {
    setValue(coordinate.latitude, kLastKnownLatitude);
    setValue(coordinate.longitude, kLastKnownLongitude);
}

std::optional<std::string> ExtensionDefaults::sunriseTime() {
    return stringValue(kSunriseTime);
}

std::optional<std::string> ExtensionDefaults::sunsetTime() {
    return stringValue(kSunsetTime);
}

// The texts must be in the format of shortTimeFormatter(), with which GoldenHourEntry::relevance()
// parses them; an unreadable one makes it score 0.
void ExtensionDefaults::setSunTimes(const std::string& sunrise, const std::string& sunset) {
    setValue(sunrise, kSunriseTime);
    setValue(sunset, kSunsetTime);
}

}  // namespace widget
