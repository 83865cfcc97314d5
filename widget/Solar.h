// The times of the sun's events for one day at one place, computed on the device: sunrise and
// sunset, the start of the evening golden hour (the setting sun 6° above the horizon) and the
// civil, nautical and astronomical twilights.
//
// The day is the UTC day of `date`, not the local day; an event of a place far east or west may
// fall on the UTC day before or after. An event that does not happen that day (polar day or night
// for its zenith) is absent; each event is computed on its own. Callers that want the events around
// a given moment in local terms use SolarPhase.
#pragma once

#include <array>
#include <optional>

#include "platform/foundation/Date.h"

namespace widget {

enum class SolarEventKind { rising, setting };

// The sun's zenith angle that defines an event.
enum class SolarZenith { horizon, goldenHour, civil, nautical, astronomical };

class Solar {
public:
    // A UTC day in seconds: the step from one day's events to the next day's.
    static constexpr double kSecondsPerDay = 86400;

    // The zenith angles in radians, in the order of SolarZenith: 90.83°, 84°, 96°, 102°, 108°.
    static constexpr std::array<double, 5> kZenithRadians = {
        1.5852825595864495, 1.4660765716752369, 1.6755160819145565, 1.7802358370342162, 1.8849555921538759};

    // The events of the UTC day of `date`, at latitude −90…90 and longitude −180…180 degrees (north
    // and east positive, bounds included); nullopt for a coordinate out of range or not a number.
    static std::optional<Solar> make(foundation::Date date, double latitude, double longitude);

    double latitude() const { return latitude_; }
    double longitude() const { return longitude_; }
    foundation::Date date() const { return date_; }

    const std::optional<foundation::Date>& sunrise() const { return sunrise_; }
    const std::optional<foundation::Date>& sunset() const { return sunset_; }
    // The start of the evening golden hour.
    const std::optional<foundation::Date>& goldenHour() const { return goldenHour_; }
    const std::optional<foundation::Date>& civilSunrise() const { return civilSunrise_; }
    const std::optional<foundation::Date>& civilSunset() const { return civilSunset_; }
    const std::optional<foundation::Date>& nauticalSunrise() const { return nauticalSunrise_; }
    const std::optional<foundation::Date>& nauticalSunset() const { return nauticalSunset_; }
    const std::optional<foundation::Date>& astronomicalSunrise() const { return astronomicalSunrise_; }
    const std::optional<foundation::Date>& astronomicalSunset() const { return astronomicalSunset_; }

    // Whether sunrise ≤ date < sunset of this UTC day; false without a sunrise or a sunset.
    bool isDaytime() const;
    // The negation of isDaytime; true without a sunrise or a sunset.
    bool isNighttime() const;

private:
    Solar(foundation::Date date, double latitude, double longitude);

    void calculate();
    std::optional<foundation::Date> eventTime(SolarEventKind kind, foundation::Date date, SolarZenith zenith) const;

    double latitude_;
    double longitude_;
    foundation::Date date_;
    std::optional<foundation::Date> sunrise_;
    std::optional<foundation::Date> sunset_;
    std::optional<foundation::Date> goldenHour_;
    std::optional<foundation::Date> civilSunrise_;
    std::optional<foundation::Date> civilSunset_;
    std::optional<foundation::Date> nauticalSunrise_;
    std::optional<foundation::Date> nauticalSunset_;
    std::optional<foundation::Date> astronomicalSunrise_;
    std::optional<foundation::Date> astronomicalSunset_;
};

}  // namespace widget
