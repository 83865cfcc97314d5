/*
 * Draws the metadata widget as a stack of layers, back to front: picture or symbol, top shade and
 * bar, application icon, then the bottom shade and row or the access message. body() wraps the
 * layout in a geometry reader, because the positions depend on a size known only at layout, and
 * makes the whole a link. content() does the arithmetic and decides which layers exist.
 */
#include "widget/ExifView.h"

#include "platform/resources/Symbol.h"
#include "widget/ExifInfoBottomView.h"
#include "widget/ExifInfoTopView.h"
#include "widget/WidgetBackground.h"

#include <vector>

namespace widget {

namespace exif_view {

using widgets::Color;
using widgets::View;

// A key missing from the summary counts as non-empty here; only a stored empty text gives false
// and so hides the top bar.
bool isNonEmpty(const MetadataSummary::Summary& summary, std::string_view key) {
    const auto found = summary.find(std::string(key));
    return found == summary.end() || !found->second.empty();
}

// The y values are fractions of the height, so 0 to 0.2 shades the top fifth. The inner end has
// opacity 0, which leaves the rest of the picture undarkened.
View verticalShade(double fromOpacity, double fromY, double toOpacity, double toY) {
    return View(widgets::LinearGradient{
        widgets::Gradient(std::vector<Color>{Color::black().opacity(fromOpacity), Color::black().opacity(toOpacity)}),
        widgets::UnitPoint{0.5, fromY}, widgets::UnitPoint{0.5, toY}});
}

}  // namespace exif_view

std::shared_ptr<const gfx::Bitmap> ExifView::placeholderImage() {
    // Made once, on first use. If the symbol is not found, a 1 by 1 bitmap takes its place, so the
    // pointer is never null and the comparison in content() still works.
    static const std::shared_ptr<const gfx::Bitmap> image = [] {
        const auto symbol = resources::Symbol::named("photo.fill");
        return std::make_shared<const gfx::Bitmap>(symbol ? symbol->image(24, 1, gfx::Color::black())
                                                          : gfx::Bitmap(1, 1));
    }();
    return image;
}

widgets::View ExifView::body(const widgets::Environment&) const {
    // The reader's closure may run after this object is gone, so it captures a copy instead of
    // this.
    const ExifView view = *this;
    const widgets::View stack = widgets::VStack(
        widgets::HorizontalAlignment::center, std::nullopt,
        {widgets::GeometryReader([view](const widgets::GeometryProxy& proxy) { return view.content(proxy.size); })});
    return widgets::Link(kURL, widgetBackground(stack, widgets::Color::clear()));
}

widgets::View ExifView::content(gfx::Size size) const {
    const double w = size.width;
    const double h = size.height;
    std::vector<widgets::View> layers;

    // Pointers are compared, not pixels. The placeholder bitmap itself is not drawn; the large
    // grey symbol appears instead.
    if (!lastImage || lastImage == placeholderImage()) {
        layers.push_back(widgets::SystemImage("photo.fill.on.rectangle.fill")
                             .font(widgets::Font::system(72, gfx::FontWeight::thin))
                             .foregroundColor(widgets::Color::gray())
                             .position(w / 2, h / 2 - 10));
    } else {
        layers.push_back(widgets::Image(lastImage)
                             .resizable()
                             .scaledToFill()
                             .frame(w, h, widgets::Alignment::topLeading));
    }

    if (exif_view::isNonEmpty(exif, MetadataSummary::kDate) &&
        exif_view::isNonEmpty(exif, MetadataSummary::kLocation)) {
        layers.push_back(exif_view::verticalShade(0.6, 0, 0, 0.2));
        // Positions are centres. For w = 338 the bar is 274 wide around x = 153, so it runs from
        // 16 to 290 and stays clear of the icon, whose left edge is at 338 - 27 - 12 = 299.
        layers.push_back(widgetBackground(widgets::View(ExifInfoTopView(exif))
                                              .frame(w - 64, 40, widgets::Alignment::leading)
                                              .position(w / 2 - 16, 20),
                                          widgets::Color::clear()));
    }

    layers.push_back(widgets::ImageNamed("Icon Image").resizable().scaledToFit().frame(24, 24).position(w - 27, 27));

    if (hasPermission) {
        // Added before the row because later layers lie on top: the shade darkens the picture, not
        // the text.
        layers.push_back(exif_view::verticalShade(0, 0.8, 0.6, 1.0));
        layers.push_back(widgets::View(ExifInfoBottomView(exif)).frame(w - 32, 40).position(w / 2, h - 20));
    } else {
        const auto found = exif.find(std::string(MetadataSummary::kFocalLength));
        layers.push_back(widgets::Text(found == exif.end() ? std::string() : found->second)
                             .font(widgets::Font::system(12, gfx::FontWeight::bold, gfx::FontDesign::rounded))
                             .foregroundColor(widgets::Color::red())
                             .position(w / 2, h - 20));
    }
    return widgets::ZStack(widgets::Alignment::topLeading, std::move(layers));
}

}  // namespace widget
