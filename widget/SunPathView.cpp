/*
 * Draws the stroked ellipse and the sun disc as two layers sized by the space the geometry reader
 * reports. The sun's position comes from the caller and is not checked against the ellipse, so the
 * disc sits on the path only if the caller worked from the same pathRect and size.
 */
#include "widget/SunPathView.h"

#include "platform/gfx/Path.h"
#include "platform/widgets/Shape.h"
#include "platform/widgets/Style.h"
#include "platform/widgets/Views.h"

namespace widget {

gfx::Rect SunPathView::pathRect(gfx::Size size, bool isDaytime, bool isSmallSizeWidget) {
    const double width = size.width;
    const double height = size.height;
    if (isSmallSizeWidget) {
        // Half of v is height - 80, which keeps the visible arc 20 points from the edge and needs
        // a height above 80. At 155 the ellipse spans 20 to 170 by day and -15 to 135 by night.
        const double v = 2 * (height - 80);
        const double centreY = isDaytime ? height - 60 : 60;
        return {20, centreY - v / 2, width - 40, v};
    }
    // At a height of 155 this spans 36 to 215 by day, centred at 125.5, and -58 to 121 by night,
    // centred at 31.5.
    return {48, isDaytime ? 36.0 : -58.0, width - 96, height + 24};
}

widgets::View SunPathView::body() const {
    using namespace widgets;
    // The closure holds its own copy, so it does not depend on this object still existing when it
    // runs.
    const SunPathView view = *this;
    return GeometryReader([view](const GeometryProxy& proxy) -> View {
        const gfx::Size size = proxy.size;
        const Color orange = Color::named("Golden Hour Orange");

        const LinearGradient gradient =
            view.isDaytime
                ? LinearGradient{Gradient(std::vector<GradientStop>{{Color::white().opacity(0.4), 0}, {orange, 1}}),
                                 UnitPoint{0.5, 0.6}, UnitPoint{0.5, 0.8}}
                : LinearGradient{Gradient(std::vector<GradientStop>{{Color::displayP3(1.0, 0.733, 0.133, 1.0), 0},
                                                                    {Color::white().opacity(0.5), 1}}),
                                 UnitPoint{0.5, 0.3}, UnitPoint{0.5, 0.5}};
        StrokeStyle stroke;
        stroke.lineWidth = 4;
        stroke.lineCap = gfx::LineCap::butt;
        stroke.lineJoin = gfx::LineJoin::miter;
        stroke.miterLimit = 10;

        const gfx::Path ellipse = gfx::Path::oval(pathRect(size, view.isDaytime, view.isSmallSizeWidget));

        // The whole area and the circle round the sun in one path, filled even-odd: the circle's
        // inside stays clear, so the path stops short of the sun on both sides.
        gfx::Path gap = gfx::Path::rect({0, 0, size.width, size.height});
        const double maskRadius = view.sunMaskWidth / 2;
        gap.append(gfx::Path::oval({view.sunLocation.x - maskRadius, view.sunLocation.y - maskRadius,
                                    view.sunMaskWidth, view.sunMaskWidth}));

        const double sunRadius = view.sunWidth / 2;
        const gfx::Path sun = gfx::Path::oval(
            {view.sunLocation.x - sunRadius, view.sunLocation.y - sunRadius, view.sunWidth, view.sunWidth});

        // The mask applies to the stroke alone; the sun comes after it, uncut, and its glow
        // spreads into the gap.
        return Group({
            Shape::path(ellipse)
                .stroke(gradient, stroke)
                .mask(Shape::path(gap).fill(Color::black(), FillStyle{.eoFill = true, .antialiased = true})),
            Shape::path(sun).fill(orange).shadow(orange, 5, 0, 0),
        });
    });
}

}  // namespace widget
