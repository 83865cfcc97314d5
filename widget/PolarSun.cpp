#include "widget/PolarSun.h"

#include "widget/Solar.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace widget {

namespace polar_sun {

constexpr double kDegrees = std::numbers::pi / 180;
// The sun's centre at the horizon, with refraction and its radius (the zenith of 90.83°).
constexpr double kHorizon = -0.83;

// The sun's right ascension and declination (degrees) and the sidereal time at Greenwich (degrees),
// to a hundredth of a degree or so, which is all a widget's drawing needs.
struct SunPlace {
    double rightAscension;
    double declination;
    double siderealTime;
};

SunPlace sunPlace(foundation::Date moment) {
    const double days = moment.timeIntervalSince1970() / Solar::kSecondsPerDay - 10957.5;  // since 2000-01-01 12:00 UTC
    const double meanLongitude = 280.460 + 0.9856474 * days;
    const double anomaly = (357.528 + 0.9856003 * days) * kDegrees;
    const double longitude = (meanLongitude + 1.915 * std::sin(anomaly) + 0.020 * std::sin(2 * anomaly)) * kDegrees;
    const double obliquity = (23.439 - 0.0000004 * days) * kDegrees;
    const double rightAscension =
        std::atan2(std::cos(obliquity) * std::sin(longitude), std::cos(longitude)) / kDegrees;
    const double declination = std::asin(std::sin(obliquity) * std::sin(longitude)) / kDegrees;
    const double siderealTime = std::fmod(280.46061837 + 360.98564736629 * days, 360.0);
    return {rightAscension, declination, siderealTime};
}

// An angle in degrees brought into (-180, 180].
double wrapped(double degrees) {
    double a = std::fmod(degrees, 360.0);
    if (a <= -180) a += 360;
    if (a > 180) a -= 360;
    return a;
}

// The events of one kind the UTC days around the moment give, within [from, to).
std::vector<double> within(const std::vector<std::optional<foundation::Date>>& events, double from, double to) {
    std::vector<double> found;
    for (const auto& event : events)
        if (event && event->timeIntervalSince1970() >= from && event->timeIntervalSince1970() < to)
            found.push_back(event->timeIntervalSince1970());
    std::sort(found.begin(), found.end());
    return found;
}

std::optional<foundation::Date> first(const std::vector<double>& times) {
    if (times.empty()) return std::nullopt;
    return foundation::Date(times.front());
}

}  // namespace polar_sun

double PolarSun::hourAngle(foundation::Date moment, double longitude) {
    const polar_sun::SunPlace place = polar_sun::sunPlace(moment);
    return polar_sun::wrapped(place.siderealTime + longitude - place.rightAscension);
}

double PolarSun::elevation(foundation::Date moment, double latitude, double longitude) {
    const polar_sun::SunPlace place = polar_sun::sunPlace(moment);
    const double hour = hourAngle(moment, longitude) * polar_sun::kDegrees;
    const double phi = latitude * polar_sun::kDegrees;
    const double delta = place.declination * polar_sun::kDegrees;
    const double sine = std::sin(phi) * std::sin(delta) + std::cos(phi) * std::cos(delta) * std::cos(hour);
    return std::asin(std::clamp(sine, -1.0, 1.0)) / polar_sun::kDegrees;
}

std::optional<PolarSun> PolarSun::at(foundation::Date moment, double latitude, double longitude) {
    if (!(latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180)) return std::nullopt;
    const double now = moment.timeIntervalSince1970();
    const double height = elevation(moment, latitude, longitude);
    PolarSun sun;
    sun.isUp = height > polar_sun::kHorizon;

    // The hour angle grows by 15° an hour: solar noon lies that far before the moment.
    const double hours = hourAngle(moment, longitude) / 15;
    const double noon = now - hours * 3600;                           // the solar noon nearest the moment
    const double midnight = noon + (hours >= 0 ? 12 : -12) * 3600;    // the solar midnight nearest it
    // By day the day runs from midnight to midnight around its noon; by night from noon to noon
    // around its midnight.
    const double middle = sun.isUp ? noon : midnight;
    const double from = middle - Solar::kSecondsPerDay / 2;
    const double to = middle + Solar::kSecondsPerDay / 2;

    std::vector<std::optional<foundation::Date>> sunrises, sunsets, goldenHours, civilSunrises;
    for (int offset = -1; offset <= 1; ++offset) {
        const auto solar = Solar::make(moment.addingTimeInterval(offset * Solar::kSecondsPerDay), latitude, longitude);
        if (!solar) return std::nullopt;
        sunrises.push_back(solar->sunrise());
        sunsets.push_back(solar->sunset());
        goldenHours.push_back(solar->goldenHour());
        civilSunrises.push_back(solar->civilSunrise());
    }
    sun.sunrise = polar_sun::first(polar_sun::within(sunrises, from, to));
    sun.sunset = polar_sun::first(polar_sun::within(sunsets, from, to));
    if (sun.isUp)
        sun.goldenHour = polar_sun::first(polar_sun::within(goldenHours, from, to));
    else
        sun.civilSunrise = polar_sun::first(polar_sun::within(civilSunrises, from, to));

    // The sun's height as a share of the day's highest (by day) or the night's lowest (by night),
    // read as the sine of its angle from the horizon on the arc.
    const double extreme = elevation(foundation::Date(middle), latitude, longitude);
    const double share = std::abs(extreme) > 1e-9 ? std::clamp(height / extreme, 0.0, 1.0) : 0.0;
    const double fromHorizon = std::asin(share) / polar_sun::kDegrees;
    const bool beforeMiddle = now < middle;
    if (sun.isUp)
        sun.angle = beforeMiddle ? 180 + fromHorizon : 360 - fromHorizon;
    else
        sun.angle = beforeMiddle ? 360 + fromHorizon : 540 - fromHorizon;
    return sun;
}

}  // namespace widget
