/*
 * Keeps a region and an optional annotation, and paints both afresh whenever the view is drawn.
 * The setters paint nothing themselves: they store the new state and call setNeedsDisplay(), and
 * draw() reads it later. A change of interface style takes the same path, since the colours are
 * picked at draw time.
 */
#include "platform/maps/MapView.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Path.h"
#include "platform/maps/MapProjection.h"
#include "platform/maps/MapRenderer.h"
#include "platform/maps/MapStyle.h"

namespace maps {

MapView::MapView(std::shared_ptr<const GeographyData> data) : data_(std::move(data)) { setDrawsContent(true); }

void MapView::setRegion(const CoordinateRegion& region, bool) {
    region_ = region;
    setNeedsDisplay();
}

void MapView::addAnnotation(PointAnnotation annotation) {
    annotation_ = std::move(annotation);
    setNeedsDisplay();
}

void MapView::removeAnnotation() {
    annotation_.reset();
    setNeedsDisplay();
}

void MapView::traitCollectionDidChange(const ui::TraitCollection& previous) {
    if (previous.userInterfaceStyle != traitCollection().userInterfaceStyle) setNeedsDisplay();
}

void MapView::draw(const gfx::Rect&) {
    auto context = gfx::currentContext();
    if (!context) return;
    const gfx::Size size = bounds().size;
    const MapAppearance appearance =
        traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::dark ? MapAppearance::dark : MapAppearance::light;
    // region_ is tested before it is dereferenced, so the order matters. This path returns before
    // the annotation, so no pin shows either.
    if (!region_ || !region_->isValid() || size.width < 1 || size.height < 1) {
        context->setFillColor(MapStyle::forAppearance(appearance).land);
        context->fillRect(bounds());
        return;
    }
    // Drawn before the pin so that the pin lies on top; the projection below takes the same region
    // and size.
    MapRenderer::draw(*data_, *region_, size, appearance);
    if (!annotation_) return;
    // The pin: a red head on a short dark needle whose tip is the place, and the title under it.
    const gfx::Point tip = MapProjection(*region_, size).point(annotation_->coordinate);
    gfx::Path needle;
    needle.moveTo(tip);
    needle.lineTo({tip.x, tip.y - 14});
    needle.lineWidth = 2;
    context->setStrokeColor(gfx::Color(0.3, 0.3, 0.3));
    context->strokePath(needle);
    context->setFillColor(gfx::Color(0.90, 0.22, 0.21));
    // With the tip at (100, 200), the needle ends at y 186 and the head spans y 172 to 186, so
    // they meet.
    context->fillPath(gfx::Path::oval({tip.x - 7, tip.y - 28, 14, 14}));
    if (annotation_->title.empty()) return;
    gfx::TextAttributes attributes;
    attributes.font = gfx::Font::systemFont(12, gfx::FontWeight::semibold);
    attributes.foregroundColor = MapStyle::forAppearance(appearance).townText;
    attributes.alignment = gfx::TextAlignment::center;
    context->drawText(gfx::AttributedString(annotation_->title, attributes), {tip.x - 100, tip.y + 4, 200, 18});
}

}  // namespace maps
