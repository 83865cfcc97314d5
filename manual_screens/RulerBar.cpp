/*
 * Draws a ruler as two shape layers, the short ticks in the view's own layer and the long ones in
 * a sublayer. Layout turns the scale's fractions into gaps, and drawLines turns the gaps into
 * paths. Layout does not redraw, so the owner has to call drawLines after a change of size, tint
 * or doExpand, and after a move while the ticks are magnified, because the magnified window
 * depends on the centre.
 */
#include "manual_screens/RulerBar.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace ruler_bar {

constexpr double kShortTick = 4;
constexpr double kLongTick = 8;
constexpr double kMagnifiedTick = 10;

void styleTickLayer(layers::ShapeLayer& layer, double shadowRadius, double shadowOpacity) {
    layer.setContentsScale(ui::Screen::main()->scale());
    layer.setShadowRadius(shadowRadius);
    layer.setShadowOpacity(shadowOpacity);
    layer.setShadowOffset({0, 0});
    layer.setFillColor(std::nullopt);
}

}  // namespace ruler_bar

RulerBar::RulerBar(const Scale& scale)
    : ui::View(layers::ShapeLayer::make(), gfx::Rect{}), longLineLayer(layers::ShapeLayer::make()), scale_(scale) {
    // The flip is a transform, so drawLines still starts its ticks at x = 0 and they appear from
    // the right edge.
    if (scale.mirrored) setTransform(gfx::AffineTransform::scaling(-1, 1));
    shortLineLayer = std::static_pointer_cast<layers::ShapeLayer>(layer());
    layer()->addSublayer(longLineLayer);
    setBackgroundColor(gfx::Color::fromWhite(0, 0));
    setTintColor(gfx::Color::fromWhite(1, 1));
    ruler_bar::styleTickLayer(*shortLineLayer, 0.3, 1.0);
    ruler_bar::styleTickLayer(*longLineLayer, 0.2, 0.5);
}

// A ruler let go of leaves nothing behind in its layers for whoever still holds them.
RulerBar::~RulerBar() { tearDown(); }

double RulerBar::length() const {
    const auto size = bounds().size;
    return scale_.axis == Axis::vertical ? size.height : size.width;
}

void RulerBar::layoutSubviews() {
    ui::View::layoutSubviews();
    longLineLayer->setFrame(bounds());
    const double l = length();
    smallGap = l * scale_.smallGapPerLength;
    largeGap = l * scale_.largeGapPerLength;
}

// The length falls off from 10 at the focal point: 20 away it is 10 - 6 * exp(-1), about 7.8.
// Outside the window it is 4 at once. Distance 0 is handled apart because the formula divides by
// it.
double RulerBar::magnifiedTickLength(double p, double f, double window) {
    if (p < f - window || p > f + window) return ruler_bar::kShortTick;
    const double distance = std::fabs(f - p);
    if (distance == 0) return ruler_bar::kMagnifiedTick;
    return ruler_bar::kMagnifiedTick - 6 * std::exp(-20 / distance);
}

void RulerBar::drawLines() {
    // The gaps are dereferenced below, so they must be set before a tick is placed.
    if (!smallGap || !largeGap) layoutSubviews();
    const gfx::Color tint = tintColor();
    shortLineLayer->setStrokeColor(tint.withAlphaComponent(0.5));
    longLineLayer->setStrokeColor(tint);

    const bool vertical = scale_.axis == Axis::vertical;
    const auto tick = [vertical](gfx::Path& path, double p, double tickLength) {
        if (vertical) {
            path.moveTo({0, p});
            path.lineTo({tickLength, p});
        } else {
            path.moveTo({p, 0});
            path.lineTo({p, tickLength});
        }
    };
    // The ruler coordinate of the container's middle: a quarter of the length into the superview.
    const double l = length();
    const auto c = center();
    // The ruler starts at c - l / 2 in its superview and the container's middle is at l / 4, which
    // gives 0.75 * l - c. With l = 800 and the centre at 200, the focal point is 400, the ruler's
    // own middle.
    const double focal = 0.75 * l - (vertical ? c.y : c.x);

    gfx::Path shortPath;
    for (int i = 0; i < scale_.shortTickCount; ++i) {
        const double p = *smallGap * i;
        tick(shortPath, p, doExpand ? magnifiedTickLength(p, focal,
                                                          scale_.window) : ruler_bar::kShortTick);
    }
    gfx::Path longPath;
    for (int j = 0; j < scale_.longTickCount; ++j) tick(longPath, *largeGap * j,
                                                        doExpand ? ruler_bar::kMagnifiedTick : ruler_bar::kLongTick);
    shortLineLayer->setPath(std::move(shortPath));
    longLineLayer->setPath(std::move(longPath));
}

// Final for this ruler: its own layer leaves the hierarchy too, and neither layout nor drawLines
// adds the layers back.
void RulerBar::tearDown() {
    shortLineLayer->setPath({});
    longLineLayer->setPath({});
    shortLineLayer->removeAllAnimations();
    longLineLayer->removeAllAnimations();
    longLineLayer->removeFromSuperlayer();
    shortLineLayer->removeFromSuperlayer();
}
