// The controller as the delegate of the layer animations its parts start over the preview. Each
// such animation carries an identifier under "id" and the layer it animates; at its start and
// stop the controller runs the step that follows it. A step acts on the layer that was animated,
// and leaves alone whatever has taken that layer's place since: a newer tap mark presentation, a
// dual-photo frame or gray-card overlay laid again, a level guide chosen again.
#include "capture/MainViewController.h"
#include "common/CurrentDevice.h"
#include "preview/OverlayAnimations.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/SettingsKey.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/Value.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/Animation.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/Device.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/View.h"
#include "preview/LevelOverlay.h"
#include "preview/PreviewView.h"
#include "preview/SystemSoundPlayback.h"
#include "platform/layers/AnimationDelegate.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>

namespace main_view_controller_animation_bookkeeping {

constexpr const char* kPresentationKey = "tapFocusShapePresentation";
constexpr double kGrayCardPulseDuration = 1.5;

// Hands the platform's delegate calls to the controller while it lives.
class AnimationDelegateForwarder : public layers::AnimationDelegate {
public:
    explicit AnimationDelegateForwarder(std::weak_ptr<MainViewController> owner) : owner_(std::move(owner)) {}
    void animationDidStart(const layers::Animation& animation) override {
        if (const auto owner = owner_.lock()) owner->animationDidStart(animation);
    }
    void animationDidStop(const layers::Animation& animation, bool finished) override {
        if (const auto owner = owner_.lock()) owner->animationDidStop(animation, finished);
    }

private:
    std::weak_ptr<MainViewController> owner_;
};

void takeAway(layers::Layer& layer) {
    layer.removeAllAnimations();
    layer.removeFromSuperlayer();
}

// The gray-card window breathes, for as long as the overlay stays, between its presented shape and
// a slightly larger square with a pale edge.
void pulseGrayCardWindow(MainViewController& camera) {
    const auto overlay = camera.grayCardOverlay();
    const gfx::Rect b = app::isPhone() ? camera.previewContainerView->bounds() : camera.view()->bounds();
    const gfx::Rect grown{b.origin.x - 2, b.origin.y - 2, b.size.width + 4, b.size.height + 4};
    const double w = camera.previewView->bounds().size.width;
    const double side = w / 2 + 8;
    const gfx::Rect window{grown.midX() - (w / 4 + 4), grown.midY() - (w / 4 + 4), side, side};
    gfx::Path target = gfx::Path::roundedRect(window, side / 5 + 4);
    target.append(gfx::Path::rect({-1, -1, grown.size.width + 2, grown.size.height + 2}));
    target.usesEvenOddFillRule = true;

    auto edge = layers::BasicAnimation::make("strokeColor");
    edge->fromValue = overlay->strokeColor();
    edge->toValue = gfx::Color::fromWhite(1, 0.5);
    auto shape = layers::BasicAnimation::make("path");
    shape->fromValue = overlay->path();
    shape->toValue = std::move(target);
    auto group = layers::AnimationGroup::make();
    group->animations = {edge, shape};
    group->duration = kGrayCardPulseDuration;
    group->timingFunction = layers::MediaTimingFunction(1, 0, 1, 1);
    group->autoreverses = true;
    group->repeatCount = std::numeric_limits<double>::infinity();
    overlay->add(group);
}

}  // namespace main_view_controller_animation_bookkeeping

std::shared_ptr<layers::AnimationDelegate> MainViewController::animationDelegate() {
    if (!overlayAnimations_->animationDelegateForwarder)
        overlayAnimations_->animationDelegateForwarder = std::make_shared<main_view_controller_animation_bookkeeping::AnimationDelegateForwarder>(
            weakSelf());
    return overlayAnimations_->animationDelegateForwarder;
}

void MainViewController::setAnimationDelegate(layers::Animation& animation, const std::string& id,
                                              const std::shared_ptr<layers::Layer>& layer) {
    animation.setValue(foundation::Value(id), "id");
    animation.delegate = animationDelegate();
    // Weakly: an animation kept on its layer must not keep the layer.
    animation.setObject(std::make_shared<std::weak_ptr<layers::Layer>>(layer), OverlayAnimations::animatedLayerKey);
    if (layer && layer == tapFocusExposeShapeLayer)
        animation.setValue(foundation::Value(static_cast<std::int64_t>(overlayAnimations_->tapFocusShapePresentation)), main_view_controller_animation_bookkeeping::kPresentationKey);
}

void MainViewController::animationDidStart(const layers::Animation& animation) {
    if (animation.value("id").stringValue() != "animateTapFocusShapeActivity") return;
    // Only a stored Boolean false silences the focus sound.
    if (settings && !settings_key::tapToFocus.read(*settings)) return;
    playSystemSound("FocusTap", "aif");
}

void MainViewController::animationDidStop(const layers::Animation& animation, bool finished) {
    const std::string id = animation.value("id").stringValue().value_or("");
    const auto layer = OverlayAnimations::animatedLayer(animation);
    // The tap mark's phases belong to one presentation; a newer one supersedes them.
    const bool currentTapMark = [&] {
        const auto stamp = animation.value(main_view_controller_animation_bookkeeping::kPresentationKey).intValue();
        return layer && layer == tapFocusExposeShapeLayer && stamp &&
               static_cast<std::uint64_t>(*stamp) == overlayAnimations_->tapFocusShapePresentation;
    }();

    if (id == "previewBlurRemove") {
        previewBlurRemoveDidStop();
    } else if (id == "ctrlCntrBkgrndAnimation") {
        controlCenterBackgroundDidStop(animation, finished);
    } else if (id == "manualWBRemove") {
        if (!layer) return;
        main_view_controller_animation_bookkeeping::takeAway(*layer);
        if (layer == mwbOverlayShapeLayer) mwbOverlayShapeLayer.reset();
    } else if (id == "PulseAnimation") {
        if (layer) layer->removeFromSuperlayer();
    } else if (id == "presentTapFocusShapeAnimation") {
        if (currentTapMark) animateTapFocusShapeActivity();
    } else if (id == "animateTapFocusShapeActivity") {
        if (!finished || !currentTapMark) return;
        const auto device = videoDevice;
        if (device && device->isAdjustingFocus() && device->focusMode() == capture::FocusMode::autoFocus) {
            animateTapFocusShapeActivity();
            return;
        }
        ui::SelectionFeedbackGenerator generator;
        app::hapticSelection(generator);
        const auto mark = tapFocusExposeShapeLayer;
        mark->setLineWidth(0);
        mark->setShadowOpacity(0);
        mark->setShadowRadius(0);
    } else if (id == "removeTapFocusShapeAnimation") {
        if (!currentTapMark) return;
        layers::Transaction::begin();
        layers::Transaction::setAnimationDuration(0);
        tapFocusExposeShapeLayer->setHidden(true);
        layers::Transaction::commit();
    } else if (id == "removeLevelGuideAnimation") {
        if (!layer) return;
        if (layer == levelOverlay)
            levelGuideDidDisappear(levelOverlay);
        else
            layer->removeFromSuperlayer();  // a guide chosen again since keeps its motion
    } else if (id == "addLevelGuideAnimation") {
        if (layer && layer == levelOverlay) levelGuideDidAppear(levelOverlay);
    } else if (id == "dualPhotoOverlayOut") {
        if (!layer) return;
        main_view_controller_animation_bookkeeping::takeAway(*layer);
        if (layer == dualPhotoOverlayShapeLayer) dualPhotoOverlayShapeLayer.reset();
    } else if (id == "MWBOverlayPresent") {
        if (layer && layer == mwbOverlayShapeLayer) main_view_controller_animation_bookkeeping::pulseGrayCardWindow(*this);
    }
}
