// The two badges beside the notch: the file format on the left, the shooting mode on the right.
// A change pulses the badge and draws the new icon at the pulse's smallest point.
#include "capture/MainViewController.h"

#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/NotchButton.h"
#include "capture/PhotoSettingsFormats.h"
#include "common/ControlCenterButtonType.h"
#include "platform/dispatch/Queue.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"

namespace main_view_controller_notch_badges {

// Makes one leg of the pulse. Inside a group, begin counts in seconds from the group's start, not
// from the current time.
std::shared_ptr<layers::BasicAnimation> step(const char* keyPath, double from, double to, double begin, double duration) {
    auto animation = layers::BasicAnimation::make(keyPath);
    animation->fromValue = from;
    animation->toValue = to;
    animation->beginTime = begin;
    animation->duration = duration;
    return animation;
}

// Shrinks and fades the badge to its smallest and faintest at 0.25 s, then back, over 0.5 s.
std::shared_ptr<layers::AnimationGroup> pulse() {
    auto group = layers::AnimationGroup::make();
    // Opacity falls from 0.05 to 0.25 s and is back at 1 by 0.45 s, slightly before the scale. The
    // group's easing is symmetric, so the turning point stays at 0.25 s.
    group->animations = {step("transform.scale", 1, 0.7, 0, 0.25), step("transform.scale", 0.7, 1, 0.25, 0.25),
                         step("opacity", 1, 0.2, 0.05, 0.2), step("opacity", 0.2, 1, 0.25, 0.2)};
    group->duration = 0.5;
    group->timingFunction = layers::MediaTimingFunction::easeInEaseOut();
    return group;
}

}  // namespace main_view_controller_notch_badges

// The icon is stored at once but, when animated, drawn later. An unchanged icon returns before any
// work; a missing badge still refreshes the resolution indicator.
void MainViewController::updateNotchBadge(const std::shared_ptr<NotchButton>& badge, const NotchButton::Icon& icon, bool animated) {
    if (badge && badge->icon() == icon) return;
    if (badge) badge->setIcon(icon);
    if (!animated) {
        if (badge) badge->setNeedsDisplay();
        updateMaxResIndicator(true);
        return;
    }
    // Adding under the same key replaces a pulse still running, so quick changes restart it and
    // don't stack.
    if (badge) badge->layer()->add(main_view_controller_notch_badges::pulse(), "PulseAnimation");
    const std::weak_ptr<MainViewController> weak = weakSelf();
    const std::weak_ptr<NotchButton> weakBadge = badge;
    // This delay must equal the time at which pulse() is smallest, or the swap of icons becomes
    // visible. If the icon changes again within it, the first redraw already shows the newer one.
    dispatch::Queue::main()->after(0.25, [weak, weakBadge] {
        const auto self = weak.lock();
        if (!self) return;
        if (const auto shown = weakBadge.lock()) shown->setNeedsDisplay();
        self->updateMaxResIndicator(true);
    });
}

void MainViewController::setLeftNotchIcon(FileFormat format, bool animated) {
    updateNotchBadge(leftNotchedIcon, format, animated);
}

// Phones with a notch show the format in the left badge; others show it on the quick settings
// button, whose icon also depends on whether HEVC is offered. Without a photo output, HEVC counts
// as not offered.
void MainViewController::showFileFormat(FileFormat format, bool animated) {
    if (isNotchedPhone) {
        setLeftNotchIcon(format, animated);
        return;
    }
    if (!quickSettingsButton) return;
    const bool offersHEVC = photoOutput && photo_settings_formats::offersHEVC(*photoOutput);
    quickSettingsButton->setButtonType(control_center_button_type::quickSettingsIcon(format, offersHEVC));
    if (animated)
        quickSettingsButton->updateIcon("fade");
    else
        quickSettingsButton->setNeedsDisplay();
}

void MainViewController::setRightNotchIcon(ShootingMode mode, bool animated) {
    updateNotchBadge(rightNotchedIcon, mode, animated);
}
