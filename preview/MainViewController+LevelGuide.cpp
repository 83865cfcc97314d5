// The level guide: the overlay over the centre of the preview and the device motion that moves it.
//
// off (no overlay, no motion manager) → appearing (animated add: scaling in, no motion yet) →
// running (motion every 0.1 s) ⇄ paused (the camera pause stops the updates and keeps the
// manager) → disappearing (motion stopped, scaling out) → off. A new guide is a new overlay.
#include "capture/MainViewController.h"
#include "common/CurrentDevice.h"
#include "preview/LevelGuide.h"

#include "common/OrientationMapping.h"
#include "platform/dispatch/Queue.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Transform3D.h"
#include "platform/motion/DeviceMotion.h"
#include "platform/motion/MotionManager.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/LevelOverlay.h"

#include <algorithm>
#include <cmath>

namespace main_view_controller_level_guide {

constexpr double kMotionInterval = 0.1;
constexpr double kScaleDuration = 0.2;

// The tilt's level window for the interface orientation, ±0.02 rad about the tilt that reads
// level; none for an orientation without one.
void setLevelWindow(LevelOverlay& overlay, ui::InterfaceOrientation orientation) {
    if (const auto reference = orientation_mapping::screenTurn(orientation)) overlay.setLevelWindow(*reference);
}

std::shared_ptr<layers::BasicAnimation> scaleAnimation(double from, double to) {
    auto animation = layers::BasicAnimation::make("transform.scale");
    animation->fromValue = from;
    animation->toValue = to;
    animation->duration = kScaleDuration;
    if (ui::Device::current()->isSystemVersionAtLeast(15)) animation->preferredFrameRateRange = {80, 120, 120};
    return animation;
}

}  // namespace main_view_controller_level_guide

// ---- Adding and removing -------------------------------------------------------------------------

void MainViewController::addLevelGuide(bool animated) {
    if (!levelOverlay && levelNumber > 0) {
        auto overlay = LevelOverlay::make();
        overlay->setContentsScale(ui::Screen::main()->scale());
        const gfx::Rect area = app::isPhone()
                                   ? previewContainerView->bounds()
                                   : view()->bounds();
        overlay->setPosition({area.midX(), area.midY()});
        previewContainerView->layer()->insertSublayerAbove(overlay, gridOverlayShapeLayer);

        const auto orientation = orientation_mapping::firstWindowOrientation();
        main_view_controller_level_guide::setLevelWindow(*overlay, orientation);
        if (orientation == ui::InterfaceOrientation::portrait) {
            layers::Transaction::begin();
            layers::Transaction::setAnimationDuration(0);
            overlay->setTransform(layers::Transform3D::identity());
            layers::Transaction::commit();
        }
        levelOverlay = overlay;

        if (animated) {
            // The motion starts when the scale-in ends (levelGuideDidAppear).
            auto grow = main_view_controller_level_guide::scaleAnimation(0, 1);
            grow->timingFunction = layers::MediaTimingFunction::easeOut();
            setAnimationDelegate(*grow, "addLevelGuideAnimation", overlay);
            overlay->add(grow, "transform.scale");
        } else {
            if (levelGuide_->motionManager) levelGuide_->motionManager->stopDeviceMotionUpdates();
            levelGuide_->motionManager = motion::MotionManager::make();
            levelGuide_->motionManagerQueue = dispatch::Queue::serial("level motion queue");
            startLevelMotionUpdates();
        }
    }
    if (levelOverlay) levelOverlay->pitchLevel->setHidden(levelNumber != 2);
}

void MainViewController::removeLevelGuide(bool animated) {
    if (!animated) {
        if (levelGuide_->motionManager) levelGuide_->motionManager->stopDeviceMotionUpdates();
        levelGuide_->motionManager.reset();
        if (levelOverlay) levelOverlay->removeFromSuperlayer();
        levelOverlay.reset();
        return;
    }
    // Stopping the run drops the readings still queued for it.
    if (levelGuide_->motionManager) levelGuide_->motionManager->stopDeviceMotionUpdates();
    levelGuide_->motionManager.reset();
    levelGuide_->motionManagerQueue.reset();
    if (!levelOverlay) return;

    auto shrink = main_view_controller_level_guide::scaleAnimation(1.0, 0);
    shrink->timingFunction = layers::MediaTimingFunction::easeIn();
    shrink->fillMode = layers::FillMode::forwards;
    shrink->isRemovedOnCompletion = false;
    setAnimationDelegate(*shrink, "removeLevelGuideAnimation", levelOverlay);
    levelOverlay->add(shrink, "transform.scale");
    // The overlay scales out in its superlayer and is taken away at the end; from now on it is no
    // longer the guide, so that choosing a level again meanwhile makes a new one.
    levelOverlay.reset();
}

void MainViewController::levelNumberChanged(int to) {
    levelNumber = to;
    if (to == 1 || to == 2) {
        addLevelGuide(true);
    } else {
        removeLevelGuide(true);
    }
}

void MainViewController::levelGuideDidAppear(const std::shared_ptr<LevelOverlay>& animated) {
    if (!animated || animated != levelOverlay) return;
    if (levelGuide_->motionManager) levelGuide_->motionManager->stopDeviceMotionUpdates();
    levelGuide_->motionManager = motion::MotionManager::make();
    levelGuide_->motionManagerQueue = dispatch::Queue::serial("level motion queue");
    startLevelMotionUpdates();
}

void MainViewController::levelGuideDidDisappear(const std::shared_ptr<LevelOverlay>& animated) {
    if (levelGuide_->motionManager) levelGuide_->motionManager->stopDeviceMotionUpdates();
    levelGuide_->motionManager.reset();
    if (animated) animated->removeFromSuperlayer();
    if (animated == levelOverlay) levelOverlay.reset();
}

// ---- Motion --------------------------------------------------------------------------------------

void MainViewController::startLevelMotionUpdates() {
    if (!levelGuide_->motionManager || !levelGuide_->motionManagerQueue) return;
    if (!levelGuide_->motionManager->isDeviceMotionAvailable()) return;
    levelGuide_->motionManager->setDeviceMotionUpdateInterval(main_view_controller_level_guide::kMotionInterval);
    std::weak_ptr<MainViewController> weak = weakSelf();
    levelGuide_->motionManager->startDeviceMotionUpdates(levelGuide_->motionManagerQueue, [weak](const std::optional<motion::DeviceMotion>& reading) {
        handleLevelMotion(weak, reading ? &*reading : nullptr);
    });
}

void MainViewController::handleLevelMotion(const std::weak_ptr<MainViewController>& controller,
                                           const motion::DeviceMotion* motion) {
    if (!motion) return;
    const auto reading = LevelGuide::levelReading(*motion);
    if (!reading) return;
    dispatch::Queue::main()->async([controller, r = *reading] {
        const auto self = controller.lock();
        if (!self || !self->levelOverlay) return;
        if (r.upright) {
            self->levelOverlay->updateUpright(r.tilt, r.pitch);
        } else {
            self->levelOverlay->updateFaceUp(r.roll, r.pitch);
        }
    });
}
