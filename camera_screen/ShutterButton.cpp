/*
 * Draws the camera's shutter button from layers and turns touches, long presses and
 * triggerShutter() into photos or countdowns, which it asks of its delegate. A countdown is timed
 * by the ring itself: the stroke drains to nothing, and animationDidStop() then takes the photo or
 * tells the owner that time is up. Animations carry an id, by which the callbacks choose the next
 * step. The touch handlers, the trigger and the callbacks share inTimer_, longPressActivated_ and
 * enabled_, so a change to one path has to leave these flags right for the others. After a photo
 * the owner calls readyForNextCapture() to undim the centre and admit the next trigger.
 */
#include "camera_screen/ShutterButton.h"

#include "common/CatalogColors.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "artwork/ShotModeInfoIcons.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Transition.h"
#include "platform/ui/Device.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"

#include <numbers>
#include <string>
#include <utility>

namespace shutter_button {

// The ring's colour at rest: a light blue-grey.
gfx::Color restColor() { return gfx::Color::fromHSB(0.583, 0.1, 0.627, 1); }
// White above full white, shown as full white.
gfx::Color brightWhite() { return gfx::Color::fromWhite(1.0, 1); }
gfx::Color centerWhite() { return gfx::Color::fromWhite(0.95, 1); }

// An animation callback gets only the animation, so each one that matters carries its name under
// this key for animationDidStop() to branch on.
constexpr const char* kIdKey = "id";
// Holds "true" on the ring of a long-press countdown and "false" on that of a timer mode, since
// the two end differently.
constexpr const char* kDelayedTimerKey = "delayedTimer";
// The press and release of the centre replace one another under one key, so finished ones do not
// pile up on the layer; the look is the same as keeping each.
constexpr const char* kPressKey = "shutterPress";

// Fill mode forwards, not removed on completion.
void keep(layers::Animation& animation) {
    // Both settings are needed: the fill mode holds the last value, and staying on the layer lets
    // it go on holding. The layer's own property is not changed, so the look lasts until the
    // animation is removed or another one covers it.
    animation.fillMode = layers::FillMode::forwards;
    animation.isRemovedOnCompletion = false;
}

void askForFrameRate(layers::Animation& animation) {
    // Accepts 80 to 120 frames a second and prefers 120. Before system version 15 the animation
    // keeps its default rate.
    if (ui::Device::current()->isSystemVersionAtLeast(15)) animation.preferredFrameRateRange = {80, 120, 120};
}

std::string idOf(const layers::Animation& animation) { return animation.value(kIdKey).stringValue().value_or(""); }

}  // namespace shutter_button

// ---- Mark -----------------------------------------------------------------------------------------

ShotModeInfoLayer::ShotModeInfoLayer() {
    // The base draws only layers with a draw hook or a delegate: the hook marks this one as drawing
    // (drawInContext does the work).
    drawHook = [](layers::Layer&, gfx::Context&) {};
}

// Copies through this type, so that a copy made through a base pointer still has this class's
// drawInContext().
std::shared_ptr<layers::Layer> ShotModeInfoLayer::clone() const {
    return std::shared_ptr<layers::Layer>(new ShotModeInfoLayer(*this));
}

void ShotModeInfoLayer::drawInContext(gfx::Context& ctx) {
    layers::Layer::drawInContext(ctx);
    if (bounds().isEmpty()) return;
    // The icon function is handed no context, so the scope makes ctx the current one while it
    // draws.
    gfx::ContextScope scope(ctx.shared_from_this());
    ctx.saveGState();
    drawShotModeInfoLayerIcon(shootingModeNumber(), bounds());
    ctx.restoreGState();
}

// ---- Construction ----------------------------------------------------------------------------------

ShutterButton::ShutterButton()
    : ui::View(gfx::Rect{}),
      ringShapeLayer_(layers::ShapeLayer::make()),
      centerShapeLayer_(layers::ShapeLayer::make()),
      shotModeInfoLayer_(std::make_shared<ShotModeInfoLayer>()),
      centerGradientLayer_(std::make_shared<layers::GradientLayer>()),
      longPressGesture_(std::make_shared<ui::LongPressGestureRecognizer>()) {
    // The button starts with a model of its own, so shootingModes_ is set before a mode is first
    // asked for. The owner can replace it later through the same setter.
    setShootingModeModel(std::make_shared<ShootingModeModel>());
    // With one finger at a time, the touch handlers can look at touches.front() alone.
    setExclusiveTouch(true);
    setMultipleTouchEnabled(false);
    setBackgroundColor(gfx::Color::fromWhite(0, 0));
    setOpaque(false);
    layer()->setCornerRadius(20);

    const double scale = ui::Screen::main()->scale();
    layer()->addSublayer(ringShapeLayer_);
    layer()->addSublayer(centerShapeLayer_);
    for (const std::shared_ptr<layers::Layer>& part :
         {std::shared_ptr<layers::Layer>(ringShapeLayer_), std::shared_ptr<layers::Layer>(centerShapeLayer_),
          std::shared_ptr<layers::Layer>(shotModeInfoLayer_), std::shared_ptr<layers::Layer>(centerGradientLayer_)})
        part->setContentsScale(scale);
    // The mark and the gradient are children of the centre, so its press scale and its dimming to
    // 0.6 carry over to them. The gradient is added last and lies over the mark.
    centerShapeLayer_->addSublayer(shotModeInfoLayer_);
    centerShapeLayer_->addSublayer(centerGradientLayer_);

    ringShapeLayer_->setFillColor(gfx::Color::clear());
    ringShapeLayer_->setStrokeColor(shutter_button::restColor());
    ringShapeLayer_->setLineWidth(2);

    centerShapeLayer_->setFillColor(shutter_button::centerWhite());
    centerShapeLayer_->setLineWidth(0.5);
    centerShapeLayer_->setStrokeColor(shutter_button::brightWhite());

    // A radial gradient from the middle towards the corner: half-transparent grey at the centre,
    // fading to clear at 0.8 of the way out.
    centerGradientLayer_->setStartPoint({0.5, 0.5});
    centerGradientLayer_->setEndPoint({1, 1});
    centerGradientLayer_->setLocations({0, 0.8});
    centerGradientLayer_->setType(layers::GradientType::radial);
    centerGradientLayer_->setContentsGravity(layers::ContentsGravity::resize);
    centerGradientLayer_->setColors({gfx::Color::fromWhite(0.6, 0.5), gfx::Color::clear()});

    longPressGesture_->setMinimumPressDuration(0.5);
    longPressGesture_->setNumberOfTouchesRequired(1);
    longPressGesture_->setAllowableMovement(20);
    // The touch has to reach touchesEnded() even after the long press was recognised, because the
    // countdown starts on release. If the recogniser cancelled the touch, touchesCancelled() would
    // run instead and no countdown would start.
    longPressGesture_->setCancelsTouchesInView(false);
    longPressGesture_->addTarget([this](ui::GestureRecognizer& recognizer) { shutterLongPressed(recognizer); });
}

std::shared_ptr<ShutterButton> ShutterButton::make() { return std::make_shared<ShutterButton>(); }

// This also runs on removal, when superview() is null. The check for existing recognisers keeps a
// later move to another superview from attaching a second time.
void ShutterButton::didMoveToSuperview() {
    // The recogniser is attached once the button is owned, when it can be shared with it.
    if (!superview() || !gestureRecognizers().empty()) return;
    addGestureRecognizer(longPressGesture_);
}

// The delegate for the animations, held weakly so that a running animation does not keep the
// button alive. It relies on sharedView(), so the button must be owned by a shared_ptr, as make()
// provides.
std::weak_ptr<layers::AnimationDelegate> ShutterButton::weakSelf() {
    return std::static_pointer_cast<ShutterButton>(sharedView());
}

void ShutterButton::setUpContainerForiPad() {
    containerForiPad_ = std::make_shared<layers::Layer>();
    containerForiPad_->setContentsScale(ui::Screen::main()->scale());
    containerForiPad_->setBackgroundColor(gfx::Color::fromWhite(0, 0.4));
    // Index 0 puts the backing beneath the ring and the centre. It has no size yet:
    // layoutSubviews() gives it its frame and its round corners, hence the request for layout.
    layer()->insertSublayer(containerForiPad_, 0);
    setNeedsLayout();
}

void ShutterButton::setShootingModeModel(std::shared_ptr<ShootingModeModel> model) {
    // The model must not be null, as it is read straight away. followedMode_ is taken from it
    // before observing, so that the first change reported is compared with this model's mode and
    // not with the previous model's.
    shootingModes_ = std::move(model);
    followedMode_ = shootingModes_->shootingModeNumber();
    // The button holds the observation, so the model never calls a button that is gone.
    shootingModeObservation_ =
        shootingModes_->observe([this](ShootingMode mode, bool animated) { followShootingMode(mode, animated); });
}

void ShutterButton::followShootingMode(ShootingMode mode, bool animated) {
    // The observer is told only the new mode, so followedMode_ remembers the one before. Going
    // from timer5 to singleShot counts as changed; timer5 reported again does not.
    const bool changed = std::exchange(followedMode_, mode) != mode;
    // A countdown belongs to the mode it was started in: had it run on, its end would take that
    // mode's photo (a single shot) under the new mode's mark. It ends at once, as when the
    // application resigns active; the same mode set again (a camera switch) leaves it running.
    if (changed && inTimer_) cancelTimer();
    showShootingMode(mode, animated);
}

void ShutterButton::showShootingMode(ShootingMode mode, bool animated) {
    // When the owner shows the mode in the notch, the mark on the button is neither changed nor
    // redrawn.
    if (const auto owner = delegate_.lock(); owner && owner->showsShootingModeInNotch()) {
        owner->setRightNotchIcon(mode, animated);
        return;
    }
    shotModeInfoLayer_->setShootingMode(mode);
    if (animated) {
        // The transition is added before the redraw is requested, so that it blends the old
        // drawing into the new one.
        auto fade = layers::Transition::make(layers::TransitionType::fade);
        fade->duration = 0.5;
        fade->timingFunction = layers::MediaTimingFunction::easeIn();
        shotModeInfoLayer_->add(fade);
    }
    shotModeInfoLayer_->setNeedsDisplay();
}

// ---- Geometry and drawing ------------------------------------------------------------------------------

gfx::Path ShutterButton::ringPath() const {
    // The oval begins at its rightmost point. In an 80 by 80 button that is (76, 40); the quarter
    // turn takes it to (40, -76) and the shift by 80 to (40, 4), the top centre. The start matters
    // because strokeEnd drains towards it. The button must be square, or the turned ring no longer
    // sits in the middle.
    const auto area = bounds();
    const double h = area.size.height;
    auto path = gfx::Path::oval({{4, 4}, {area.size.width - 8, h - 8}});
    // Turned a quarter back about the origin and moved down, so that it starts at the top centre.
    path.applyTransform(gfx::AffineTransform::rotation(-std::numbers::pi / 2).concatenating(
        gfx::AffineTransform::translation(0, h)));
    return path;
}

gfx::Path ShutterButton::circlePath() const {
    // At 80 by 80 this is a box of 64 with a radius of 36, more than half its side, so the corners
    // meet in a circle. It is built as a rounded rectangle like squarePath(), so the path
    // animations between the two go from like to like.
    const auto area = bounds();
    return gfx::Path::roundedRect({{8, 8}, {area.size.width - 16, area.size.height - 16}},
                                  (area.size.height - 8) * 0.5);
}

gfx::Path ShutterButton::squarePath() const {
    // At 80 by 80 this is a box of 36 starting at (22, 22). The button has to be larger than 44
    // each way for anything to be left inside the insets.
    const auto area = bounds();
    return gfx::Path::roundedRect({{22, 22}, {area.size.width - 44, area.size.height - 44}}, 10);
}

void ShutterButton::layoutSubviews() {
    ui::View::layoutSubviews();
    const auto area = bounds();
    // These layers animate changes to their properties by default. Turning the actions off makes a
    // new size apply at once, without the ring and centre gliding behind the view.
    const auto withoutAnimation = [](const auto& change) {
        layers::Transaction::begin();
        layers::Transaction::setDisableActions(true);
        layers::Transaction::setAnimationDuration(0);
        change();
        layers::Transaction::commit();
    };
    withoutAnimation([&] {
        ringShapeLayer_->setFrame(area);
        ringShapeLayer_->setPath(ringPath());
        ringShapeLayer_->setBounds(area);
    });
    withoutAnimation([&] {
        centerShapeLayer_->setFrame(area);
        centerShapeLayer_->setPath(circlePath());
    });
    withoutAnimation([&] {
        centerGradientLayer_->setFrame(area);
        // The mark is placed in the centre layer's own coordinates, so the centre must have its
        // new frame first. The redraw is needed because the icon is drawn to fit the bounds.
        shotModeInfoLayer_->setFrame(centerShapeLayer_->bounds());
        shotModeInfoLayer_->setNeedsDisplay();
    });
    if (containerForiPad_) {
        withoutAnimation([&] {
            containerForiPad_->setFrame(area);
            // Half the width as radius makes the backing a circle in a square button.
            containerForiPad_->setCornerRadius(area.size.width / 2);
        });
    }
}

void ShutterButton::draw(const gfx::Rect& /*rect*/) {
    const auto ctx = gfx::currentContext();
    if (!ctx || bounds().isEmpty()) return;
    // The grey dashed track that stays while the ring drains; without it the stroke is invisible.
    auto track = ringPath();
    track.lineWidth = 8;
    track.lineDashPattern = {1, 3};
    track.lineDashPhase = 0;
    ctx->saveGState();
    if (drawFadedRing_)
        gfx::Color::named("Grey").value_or(gfx::Color::fromWhite(0.56, 1)).setStroke();
    else
        shutter_button::restColor().withAlphaComponent(0).setStroke();
    track.stroke();
    ctx->restoreGState();
}

void ShutterButton::setDrawFadedRing(bool draws) {
    drawFadedRing_ = draws;
    // The track is painted by draw() and is not a layer of its own, so the flag shows only after a
    // redraw.
    setNeedsDisplay();
}

void ShutterButton::resetRing(double lineWidth) {
    ringShapeLayer_->setLineWidth(lineWidth);
    // An empty pattern makes the line solid again, which undoes dashRing().
    ringShapeLayer_->setLineDashPattern({});
}

void ShutterButton::dashRing() {
    ringShapeLayer_->setLineWidth(8);
    ringShapeLayer_->setLineDashPattern({1, 3});
}

// ---- Animations -------------------------------------------------------------------------------------

void ShutterButton::addToSquare(double groupDuration, bool trigger) {
    auto scale = layers::BasicAnimation::make("transform.scale");
    // A touch has already pressed the centre to 0.9, so the group takes over from there. A trigger
    // had no press before it and starts from a slighter 0.95.
    scale->fromValue = trigger ? 0.95 : 0.9;
    scale->toValue = 1.0;
    scale->duration = trigger ? 0.2 : 0.3;
    shutter_button::keep(*scale);
    scale->setValue(foundation::Value("resetScale"), shutter_button::kIdKey);
    auto path = layers::BasicAnimation::make("path");
    path->fromValue = circlePath();
    path->toValue = squarePath();
    path->duration = trigger ? 0.2 : 0.3;
    path->timingFunction = trigger ? layers::MediaTimingFunction(0.5, 0, 0.5, 1) : layers::MediaTimingFunction(0.3, 0, 0.15, 1);
    shutter_button::keep(*path);
    path->setValue(foundation::Value("centerShapeLayerAnimationToSquare"), shutter_button::kIdKey);
    auto group = layers::AnimationGroup::make();
    group->animations = {scale, path};
    // The group may outlast its parts: a timer mode passes 0.4 while they take 0.3, and keep() on
    // each part holds the square for the remaining 0.1. Keeping the group too then holds it
    // through the whole countdown, until it is removed by its key.
    group->duration = groupDuration;
    group->repeatCount = 1;
    shutter_button::keep(*group);
    group->setValue(foundation::Value("timerTouchUpAnimation"), shutter_button::kIdKey);
    // Only the group reports back. Its end lets triggerShutter() work again in a timer mode; see
    // animationDidStop().
    group->delegate = weakSelf();
    if (trigger) {
        shutter_button::askForFrameRate(*scale);
        shutter_button::askForFrameRate(*path);
        shutter_button::askForFrameRate(*group);
    }
    centerShapeLayer_->add(group, "timerTouchUpAnimation");
}

void ShutterButton::addBackToCircleCancel(double fromScale, double duration, bool pressVariant, bool frameRate) {
    auto scale = layers::BasicAnimation::make("transform.scale");
    // fromScale should match what the centre shows at that moment, 0.9 after a press and 0.95
    // after a trigger, or the centre would jump.
    scale->fromValue = fromScale;
    scale->toValue = 1.0;
    scale->duration = duration;
    scale->setValue(foundation::Value("resetScaleCancel"), shutter_button::kIdKey);
    auto path = layers::BasicAnimation::make("path");
    path->fromValue = squarePath();
    path->toValue = circlePath();
    path->duration = duration;
    path->timingFunction =
        pressVariant ? layers::MediaTimingFunction(0.75, 0, 0.5, 1) : layers::MediaTimingFunction(0.5, 0, 0.5, 1);
    auto group = layers::AnimationGroup::make();
    group->animations = {scale, path};
    group->duration = duration;
    group->repeatCount = 1;
    shutter_button::keep(*group);
    group->setValue(foundation::Value("timerTouchUpAnimationCancel"), shutter_button::kIdKey);
    // The callers switch touches off before they come here, and the end of this group switches
    // them on again in animationDidStop(). Without the delegate the button would stay deaf after a
    // cancel.
    group->delegate = weakSelf();
    if (frameRate) {
        shutter_button::askForFrameRate(*scale);
        shutter_button::askForFrameRate(*path);
        shutter_button::askForFrameRate(*group);
    }
    // The square the countdown left is superseded by this group.
    centerShapeLayer_->removeAnimation("timerTouchUpAnimation");
    centerShapeLayer_->add(group, "timerTouchUpAnimationCancel");
}

void ShutterButton::addCountdownRing(double seconds, bool delayed) {
    // This animation is the button's clock: when it runs to its end, animationDidStop() completes
    // the countdown. It is not kept on the layer, so the full ring returns by itself afterwards.
    auto drain = layers::BasicAnimation::make("strokeEnd");
    drain->fromValue = 1.0;
    drain->toValue = 0.0;
    drain->duration = seconds;
    drain->setValue(foundation::Value(delayed ? "true" : "false"),
                    shutter_button::kDelayedTimerKey);
    drain->setValue(foundation::Value("ringStrokeAnimation"), shutter_button::kIdKey);
    drain->delegate = weakSelf();
    shutter_button::askForFrameRate(*drain);
    ringShapeLayer_->add(drain, "strokeEnd");
}

void ShutterButton::addRingCancel(double duration, bool frameRate) {
    // The stroke as shown on screen. A 10 second countdown cancelled after 4 seconds stands at
    // 0.6, and the ring refills from there to 1. This has to be read before the animations are
    // removed, since the drain never changes the layer's own strokeEnd.
    const double current =
        ringShapeLayer_->presentation()->valueForKeyPath("strokeEnd").doubleValue().value_or(ringShapeLayer_->strokeEnd());
    // Removing the drain ends it as unfinished, so animationDidStop() returns without taking a
    // photo.
    ringShapeLayer_->removeAllAnimations();
    auto refill = layers::BasicAnimation::make("strokeEnd");
    refill->fromValue = current;
    refill->toValue = 1.0;
    refill->duration = duration;
    refill->setValue(foundation::Value("ringStrokeAnimationCancel"), shutter_button::kIdKey);
    refill->delegate = weakSelf();
    if (frameRate) shutter_button::askForFrameRate(*refill);
    ringShapeLayer_->add(refill, "strokeEnd");
}

void ShutterButton::addRingReset(bool frameRate) {
    // Takes a ring that swellRing() left white or enlarged back to rest. The starting values are
    // read here, before the block at the end sets the layer to its final state.
    auto scale = layers::BasicAnimation::make("transform.scale");
    scale->fromValue = ringShapeLayer_->valueForKeyPath("transform.scale").doubleValue().value_or(1.0);
    scale->toValue = 1.0;
    auto color = layers::BasicAnimation::make("strokeColor");
    color->fromValue = ringShapeLayer_->strokeColor();
    color->toValue = shutter_button::restColor();
    auto group = layers::AnimationGroup::make();
    group->animations = {scale, color};
    group->duration = 0.2;
    if (frameRate) {
        shutter_button::askForFrameRate(*scale);
        shutter_button::askForFrameRate(*color);
        shutter_button::askForFrameRate(*group);
    }
    ringShapeLayer_->add(group);
    // The group is not kept, so the layer itself must hold the resting values or the ring would
    // jump back when the group ends. With the actions disabled, setting them starts no second
    // animation alongside the group.
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    ringShapeLayer_->setTransform(layers::Transform3D::identity());
    ringShapeLayer_->setStrokeColor(shutter_button::restColor());
    layers::Transaction::commit();
}

void ShutterButton::swellRing() {
    layers::Transaction::begin();
    layers::Transaction::setAnimationDuration(0.1);
    layers::Transaction::setAnimationTimingFunction(layers::MediaTimingFunction::easeOut());
    const std::weak_ptr<layers::ShapeLayer> ring = ringShapeLayer_;
    // The block is set before the changes it waits for. When the swelling is done it returns only
    // the size; the white stays until a later step sets the resting colour. The ring is held
    // weakly because the block may run after the button is gone.
    layers::Transaction::setCompletionBlock([ring] {
        if (const auto shown = ring.lock()) shown->setTransform(layers::Transform3D::identity());
    });
    ringShapeLayer_->setStrokeColor(shutter_button::brightWhite());
    ringShapeLayer_->setTransform(layers::Transform3D::scaling(1.2, 1.2, 1));
    layers::Transaction::commit();
}

void ShutterButton::hideMark() {
    layers::Transaction::begin();
    layers::Transaction::setAnimationDuration(0.1);
    shotModeInfoLayer_->setOpacity(0);
    layers::Transaction::commit();
}

void ShutterButton::showMark() {
    layers::Transaction::begin();
    layers::Transaction::setAnimationDuration(0.2);
    shotModeInfoLayer_->setOpacity(1);
    layers::Transaction::commit();
}

void ShutterButton::runCancelAnimation() {
    const auto owner = delegate_.lock();
    // With no label on show there is nothing to fade, so there is no haptic and the owner gets no
    // endSelfTimer() either. Otherwise the label fades first and the timer is ended only when the
    // fade is over.
    if (!owner || !owner->isSelfTimerLabelShown()) return;
    ui::NotificationFeedbackGenerator generator;
    app::hapticWarning(generator);
    const std::weak_ptr<ShutterButtonDelegate> weakOwner = owner;
    ui::View::animate(
        0.3, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
        [weakOwner] {
            if (const auto shown = weakOwner.lock()) shown->fadeSelfTimerLabel();
        },
        [weakOwner](bool) {
            if (const auto shown = weakOwner.lock()) shown->endSelfTimer();
        });
}

// ---- Touches ----------------------------------------------------------------------------------------

void ShutterButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesBegan(touches, event);
    if (longPressActivated_) {
        // A press during a long-press countdown cancels it; its release then only resets.
        enabled_ = false;
        resetRing();
        setDrawFadedRing(false);
        setUserInteractionEnabled(false);
        runCancelAnimation();
        // Both flags stay set on purpose: together they lead touchesEnded() to its "Stop Timer"
        // branch, which clears them. With either one cleared here, the release would count as a
        // new request.
        inTimer_ = true;
        longPressActivated_ = true;
        // Keeps the finger that cancels from being recognised as another long press while it rests
        // on the button. The release arms the recogniser again.
        longPressGesture_->setEnabled(false);
        addBackToCircleCancel(0.9, 0.2, true, false);
        addRingCancel(0.2, false);
        return;
    }
    isShutterButtonPressed_ = true;
    // Blocks triggerShutter() for as long as the finger is down.
    enabled_ = false;
    auto pressIn = layers::BasicAnimation::make("transform.scale");
    pressIn->fromValue = 1.0;
    pressIn->toValue = 0.9;
    auto group = layers::AnimationGroup::make();
    group->animations = {pressIn};
    group->duration = 0.1;
    // Kept, so that the centre stays at 0.9 while it is held. The release, or a touch that leaves
    // the button, starts from that value.
    shutter_button::keep(*group);
    if (shooting_mode::shutter(shootingModeNumber()) == ShootingModeShutter::whileHeld) {
        // In a mode that shoots while held, the capture begins with the press and the mark stays
        // visible. The others wait for touchesEnded(), so sliding off the button can still prevent
        // the photo.
        if (const auto owner = delegate_.lock()) owner->capturePhoto();
        centerShapeLayer_->add(group, shutter_button::kPressKey);
    } else {
        centerShapeLayer_->add(group, shutter_button::kPressKey);
        hideMark();
    }
    // During a timer mode's countdown the track stays, because only the release decides whether
    // the countdown is cancelled.
    if (!inTimer_) setDrawFadedRing(false);
}

void ShutterButton::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesMoved(touches, event);
    if (touches.empty()) return;
    // Outside the bounds a long press still being recognised is abandoned, and one an earlier long
    // press left disabled is armed again.
    if (!bounds().contains(touches.front()->locationInView(this))) {
        // A long press that has already counted is not undone here: longPressActivated_ stays set,
        // and the place of the release decides what becomes of it.
        longPressGesture_->setEnabled(false);
        longPressGesture_->setEnabled(true);
    }
}

void ShutterButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesEnded(touches, event);
    foundation::logDebug("touchesEnded");
    if (touches.empty()) return;
    const auto owner = delegate_.lock();
    const bool inside = bounds().contains(touches.front()->locationInView(this));

    if (inside) {
        isShutterButtonPressed_ = false;
        // The order of the branches matters. Both flags mean that this press has cancelled a
        // long-press countdown in touchesBegan(). The long press alone means that it was just
        // recognised, and its countdown starts now. Only then does the mode decide between a timer
        // and a plain photo.
        if (longPressActivated_ && inTimer_) {
            foundation::logDebug("Stop Timer");
            inTimer_ = false;
            longPressActivated_ = false;
            longPressGesture_->setEnabled(true);
            resetRing();
            setDrawFadedRing(false);
        } else if (longPressActivated_) {
            foundation::logDebug("Start Timer");
            enabled_ = false;
            setDrawFadedRing(true);
            dashRing();
            if (owner) owner->startSelfTimer(2);
            // inTimer_ and longPressActivated_ now stay set together until the ring runs out or a
            // press cancels the countdown.
            inTimer_ = true;
            longPressActivated_ = true;
            addToSquare(0.3, false);
            addCountdownRing(3, true);
        } else if (shooting_mode::isTimer(shootingModeNumber())) {
            setDrawFadedRing(true);
            dashRing();
            if (inTimer_) {
                // A second press in a timer mode cancels. Touches stay off until the way back to
                // the circle has finished, so a quick third press cannot start a countdown in the
                // middle of it.
                setUserInteractionEnabled(false);
                runCancelAnimation();
                inTimer_ = false;
                resetRing(3);
                setDrawFadedRing(false);
                addBackToCircleCancel(0.9, 0.2, false, false);
                addRingCancel(0.2, false);
            } else {
                // The owner's count and the ring get the same number of seconds.
                const int seconds = shooting_mode::timerSeconds(shootingModeNumber());
                if (owner) owner->startSelfTimer(seconds);
                inTimer_ = true;
                addToSquare(0.4, false);
                addCountdownRing(seconds, false);
            }
        } else {
            if (shooting_mode::shutter(shootingModeNumber()) != ShootingModeShutter::whileHeld) {
                if (owner) owner->capturePhoto();
                // The centre stays dimmed until the owner calls readyForNextCapture().
                centerShapeLayer_->setOpacity(0.6);
            }
            auto releaseOut = layers::BasicAnimation::make("transform.scale");
            releaseOut->fromValue = 0.9;
            releaseOut->toValue = 1.0;
            auto group = layers::AnimationGroup::make();
            group->animations = {releaseOut};
            group->duration = 0.2;
            group->timingFunction = layers::MediaTimingFunction::easeIn();
            shutter_button::keep(*group);
            // The same key as the press, so this replaces the held 0.9 and does not pile up on it.
            centerShapeLayer_->add(group, shutter_button::kPressKey);
            if (shooting_mode::shutter(shootingModeNumber()) != ShootingModeShutter::whileHeld) showMark();
        }
        ringShapeLayer_->setTransform(layers::Transform3D::identity());
        return;
    }

    foundation::logDebug("Touch ended outside");
    isShutterButtonPressed_ = false;
    auto springBack = layers::BasicAnimation::make("transform.scale");
    springBack->fromValue = 0.9;
    springBack->toValue = 1.0;
    springBack->duration = 0.1;
    shutter_button::keep(*springBack);
    // The spring back runs under another key, so the held press has to be removed by hand.
    centerShapeLayer_->removeAnimation(shutter_button::kPressKey);
    centerShapeLayer_->add(springBack, "transform.scale");
    // A release outside never takes a photo or starts a countdown. If a countdown was running,
    // touchesBegan() has already begun to cancel it and only the flags and the ring's look are
    // left to clear; if not, the swollen ring returns to rest.
    if (longPressActivated_) {
        foundation::logDebug("long pressed");
        if (inTimer_) {
            foundation::logDebug("in Timer");
            longPressActivated_ = false;
            longPressGesture_->setEnabled(true);
            inTimer_ = false;
            resetRing();
            setDrawFadedRing(false);
            enabled_ = true;
        } else {
            foundation::logDebug("Not in Timer");
            longPressActivated_ = false;
            addRingReset(false);
            showMark();
            enabled_ = true;
        }
        return;
    }
    foundation::logDebug("no long press");
    // Sliding off during a timer mode's countdown leaves it running: the ring, the track and the
    // hidden mark stay as they are.
    if (inTimer_) {
        enabled_ = true;
        return;
    }
    addRingReset(true);
    showMark();
    enabled_ = true;
}

// The system took the touch away, so this ends as a release outside does, with no photo and no new
// countdown. A timer mode's countdown goes on.
void ShutterButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    ui::View::touchesCancelled(touches, event);
    foundation::logDebug("touchesCancelled");
    isShutterButtonPressed_ = false;
    auto springBack = layers::BasicAnimation::make("transform.scale");
    springBack->fromValue = 0.9;
    springBack->toValue = 1.0;
    springBack->duration = 0.1;
    shutter_button::keep(*springBack);
    centerShapeLayer_->removeAnimation(shutter_button::kPressKey);
    centerShapeLayer_->add(springBack, "transform.scale");
    if (longPressActivated_) {
        longPressActivated_ = false;
        if (inTimer_) {
            longPressGesture_->setEnabled(true);
            inTimer_ = false;
            resetRing();
            setDrawFadedRing(false);
        } else {
            addRingReset(false);
            showMark();
            longPressGesture_->setEnabled(true);
        }
    } else if (!inTimer_) {
        addRingReset(false);
        showMark();
    }
    enabled_ = true;
}

// ---- Pointer -------------------------------------------------------------------------------------------

void ShutterButton::pointerInteractionWillEnter(ui::PointerInteraction& /*interaction*/) { fadeCentreFill("Orange", 0.5); }

void ShutterButton::pointerInteractionWillExit(ui::PointerInteraction& /*interaction*/) { fadeCentreFill("White", 1.0); }

void ShutterButton::fadeCentreFill(const char* colorName, double duration) {
    layers::Transaction::begin();
    // The fill is animated by the layer itself, so the transaction's duration is the length of the
    // fade: 0.5 seconds when the pointer enters and 1 second when it leaves.
    layers::Transaction::setAnimationDuration(duration);
    centerShapeLayer_->setFillColor(gfx::Color::named(colorName));
    layers::Transaction::commit();
}

void ShutterButton::shutterLongPressed(ui::GestureRecognizer& recognizer) {
    // A recogniser also reports movement and the end of the press; acting on those would repeat
    // the haptic and the swelling.
    if (recognizer.state() != ui::GestureRecognizer::State::began) return;
    const ShootingMode mode = shootingModeNumber();
    // In single shot a long press while the quick timer runs starts nothing more.
    const bool counts = shooting_mode::shutter(mode) == ShootingModeShutter::onReleaseOrQuickTimer &&
                        !(mode == ShootingMode::singleShot && inTimer_);
    if (!counts) return;
    foundation::logDebug("Gesture Recognizee Regognizeed");
    ui::NotificationFeedbackGenerator generator;
    app::hapticSuccess(generator);
    swellRing();
    if (const auto owner = delegate_.lock()) owner->stopSubjectTracking();
    longPressGesture_->setEnabled(false);
    // No countdown starts here. The flag tells touchesEnded() to start one if the finger is lifted
    // inside the button.
    longPressActivated_ = true;
}

// ---- Requests that are not touches ------------------------------------------------------------------

void ShutterButton::triggerShutter() {
    // enabled_ keeps triggers from overlapping. It opens again through readyForNextCapture(), at
    // the end of an animation, or at once in burst mode.
    if (!enabled_) return;
    enabled_ = false;
    const auto owner = delegate_.lock();

    // There is no starting value, so the flash goes from the present fill to orange in 0.2 seconds
    // and back in another 0.2.
    auto flash = layers::BasicAnimation::make("fillColor");
    flash->toValue = app::orange();
    flash->duration = 0.2;
    flash->autoreverses = true;
    centerShapeLayer_->add(flash);

    switch (shootingModeNumber()) {
    case ShootingMode::timer5:
    case ShootingMode::timer10:
    case ShootingMode::timer30:
        setDrawFadedRing(true);
        // A second trigger cancels the countdown. It gets this far once the 0.2 second change to
        // the square has ended and set enabled_ again.
        if (inTimer_) {
            setUserInteractionEnabled(false);
            runCancelAnimation();
            inTimer_ = false;
            resetRing();
            setDrawFadedRing(false);
            addBackToCircleCancel(0.95, 0.2, false, true);
            addRingCancel(0.2, true);
        } else {
            const int seconds = shooting_mode::timerSeconds(shootingModeNumber());
            dashRing();
            if (owner) owner->startSelfTimer(seconds);
            inTimer_ = true;
            addToSquare(0.2, true);
            addCountdownRing(seconds, false);
            // No finger went down, so the mark that touchesBegan() would have hidden is hidden
            // here.
            hideMark();
        }
        break;
    case ShootingMode::depth: {
        centerShapeLayer_->setOpacity(0.6);
        auto pulse = layers::BasicAnimation::make("transform.scale");
        pulse->fromValue = 0.95;
        pulse->toValue = 1.0;
        pulse->duration = 0.2;
        shutter_button::keep(*pulse);
        pulse->setValue(foundation::Value("centerShapeLayerAnimationToSquare"),
                        shutter_button::kIdKey);
        pulse->delegate = weakSelf();
        centerShapeLayer_->add(pulse, "transform.scale");
        showMark();
        if (owner) owner->capturePhoto();
        break;
    }
    case ShootingMode::burst:
        if (owner) owner->capturePhoto();
        // Opened at once, so that triggers can follow one another without waiting for the owner.
        enabled_ = true;
        break;
    case ShootingMode::singleShot:
    case ShootingMode::bracket:
    case ShootingMode::livePhoto:
    case ShootingMode::dualPhoto:
        setUserInteractionEnabled(false);
        if (owner) owner->capturePhoto();
        layers::Transaction::begin();
        layers::Transaction::setAnimationDuration(0.1);
        shotModeInfoLayer_->setOpacity(0);
        centerShapeLayer_->setOpacity(0.6);
        layers::Transaction::commit();
        break;
    }
}

void ShutterButton::cancelTimer() {
    // Touches come back when the cancel group ends. This method does not test inTimer_ itself, so
    // call it only while a countdown runs, as followShootingMode() does. Unlike
    // runCancelAnimation() it gives no haptic and ends the owner's timer without a fade.
    setUserInteractionEnabled(false);
    if (const auto owner = delegate_.lock()) owner->cancelSelfTimer();
    inTimer_ = false;
    // A long press left armed would make the next press take the cancel path, so that the first
    // press after returning to the application took no photo: the long press is cleared too.
    longPressActivated_ = false;
    longPressGesture_->setEnabled(true);
    resetRing();
    setDrawFadedRing(false);
    addBackToCircleCancel(0.9, 0.1, false, true);
    addRingCancel(0.1, true);
}

// ---- Animation callbacks ------------------------------------------------------------------------------

void ShutterButton::animationDidStart(const layers::Animation& animation) {
    // The ring turns white only when the drain really begins.
    if (shutter_button::idOf(animation) == "ringStrokeAnimation") ringShapeLayer_->setStrokeColor(shutter_button::brightWhite());
}

void ShutterButton::animationDidStop(const layers::Animation& animation, bool finished) {
    const auto id = shutter_button::idOf(animation);
    if (id == "ringStrokeAnimation") {
        // An unfinished drain was removed or replaced, which is how a cancel arrives here. Going
        // on would take a photo after the user had called it off.
        if (!finished) return;
        setUserInteractionEnabled(false);
        const auto owner = delegate_.lock();
        const bool delayed = animation.value(shutter_button::kDelayedTimerKey).stringValue().value_or("") == "true";
        const auto reset = [this] {
            longPressGesture_->setEnabled(true);
            longPressActivated_ = false;
            inTimer_ = false;
            resetRing();
            setDrawFadedRing(false);
        };
        // After a long press the button removes the label and takes the photo itself. In a timer
        // mode it only reports that the time is up and leaves the rest to the owner.
        if (delayed) {
            if (owner) owner->removeSelfTimerLabel();
            centerShapeLayer_->setOpacity(0.6);
            if (owner) owner->capturePhoto();
            reset();
            setNeedsDisplay();
            showMark();
        } else {
            if (owner) owner->selfTimerDidFinish();
            reset();
            setNeedsDisplay();
        }
        ringShapeLayer_->setStrokeColor(shutter_button::restColor());
        ringShapeLayer_->setStrokeEnd(1);
        auto toCircle = layers::BasicAnimation::make("path");
        toCircle->fromValue = squarePath();
        toCircle->toValue = circlePath();
        toCircle->duration = 0.2;
        toCircle->timingFunction = layers::MediaTimingFunction(0.5, 0, 0.5, 1);
        shutter_button::keep(*toCircle);
        toCircle->setValue(foundation::Value("centerShapeLayerAnimationToCircle"),
                           shutter_button::kIdKey);
        // Touches were switched off above and return when this 0.2 second animation ends, in the
        // centerShapeLayerAnimationToCircle branch.
        toCircle->delegate = weakSelf();
        // The square the countdown held is superseded by the way back to the circle.
        centerShapeLayer_->removeAnimation("timerTouchUpAnimation");
        centerShapeLayer_->add(toCircle, "path");
        longPressActivated_ = false;
        longPressGesture_->setEnabled(true);
    } else if (id == "ringStrokeAnimationCancel") {
        // A refill cut short by a new countdown must not touch the colour, since that countdown
        // has its own white ring.
        if (finished) ringShapeLayer_->setStrokeColor(shutter_button::restColor());
    } else if (id == "centerShapeLayerAnimationToCircle") {
        if (!finished) return;
        setUserInteractionEnabled(true);
        showMark();
        layers::Transaction::begin();
        layers::Transaction::setAnimationDuration(0.2);
        ringShapeLayer_->setStrokeColor(shutter_button::restColor());
        layers::Transaction::commit();
        enabled_ = true;
    } else if (id == "timerTouchUpAnimationCancel") {
        if (!finished) return;
        setUserInteractionEnabled(true);
        showMark();
        enabled_ = true;
    } else if (id == "timerTouchUpAnimation") {
        // In a timer mode this lets a further trigger cancel the countdown. During a long-press
        // countdown enabled_ stays false, so triggerShutter() does nothing until that countdown is
        // over.
        if (!longPressActivated_) enabled_ = true;
    }
}

void ShutterButton::readyForNextCapture() {
    // Undoes the dimming to 0.6 that marks a capture in progress, and lets triggerShutter()
    // through again.
    centerShapeLayer_->setOpacity(1);
    enabled_ = true;
}

void ShutterButton::showShotModeInfo(bool shown) {
    // Changes only the opacity, so the mark keeps its mode and needs no redraw when it is shown
    // again.
    if (shotModeInfoLayer_) shotModeInfoLayer_->setOpacity(shown ? 1 : 0);
}
