// View transitions: a view's content changed under a layer transition of its own.
#include "platform/dispatch/Queue.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/Transition.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

constexpr unsigned kCurveMask = 3u << 16;

layers::MediaTimingFunction curveOf(ViewAnimationOptions options) {
    switch (static_cast<unsigned>(options) & kCurveMask) {
        case static_cast<unsigned>(ViewAnimationOptions::curveEaseIn): return layers::MediaTimingFunction::easeIn();
        case static_cast<unsigned>(ViewAnimationOptions::curveEaseOut): return layers::MediaTimingFunction::easeOut();
        case static_cast<unsigned>(ViewAnimationOptions::curveLinear): return layers::MediaTimingFunction::linear();
        default: return layers::MediaTimingFunction::easeInEaseOut();
    }
}

}  // namespace

void View::transition(const std::shared_ptr<View>& view, double duration, ViewAnimationOptions options,
                      const std::function<void()>& animations, std::function<void(bool finished)> completion) {
    if (!view || duration <= 0 || !areAnimationsEnabled()) {
        if (animations) performWithoutAnimation(animations);
        if (completion) dispatch::Queue::main()->async([completion] { completion(true); });
        return;
    }
    // The snapshot is taken as the transition is added, before the changes.
    auto dissolve = layers::Transition::make(layers::TransitionType::fade);
    dissolve->duration = duration;
    dissolve->timingFunction = curveOf(options);
    if (completion) dissolve->didStop = [completion](const layers::Animation&, bool finished) { completion(finished); };
    view->layer()->add(dissolve, "transition");
    if (animations) performWithoutAnimation(animations);
}

}  // namespace ui
