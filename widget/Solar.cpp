/*
 * Works out when the sun passes given zenith angles on one UTC day, with the sun's position taken
 * at a guessed local hour. Construction goes through make, which rejects bad input, creates the
 * object with its events still empty and runs calculate at once. That fills the fields through
 * eventTime, one independent run per event, and the day and night tests then only read them.
 */
#include "widget/Solar.h"

#include <chrono>
#include <cmath>
#include <numbers>

namespace widget {

namespace solar {

constexpr double kDegreesToRadians = 0.017453292519943295;

double sinDegrees(double degrees) { return std::sin(degrees * kDegreesToRadians); }
double tanDegrees(double degrees) { return std::tan(degrees * kDegreesToRadians); }
double degrees(double radians) { return radians * 180 / std::numbers::pi; }

// The UTC calendar day of a moment.
std::chrono::sys_days utcDay(foundation::Date date) {
    // Rounding down, not towards zero, keeps moments before 1970 on their own day: one second
    // before the epoch gives day -1.
    const double days = std::floor(date.timeIntervalSince1970() / Solar::kSecondsPerDay);
    return std::chrono::sys_days(std::chrono::days(static_cast<long long>(days)));
}

}  // namespace solar

std::optional<Solar> Solar::make(foundation::Date date, double latitude, double longitude) {
    // Written so that NaN fails every comparison.
    if (!(latitude >= -90 && latitude <= 90 && longitude >= -180 && longitude <= 180)) return std::nullopt;
    // An infinite or NaN moment must stop here, because utcDay casts the day number to an integer.
    if (!std::isfinite(date.timeIntervalSince1970())) return std::nullopt;
    Solar solar(date, latitude, longitude);
    solar.calculate();
    return solar;
}

Solar::Solar(foundation::Date date, double latitude, double longitude)
    : latitude_(latitude), longitude_(longitude), date_(date) {}

void Solar::calculate() {
    using enum SolarEventKind;
    sunrise_ = eventTime(rising, date_, SolarZenith::horizon);
    sunset_ = eventTime(setting, date_, SolarZenith::horizon);
    goldenHour_ = eventTime(setting, date_, SolarZenith::goldenHour);
    civilSunrise_ = eventTime(rising, date_, SolarZenith::civil);
    civilSunset_ = eventTime(setting, date_, SolarZenith::civil);
    nauticalSunrise_ = eventTime(rising, date_, SolarZenith::nautical);
    nauticalSunset_ = eventTime(setting, date_, SolarZenith::nautical);
    astronomicalSunrise_ = eventTime(rising, date_, SolarZenith::astronomical);
    astronomicalSunset_ = eventTime(setting, date_, SolarZenith::astronomical);
}

bool Solar::isDaytime() const {
    if (!sunrise_ || !sunset_) return false;
    const double now = date_.timeIntervalSince1970();
    return sunrise_->timeIntervalSince1970() <= now && now < sunset_->timeIntervalSince1970();
}

bool Solar::isNighttime() const {
    if (!sunrise_ || !sunset_) return true;
    return !isDaytime();
}

std::optional<foundation::Date> Solar::eventTime(SolarEventKind kind, foundation::Date date,
                                                 SolarZenith zenith) const {
    const double z = kZenithRadians[static_cast<std::size_t>(zenith)];
    const double latitude = latitude_;

    // The ordinal of the UTC day within its year, 1 for 1 January.
    const std::chrono::sys_days day = solar::utcDay(date);
    const std::chrono::year_month_day ymd(day);
    if (!ymd.ok()) return std::nullopt;
    const std::chrono::sys_days newYear(ymd.year() / std::chrono::January / 1);
    const double n = static_cast<double>((day - newYear).count() + 1);

    const double lngHour = longitude_ / 15;
    // The guess is 6:00 local for a rising and 18:00 for a setting, as a fraction of the UTC day.
    // At longitude 150, lngHour is 10 and a rising gets n - 4/24, on the UTC day before.
    const double t = n + ((kind == SolarEventKind::rising ? 6.0 : 18.0) - lngHour) / 24;

    // The sun's mean anomaly and true longitude, in degrees.
    const double m = 0.9856 * t - 3.289;
    double l = m + 1.916 * solar::sinDegrees(m) + 0.020 * solar::sinDegrees(2 * m) + 282.634;
    if (l < 0) l += 360;
    if (l > 360) l -= 360;

    // Right ascension, in the same quadrant as the true longitude, in hours.
    double ra = solar::degrees(std::atan(0.91764 * solar::tanDegrees(l)));
    if (ra < 0) ra += 360;
    if (ra > 360) ra -= 360;
    // The arctangent loses the quadrant, so whole quarter turns are swapped to match l. For l =
    // 100 it gives about -79.1, then 280.9 after the wrap; adding 90 - 270 yields 100.9.
    ra = ra + (std::floor(l / 90) * 90 - std::floor(ra / 90) * 90);
    ra = ra / 15;

    const double sinDec = 0.39782 * solar::sinDegrees(l);
    const double cosDec = std::cos(std::asin(sinDec));

    // The sun's local hour angle; outside (−1, 1) it never reaches the zenith that day.
    const double cosH =
        (std::cos(z) - sinDec * solar::sinDegrees(latitude)) / (cosDec * std::cos(latitude * solar::kDegreesToRadians));
    // At 1 or more the sun stays below the zenith angle's height all day, at -1 or less it stays
    // above it.
    if (cosH >= 1 || cosH <= -1 || std::isnan(cosH)) return std::nullopt;
    double h = solar::degrees(std::acos(cosH));
    // The arccosine gives the afternoon side, 0 to 180; a rising is its mirror image, so 90
    // becomes 270, or 18 hours.
    if (kind == SolarEventKind::rising) h = 360 - h;
    h = h / 15;

    // Subtracting lngHour turns local mean time into UTC. The wrap into one day loses which day it
    // was, which the shift of base below restores.
    double ut = ra + h - 0.06571 * t - 6.622 - lngHour;
    if (ut < 0) ut += 24;
    if (ut > 24) ut -= 24;

    // An event that the local day places on the UTC day before or after.
    double base = date.timeIntervalSince1970();
    // At longitude 150 a 6:00 local sunrise comes out as -4, wrapped to 20, and belongs to the
    // previous UTC day. At longitude -120 an 18:00 sunset becomes 26, wrapped to 2, on the next.
    if (lngHour > 0 && ut > 12 && kind == SolarEventKind::rising) {
        base -= kSecondsPerDay;
    } else if (lngHour < 0 && ut < 12 && kind == SolarEventKind::setting) {
        base += kSecondsPerDay;
    }

    // Fractions of a second are dropped: 20.5625 becomes 20:33:45.
    const double hour = std::floor(ut);
    const double minutes = (ut - hour) * 60;
    const double minute = std::floor(minutes);
    const double second = std::trunc((minutes - minute) * 60);
    const std::chrono::sys_days baseDay = solar::utcDay(foundation::Date(base));
    const double midnight = static_cast<double>(baseDay.time_since_epoch().count()) * kSecondsPerDay;
    return foundation::Date(midnight + hour * 3600 + minute * 60 + second);
}

}  // namespace widget
