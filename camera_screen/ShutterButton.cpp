#include "camera_screen/ShutterButton.h"

#include "platform/dispatch/Queue.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/BasicAnimation.h"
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

void ShutterButton::cancelTimer() {
    if (timerGeneration_ == 0) return;
    timerGeneration_ = 0;
    enabled = true;
    if (const auto owner = delegate.lock()) owner->cancelSelfTimer();
}

void ShutterButton::triggerShutter() {
    if (!enabled) return;
    enabled = false;
    const auto owner = delegate.lock();

    // The centre flashes orange and back.
    auto flash = layers::BasicAnimation::make("fillColor");
    flash->toValue = gfx::Color::named("Orange").value_or(gfx::Color(1, 0.58, 0));
    flash->duration = 0.2;
    flash->autoreverses = true;
    centerShapeLayer->add(flash, "shutterFlash");

    switch (shootingModeNumber) {
        case 2:
        case 3:
        case 4: {
            const int seconds = shootingModeNumber == 2 ? 5 : shootingModeNumber == 3 ? 10 : 30;
            if (owner) owner->startSelfTimer(seconds);
            const auto generation = ++lastTimerGeneration_;
            timerGeneration_ = generation;
            const std::weak_ptr<ShutterButton> weak = std::static_pointer_cast<ShutterButton>(sharedView());
            dispatch::Queue::main()->after(seconds, [weak, generation] {
                const auto button = weak.lock();
                if (!button || button->timerGeneration_ != generation) return;
                button->timerGeneration_ = 0;
                if (const auto timerOwner = button->delegate.lock()) timerOwner->selfTimerDidFinish();
            });
            break;
        }
        case 7:
            centerShapeLayer->setOpacity(0.3);
            if (owner) owner->capturePhoto();
            break;
        case 0:
            if (owner) owner->capturePhoto();
            enabled = true;
            break;
        default:
            setUserInteractionEnabled(false);
            if (owner) owner->capturePhoto();
            centerShapeLayer->setOpacity(0.3);
            break;
    }
}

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
