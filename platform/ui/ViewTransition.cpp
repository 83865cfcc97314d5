// View transitions: a view's content changed under a layer transition of its own.
#include "platform/dispatch/Queue.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/Transition.h"
#include "platform/ui/View.h"

namespace ui {

namespace view_transition {

constexpr unsigned kCurveMask = 3u << 16;
constexpr unsigned kTransitionShift = 20;

layers::MediaTimingFunction curveOf(ViewAnimationOptions options) {
    switch (static_cast<unsigned>(options) & kCurveMask) {
        case static_cast<unsigned>(ViewAnimationOptions::curveEaseIn): return layers::MediaTimingFunction::easeIn();
        case static_cast<unsigned>(ViewAnimationOptions::curveEaseOut): return layers::MediaTimingFunction::easeOut();
        case static_cast<unsigned>(ViewAnimationOptions::curveLinear): return layers::MediaTimingFunction::linear();
        default: return layers::MediaTimingFunction::easeInEaseOut();
    }
}

// The transition kind of the options: the four flips turn the view about a middle line; every
// other kind (cross-dissolve included) fades.
std::shared_ptr<layers::Transition> transitionOf(ViewAnimationOptions options) {
    const unsigned kind = (static_cast<unsigned>(options) >> kTransitionShift) & 0xF;
    const auto flip = [](const char* subtype) { return layers::Transition::make(layers::TransitionType::flip, subtype); };
    switch (kind) {
        case 1: return flip(layers::TransitionSubtype::fromLeft);
        case 2: return flip(layers::TransitionSubtype::fromRight);
        case 6: return flip(layers::TransitionSubtype::fromTop);
        case 7: return flip(layers::TransitionSubtype::fromBottom);
        default: return layers::Transition::make(layers::TransitionType::fade);
    }
}

}  // namespace view_transition

void View::transition(const std::shared_ptr<View>& view, double duration, ViewAnimationOptions options,
                      const std::function<void()>& animations, std::function<void(bool finished)> completion) {
    if (!view || duration <= 0 || !areAnimationsEnabled()) {
        if (animations) performWithoutAnimation(animations);
        if (completion) dispatch::Queue::main()->async([completion] { completion(true); });
        return;
    }
    // The snapshot is taken as the transition is added, before the changes.
    auto animation = view_transition::transitionOf(options);
    animation->duration = duration;
    animation->timingFunction = view_transition::curveOf(options);
    if (completion) animation->didStop = [completion](const layers::Animation&, bool finished) { completion(finished); };
    view->layer()->add(animation, "transition");
    if (animations) performWithoutAnimation(animations);
}

}  // namespace ui
