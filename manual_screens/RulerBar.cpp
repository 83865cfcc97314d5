#include "manual_screens/RulerBar.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Screen.h"

#include <cmath>

RulerBar::RulerBar(const Scale& scale)
    : ui::View(std::make_shared<layers::ShapeLayer>(), gfx::Rect{}),
      longLineLayer(std::make_shared<layers::ShapeLayer>()),
      scale_(scale) {
    if (scale.mirrored) setTransform(gfx::AffineTransform::scaling(-1, 1));
    shortLineLayer = std::static_pointer_cast<layers::ShapeLayer>(layer());
    shortLineLayer->addSublayer(longLineLayer);
    setBackgroundColor(gfx::Color::fromWhite(0, 0));
    setTintColor(gfx::Color::fromWhite(1, 1));
    const double screenScale = ui::Screen::main()->scale();
    for (const auto& tickLayer : {shortLineLayer, longLineLayer}) {
        tickLayer->setContentsScale(screenScale);
        tickLayer->setShadowOffset({0, 0});
        tickLayer->setFillColor(std::nullopt);
        tickLayer->setLineWidth(1);
    }
    shortLineLayer->setShadowRadius(0.3);
    shortLineLayer->setShadowOpacity(1.0);
    longLineLayer->setShadowRadius(0.2);
    longLineLayer->setShadowOpacity(0.5);
}

void RulerBar::layoutSubviews() {
    ui::View::layoutSubviews();
    longLineLayer->setFrame(bounds());
    const double h = bounds().height();
    smallGap = scale_.smallGapFactor * h;
    largeGap = scale_.largeGapFactor * h;
}

double RulerBar::expandedTickLength(double y, double mark) {
    const double distance = std::abs(mark - y);
    if (distance > 80) return 4;
    if (distance == 0) return 10;
    return 10 - 6 * std::exp(-20 / distance);
}

void RulerBar::updateTicks() {
    if (!smallGap || !largeGap || !shortLineLayer) return;
    const auto tint = tintColor();
    shortLineLayer->setStrokeColor(tint.withAlphaComponent(0.5));
    longLineLayer->setStrokeColor(tint);
    gfx::Path shortPath;
    gfx::Path longPath;
    const double mark = 0.75 * bounds().height() - center().y;
    for (int i = 0; i <= scale_.lastShortTick; ++i) {
        const double y = *smallGap * i;
        const double length = doExpand ? expandedTickLength(y, mark) : 4;
        shortPath.moveTo({0, y});
        shortPath.lineTo({length, y});
    }
    const double longLength = doExpand ? 10 : 8;
    for (int j = 0; j <= scale_.lastLongTick; ++j) {
        const double y = *largeGap * j;
        longPath.moveTo({0, y});
        longPath.lineTo({longLength, y});
    }
    shortLineLayer->setPath(std::move(shortPath));
    longLineLayer->setPath(std::move(longPath));
}
