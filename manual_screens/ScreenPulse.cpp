/*
 * Draws a dot that swells and fades at a point of a view, and later takes its layer away again.
 * showPulse() tags the animation group with an id and with the dot's layer. The delegate it is
 * given has to pass the stopped animation to removePulseLayer(), which reads both tags; otherwise
 * the invisible layer stays in the view.
 */
#include "manual_screens/ScreenPulse.h"

#include "platform/gfx/Color.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Device.h"
#include "platform/ui/View.h"

namespace manual_screens {

namespace screen_pulse {
constexpr const char* kPulseId = "PulseAnimation";
constexpr const char* kPulseLayerKey = "animationLayer";
// The pulse grows fifty times in half a second: drawn at the fastest rate the screen offers.
constexpr layers::FrameRateRange kFastFrames{80, 120, 120};
}  // namespace screen_pulse

void showPulse(ui::View& view, gfx::Point point, const std::shared_ptr<layers::AnimationDelegate>& delegate) {
    const auto pulse = layers::Layer::make();
    // Ten points off each way centre the 20-point square on the touch, and the corner radius of 10
    // turns it into a circle.
    pulse->setFrame({point.x - 10, point.y - 10, 20, 20});
    pulse->setBackgroundColor(gfx::Color::named("White").value_or(gfx::Color::white()));
    pulse->setCornerRadius(10);
    view.layer()->insertSublayer(pulse, 0);

    const auto scale = layers::BasicAnimation::make("transform.scale");
    scale->fromValue = 1.0;
    scale->toValue = 50.0;
    const auto fade = layers::BasicAnimation::make("opacity");
    fade->fromValue = 0.6;
    fade->toValue = 0.0;
    const auto group = layers::AnimationGroup::make();
    group->animations = {scale, fade};
    group->duration = 0.5;
    group->repeatCount = 1;
    group->timingFunction = layers::MediaTimingFunction::easeIn();
    if (ui::Device::current()->isSystemVersionAtLeast(15)) {
        scale->preferredFrameRateRange = screen_pulse::kFastFrames;
        group->preferredFrameRateRange = screen_pulse::kFastFrames;
    }
    group->delegate = delegate;
    group->setValue(foundation::Value(screen_pulse::kPulseId), "id");
    group->setObject(pulse, screen_pulse::kPulseLayerKey);
    pulse->add(group, screen_pulse::kPulseId);
    // Nothing stays once the group is over.
    pulse->setOpacity(0);
}

void removePulseLayer(const layers::Animation& animation) {
    // A delegate may serve other animations too: one with another id, or with none, ends here and
    // keeps its layer.
    if (animation.value("id").stringValue() != std::optional<std::string>(screen_pulse::kPulseId)) return;
    if (const auto layer = animation.object<layers::Layer>(screen_pulse::kPulseLayerKey)) layer->removeFromSuperlayer();
}

}  // namespace manual_screens
