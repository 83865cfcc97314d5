#include "camera_screen/ShutterButton.h"

#include "platform/gfx/Path.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/Screen.h"

#include <algorithm>

namespace {

// The white ring's width and the gap between the ring and the centre disc, as shares of the side.
constexpr double kRingShare = 0.06;
constexpr double kDiscInsetShare = 0.12;

}  // namespace

ShutterButton::ShutterButton()
    : ui::View(gfx::Rect{}),
      centerShapeLayer(std::make_shared<layers::ShapeLayer>()),
      ringShapeLayer(std::make_shared<layers::ShapeLayer>()) {
    setBackgroundColor(gfx::Color::clear());
    setOpaque(false);
    ringShapeLayer->setFillColor(std::nullopt);
    ringShapeLayer->setStrokeColor(gfx::Color::white());
    layer()->addSublayer(ringShapeLayer);
    centerShapeLayer->setFillColor(gfx::Color::white());
    layer()->addSublayer(centerShapeLayer);
}

void ShutterButton::setUpContainerForiPad() {
    containerForiPad = std::make_shared<layers::Layer>();
    containerForiPad->setContentsScale(ui::Screen::main()->scale());
    containerForiPad->setBackgroundColor(gfx::Color::fromWhite(0, 0.4));
    layer()->insertSublayer(containerForiPad, 0);
    setNeedsLayout();
}

void ShutterButton::setShootingMode(int mode, bool /*animated*/, bool /*inNotch*/) {
    shootingModeNumber = mode;
    setNeedsDisplay();
}

void ShutterButton::cancelTimer() {}

void ShutterButton::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto area = bounds();
    const double side = std::min(area.size.width, area.size.height);
    const gfx::Rect square{{(area.size.width - side) / 2, (area.size.height - side) / 2}, {side, side}};
    const double inset = side * kDiscInsetShare;
    const double ring = side * kRingShare;
    ringShapeLayer->setFrame(area);
    ringShapeLayer->setLineWidth(ring);
    ringShapeLayer->setPath(gfx::Path::oval(
        {{square.origin.x + ring / 2, square.origin.y + ring / 2}, {side - ring, side - ring}}));
    centerShapeLayer->setFrame(area);
    centerShapeLayer->setPath(gfx::Path::oval(
        {{square.origin.x + inset, square.origin.y + inset}, {side - 2 * inset, side - 2 * inset}}));
    if (containerForiPad) {
        containerForiPad->setFrame(square);
        containerForiPad->setCornerRadius(side / 2);
    }
}
