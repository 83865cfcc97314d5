/*
 * Stacks the picture from back to front: optional backdrop, horizon, path, sun. The path and the
 * sun are drawn in the coordinates of the whole display area, so sunLocation must be given in
 * those too.
 */
#include "widget/SunPicture.h"

#include <vector>

#include "platform/gfx/Path.h"
#include "platform/widgets/Shape.h"
#include "platform/widgets/Style.h"
#include "platform/widgets/Views.h"

namespace widget {

widgets::View SunPicture::picture(const widgets::Environment& environment, double pathLineWidth,
                                  bool withBackdrop) const {
    using namespace widgets;
    if (!environment.systemVersion.isAtLeast(16)) return EmptyView();
    const gfx::Size size = displaySize.value_or(gfx::Size{});
    const gfx::Point sun = sunLocation.value_or(gfx::Point{});
    const double w = size.width;
    const double h = size.height;
    std::vector<View> layers;
    if (withBackdrop) layers.push_back(AccessoryWidgetBackground().clipShape(Circle()).frame(w, h));

    // The horizon.
    layers.push_back(Rectangle().fill(Color::white().opacity(0.5)).frame(w - 4, 1));

    // The path, cut away within 8 points of the sun: the whole area and a circle round the sun in
    // one path, filled even-odd, keep everything but the circle's inside.
    StrokeStyle stroke;
    stroke.lineWidth = pathLineWidth;
    stroke.lineCap = gfx::LineCap::butt;
    stroke.lineJoin = gfx::LineJoin::miter;
    stroke.miterLimit = 10;
    gfx::Path gap = gfx::Path::rect({0, 0, w, h});
    gap.append(gfx::Path::oval({sun.x - 8, sun.y - 8, 16, 16}));
    // The inset of 10 leaves room for a sun centred on the path: at the left end, x = 10, the disc
    // spans 5 to 15 and the gap 2 to 18.
    layers.push_back(Shape::path(gfx::Path::oval({10, 10, w - 20, h - 20}))
                         .stroke(Color::white().opacity(0.4), stroke)
                         .opacity(1)
                         .mask(Shape::path(gap).fill(Color::black(), FillStyle{.eoFill = true, .antialiased = true}))
                         .frame(w, h));

    // The sun.
    layers.push_back(Shape::path(gfx::Path::oval({sun.x - 5, sun.y - 5, 10, 10}))
                         .fill(Color::white())
                         .shadow(Color::white(), 3, 0, 0)
                         .frame(w, h));
    // Layers framed to the same w by h coincide when centred, which keeps the sun inside its gap.
    return ZStack(Alignment::center, std::move(layers));
}

}  // namespace widget
