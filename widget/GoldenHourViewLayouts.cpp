// The layouts of the home-screen golden-hour widget: day and night, medium and small. The day
// layouts put the times along the bottom edge under the sun's arc; the night layouts mirror them,
// with the times along the top edge.
#include "widget/GoldenHourView.h"

#include <vector>

#include "platform/widgets/Shape.h"
#include "platform/widgets/Views.h"
#include "widget/BackgroundWidgetView.h"
#include "widget/SunPathView.h"
#include "widget/WidgetBackground.h"

namespace widget {

namespace golden_hour_view_layouts {

using namespace widgets;

// Sets the maximum width alone; the other limits keep their defaults, so the framed view may be
// narrower than this.
FrameLimits maxWidth(double width) {
    FrameLimits limits;
    limits.maxWidth = width;
    return limits;
}

// Builds one widget picture from a view's texts and sun position for a measured size. It keeps
// only a reference to the view, so it must not outlive it; body() in GoldenHourView creates it,
// uses it and drops it within one call. The two flags medium and day pick among the four
// arrangements.
struct Layout {
    const GoldenHourView& view;
    double width;
    double height;
    bool medium;
    bool day;
    // Kerning and the newer sky from this system on; earlier ones draw the sky themselves.
    bool modern;

    Font font(const std::optional<Font>& font) const { return font.value_or(Font()); }

    View kerned(View text, double kerning) const { return modern ? text.kerning(kerning) : text; }

    // Newer systems hand the whole sky to BackgroundWidgetView; earlier ones get four rectangles
    // stacked here, tinted for day or night.
    View background() const {
        if (modern) {
            BackgroundWidgetView sky;
            sky.sunLocationUnitPoint = view.sunLocationUnitPoint;
            sky.isDaytime = view.isDaytime;
            // Both sun sizes are zero here because the sun is a layer of its own: sunPath() passes
            // the real sizes from sunSizes().
            sky.sunWidth = 0;
            sky.sunMaskWidth = 0;
            sky.displayHeight = view.displaySize.height;
            sky.displayWidth = view.displaySize.width;
            // Equal sides mean the small widget. sunPath() makes the same test, so the two must
            // change together.
            sky.isSmallSizeWidget = view.displaySize.width == view.displaySize.height;
            return View(sky).frame(width, height).position(width / 2, height / 2);
        }
        const Color orange = Color::named("Golden Hour Orange");
        const Color blue = Color::named("Golden Hour Blue");
        // The height of the strip behind the times. sunPath() shifts its mask by the same 36 or
        // 60, so the strip and the cut-off of the sun's path meet at one line.
        const double band = medium ? 36 : 60;
        const auto linear = [](Color from, UnitPoint start, Color to, UnitPoint end) {
            return LinearGradient{Gradient(std::vector<GradientStop>{{from, 0}, {to, 1}}), start, end};
        };
        const auto radial = [this](Color from, Color to, double startRadius, double endRadius) {
            return RadialGradient{Gradient(std::vector<GradientStop>{{from, 0}, {to, 1}}), view.sunLocationUnitPoint,
                                  startRadius, endRadius};
        };
        // The glow is centred on the sun. By day it stays orange out to radius 35 and fades by 200
        // (medium) or 100 (small); by night a weaker white fades from radius 1.
        const ShapeStyle glow =
            day ? ShapeStyle(radial(orange.opacity(0.4), Color::white().opacity(0), 35, medium ? 200 : 100))
                : ShapeStyle(radial(Color::white().opacity(0.3), Color::white().opacity(0), 1, 200));
        const ShapeStyle sky = day ? ShapeStyle(linear(blue.opacity(0.9), UnitPoint::top, blue, UnitPoint::bottom))
                                   : ShapeStyle(linear(Color::blue().opacity(0.2), UnitPoint::top,
                                                       Color::blue().opacity(0), UnitPoint::bottom));
        // The shade is darkest at the strip's inner edge and gone by its middle: with a 36-point
        // strip it fades over 18 points, downwards by day and upwards by night.
        const ShapeStyle horizon = day ? ShapeStyle(linear(Color::black().opacity(0.1), UnitPoint::top,
                                                           Color::black().opacity(0), UnitPoint::center))
                                       : ShapeStyle(linear(Color::black().opacity(0), UnitPoint::center,
                                                           Color::black().opacity(0.2), UnitPoint::bottom));
        // The first rectangle lies at the back: opaque black, then the glow, then the translucent
        // sky tinting it, then the strip. At height 150 in the medium size by day the strip is
        // centred at 132 and covers 114 to 150.
        return ZStack({
            Rectangle().fill(Color::black()).frame(width, height).position(width / 2, height / 2),
            Rectangle().fill(glow).frame(width, height).position(width / 2, height / 2),
            Rectangle().fill(sky).frame(width, height).position(width / 2, height / 2),
            Rectangle().fill(horizon).frame(width, band).position(width / 2, day ? height - band / 2 : band / 2),
        });
    }

    // Sits at the edge opposite the times, 20 points in, so it never shares their row. Only the
    // medium widget shows it.
    View lastUpdatedLabel() const {
        const View label = Text(localizedFormat("@%@", {view.lastUpdatedString}, "Last updated time label."));
        return kerned(label, -0.3)
            .position(48, day ? 20 : height - 20)
            .font(font(view.mainFont5))
            .foregroundColor(Color::white())
            .opacity(0.2);
    }

    View sunPath() const {
        const auto sizes = GoldenHourView::sunSizes(view.displaySize);
        const SunPathView path{view.sunLocation, view.isDaytime, sizes.sunWidth, sizes.sunMaskWidth,
                               view.displaySize.width == view.displaySize.height};
        // The mask is as large as the widget but moved away from the times, which hides the path
        // behind them. In a medium widget 150 high by day its centre moves from 75 to 39, so it
        // ends at 114 and the lowest 36 points stay free.
        const double shift = (medium ? 36 : 60) * (day ? -1 : 1);
        return View(path).mask(
            Rectangle().fill(Color::black()).frame(width, height).position(width / 2, height / 2 + shift));
    }

    // With ownColor false no colour is set, and the text takes the one its surroundings give it.
    View time(const std::string& text, const Color& color, double kerning, const std::optional<Font>& textFont,
              bool ownColor = true) const {
        View shown = kerned(Text(text).font(font(textFont)), kerning);
        return ownColor ? shown.foregroundColor(color) : shown;
    }

    View caption() const {
        return Text(view.goldenHour).font(font(view.mainFont2)).foregroundColor(view.goldenHourColor);
    }

    // The caption stands on the inner side of the row of times: 20 points above it by day (height
    // - 44 against height - 24), 24 below it by night (46 against 22).
    View mediumTimes() const {
        const double row = day ? height - 24 : 22;
        return Group({
            time(view.sunriseTime, view.sunriseTimeColor, -0.4, view.mainFont).position(48, row),
            time(view.sunsetTime, view.sunsetTimeColor, -0.4, view.mainFont).position(width - 48, row),
            time(view.goldenHourTime, view.goldenHourTimeColor, -0.3, view.mainFont).position(width / 2, row),
            caption().position(width / 2, day ? height - 44 : 46),
        });
    }

    // Unlike the medium row, the golden-hour time does not fit between sunrise and sunset here, so
    // it goes into a column of its own that fills the rest of the height.
    View smallTimes() const {
        // Before the newer systems some texts take the environment's text colour.
        const bool ownTimesColor = modern || day;
        const bool ownGoldenHourColor = modern;
        // The spacer pushes the two times apart to the ends of a row that leaves 8 points free on
        // either side.
        const View row =
            HStack(VerticalAlignment::center, 4,
                   {time(view.sunriseTime, view.sunriseTimeColor, -0.4, view.mainFont, ownTimesColor), Spacer(),
                    time(view.sunsetTime, view.sunsetTimeColor, -0.4, view.mainFont, ownTimesColor)})
                .frame(maxWidth(width - 16));
        // The frame's centre lies 30 points from the edge and the row clings to its inner side.
        // With a 52-point frame by day the row starts at height - 56, which leaves room below it
        // for the location line.
        const View timesRow = VStack(HorizontalAlignment::center, std::nullopt, {row})
                                  .frame(width, modern ? 52 : 54, day ? Alignment::top : Alignment::bottom)
                                  .position(width / 2, day ? height - 30 : 30);

        const View goldenTime =
            time(view.goldenHourTime, view.goldenHourTimeColor, -0.3, view.mainFont, ownGoldenHourColor);
        // The order flips at night so that the golden-hour time always lies next to the times row.
        // For height 158 on newer systems by day the frame is 94 high about 49, so it ends at 96,
        // just short of the row's start at 102.
        const View column =
            VStack(HorizontalAlignment::center, std::nullopt,
                   day ? std::vector<View>{Spacer(), caption(), goldenTime}
                       : std::vector<View>{goldenTime, caption(), Spacer()})
                .frame(width - 16, modern ? height - 64 : height - 60, day ? Alignment::bottom : Alignment::top)
                .position(width / 2, day ? (height - 60) / 2 : (height + 60) / 2);
        return Group({timesRow, column});
    }

    // In the medium size the place stands near the middle, with the icon on the side away from the
    // times. In the small size it is one line, pushed by a spacer to the outer side of the times,
    // 13 points from the edge.
    View locationLine() const {
        const Color dim = Color::white().opacity(0.5);
        const View icon = SystemImage("location.fill").font(font(medium ? view.mainFont4 : view.mainFont5));
        const View name = Text(view.locationString)
                              .multilineTextAlignment(TextAlignment::center)
                              .truncationMode(TruncationMode::middle)
                              .lineLimit(2)
                              .minimumScaleFactor(0.6)
                              .font(font(medium ? view.mainFont3 : view.mainFont4));
        if (medium) {
            return VStack(HorizontalAlignment::center, 1,
                          day ? std::vector<View>{icon, name} : std::vector<View>{name, icon})
                .frame(maxWidth(width - 160))
                .foregroundColor(dim)
                .position(width / 2, day ? height / 2 - 2 : height / 2 + 2);
        }
        const View line =
            HStack(VerticalAlignment::center, 2, {icon, name}).frame(maxWidth(width - 8)).foregroundColor(dim);
        return VStack(HorizontalAlignment::center, 2,
                      day ? std::vector<View>{Spacer(), line} : std::vector<View>{line, Spacer()})
            .frame(width, height - 26);
    }

    // Takes the place of locationLine() when permission or location is absent; the words come from
    // the same locationString, shrunk to as little as 0.4 of their size to stay on one line.
    View message() const {
        const View text = Text(view.locationString)
                              .frame(maxWidth(medium ? width - 200 : width - 20))
                              .multilineTextAlignment(TextAlignment::center)
                              .lineLimit(1)
                              .aspectRatio(std::nullopt, ContentMode::fit)
                              .minimumScaleFactor(0.4)
                              .position(width / 2, height / 2);
        if (day) return text.font(Font::system(10, gfx::FontWeight::semibold)).foregroundColor(Color::white());
        return text.font(font(view.mainFont3)).foregroundColor(Color::red().opacity(0.8));
    }

    // Later layers cover earlier ones, so the background must come first and the texts after the
    // sun's path.
    View body() const {
        std::vector<View> layers{background()};
        if (medium) layers.push_back(lastUpdatedLabel());
        // Without a location there is no sun to place, yet the times are still laid out with
        // whatever strings the view holds.
        if (view.location) layers.push_back(sunPath());
        layers.push_back(medium ? mediumTimes() : smallTimes());
        // Both conditions are needed: permission without a location still shows the message.
        layers.push_back(view.hasPermission && view.location ? locationLine() : message());
        return ZStack(Alignment::center, std::move(layers));
    }
};

}  // namespace golden_hour_view_layouts

widgets::View GoldenHourView::body(const widgets::Environment& environment) const {
    using namespace widgets;
    // The closure below keeps its own copy, so it does not depend on this object still existing
    // when the size becomes known.
    const GoldenHourView view = *this;
    // Every family other than medium gets the small layout.
    const bool medium = environment.widgetFamily == WidgetFamily::systemMedium;
    const device::SystemVersion system = environment.systemVersion;
    return GeometryReader([view, medium, system](const GeometryProxy& proxy) -> View {
        const double width = proxy.size.width;
        const double height = proxy.size.height;
        const golden_hour_view_layouts::Layout layout{view, width, height, medium, view.isDaytime,
                                                      system.isAtLeast(16)};
        return widgetBackground(layout.body().frame(width, height, Alignment::center), Color::clear());
    });
}

}  // namespace widget
