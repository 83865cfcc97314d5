/*
 * Arranges a lens's zoom, aperture and focal length for the lock screen. body() waits for the
 * environment and the measured size, then chooses the circular or the rectangular arrangement and
 * attaches the tap URL and a clear background. Both arrangements work with whichever texts are
 * set.
 */
#include "widget/LensViewLayout.h"

#include "widget/WidgetBackground.h"

namespace widget {

namespace lens_view_layout {

using widgets::Alignment;
using widgets::Color;
using widgets::EdgeInsets;
using widgets::FrameLimits;
using widgets::View;

// A ring drawn inside its frame, white at half opacity.
View ring() {
    return widgets::Circle().strokeBorder(Color::white().opacity(0.5), widgets::StrokeStyle{});
}

}  // namespace lens_view_layout

// An unlimited height lets stacked texts share the space they are given instead of keeping to
// their own height.
widgets::FrameLimits LensViewLayout::tall() {
    widgets::FrameLimits limits;
    limits.maxHeight = widgets::infinity;
    return limits;
}

widgets::View LensViewLayout::circularLayout(double width, double height) const {
    // The bottom inset of -8 lets the zoom reach down towards the aperture, closing the gap the
    // two stretched frames would leave. A missing text becomes an empty view, so the stack always
    // has two children.
    const widgets::View zoom = zoomText ? widgets::Text(*zoomText)
                                              .kerning(-1)
                                              .lineLimit(1)
                                              .scaledToFit()
                                              .minimumScaleFactor(0.4)
                                              .font(titleFont)
                                              .padding(widgets::EdgeInsets{zoomTopInset, 0, -8, 0})
                                              .frame(tall())
                                              .widgetAccentable(true)
                                        : widgets::EmptyView();
    const widgets::View aperture = apertureText ? widgets::Text(*apertureText)
                                                      .kerning(-0.2)
                                                      .opacity(0.8)
                                                      .scaledToFit()
                                                      .lineLimit(1)
                                                      .minimumScaleFactor(0.6)
                                                      .font(title3Font)
                                                      .padding(widgets::EdgeInsets{0, 0, 8, 0})
                                                      .frame(tall())
                                                : widgets::EmptyView();
    // The background lies behind the ring, which is 6 points smaller each way and so stands 3
    // points in from the edge.
    return widgets::ZStack({
        widgets::AccessoryWidgetBackground(),
        lens_view_layout::ring().frame(width - 6, height - 6),
        widgets::VStack(widgets::HorizontalAlignment::center, 0, {zoom, aperture}),
    });
}

// Puts a round badge with the zoom on the left and the focal length over the aperture on the
// right. The focal length appears only here, not in the circular layout.
widgets::View LensViewLayout::rectangularLayout(double width, double height) const {
    const widgets::EdgeInsets badgeInsets{0, 8, 0, 4};
    // The disc and the ring are sized by the height alone and carry the same insets, which keeps
    // them concentric: at height 76 they measure 62 and 56, so the ring lies 3 points inside.
    std::vector<widgets::View> badge = {
        widgets::AccessoryWidgetBackground()
            .clipShape(widgets::Circle())
            .frame(height - 14, height - 14)
            .padding(badgeInsets),
        lens_view_layout::ring().frame(height - 20, height - 20, widgets::Alignment::leading).padding(badgeInsets),
    };
    // The badge uses its own font size, not titleFont, which is sized for the circular layout. It
    // is added last so that it lies over the disc and ring.
    if (zoomText)
        badge.push_back(widgets::Text(*zoomText)
                            .kerning(-1)
                            .foregroundColor(widgets::Color::white())
                            .lineLimit(1)
                            .scaledToFit()
                            .minimumScaleFactor(0.6)
                            .font(widgets::Font::custom(kSemiCondensedExtraBold, badgeFontSize))
                            .padding(badgeInsets)
                            .frame(tall()));

    // A text that is not set adds no child here, so the remaining one has the column to itself.
    std::vector<widgets::View> column;
    if (focalLengthText)
        column.push_back(widgets::Text(*focalLengthText)
                             .lineLimit(1)
                             .scaledToFit()
                             .minimumScaleFactor(0.4)
                             .font(title4Font)
                             .padding(widgets::EdgeInsets{10, 0, -2, 4})
                             .frame(tall())
                             .widgetAccentable(true));
    // The top inset of -4, with the -2 under the focal length, draws the two lines together.
    if (apertureText)
        column.push_back(widgets::Text(*apertureText)
                             .opacity(0.8)
                             .scaledToFit()
                             .lineLimit(1)
                             .minimumScaleFactor(0.4)
                             .font(title6Font)
                             .padding(widgets::EdgeInsets{-4, 0, 8, 4})
                             .frame(tall()));

    return widgets::HStack(widgets::VerticalAlignment::center, 4,
                           {widgets::ZStack(std::move(badge)),
                            widgets::VStack(widgets::HorizontalAlignment::leading, 0, std::move(column))});
}

widgets::View LensViewLayout::body() const {
    // The nested closures carry copies of the layout, since they may run after this object is
    // gone.
    const LensViewLayout layout = *this;
    return widgets::EnvironmentReader([layout](const widgets::Environment& environment) -> widgets::View {
        const bool available = environment.systemVersion.isAtLeast(16);
        const bool circular = environment.widgetFamily == widgets::WidgetFamily::accessoryCircular;
        const widgets::View content =
            widgets::GeometryReader([layout, available, circular](const widgets::GeometryProxy& proxy) {
                const double width = proxy.size.width;
                const double height = proxy.size.height;
                // Before system 16 the content is empty but still gets the URL and background. Any
                // family other than circular takes the rectangular arrangement.
                const widgets::View inner = !available ? widgets::EmptyView()
                                            : circular ? layout.circularLayout(width, height)
                                                       : layout.rectangularLayout(width, height);
                return widgetBackground(widgets::ZStack({inner}).widgetURL(layout.url), widgets::Color::clear());
            });
        return content;
    });
}

}  // namespace widget
