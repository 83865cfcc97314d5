#pragma once
// Turns a position into the name of the place: the nearest town of the gazetteer shipped with the
// system (resources/gazetteer/places.tsv), with its region and country. Works offline.
//
// A position farther than kMaximumDistance from every town of the gazetteer, or an invalid
// coordinate, finds no place: the completion receives no placemarks and an Error with
// ErrorCode::geocodeFoundNoResult. A gazetteer that cannot be read finds no place either (logged
// once).
//
// The look-up itself is quick (the gazetteer is read once, on first use) and is done on the calling
// thread; the completion is always called exactly once, on the main queue, on a later turn than the
// call (never inside reverseGeocodeLocation). A request goes
// on when the Geocoder that started it is released, so a temporary geocoder is fine:
//     location::Geocoder().reverseGeocodeLocation(fix, [](auto placemarks, auto error) { ... });
// Thread-safe; any number of requests may run at once.

#include "platform/location/Error.h"
#include "platform/location/Location.h"
#include "platform/location/Placemark.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <vector>

namespace location {

class Geocoder {
public:
    // On success one placemark (the nearest town); otherwise the failure.
    using CompletionHandler = std::function<void(const foundation::Result<std::vector<Placemark>, ErrorCode>& placemarks)>;

    // Metres: the farthest a position may lie from a town to be named after it.
    static constexpr double kMaximumDistance = 100'000;

    Geocoder() = default;

    void reverseGeocodeLocation(const Location& location, CompletionHandler completion) const;

    // The same look-up, answered at once.
    static std::optional<Placemark> nearestPlace(const Coordinate2D& coordinate);
    // Every town of the gazetteer inside the box (inclusive), for labelling maps. A box whose
    // west edge lies east of its east edge crosses the 180th meridian.
    static std::vector<Placemark> placesWithin(const Coordinate2D& southWest, const Coordinate2D& northEast);

    // ORVELA_RESOURCE_DIR "/gazetteer/places.tsv".
    static std::filesystem::path defaultGazetteerPath();
};

}  // namespace location
