/*
 * Draws and animates an on/off button from two layers, a ring below and a disc above, and turns
 * touches into state changes. A touch that begins shrinks the button; one that ends informs the
 * delegate, goes through setOn, then scales the button up and back to normal. The state lives in
 * isOn_, and setOn moves the disc's opacity along with it, whether or not a pulse runs on top. The
 * layers' frames are set on layout, so they follow the button's bounds.
 */
#include "settings/SettingsSwitchButton.h"

#include "common/CatalogColors.h"
#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "settings/SettingsSwitchButtonDelegate.h"

namespace settings_switch_button {

gfx::Color grey() { return gfx::Color::named("Grey").value_or(gfx::Color(0.56, 0.56, 0.58)); }

// Asks for 80 to 120 frames a second, preferring 120, on system version 15 and later; on earlier
// systems the animation is left as it is.
void preferHighFrameRate(layers::Animation& animation) {
    if (ui::Device::current()->isSystemVersionAtLeast(15)) animation.preferredFrameRateRange = {80, 120, 120};
}

std::shared_ptr<layers::BasicAnimation> fromTo(const char* keyPath, double from, double to) {
    auto animation = layers::BasicAnimation::make(keyPath);
    animation->fromValue = from;
    animation->toValue = to;
    preferHighFrameRate(*animation);
    return animation;
}

}  // namespace settings_switch_button

SettingsSwitchButton::SettingsSwitchButton() : SettingsSwitchButton(gfx::Rect{}) {}

SettingsSwitchButton::SettingsSwitchButton(const gfx::Rect& frame)
    : ui::Button(frame), ringLayer_(std::make_shared<layers::Layer>()), fillLayer_(std::make_shared<layers::Layer>()) {
    // Both layers are already made in the initializer list, which setUp relies on when it
    // configures them.
    setUp();
}

SettingsSwitchButton::~SettingsSwitchButton() = default;

void SettingsSwitchButton::setUp() {
    layer()->setBackgroundColor(gfx::Color::clear());
    const double scale = app::screenScale();
    ringLayer_->setContentsScale(scale);
    ringLayer_->setBackgroundColor(settings_switch_button::grey().withAlphaComponent(0.2));
    ringLayer_->setBorderColor(settings_switch_button::grey());
    ringLayer_->setBorderWidth(1);
    layer()->addSublayer(ringLayer_);
    fillLayer_->setContentsScale(scale);
    fillLayer_->setBackgroundColor(app::orange());
    layer()->addSublayer(fillLayer_);
    setExclusiveTouch(true);
    setPointerInteractionEnabled(true);
}

void SettingsSwitchButton::layoutSubviews() {
    ui::Button::layoutSubviews();
    const auto size = bounds().size;
    const double w = size.width, h = size.height;
    // The ring is inset by 7 points and the disc by 9, so 2 points lie between their edges, 1 of
    // them covered by the ring's border. In a 44 by 44 button the ring is 30 wide with radius 15
    // and the disc 26 wide with radius 13, both full circles. The radii come from the height
    // alone, so a wider button gives capsules.
    ringLayer_->setFrame({7, 7, w - 14, h - 14});
    ringLayer_->setCornerRadius(h / 2 - 7);
    fillLayer_->setFrame({9, 9, w - 18, h - 18});
    fillLayer_->setCornerRadius(h / 2 - 9);
}

void SettingsSwitchButton::setOn(bool on, bool animated) {
    if (!shouldToggle_) return;
    isOn_ = on;
    if (!animated) {
        // A pulse still running would go on showing its own opacity over the value set next, so it
        // is removed first.
        fillLayer_->removeAllAnimations();
        fillLayer_->setOpacity(on ? 1.0f : 0.0f);
        ringLayer_->setBorderColor(settings_switch_button::grey());
        fillLayer_->setBackgroundColor(app::orange());
        return;
    }
    auto group = layers::AnimationGroup::make();
    // Turning on grows the disc from a tenth of its size while it goes from half to full opacity;
    // turning off plays the same values backwards.
    group->animations = {settings_switch_button::fromTo("transform.scale", on ? 0.1 : 1, on ? 1 : 0.1),
                         settings_switch_button::fromTo("opacity", on ? 0.5 : 1, on ? 1 : 0.5)};
    group->timingFunction = on ? layers::MediaTimingFunction::easeIn() : layers::MediaTimingFunction(0.5, 0, 1, 0.5);
    group->duration = on ? 0.15 : 0.2;
    settings_switch_button::preferHighFrameRate(*group);
    // The disc ends as the state says once the pulse is over.
    fillLayer_->setOpacity(on ? 1.0f : 0.0f);
    ringLayer_->setBorderColor(settings_switch_button::grey());
    fillLayer_->add(group, kPulseAnimationKey);
}

void SettingsSwitchButton::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Button::touchesBegan(touches, event);
    using O = ui::ViewAnimationOptions;
    ui::View::animate(0.1, 0, O::curveEaseOut | O::beginFromCurrentState,
                      [this] { setTransform(gfx::AffineTransform::scaling(0.9, 0.9)); });
}

void SettingsSwitchButton::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    ui::Button::touchesEnded(touches, event);
    const bool next = !isOn_;
    // The delegate hears of the change before setOn runs, so isOn() still returns the old state
    // during this call.
    if (const auto told = delegate.lock()) told->settingsSwitchButtonToggled(next);
    setOn(next, true);
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    using O = ui::ViewAnimationOptions;
    std::weak_ptr<ui::View> weak = sharedView();
    ui::View::animate(
        0.1, 0, O::curveEaseInOut | O::beginFromCurrentState,
        [this] { setTransform(gfx::AffineTransform::scaling(1.2, 1.2)); },
        [weak](bool) {
            // The completion holds the button weakly, so a button released during the first
            // animation is simply left alone. If it is still there, the second animation brings
            // the scale from 1.2 back to 1.
            const auto self = weak.lock();
            if (!self) return;
            ui::View::animate(0.2, 0, O::curveEaseIn | O::beginFromCurrentState,
                              [self] { self->setTransform(gfx::AffineTransform::identity()); });
        });
}

void SettingsSwitchButton::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    // A cancelled touch only undoes the shrink: the state stays, the delegate is not called and no
    // haptic plays.
    ui::Button::touchesCancelled(touches, event);
    using O = ui::ViewAnimationOptions;
    ui::View::animate(0.2, 0, O::curveEaseIn | O::beginFromCurrentState,
                      [this] { setTransform(gfx::AffineTransform::identity()); });
}
