/*
 * Draws the mark's circle into the layer's own contents and runs the touch ring as a sublayer
 * animated apart from it. The ring is made by whichever of showTouchRing and pulseTouchRing comes
 * first, then reused. Each of the three ring methods adds an animation group and sets the model
 * opacity to the value the ring rests at once the group is gone: 1 while held, 0 otherwise. Hiding
 * and pulsing also go through activate, which has the circle redrawn solid.
 */
#include "preview/TapToFocusLayer.h"

#include "common/CatalogColors.h"
#include "common/CurrentDevice.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

namespace tap_to_focus_layer {

constexpr double kRingSide = 96;
// The ring's centre falls at -12 + 96 / 2 = 36 on both axes, the middle of a 72-point mark; with
// bounds of another size it would sit off centre.
constexpr double kRingOffset = -12;
constexpr double kLineWidth = 2;
// A 2-point line centred on a path 2 points in covers 1 to 3 points from the edge, so the bounds
// do not cut the stroke.
constexpr double kInset = 2;

// The frame-rate ranges the ring's animations ask for where the system takes hints.
constexpr layers::FrameRateRange kShowFrameRates{80, 120, 120};
constexpr layers::FrameRateRange kPulseFrameRates{60, 120, 0};


std::shared_ptr<layers::BasicAnimation> animation(const char* keyPath, double from, double to, double begin = 0,
                                                  double duration = 0) {
    auto a = layers::BasicAnimation::make(keyPath);
    a->fromValue = from;
    a->toValue = to;
    a->beginTime = begin;
    a->duration = duration;
    return a;
}

// The ring's model opacity once its animation is on: set without an implicit fade of its own,
// which would override the group's.
void setRingOpacity(layers::Layer& ring, double opacity) {
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    ring.setOpacity(opacity);
    layers::Transaction::commit();
}

}  // namespace tap_to_focus_layer

TapToFocusLayer::TapToFocusLayer() { prepare(); }

TapToFocusLayer::TapToFocusLayer(bool activated) {
    prepare();
    // Set directly, without activate: prepare has already asked for a display, and the flag is
    // read only when that drawing happens.
    isActivated = activated;
}

// A copy (the presentation's) starts with its flags cleared and no ring, like a new mark.
TapToFocusLayer::TapToFocusLayer(const TapToFocusLayer& other) : layers::Layer(other) { prepare(); }

std::shared_ptr<layers::Layer> TapToFocusLayer::clone() const {
    // Plain new, because make_shared could not reach the protected copy constructor.
    return std::shared_ptr<layers::Layer>(new TapToFocusLayer(*this));
}

void TapToFocusLayer::prepare() {
    // A layer made on its own starts at scale 1, which would blur the circle on a denser screen.
    setContentsScale(ui::Screen::main()->scale());
    // The ring reaches 12 points beyond the bounds, so clipping would cut it off.
    setMasksToBounds(false);
    // The base draws only layers with a draw hook or a delegate; the hook marks this one as drawing
    // (drawInContext below does the work).
    drawHook = [](layers::Layer&, gfx::Context&) {};
    setNeedsDisplay();
}

void TapToFocusLayer::drawInContext(gfx::Context& ctx) {
    layers::Layer::drawInContext(ctx);
    // Makes ctx the current context: setStroke and stroke below name none and draw into the
    // current one.
    gfx::ContextScope scope(ctx.shared_from_this());
    ctx.saveGState();
    const gfx::Rect b = bounds();
    gfx::Path circle = gfx::Path::oval({tap_to_focus_layer::kInset, tap_to_focus_layer::kInset,
                                        b.size.width - 2 * tap_to_focus_layer::kInset,
                                        b.size.height - 2 * tap_to_focus_layer::kInset});
    circle.lineWidth = tap_to_focus_layer::kLineWidth;
    if (!isActivated) {
        // Two units drawn, one left out; phase 1 starts the pattern halfway through a dash, so the
        // first dash is 1 unit long.
        circle.lineDashPattern = {2, 1};
        circle.lineDashPhase = 1;
    }
    app::orange().setStroke();
    circle.stroke();
    ctx.restoreGState();
}

std::shared_ptr<layers::ShapeLayer> TapToFocusLayer::makeTouchRing() const {
    auto ring = layers::ShapeLayer::make();
    ring->setFrame({tap_to_focus_layer::kRingOffset, tap_to_focus_layer::kRingOffset,
                    tap_to_focus_layer::kRingSide, tap_to_focus_layer::kRingSide});
    ring->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    ring->setBorderColor(app::orange());
    ring->setBorderWidth(1);
    ring->setCornerCurve(layers::CornerCurve::continuous);
    // Half the side, 48, rounds the square border into a circle.
    ring->setCornerRadius(tap_to_focus_layer::kRingSide / 2);
    return ring;
}

void TapToFocusLayer::activate() {
    if (isActivated) return;
    isActivated = true;
    setNeedsDisplay();
}

void TapToFocusLayer::showTouchRing() {
    if (!touchInLayer) {
        touchInLayer = makeTouchRing();
        addSublayer(touchInLayer);
    }
    const bool hints = app::takesFrameRateHints();
    auto scale = tap_to_focus_layer::animation("transform.scale", 0.8, 1.0);
    auto fade = tap_to_focus_layer::animation("opacity", 0, 1, 0, 0.2);
    auto group = layers::AnimationGroup::make();
    group->animations = {scale, fade};
    group->duration = 0.3;
    group->timingFunction = layers::MediaTimingFunction::easeOut();
    if (hints) scale->preferredFrameRateRange = fade->preferredFrameRateRange = group->preferredFrameRateRange = tap_to_focus_layer::kShowFrameRates;
    touchInLayer->add(group);
    tap_to_focus_layer::setRingOpacity(*touchInLayer, 1);
}

void TapToFocusLayer::hideTouchRing() {
    // Comes before the ring check, so a mark that has no ring still turns solid.
    activate();
    if (!touchInLayer) return;
    auto scale = tap_to_focus_layer::animation("transform.scale", 1.0, 0.8);
    auto fade = layers::BasicAnimation::make("opacity");
    // Starts from the model opacity, not from a fixed 1: after showTouchRing that is 1 and the
    // ring fades out, after pulseTouchRing it is 0 and the ring does not flash up again.
    fade->fromValue = touchInLayer->opacity();
    fade->toValue = 0.0;
    auto group = layers::AnimationGroup::make();
    group->animations = {scale, fade};
    group->duration = 0.3;
    group->timingFunction = layers::MediaTimingFunction::easeIn();
    touchInLayer->add(group);
    tap_to_focus_layer::setRingOpacity(*touchInLayer, 0);
}

void TapToFocusLayer::pulseTouchRing() {
    isDragging = false;
    activate();
    if (!touchInLayer) {
        touchInLayer = makeTouchRing();
        touchInLayer->setOpacity(0);
        addSublayer(touchInLayer);
    }
    auto grow = tap_to_focus_layer::animation("transform.scale", 0.8, 1.0, 0, 0.25);
    auto shrink = tap_to_focus_layer::animation("transform.scale", 1.0, 0.8, 0.25, 0.25);
    auto fadeIn = tap_to_focus_layer::animation("opacity", 0, 1, 0, 0.2);
    // Held at full opacity until the fade-out begins: without it the ring would drop to its model
    // opacity (0) for the tenth of a second between the two fades.
    fadeIn->fillMode = layers::FillMode::forwards;
    auto fadeOut = tap_to_focus_layer::animation("opacity", 1, 0, 0.3, 0.2);
    auto group = layers::AnimationGroup::make();
    // The order matters for the fades: fadeIn still holds its value of 1 when fadeOut begins at
    // 0.3 s, and the later entry in the list prevails.
    group->animations = {grow, shrink, fadeIn, fadeOut};
    group->duration = 0.5;
    group->timingFunction = layers::MediaTimingFunction::easeOut();
    group->fillMode = layers::FillMode::both;
    if (app::takesFrameRateHints()) grow->preferredFrameRateRange = shrink->preferredFrameRateRange = group->preferredFrameRateRange = tap_to_focus_layer::kPulseFrameRates;
    touchInLayer->add(group);
    tap_to_focus_layer::setRingOpacity(*touchInLayer, 0);
}
