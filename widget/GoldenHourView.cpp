#include "widget/GoldenHourView.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "widget/ExtensionDefaults.h"
#include "widget/ShortTimeString.h"

namespace widget {

namespace golden_hour_view {

// The cosine of 270 degrees as the platform's trigonometry gives it: the sun's x without sun times
// is the centre for all practical purposes.
constexpr double kCos270 = -1.8369701987210297e-16;

widgets::Color goldenHourOrange() {
    return widgets::Color::named("Golden Hour Orange");
}

// An angle on the day arc (180 to 360) or the night arc (360 to 540) kept far enough from the
// horizon that the whole sun shows on its side of it: a sun that stays up, or stays down, is never
// drawn setting or rising.
double clearOfHorizon(double angle, gfx::Size size, bool isSmall) {
    const double radius = isSmall ? size.height - 80 : size.height / 2 + 12;
    const double half = GoldenHourView::sunSizes(size).sunWidth / 2 + 2;
    if (radius <= half) return angle;
    const double least = std::asin(half / radius) * 180 / std::numbers::pi;
    const double start = angle < 360 ? 180 : 360;
    return start + std::clamp(angle - start, least, 180 - least);
}

// A point relative to the widget; a widget without area puts it at the origin.
widgets::UnitPoint unitPoint(gfx::Point point, gfx::Size size) {
    return {size.width > 0 ? point.x / size.width : 0, size.height > 0 ? point.y / size.height : 0};
}

}  // namespace golden_hour_view

GoldenHourView::GoldenHourView(std::optional<location::Location> place, std::string placeName, bool permitted,
                               gfx::Size size) {
    const foundation::Date now = foundation::Date::now();
    std::optional<SolarPhase> phase;
    std::optional<PolarSun> polar;
    if (place) {
        const auto [latitude, longitude] = std::pair{place->coordinate().latitude, place->coordinate().longitude};
        phase = SolarPhase::at(now, latitude, longitude);
        if (!phase) polar = PolarSun::at(now, latitude, longitude);
    }
    *this = make(std::move(place), std::move(placeName), permitted, size, now, phase, polar);
}

GoldenHourView GoldenHourView::make(std::optional<location::Location> location, std::string locationString,
                                    bool hasPermission, gfx::Size displaySize, foundation::Date now,
                                    const std::optional<SolarPhase>& phase, const std::optional<PolarSun>& polar) {
    GoldenHourView view;
    view.locationString = std::move(locationString);
    view.displaySize = displaySize;
    view.location = std::move(location);
    view.hasPermission = hasPermission;

    view.isSmallWidget = displaySize.width == displaySize.height;
    view.setUpFonts();

    view.goldenHourTimeColor = golden_hour_view::goldenHourOrange();
    view.goldenHourColor = view.goldenHourTimeColor;

    // Short time strings show whole minutes: formatting drops the seconds.
    view.lastUpdatedString = shortTimeString(now);
    // Where the sun stays up or down all day, the sky and the sun say so, and the events that
    // still happen show; those that do not keep their placeholders. The store takes the texts
    // shown, so that the relevance finds no sunrise or sunset to weigh rather than an earlier day's.
    if (view.location && !phase && polar) {
        if (polar->sunrise) view.sunriseTime = shortTimeString(*polar->sunrise);
        if (polar->sunset) view.sunsetTime = shortTimeString(*polar->sunset);
        ExtensionDefaults::setSunTimes(view.sunriseTime, view.sunsetTime);
        view.isDaytime = polar->isUp;
        const auto& event = polar->isUp ? polar->goldenHour : polar->civilSunrise;
        if (event) view.goldenHourTime = shortTimeString(*event);
        view.sunLocation = sunPosition(golden_hour_view::clearOfHorizon(polar->angle, displaySize, view.isSmallWidget),
                                       displaySize, view.isSmallWidget, view.isDaytime);
        view.sunLocationUnitPoint = golden_hour_view::unitPoint(view.sunLocation, displaySize);
        return view;
    }
    // Without a place, or without a sun to place, the texts keep their placeholders, the sun its
    // default place, and the store is left alone.
    if (!view.location || !phase) {
        view.isDaytime = true;
        view.sunLocation = defaultSunLocation(displaySize, view.isSmallWidget);
        view.sunLocationUnitPoint = golden_hour_view::unitPoint(view.sunLocation, displaySize);
        return view;
    }

    view.sunriseTime = shortTimeString(phase->sunrise);
    view.sunsetTime = shortTimeString(phase->sunset);
    ExtensionDefaults::setSunTimes(view.sunriseTime, view.sunsetTime);

    view.isDaytime = phase->isDaytime;
    // By day the evening's golden hour, by night the civil dawn before the coming sunrise.
    const auto& goldenHourEvent = phase->isDaytime ? phase->goldenHour : phase->civilSunrise;
    if (goldenHourEvent) view.goldenHourTime = shortTimeString(*goldenHourEvent);

    const double angle = sunAngle(*phase);
    view.sunLocation = sunPosition(angle, displaySize, view.isSmallWidget, view.isDaytime);
    view.sunLocationUnitPoint = golden_hour_view::unitPoint(view.sunLocation, displaySize);
    return view;
}

double GoldenHourView::sunAngle(const SolarPhase& phase) {
    const double progress = std::isfinite(phase.progress) ? std::clamp(phase.progress, 0.0, 1.0) : 0.5;
    return (phase.isDaytime ? 180.0 : 360.0) + 180.0 * progress;
}

GoldenHourView::SunSizes GoldenHourView::sunSizes(gfx::Size displaySize) {
    const double height = displaySize.height;
    if (displaySize.width == height) return {14, 28};
    if (height >= 169) return {28, 48};
    if (height >= 155) return {24, 42};
    if (height >= 148) return {20, 36};
    return {16, 30};
}

gfx::Point GoldenHourView::sunPosition(double angleDegrees, gfx::Size size, bool isSmall, bool isDaytime) {
    const double width = size.width;
    const double height = size.height;
    const double cx = width / 2;
    const double radians = angleDegrees * std::numbers::pi / 180;
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    if (isSmall) {
        const double x = cx + ((width - 40) / 2) * c;
        const double y = isDaytime ? (height - 60) + (height - 80) * s : 60 + (height - 80) * s;
        return {x, y};
    }
    const double x = cx + (cx - 48) * c;
    const double y = isDaytime ? (height / 2 + 12) + (height / 2 + 12) * s + 36
                               : (height / 2 + 12) + (height / 2 + 12) * s - 58;
    return {x, y};
}

gfx::Point GoldenHourView::defaultSunLocation(gfx::Size size, bool isSmall) {
    const double cx = size.width / 2;
    const double r = cx - 48;
    return {cx + r * golden_hour_view::kCos270, isSmall ? 60.0 : 36.0};
}

void GoldenHourView::setUpFonts() {
    using widgets::TextStyle;
    const auto font = [](const char* name, double size, TextStyle style, bool monospacedDigits = true) {
        const auto made = widgets::Font::custom(name, size, style);
        return monospacedDigits ? made.monospacedDigit() : made;
    };
    const char* bold = "SofiaSans-Regular_Bold";
    const char* medium = "SofiaSans-Regular_Medium";
    if (isSmallWidget) {
        mainFont = font(bold, 14, TextStyle::body);
        mainFont2 = font(bold, 11, TextStyle::subheadline);
        mainFont3 = font(bold, 12, TextStyle::caption2);
        mainFont4 = font(medium, 12, TextStyle::footnote);
        mainFont5 = font(medium, 9, TextStyle::footnote);
    } else {
        mainFont = font(bold, 15, TextStyle::body);
        mainFont2 = font(bold, 14, TextStyle::subheadline);
        mainFont3 = font(bold, 11, TextStyle::caption2);
        mainFont4 = font(medium, 10, TextStyle::footnote);
        mainFont5 = font("SofiaSans-Regular_SemiBold", 14, TextStyle::subheadline, false);
    }
}

}  // namespace widget
