/*
 * Draws the sky as a stack of layers sized from the layout space: opaque black, a vertical sky
 * gradient, a radial glow round the sun, then a band at the horizon. The rendering mode is read
 * before layout and captured with a copy of the view; the size arrives later, through the geometry
 * proxy. Outside full colour the closure returns early with the hairline alone.
 */
#include "widget/BackgroundWidgetView.h"

#include <vector>

#include "platform/widgets/Shape.h"
#include "platform/widgets/Style.h"
#include "platform/widgets/Views.h"

namespace widget {

namespace background_widget_view {

using namespace widgets;

LinearGradient verticalGradient(Color from, UnitPoint start, Color to, UnitPoint end) {
    return LinearGradient{Gradient(std::vector<GradientStop>{{from, 0}, {to, 1}}), start, end};
}

RadialGradient glow(Color from, Color to, UnitPoint centre, double startRadius, double endRadius) {
    return RadialGradient{Gradient(std::vector<GradientStop>{{from, 0}, {to, 1}}), centre, startRadius, endRadius};
}

}  // namespace background_widget_view

widgets::View BackgroundWidgetView::body(const widgets::Environment& environment) const {
    using namespace widgets;
    // Captured by value, so the closure does not depend on how long this object lives.
    const BackgroundWidgetView view = *this;
    const bool fullColor = environment.widgetRenderingMode == WidgetRenderingMode::fullColor;
    return GeometryReader([view, fullColor](const GeometryProxy& proxy) -> View {
        const double width = proxy.size.width;
        const double height = proxy.size.height;
        const bool small = view.isSmallSizeWidget;
        const bool day = view.isDaytime;

        if (!fullColor) {
            const double lineWidth = small ? width - 8 : width - 16;
            // The line's distance from the bottom by day and from the top by night: in a small
            // widget 158 high it lies at 98 or at 60.
            const double horizon = small ? 60 : 36;
            return ZStack({
                Rectangle()
                    .fill(Color::white().opacity(0.2))
                    .frame(lineWidth, 0.5, Alignment::top)
                    .position(width / 2, day ? height - horizon : horizon),
            });
        }

        const Color orange = Color::named("Golden Hour Orange");
        const Color blue = Color::named("Golden Hour Blue");
        // The same 60 and 36 as the hairline's distance above, so both modes put the horizon at
        // the same height; change them together.
        const double band = small ? 60 : 36;

        const ShapeStyle sky =
            day ? ShapeStyle(background_widget_view::verticalGradient(blue.opacity(0.9), UnitPoint::top, blue,
                                                                      UnitPoint::bottom))
                : ShapeStyle(background_widget_view::verticalGradient(Color::blue().opacity(0.2), UnitPoint::top,
                                                                      Color::blue().opacity(0), UnitPoint::bottom));
        const ShapeStyle sunGlow =
            day ? ShapeStyle(background_widget_view::glow(orange.opacity(0.4), Color::white().opacity(0),
                                                          view.sunLocationUnitPoint, 35, small ? 190 : 200))
                : ShapeStyle(background_widget_view::glow(Color::white().opacity(0.3), Color::white().opacity(0),
                                                          view.sunLocationUnitPoint, 1, small ? 160 : 200));
        // The band is darkest on the horizon and clear from its middle to the widget's edge. By
        // day, 60 points high, it fades over its upper 30; by night the gradient is mirrored.
        const ShapeStyle horizonBand =
            day ? ShapeStyle(background_widget_view::verticalGradient(Color::black().opacity(0.1), UnitPoint::top,
                                                                      Color::black().opacity(0), UnitPoint::center))
                : ShapeStyle(background_widget_view::verticalGradient(Color::black().opacity(0), UnitPoint::center,
                                                                      Color::black().opacity(0.2), UnitPoint::bottom));

        // Later layers cover earlier ones, and the translucent ones need the black beneath them. A
        // position is a layer's centre, hence half the band: in a height of 158 the day band
        // centres on 128 and covers 98 to 158.
        return ZStack({
            Rectangle().fill(Color::black()).frame(width, height).position(width / 2, height / 2),
            Rectangle().fill(sky).frame(width, height).position(width / 2, height / 2),
            Rectangle().fill(sunGlow).frame(width, height).position(width / 2, height / 2),
            Rectangle()
                .fill(horizonBand)
                .frame(width, band, day ? Alignment::bottom : Alignment::top)
                .position(width / 2, day ? height - band / 2 : band / 2),
        });
    });
}

}  // namespace widget
