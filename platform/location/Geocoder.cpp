/*
 * Names places from a tab-separated table of towns, which is parsed on first use and then kept in
 * memory for the life of the process. Both look-ups scan the whole list: one for the closest town
 * within a distance limit, the other for the towns inside a box of latitudes and longitudes. The
 * asynchronous form runs the closest-town search on the caller's thread and posts only the answer
 * to the main queue.
 */
#include "platform/location/Geocoder.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"

#include <charconv>
#include <fstream>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

namespace location {

namespace geocoder {

struct Town {
    std::string locality;
    std::string administrativeArea;
    std::string country;
    Location position;
};

// Reads "text" as a whole number; false for anything else.
bool parseDouble(std::string_view text, double* value) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, *value);
    // The number must fill the field: for "48.5N" the conversion succeeds but stops before the N,
    // so the result is false.
    return error == std::errc() && ptr == end;
}

// Keeps empty fields, so a line with n tabs gives n + 1 views. The views point into the caller's
// line and hold only while it is unchanged.
std::vector<std::string_view> splitTabs(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string_view::npos ? std::string_view::npos : tab - start));
        if (tab == std::string_view::npos) return fields;
        start = tab + 1;
    }
}

// One town a line: locality, administrative area (may be empty), country, latitude, longitude,
// separated by tabs. Blank lines and lines starting with '#' are skipped; a malformed line is
// skipped and reported once.
std::vector<Town> loadGazetteer(const std::filesystem::path& path) {
    std::vector<Town> towns;
    std::ifstream file(path);
    if (!file) {
        foundation::logOnce("location.gazetteer.open", "Gazetteer not readable: " + path.string() +
                                                           "; reverse geocoding finds no places.");
        return towns;
    }
    std::string line;
    int number = 0;
    while (std::getline(file, line)) {
        ++number;
        // getline leaves the carriage return of a CRLF line ending in place; it would otherwise
        // stick to the longitude and make the number fail to parse.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line.front() == '#') continue;
        const auto fields = splitTabs(line);
        double latitude = 0;
        double longitude = 0;
        // from_chars also accepts "nan" and "inf", so the coordinate check is needed for those as
        // well as for values out of range.
        const bool valid = fields.size() == 5 && !fields[0].empty() && !fields[2].empty() &&
                           parseDouble(fields[3], &latitude) && parseDouble(fields[4], &longitude) &&
                           Coordinate2D{latitude, longitude}.isValid();
        if (!valid) {
            foundation::logOnce("location.gazetteer.line",
                                "Gazetteer line " + std::to_string(number) + " of " + path.string() + " skipped.");
            continue;
        }
        // The strings are copied because the fields view a buffer that the next getline
        // overwrites. The fixed timestamp replaces the current time set by the two-number
        // constructor.
        towns.push_back(Town{std::string(fields[0]), std::string(fields[1]), std::string(fields[2]),
                             Location(latitude, longitude).withTimestamp(foundation::Date(0))});
    }
    return towns;
}

// Never freed: a map may still be drawing its place names on a worker while the process exits.
const std::vector<Town>& gazetteer() {
    // Initialisation of a local static runs once even when several threads arrive together; the
    // others wait for it. An empty list from an unreadable file is kept too, so the file is not
    // tried again.
    static const std::vector<Town>& towns = *new std::vector<Town>(loadGazetteer(Geocoder::defaultGazetteerPath()));
    return towns;
}

}  // namespace geocoder

std::filesystem::path Geocoder::defaultGazetteerPath() {
    return std::filesystem::path(ORVELA_RESOURCE_DIR) / "gazetteer" / "places.tsv";
}

std::optional<Placemark> Geocoder::nearestPlace(const Coordinate2D& coordinate) {
    if (!coordinate.isValid()) return std::nullopt;
    const Location position = Location(coordinate.latitude, coordinate.longitude).withTimestamp(foundation::Date(0));
    const geocoder::Town* nearest = nullptr;
    double nearestDistance = kMaximumDistance;
    for (const geocoder::Town& town : geocoder::gazetteer()) {
        const double distance = town.position.distanceFrom(position);
        // The second condition admits a first town at exactly 100,000 m, which the strict
        // comparison alone would refuse. Between towns at equal distance the earlier one in the
        // file wins.
        if (distance < nearestDistance || (nearest == nullptr && distance <= kMaximumDistance)) {
            nearest = &town;
            nearestDistance = distance;
        }
    }
    if (nearest == nullptr) return std::nullopt;
    Placemark placemark;
    placemark.locality = nearest->locality;
    if (!nearest->administrativeArea.empty()) placemark.administrativeArea = nearest->administrativeArea;
    placemark.country = nearest->country;
    // This is the town's own position, not the one asked about.
    placemark.location = nearest->position;
    return placemark;
}

std::vector<Placemark> Geocoder::placesWithin(const Coordinate2D& southWest, const Coordinate2D& northEast) {
    std::vector<Placemark> places;
    if (!southWest.isValid() || !northEast.isValid()) return places;
    // With a west edge of 170 and an east edge of -170 the box crosses: 175 and -175 are inside, 0
    // is not. That is why the test below joins the two edges with "or" in this case.
    const bool crossesAntimeridian = southWest.longitude > northEast.longitude;
    for (const geocoder::Town& town : geocoder::gazetteer()) {
        const Coordinate2D at = town.position.coordinate();
        if (at.latitude < southWest.latitude || at.latitude > northEast.latitude) continue;
        const bool inside = crossesAntimeridian ? (at.longitude >= southWest.longitude || at.longitude <= northEast.longitude)
                                                : (at.longitude >= southWest.longitude && at.longitude <= northEast.longitude);
        if (!inside) continue;
        Placemark placemark;
        placemark.locality = town.locality;
        if (!town.administrativeArea.empty()) placemark.administrativeArea = town.administrativeArea;
        placemark.country = town.country;
        placemark.location = town.position;
        places.push_back(std::move(placemark));
    }
    return places;
}

void Geocoder::reverseGeocodeLocation(const Location& location, CompletionHandler completion) const {
    std::optional<Placemark> place = nearestPlace(location.coordinate());
    // The block owns both the place and the handler and does not capture this, so it does not
    // depend on the Geocoder's lifetime.
    dispatch::Queue::main()->async([place = std::move(place), completion = std::move(completion)] {
        // Calling an empty std::function would throw.
        if (!completion) return;
        if (place) {
            completion(std::vector<Placemark>{*place});
        } else {
            completion(Error(ErrorCode::geocodeFoundNoResult).failure());
        }
    });
}

}  // namespace location
