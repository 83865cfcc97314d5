// The content of the lock-screen golden-hour widget: the golden-hour time (by night the civil dawn),
// the sunrise and sunset times and the sun on its daily circle, laid out for the circular,
// rectangular and inline families.
//
// The times are those of the daylight or the night around the moment the view is made (see
// SolarPhase): by day the sunrise before and the sunset after it, with that evening's golden hour;
// by night the sunset before and the sunrise after it, with the civil dawn before that sunrise. The
// sun goes round its circle clockwise: from the left end of the horizon at sunrise over the top to
// the right end at sunset, then through the lower half back to the left end by the next sunrise,
// each half at the pace of that day or night. Where the sun does not both rise and set around the
// moment (polar day and night) the times read "--:--" and the sun stands at the top.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/gfx/Geometry.h"
#include "platform/location/Location.h"
#include "platform/widgets/Environment.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/View.h"
#include "widget/PolarSun.h"
#include "widget/SolarPhase.h"

namespace widget {

class GoldenHourView2 {
public:
    static constexpr const char* kPlaceholderTime = "--:--";

    GoldenHourView2(std::optional<location::Location> location, std::optional<bool> hasPermission);

    // The computation behind the initialiser, for a given moment and the sun's phase at the place
    // (nullopt where the sun does not both rise and set around the moment; then the sun's polar day
    // or night, where known, says whether it is up, where it stands and what still happens).
    static GoldenHourView2 make(std::optional<location::Location> location, std::optional<bool> hasPermission,
                                const std::optional<SolarPhase>& phase,
                                const std::optional<PolarSun>& polar = std::nullopt);

    // The sun's position on its circle in degrees: by day 0 at sunrise to 180 at sunset, by night
    // 180 at sunset to 360 at the next sunrise.
    static double angleDegrees(const SolarPhase& phase);
    // The sun's centre on a circle of radius `radius` − 10 about `centre`, for sunAngle in radians.
    static gfx::Point sunLocation(gfx::Point centre, gfx::Size radius, double sunAngle);

    std::optional<std::string> goldenHourTime;
    std::string goldenHourLabel = "GOLDEN HOUR";
    std::optional<std::string> sunriseTime;
    std::optional<std::string> sunsetTime;
    std::optional<widgets::Font> mainFont;
    std::optional<widgets::Font> mainFont2;
    std::optional<widgets::Font> mainFont3;
    std::optional<widgets::Font> mainFont4;
    // Radians: (angle + 180°), so that the left end of the horizon is at 180°.
    std::optional<double> sunAngle;
    std::optional<bool> isDaytime;
    std::optional<bool> hasPermission;
    std::optional<location::Location> location;

    // The layout for the environment's widget family; nothing before system 16.
    widgets::View body(const widgets::Environment& environment) const;

private:
    GoldenHourView2() = default;
    widgets::View familyContent(widgets::WidgetFamily family, gfx::Size size) const;
    widgets::View message(const char* key, const char* comment) const;
};

}  // namespace widget
