/*
 * Turns a place, a permission flag and the sun's phase into texts, fonts and an angle, and lays
 * them out for the accessory widget families. The constructor looks up the sun and hands over to
 * make(), which fills the fields without reading the clock; body() later passes them to
 * familyContent(), which picks a message or a layout. The stored angle is in radians on a y axis
 * that grows downwards, so pi to 2 pi is the upper half of the circle, used by day, and 2 pi to 3
 * pi the lower half, used by night.
 */
#include "widget/GoldenHourView2.h"
#include "widget/WidgetBackground.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "platform/widgets/Shape.h"
#include "platform/widgets/Views.h"
#include "widget/ShortTimeString.h"
#include "widget/SunView.h"
#include "widget/SunView2.h"

namespace widget {

namespace golden_hour_view2 {

using namespace widgets;

// The sun at the top of its circle: where it stands when no sun times are known.
constexpr double kDefaultAngle = 90;

double radians(double degrees) { return degrees * std::numbers::pi / 180; }

// Degrees a sun that stays up or down keeps from the horizon, so that its dot shows whole on its
// side.
constexpr double kClearOfHorizon = 12;

}  // namespace golden_hour_view2

GoldenHourView2::GoldenHourView2(std::optional<location::Location> place, std::optional<bool> permitted) {
    std::optional<SolarPhase> phase;
    std::optional<PolarSun> polar;
    if (place) {
        // One reading of the clock serves both look-ups. The polar one runs just when there is no
        // phase, so make() gets at most one of the two from here.
        const foundation::Date now = foundation::Date::now();
        phase = SolarPhase::at(now, place->coordinate().latitude, place->coordinate().longitude);
        if (!phase) polar = PolarSun::at(now, place->coordinate().latitude, place->coordinate().longitude);
    }
    *this = make(std::move(place), permitted, phase, polar);
}

// Goes through the cases in a fixed order: no place, polar sun, no sun data, ordinary phase. A
// phase wins when a polar sun is given as well.
GoldenHourView2 GoldenHourView2::make(std::optional<location::Location> location, std::optional<bool> hasPermission,
                                      const std::optional<SolarPhase>& phase, const std::optional<PolarSun>& polar) {
    using namespace widgets;
    GoldenHourView2 view;
    view.location = std::move(location);
    view.hasPermission = hasPermission;

    // The fonts come before the first return because message() draws with mainFont2 even when
    // there is no place.
    view.mainFont = Font::custom("SofiaSansSemiCondensed-Regular_Bold", 16, TextStyle::title1);
    view.mainFont2 = Font::custom("SofiaSansSemiCondensed-Regular_SemiBold", 16, TextStyle::title2);
    view.mainFont3 = Font::custom("SofiaSansSemiCondensed-Regular_Bold", 14, TextStyle::title3);
    view.mainFont4 = Font::custom("SofiaSansSemiCondensed-Regular_SemiBold", 16, TextStyle::title3);

    // The times and the angle are not filled in here; familyContent() returns a message before it
    // would read them.
    if (!view.location) return view;
    if (!phase && polar) {
        // The sun stays up or down all day: its side of the horizon and its height say so, kept
        // clear of the horizon so that it never shows rising or setting; the events that still
        // happen show.
        view.sunriseTime = polar->sunrise ? shortTimeString(*polar->sunrise) : std::string(kPlaceholderTime);
        view.sunsetTime = polar->sunset ? shortTimeString(*polar->sunset) : std::string(kPlaceholderTime);
        view.isDaytime = polar->isUp;
        const auto& shown = polar->isUp ? polar->goldenHour : polar->civilSunrise;
        view.goldenHourTime = shown ? shortTimeString(*shown) : std::string(kPlaceholderTime);
        // The clamp works on the degrees into the half circle, so one limit serves day and night.
        // An angle of 183 lies 3 degrees into the day half and becomes 192; one of 400 lies 40
        // degrees into the night half and stays 400.
        const double start = polar->angle < 360 ? 180 : 360;
        view.sunAngle =
            golden_hour_view2::radians(start + std::clamp(polar->angle - start, golden_hour_view2::kClearOfHorizon,
                                                          180 - golden_hour_view2::kClearOfHorizon));
        return view;
    }
    if (!phase) {
        view.sunriseTime = kPlaceholderTime;
        view.sunsetTime = kPlaceholderTime;
        view.goldenHourTime = kPlaceholderTime;
        view.isDaytime = true;
        // 90 + 180 gives 270 degrees, whose sine is -1: the top of the circle, inside the half
        // that the circular layout shows by day.
        view.sunAngle = golden_hour_view2::radians(golden_hour_view2::kDefaultAngle + 180);
        return view;
    }
    // Short time strings show whole minutes: formatting drops the seconds.
    view.sunriseTime = shortTimeString(phase->sunrise);
    view.sunsetTime = shortTimeString(phase->sunset);
    view.isDaytime = phase->isDaytime;
    const auto& shown = phase->isDaytime ? phase->goldenHour : phase->civilSunrise;
    view.goldenHourTime = shown ? shortTimeString(*shown) : std::string(kPlaceholderTime);
    // angleDegrees() counts from 0 at sunrise; adding 180 puts that moment at the left end of the
    // horizon, where the cosine is -1.
    view.sunAngle = golden_hour_view2::radians(angleDegrees(*phase) + 180);
    return view;
}

// Spreads the day over 0 to 180 and the night over 180 to 360: halfway through the day gives 90, a
// quarter into the night 225. Progress beyond 0 to 1 is held at the nearer end, so the sun cannot
// stray into the other half. A NaN or infinite progress counts as halfway, since the clamp alone
// would not replace a NaN.
double GoldenHourView2::angleDegrees(const SolarPhase& phase) {
    const double progress = std::isfinite(phase.progress) ? std::clamp(phase.progress, 0.0, 1.0) : 0.5;
    return (phase.isDaytime ? 0.0 : 180.0) + 180.0 * progress;
}

// The path runs 10 points inside the given radii. With centre and radii of 30 and an angle of 270
// degrees in radians, the sun's centre is at x 30, y 10.
gfx::Point GoldenHourView2::sunLocation(gfx::Point centre, gfx::Size radius, double angle) {
    return {centre.x + std::cos(angle) * (radius.width - 10), centre.y + std::sin(angle) * (radius.height - 10)};
}

widgets::View GoldenHourView2::body(const widgets::Environment& environment) const {
    using namespace widgets;
    // The reader's closure holds this copy, so it does not depend on this object still existing
    // when it is called.
    const GoldenHourView2 view = *this;
    const WidgetFamily family = environment.widgetFamily;
    // The accessory families exist from system version 16 on; an older system gets an empty view
    // on the same background.
    const bool modern = environment.systemVersion.isAtLeast(16);
    const View content = GeometryReader([view, family, modern](const GeometryProxy& proxy) -> View {
        return ZStack(Alignment::center, {modern ? view.familyContent(family, proxy.size) : EmptyView()});
    });
    return widgetBackground(content, Color::clear());
}

// The text wraps to three lines and may shrink to 40 percent of its font size, which leaves room
// for longer translations in a small widget.
widgets::View GoldenHourView2::message(const char* key, const char* comment) const {
    using namespace widgets;
    return LocalizedText(key, comment)
        .multilineTextAlignment(TextAlignment::center)
        .lineLimit(3)
        .minimumScaleFactor(0.4)
        .font(mainFont2.value_or(Font()))
        .padding(EdgeInsets{4, 6, 4, 6})
        .frame(FrameLimits{.maxWidth = infinity, .maxHeight = infinity, .alignment = Alignment::center})
        .widgetAccentable(true);
}

widgets::View GoldenHourView2::familyContent(widgets::WidgetFamily family, gfx::Size size) const {
    using namespace widgets;
    // Comparing the optional with true makes an unset flag count as no permission. This test
    // precedes the one for the place, so an entry that lacks both asks for permission.
    if (hasPermission != true) return message("Location Permission Needed", "Location Persmision Needed label.");
    if (!location) return message("Location Not Available", "Location Not Available label.");

    const double w = size.width;
    const double h = size.height;
    const double angle = sunAngle.value_or(golden_hour_view2::radians(golden_hour_view2::kDefaultAngle + 180));
    const std::string time = goldenHourTime.value_or(kPlaceholderTime);

    if (static_cast<int>(family) == static_cast<int>(WidgetFamily::accessoryRectangular)) {
        // The sun's square stays 8 points below the widget's height: a height of 72 gives a side
        // of 64 and a radius of 32, and the sun's centre then moves 22 points from the middle.
        const double side = h - 8;
        const double r = side / 2;
        const SunView sun{gfx::Size{side, side}, angle, sunLocation({r, r}, {r, r}, angle)};
        // Each of the three rows may grow in height, so they share the column between them; the
        // negative insets below draw them closer together.
        const FrameLimits fill{.maxHeight = infinity};
        const std::string times =
            localizedFormat("%@ – %@", {sunriseTime.value_or(kPlaceholderTime), sunsetTime.value_or(kPlaceholderTime)});
        return HStack(VerticalAlignment::center, 8,
                      {View(sun), VStack(HorizontalAlignment::leading, 0,
                                         {
                                             Text(times)
                                                 .kerning(0)
                                                 .opacity(0.8)
                                                 .lineLimit(1)
                                                 .minimumScaleFactor(0.5)
                                                 .font(mainFont4.value_or(Font()))
                                                 .padding(edgeTop, 4)
                                                 .frame(fill),
                                             Text(goldenHourLabel)
                                                 .lineLimit(1)
                                                 .minimumScaleFactor(0.4)
                                                 .font(mainFont.value_or(Font()))
                                                 .padding(edgeTop, -4)
                                                 .padding(edgeBottom, -4)
                                                 .widgetAccentable(true)
                                                 .frame(fill),
                                             Text(time)
                                                 .opacity(1)
                                                 .lineLimit(1)
                                                 .minimumScaleFactor(0.4)
                                                 .font(mainFont.value_or(Font()))
                                                 .padding(edgeTop, -4)
                                                 .frame(fill),
                                         })});
    }

    // A family that is neither rectangular nor circular falls through to the inline row at the
    // end.
    if (static_cast<int>(family) == static_cast<int>(WidgetFamily::accessoryCircular)) {
        // One flag chooses both the visible half of the path and the place of the time, which must
        // stay opposite. The mask is a full-size rectangle placed by its centre: at y 0 it
        // uncovers 0 to h / 2, at y h it uncovers h / 2 to h.
        const bool day = isDaytime.value_or(true);
        const SunView2 sun{gfx::Size{w, h}, angle, sunLocation({w / 2, h / 2}, {w / 2, h / 2}, angle)};
        // Only the upper half of the circle by day, only the lower half by night.
        const View half = View(sun).mask(Rectangle().fill(Color::black()).frame(w, h).position(w / 2, day ? 0 : h));
        const View text = Text(time)
                              .kerning(-0.3)
                              .opacity(1)
                              .lineLimit(1)
                              .minimumScaleFactor(0.4)
                              .font(mainFont3.value_or(Font()));
        // The time goes in the half that the mask hides, with the spacer pushing it to the outer
        // edge and the inset of 12 holding it off the rim. By day with h at 60, its frame is 30
        // high and ends at 48.
        const View texts =
            day ? VStack(HorizontalAlignment::center, 0,
                         {Spacer(), text.frame(w, h / 2, Alignment::bottom).padding(EdgeInsets{0, 6, 12, 6})})
                : VStack(HorizontalAlignment::center, 0,
                         {text.frame(w, h / 2, Alignment::top).padding(EdgeInsets{12, 6, 0, 6}), Spacer()});
        // The time's side insets reach past the circle: the stack is held to the circle and
        // centred on it, so the sun's path stays on the disc.
        return ZStack(Alignment::center, {AccessoryWidgetBackground(), ZStack(Alignment::center, {half, texts})})
            .frame(w, h, Alignment::center);
    }

    // The inline family.
    return HStack(VerticalAlignment::center, 0,
                  {SystemImage("sun.and.horizon.fill"), Text(time)
                                                            .opacity(1)
                                                            .lineLimit(1)
                                                            .minimumScaleFactor(0.4)
                                                            .font(mainFont2.value_or(Font()))
                                                            .frame(FrameLimits{.maxHeight = infinity})});
}

}  // namespace widget
