// The focus magnifier and full-screen focus peaking. The magnifier is a rounded square over the
// preview that shows the preview renderer's peaking picture four times larger, centred on the
// point under it; it is dragged about with a finger, glides on after a flick until it slows down
// or meets the edge of the preview (a soft tap of the haptics there), a tap inside switches
// peaking and a press lifts its shadow. Full-screen peaking lays the same renderer over the whole
// preview. Only one renderer exists at a time: either aid does nothing while another holds it.
//
// The magnifier moves under simple dynamics in the preview container: while a finger drags it, an
// attachment holds it to the finger; released faster than 200 pt/s it glides on with the finger's
// velocity, slowed by its resistance (a glide covers the velocity over the resistance), and a
// boundary keeps its centre inside the container, with one soft haptic for each contact.
#include "capture/MainViewController.h"
#include "capture/DeviceConfigurationLock.h"
#include "capture/FocusMagnifier.h"

#include "camera_screen/PreviewScreenButton.h"
#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/PreviewButtonType.h"
#include "common/SettingsKey.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/FocusScreenVC.h"
#include "onboarding/CustomTip.h"
#include "platform/capture/Connection.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/FrameRateRange.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/Animation.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transaction.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TipPopoverViewController.h"
#include "platform/ui/AttachmentBehavior.h"
#include "platform/ui/CollisionBehavior.h"
#include "platform/ui/DynamicAnimator.h"
#include "platform/ui/DynamicItemBehavior.h"
#include "platform/ui/View.h"
#include "preview/MetalObject.h"
#include "preview/PreviewView.h"
#include "platform/gfx/AffineTransform.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <memory>

namespace main_view_controller_focus_magnifier {

constexpr double kMagnification = 4;
constexpr double kPadSide = 240;
constexpr double kPadCornerRadius = 60;
constexpr double kPhoneSideFraction = 0.414;
constexpr double kPhoneCornerRadius = 40;
// A flick faster than this (points per second, either direction) lets the magnifier glide on.
constexpr double kFlickSpeed = 200;
// The magnifier's resistance: its speed decays as e^(-10 t), so a glide covers the velocity / 10.
constexpr double kResistance = 10;
constexpr double kShadowRestRadius = 2;
constexpr double kShadowLiftedRadius = 8;
constexpr double kMarkDuration = 0.2;

// The magnifier's drag, press and tap run together, and alongside the screens' own gestures.
class SimultaneousGestures : public ui::GestureRecognizerDelegate {
public:
    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) override { return true; }
};

// The magnifier meeting the edge of the preview container: a soft haptic, once per contact.
class MagnifierContacts : public ui::CollisionBehaviorDelegate {
public:
    void beganContact(ui::CollisionBehavior&, ui::View&, const std::string&, gfx::Point) override { app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::soft); }
};

// Whether a point of the magnifier's own space lies inside the oval inscribed in its bounds.
bool insideOval(const ui::View& magnifier, gfx::Point p) {
    const auto b = magnifier.bounds();
    const double rx = b.size.width / 2, ry = b.size.height / 2;
    if (rx <= 0 || ry <= 0) return false;
    const double dx = (p.x - b.origin.x - rx) / rx, dy = (p.y - b.origin.y - ry) / ry;
    return dx * dx + dy * dy <= 1;
}

// A layer animation of one key path that stays at its end value.
void animateHeld(layers::Layer& layer, const char* keyPath, layers::AnimationValue from, layers::AnimationValue to,
                 double duration, double delay = 0) {
    auto animation = layers::BasicAnimation::make(keyPath);
    animation->fromValue = std::move(from);
    animation->toValue = std::move(to);
    animation->duration = duration;
    if (delay > 0) animation->beginTime = layers::currentMediaTime() + delay;
    animation->fillMode = layers::FillMode::forwards;
    animation->isRemovedOnCompletion = false;
    layer.add(animation, keyPath);
}

void setMagnifierButtonEnabled(MainViewController& camera, bool enabled) {
    if (camera.focusScreenVC) camera.focusScreenVC->setMagnifierButtonEnabled(enabled);
}

// The first-use tip points at the magnifier and tells how to handle it: it goes when the magnifier
// goes, however that goes (a camera switch, the focus screen closing, a screen presented over the
// camera). Any other presentation stays.
void dismissMagnifierTip(MainViewController& camera, const std::shared_ptr<ui::View>& magnifier, bool animated) {
    const auto tip = std::dynamic_pointer_cast<ui::TipPopoverViewController>(camera.presentedViewController());
    if (!tip || !magnifier || tip->sourceView() != magnifier || tip->isBeingDismissed()) return;
    tip->dismiss(animated);
}

// The magnifier's button shows whether the magnifier is up: the control strip's button on a
// notched phone, the focus screen's own elsewhere; its background changes over 0.2 s. A strip
// button that carries value labels keeps its background when it is highlighted.
void markMagnifierButton(MainViewController& camera, bool highlighted, ui::ViewAnimationOptions curve) {
    const auto options = ui::ViewAnimationOptions::beginFromCurrentState | curve;
    if (camera.isNotchedPhone) {
        const auto strip = camera.controlStripView;
        const auto button = strip ? strip->button(PreviewButtonType::focusMagnifierButton) : nullptr;
        if (!button) return;
        button->isHighlighted = highlighted;
        if (highlighted && button->label1) return;
        ui::View::animate(kMarkDuration, 0, options, [button, highlighted] {
            if (highlighted) button->setHighlightedBackground();
            else button->setNormalBackground();
        });
        return;
    }
    if (camera.focusScreenVC) camera.focusScreenVC->markMagnifierButton(highlighted, kMarkDuration, options);
}

}  // namespace main_view_controller_focus_magnifier

// ---- Magnifier ----------------------------------------------------------------------------------

void MainViewController::showMagnifier() {
    // The renderer is taken (the magnifier itself, peaking or a clipping preview).
    if (isMagnifierUp || metalObject || !previewContainerView) return;
    isMagnifierUp = true;
    // The focus screen's magnifier button waits until the magnifier is fully in.
    main_view_controller_focus_magnifier::setMagnifierButtonEnabled(*this, false);
    main_view_controller_focus_magnifier::markMagnifierButton(*this, true,
        ui::ViewAnimationOptions::curveEaseOut);

    const auto container = previewContainerView;
    const auto containerBounds = container->bounds();
    if (focusMagnifier_->magnifierCenterLocation.x == 0 && focusMagnifier_->magnifierCenterLocation.y == 0)
        focusMagnifier_->magnifierCenterLocation = {containerBounds.origin.x + containerBounds.size.width / 2,
                                   containerBounds.origin.y + containerBounds.size.height / 2};
    const gfx::Point centre = focusMagnifier_->magnifierCenterLocation;

    const bool pad = app::isPad();
    const auto viewBounds = view()->bounds();
    const double side =
        pad ? main_view_controller_focus_magnifier::kPadSide : main_view_controller_focus_magnifier::kPhoneSideFraction * std::min(viewBounds.size.width, viewBounds.size.height);
    const double cornerRadius = pad ? main_view_controller_focus_magnifier::kPadCornerRadius : main_view_controller_focus_magnifier::kPhoneCornerRadius;

    focusMagnifier_->magnifierView = ui::View::make({centre.x - side / 2, centre.y - side / 2, side, side});
    const auto magnifier = focusMagnifier_->magnifierView;
    const auto screenView = focusScreenVC ? focusScreenVC->viewIfLoaded() : nullptr;
    if (screenView && screenView->superview() == container)
        container->insertSubviewAbove(magnifier, screenView);
    else
        container->addSubview(magnifier);

    // The video-data connection mirrors the front camera's frames already.
    const bool mirrored = false;
    const auto renderer = std::make_shared<MetalObject>(colorspace, MetalObject::focusPeakingFilter, true, mirrored,
                                                        pad ? viewBounds : containerBounds);
    renderer->setShowFilter(focusMagnifier_->magnifierShowFilter);
    // The frame queue reads the renderer as it comes.
    std::atomic_store(&metalObject, renderer);
    const auto content = renderer->metalView;
    content->layer()->setAnchorPoint({0.5, 0.5});
    content->setTransform(gfx::AffineTransform::scaling(main_view_controller_focus_magnifier::kMagnification, main_view_controller_focus_magnifier::kMagnification));
    content->setClipsToBounds(true);
    content->setContentMode(ui::ContentMode::scaleToFill);

    magnifier->setBackgroundColor(gfx::Color::fromWhite(0, 0.8));
    magnifier->addSubview(content);
    magnifier->setClipsToBounds(true);
    magnifier->layer()->setCornerCurve(layers::CornerCurve::continuous);
    magnifier->layer()->setCornerRadius(cornerRadius);
    magnifier->setUserInteractionEnabled(false);
    layoutMagnifierContent();

    magnifier->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
    magnifier->layer()->setBorderColor(gfx::Color::fromWhite(1, 0.2));
    magnifier->layer()->setBorderWidth(1.0 / ui::Screen::main()->scale());

    const std::weak_ptr<MainViewController> weakCamera = weakSelf();
    const auto options = ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut;
    const auto grow = [magnifier] { magnifier->setTransform(gfx::AffineTransform::identity()); };
    const auto grown = [weakCamera, magnifier](bool) {
        const auto self = weakCamera.lock();
        if (self && self->focusMagnifier_->magnifierView == magnifier) self->magnifierDidAppear();
    };
    // Systems before seventeen know only the damped spring, which starts at rest.
    if (ui::Device::current()->isSystemVersionAtLeast(17))
        ui::View::animateSpring(0.4, 0.2, 0.2, 0, options, grow, grown);
    else
        ui::View::animate(0.4, 0, 0.7, 0, options, grow, grown);

    // The shadow under the magnifier fades in a moment after it has started to grow.
    auto shadow = layers::Layer::make();
    shadow->setFrame(magnifier->frame());
    shadow->setBackgroundColor(std::nullopt);
    shadow->setCornerCurve(layers::CornerCurve::continuous);
    shadow->setCornerRadius(cornerRadius + 4);
    shadow->setShadowPath(gfx::Path::roundedRect({-2, -2, side + 4, side + 4}, cornerRadius + 2));
    shadow->setShadowColor(gfx::Color::fromWhite(0, 1));
    shadow->setShadowRadius(main_view_controller_focus_magnifier::kShadowRestRadius);
    shadow->setShadowOffset({0, 0});
    shadow->setShadowOpacity(0.2);
    shadow->setOpacity(0);
    container->layer()->insertSublayerBelow(shadow, magnifier->layer());
    main_view_controller_focus_magnifier::animateHeld(*shadow, "opacity", 0.0, 1.0, 0.2, 0.18);
    focusMagnifier_->magnifierShadow = shadow;
}

void MainViewController::layoutMagnifierContent() {
    const auto magnifier = focusMagnifier_->magnifierView;
    const auto renderer = metalObject;
    if (!magnifier || !renderer) return;
    const gfx::Point q = magnifier->center();
    const auto bounds = magnifier->bounds();
    const auto contentBounds = renderer->metalView->bounds();
    // The content is scaled about its centre; the container point q must land on the magnifier's
    // centre.
    renderer->metalView->setCenter(
        {bounds.size.width / 2 - main_view_controller_focus_magnifier::kMagnification * (q.x - contentBounds.size.width / 2),
         bounds.size.height / 2 - main_view_controller_focus_magnifier::kMagnification * (q.y - contentBounds.size.height / 2)});
    if (const auto shadow = focusMagnifier_->magnifierShadow) {
        layers::Transaction::begin();
        layers::Transaction::setAnimationDuration(0);
        shadow->setPosition(q);
        layers::Transaction::commit();
    }
}

void MainViewController::magnifierDidAppear() {
    const auto magnifier = focusMagnifier_->magnifierView;
    main_view_controller_focus_magnifier::setMagnifierButtonEnabled(*this, true);
    if (!magnifier) return;
    magnifier->setUserInteractionEnabled(true);
    const std::weak_ptr<MainViewController> weakCamera = weakSelf();

    focusMagnifier_->magnifierViewPanGesture = std::make_shared<ui::PanGestureRecognizer>([weakCamera](ui::GestureRecognizer& r) {
        if (const auto self = weakCamera.lock()) self->moveMagnifier(static_cast<ui::PanGestureRecognizer&>(r));
    });
    focusMagnifier_->magnifierViewPanGesture->setMinimumNumberOfTouches(1);
    focusMagnifier_->magnifierViewPanGesture->setMaximumNumberOfTouches(1);
    focusMagnifier_->magnifierViewPressGesture = std::make_shared<ui::LongPressGestureRecognizer>([weakCamera](ui::GestureRecognizer& r) {
        if (const auto self = weakCamera.lock()) self->magnifierTouched(static_cast<ui::LongPressGestureRecognizer&>(r));
    });
    focusMagnifier_->magnifierViewPressGesture->setMinimumPressDuration(0);
    focusMagnifier_->magnifierViewTapGesture = std::make_shared<ui::TapGestureRecognizer>([weakCamera](ui::GestureRecognizer& r) {
        if (const auto self = weakCamera.lock()) self->magnifierTapped(static_cast<ui::TapGestureRecognizer&>(r));
    });
    focusMagnifier_->magnifierViewTapGesture->setNumberOfTapsRequired(1);
    const auto delegate = std::make_shared<main_view_controller_focus_magnifier::SimultaneousGestures>();
    focusMagnifier_->magnifierGestureDelegate = delegate;
    for (const auto& recognizer : {std::static_pointer_cast<ui::GestureRecognizer>(focusMagnifier_->magnifierViewPanGesture),
                                   std::static_pointer_cast<ui::GestureRecognizer>(focusMagnifier_->magnifierViewPressGesture),
                                   std::static_pointer_cast<ui::GestureRecognizer>(focusMagnifier_->magnifierViewTapGesture)})
        recognizer->setDelegate(delegate);
    magnifier->addGestureRecognizer(focusMagnifier_->magnifierViewPanGesture);
    magnifier->addGestureRecognizer(focusMagnifier_->magnifierViewPressGesture);
    magnifier->addGestureRecognizer(focusMagnifier_->magnifierViewTapGesture);

    // Dynamics: the container's edges hold the magnifier's centre inside it; resistance slows a
    // glide; the attachment to the finger is made now and added when a drag begins.
    const auto container = previewContainerView;
    if (container) {
        const auto animator = ui::DynamicAnimator::make(container);
        const auto size = magnifier->bounds().size;
        const auto containerSize = container->bounds().size;
        const auto collision = ui::CollisionBehavior::make({magnifier});
        collision->addBoundary("leftBoundary", {-size.width / 2, -size.height / 2, containerSize.width + size.width,
                                                containerSize.height + size.height});
        const auto contacts = std::make_shared<main_view_controller_focus_magnifier::MagnifierContacts>();
        collision->collisionDelegate = contacts;
        focusMagnifier_->magnifierCollisionDelegate = contacts;
        const auto item = ui::DynamicItemBehavior::make({magnifier});
        item->allowsRotation = false;
        item->resistance = main_view_controller_focus_magnifier::kResistance;
        // Each step moves the magnifier: its picture and shadow follow.
        item->action = [weakCamera] {
            if (const auto self = weakCamera.lock()) self->layoutMagnifierContent();
        };
        animator->addBehavior(collision);
        animator->addBehavior(item);
        focusMagnifier_->dynamicAnimatorMaginifier = animator;
        focusMagnifier_->dynamicBehaviorMagnifier = item;
        focusMagnifier_->dynamicAttachmentMagnifier =
            ui::AttachmentBehavior::make(magnifier, focusMagnifier_->magnifierCenterLocation);
    }

    // The first time, a tip explains the magnifier's gestures: once the camera shows, so not while
    // a screen covers it or is coming over it (the camera roll opened as the magnifier grew, which
    // takes the magnifier away once in); the tip then waits for the magnifier's next coming.
    if (ui::Device::current()->isSystemVersionAtLeast(17) && !settings_key::tipShownMagnifier.isSet(*settings) &&
        !presentedViewController()) {
        settings_key::tipShownMagnifier.write(*settings, true);
        const auto tip = std::make_shared<CustomTip>(
            resources::localizedString("Focus Peaking Magnifier", "Tip Title"),
            resources::localizedString("Drag the magnifier anywhere on the screen.\n\nTap inside to toggle focus peaking.",
                                       "Tip Message"),
            ui::Image::systemImage("hand.draw"));
        const auto popover = std::make_shared<ui::TipPopoverViewController>(tip, magnifier, [] {});
        popover->view()->setTintColor(gfx::Color::named("Orange"));
        present(popover, true);
    }
}

void MainViewController::moveMagnifier(ui::PanGestureRecognizer& recognizer) {
    const auto magnifier = focusMagnifier_->magnifierView;
    const auto animator = focusMagnifier_->dynamicAnimatorMaginifier;
    const auto attachment = focusMagnifier_->dynamicAttachmentMagnifier;
    if (!magnifier || !animator || !attachment) return;
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::began:
            focusMagnifier_->panBeganInsideMagnifier = main_view_controller_focus_magnifier::insideOval(*magnifier, recognizer.location(magnifier.get()));
            if (!focusMagnifier_->panBeganInsideMagnifier) return;
            if (focusMagnifier_->magnifierViewTapGesture) focusMagnifier_->magnifierViewTapGesture->setEnabled(false);
            focusMagnifier_->magnifierPanStartLocation = magnifier->center();
            attachment->setAnchorPoint(magnifier->center());
            animator->addBehavior(attachment);
            return;
        case ui::GestureRecognizer::State::changed: {
            if (!focusMagnifier_->panBeganInsideMagnifier) return;
            const auto translation = recognizer.translation(view().get());
            attachment->setAnchorPoint({focusMagnifier_->magnifierPanStartLocation.x + translation.x,
                                        focusMagnifier_->magnifierPanStartLocation.y + translation.y});
            return;
        }
        case ui::GestureRecognizer::State::ended:
        case ui::GestureRecognizer::State::cancelled: {
            if (!focusMagnifier_->panBeganInsideMagnifier) return;
            animator->removeBehavior(attachment);
            const auto velocity = recognizer.velocity(view().get());
            // A flick glides on; a slower release leaves the magnifier where it is.
            if (std::fabs(velocity.x) > main_view_controller_focus_magnifier::kFlickSpeed || std::fabs(velocity.y) > main_view_controller_focus_magnifier::kFlickSpeed) {
                if (const auto item = focusMagnifier_->dynamicBehaviorMagnifier) item->addLinearVelocity(velocity, magnifier);
            }
            if (focusMagnifier_->magnifierViewTapGesture) focusMagnifier_->magnifierViewTapGesture->setEnabled(true);
            focusMagnifier_->panBeganInsideMagnifier = false;
            return;
        }
        default: return;
    }
}

void MainViewController::magnifierTapped(ui::TapGestureRecognizer& recognizer) {
    const auto magnifier = focusMagnifier_->magnifierView;
    if (!magnifier || !main_view_controller_focus_magnifier::insideOval(*magnifier,
        recognizer.location(magnifier.get()))) return;
    focusMagnifier_->magnifierShowFilter = !focusMagnifier_->magnifierShowFilter;
    if (const auto renderer = metalObject) renderer->setShowFilter(focusMagnifier_->magnifierShowFilter);
    // Cyan when peaking has just come on, white when it has just gone off; it rests at faint white.
    const gfx::Color flash = focusMagnifier_->magnifierShowFilter ? gfx::Color(0, 1, 1, 1) : gfx::Color(1, 1, 1, 1);
    main_view_controller_focus_magnifier::animateHeld(*magnifier->layer(), "borderColor", flash,
                                                      gfx::Color::fromWhite(1, 0.1), 0.5);
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
}

void MainViewController::magnifierTouched(ui::LongPressGestureRecognizer& recognizer) {
    const auto magnifier = focusMagnifier_->magnifierView;
    const auto shadow = focusMagnifier_->magnifierShadow;
    if (!magnifier) return;
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::began:
            if (!main_view_controller_focus_magnifier::insideOval(*magnifier,
                recognizer.location(magnifier.get()))) return;
            focusMagnifier_->pressBeganInsideMagnifier = true;
            if (shadow) main_view_controller_focus_magnifier::animateHeld(*shadow, "shadowRadius",
                main_view_controller_focus_magnifier::kShadowRestRadius,
                main_view_controller_focus_magnifier::kShadowLiftedRadius, 0.2);
            return;
        case ui::GestureRecognizer::State::ended:
        case ui::GestureRecognizer::State::cancelled:
            if (!focusMagnifier_->pressBeganInsideMagnifier) return;
            focusMagnifier_->pressBeganInsideMagnifier = false;
            if (shadow) main_view_controller_focus_magnifier::animateHeld(*shadow, "shadowRadius",
                main_view_controller_focus_magnifier::kShadowLiftedRadius,
                main_view_controller_focus_magnifier::kShadowRestRadius, 0.2);
            return;
        default: return;
    }
}

void MainViewController::hideMagnifier(bool keepClosed) {
    const auto magnifier = focusMagnifier_->magnifierView;
    isMagnifierUp = false;
    focusMagnifier_->magnifierShouldShow = !keepClosed;
    if (focusMagnifier_->magnifierShadow) focusMagnifier_->magnifierShadow->removeFromSuperlayer();
    // The button takes no touches until the magnifier has gone: a press while it shrinks would
    // find the renderer still taken and open nothing.
    main_view_controller_focus_magnifier::setMagnifierButtonEnabled(*this, false);
    main_view_controller_focus_magnifier::markMagnifierButton(*this, false,
        ui::ViewAnimationOptions::curveEaseIn);
    if (!magnifier) {
        main_view_controller_focus_magnifier::setMagnifierButtonEnabled(*this, true);
        return;
    }
    main_view_controller_focus_magnifier::dismissMagnifierTip(*this, magnifier, true);
    focusMagnifier_->magnifierCenterLocation = magnifier->center();
    magnifier->setUserInteractionEnabled(false);
    const std::weak_ptr<MainViewController> weakCamera = weakSelf();
    ui::View::animate(
        0.2, 0, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseIn,
        [magnifier] { magnifier->setTransform(gfx::AffineTransform::scaling(0.01, 0.01)); },
        [weakCamera, magnifier](bool) {
            const auto self = weakCamera.lock();
            // A magnifier opened again in the meantime is a new one and stays.
            if (self && self->focusMagnifier_->magnifierView == magnifier) self->tearDownMagnifier();
        });
}

void MainViewController::removeMagnifierIfPresent() {
    if (!isMagnifierUp) return;
    isMagnifierUp = false;
    if (focusScreenVC) focusScreenVC->setIsMagnifierPresent(false);
    main_view_controller_focus_magnifier::markMagnifierButton(*this, false,
        ui::ViewAnimationOptions::curveEaseOut);
    if (focusMagnifier_->magnifierView) focusMagnifier_->magnifierCenterLocation = focusMagnifier_->magnifierView->center();
    tearDownMagnifier();
}

void MainViewController::tearDownMagnifier() {
    if (const auto magnifier = focusMagnifier_->magnifierView) {
        main_view_controller_focus_magnifier::dismissMagnifierTip(*this, magnifier, false);
        for (const auto& recognizer : {std::static_pointer_cast<ui::GestureRecognizer>(focusMagnifier_->magnifierViewPanGesture),
                                       std::static_pointer_cast<ui::GestureRecognizer>(focusMagnifier_->magnifierViewPressGesture),
                                       std::static_pointer_cast<ui::GestureRecognizer>(focusMagnifier_->magnifierViewTapGesture)})
            if (recognizer) magnifier->removeGestureRecognizer(recognizer);
        const auto subviews = magnifier->subviews();
        for (const auto& subview : subviews) subview->removeFromSuperview();
        magnifier->removeFromSuperview();
    }
    if (const auto animator = focusMagnifier_->dynamicAnimatorMaginifier) animator->removeAllBehaviors();
    focusMagnifier_->dynamicAnimatorMaginifier.reset();
    focusMagnifier_->dynamicBehaviorMagnifier.reset();
    focusMagnifier_->dynamicAttachmentMagnifier.reset();
    focusMagnifier_->magnifierCollisionDelegate.reset();
    focusMagnifier_->magnifierViewPanGesture.reset();
    focusMagnifier_->magnifierViewPressGesture.reset();
    focusMagnifier_->magnifierViewTapGesture.reset();
    focusMagnifier_->magnifierView.reset();
    main_view_controller_focus_magnifier::setMagnifierButtonEnabled(*this, true);
    // Only the magnifier's own renderer goes with it.
    if (const auto renderer = metalObject; renderer && renderer->isMagnifier) {
        std::atomic_store(&metalObject, std::shared_ptr<MetalObject>());
        renderer->metalView->removeFromSuperview();
    }
    if (focusMagnifier_->magnifierShadow) focusMagnifier_->magnifierShadow->removeFromSuperlayer();
    focusMagnifier_->magnifierShadow.reset();
    focusMagnifier_->panBeganInsideMagnifier = false;
    focusMagnifier_->pressBeganInsideMagnifier = false;
}

bool MainViewController::screensMagnifierShouldShow() { return focusMagnifier_->magnifierShouldShow; }

// ---- Full-screen focus peaking -------------------------------------------------------------------

void MainViewController::setFocusPeakingPreview(bool on) {
    const auto previewLayer = previewView->videoPreviewLayer();
    if (on) {
        if (metalObject) return;
        // The video-data connection mirrors the front camera's frames already.
        const bool mirrored = false;
        const auto renderer = std::make_shared<MetalObject>(colorspace, MetalObject::focusPeakingFilter, false,
                                                            mirrored, previewView->bounds());
        std::atomic_store(&metalObject, renderer);
        previewView->layer()->insertSublayer(renderer->metalView->layer(), 1);
        if (const auto connection = previewLayer->connection()) connection->setEnabled(false);
        return;
    }
    if (const auto connection = previewLayer->connection()) connection->setEnabled(true);
    // Only full-screen peaking's own renderer is taken away.
    if (const auto renderer = metalObject;
        renderer && renderer->filterType == MetalObject::focusPeakingFilter && !renderer->isMagnifier) {
        std::atomic_store(&metalObject, std::shared_ptr<MetalObject>());
        renderer->metalView->layer()->removeFromSuperlayer();
        renderer->metalView->removeFromSuperview();
    }
    const auto device = videoDevice;
    if (!device) return;
    const auto format = device->activeFormat();
    if (!format || format->videoSupportedFrameRateRanges().empty()) return;
    const auto duration = format->videoSupportedFrameRateRanges().front().minFrameDuration();
    // The frame-rate restore goes through the session queue like every other device write.
    sessionQueue->async([device, duration] {
        const DeviceConfigurationLock lock(*device, DeviceConfigurationLock::FailureLog::debug);
        if (lock) device->setActiveVideoMinFrameDuration(duration);
    });
}

