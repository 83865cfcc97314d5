// The content of the home-screen golden-hour widget. The initialiser turns one timeline entry (a
// place or none, its name, the permission flag and the widget's size) into what the layouts show:
// the sunrise, sunset and golden-hour times, the time of the last update, the colours and fonts of
// the texts, and the sun's position on its arc. Built anew for every rendering; the only lasting
// effect is the pair of sunrise and sunset texts it leaves in the extension's settings store for
// the entry relevance.
//
// The sun times are those of the daylight or the night around the present moment: by day the
// sunrise before and the sunset after it, with that evening's golden hour; by night the sunset
// before and the sunrise after it, with the civil dawn before that sunrise. The sun moves over the
// upper half of an ellipse by day and over the lower half of another one by night, from right to
// left, at a pace that takes it from one end to the other in the span of that day or night.
// Where the sun stays up or stays down all day, the widget shows a day or a night sky with the sun
// where its height puts it, the events that still happen, and placeholders for those that do not.
#pragma once

#include <optional>
#include <string>

#include "platform/foundation/Date.h"
#include "platform/gfx/Geometry.h"
#include "platform/location/Location.h"
#include "platform/widgets/Font.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Style.h"
#include "platform/widgets/Views.h"
#include "widget/PolarSun.h"
#include "widget/SolarPhase.h"

namespace widget {

class GoldenHourView {
public:
    static constexpr const char* kPlaceholderTime = "--:--";

    GoldenHourView(std::optional<location::Location> location, std::string locationString, bool hasPermission,
                   gfx::Size displaySize);

    // The computation behind the initialiser, for a given moment and the sun's phase at the place
    // (nullopt where the sun does not both rise and set around the moment; then the sun's polar
    // day or night, where known, says what the sky does). Writes the store as the initialiser does.
    static GoldenHourView make(std::optional<location::Location> location, std::string locationString,
                               bool hasPermission, gfx::Size displaySize, foundation::Date now,
                               const std::optional<SolarPhase>& phase,
                               const std::optional<PolarSun>& polar = std::nullopt);

    // The sun's centre for an angle in degrees (180 the left end of the horizon, 270 the top of the
    // day arc, 360 the right end; beyond 360 the night arc), in the widget's coordinates.
    static gfx::Point sunPosition(double angleDegrees, gfx::Size size, bool isSmall, bool isDaytime);
    // Where the sun stands when no sun times are known.
    static gfx::Point defaultSunLocation(gfx::Size size, bool isSmall);
    // The angle for the phase: by day 180 at sunrise to 360 at sunset, by night 360 at sunset to 540
    // at the next sunrise.
    static double sunAngle(const SolarPhase& phase);
    // The sun's diameter and the gap the path leaves round it, by the widget's size.
    struct SunSizes {
        double sunWidth = 0;
        double sunMaskWidth = 0;
    };
    static SunSizes sunSizes(gfx::Size displaySize);

    std::string sunriseTime = kPlaceholderTime;
    std::string sunsetTime = kPlaceholderTime;
    std::string goldenHourTime = kPlaceholderTime;
    std::string goldenHour = "GOLDEN HOUR";
    std::string locationString = "-";
    std::string lastUpdatedString;
    widgets::Color sunriseTimeColor = widgets::Color::white();
    widgets::Color sunsetTimeColor = widgets::Color::white();
    widgets::Color goldenHourTimeColor = widgets::Color::white();
    widgets::Color goldenHourColor = widgets::Color::white();
    gfx::Size displaySize;
    gfx::Point sunLocation;
    widgets::UnitPoint sunLocationUnitPoint;
    bool isDaytime = true;
    std::optional<location::Location> location;
    bool hasPermission = true;
    bool isSmallWidget = false;
    std::optional<widgets::Font> mainFont;
    std::optional<widgets::Font> mainFont2;
    std::optional<widgets::Font> mainFont3;
    std::optional<widgets::Font> mainFont4;
    std::optional<widgets::Font> mainFont5;

    // The layout for the sun's state and the widget family (see GoldenHourViewLayouts.cpp).
    widgets::View body(const widgets::Environment& environment) const;

private:
    GoldenHourView() = default;
    void setUpFonts();
};

}  // namespace widget
