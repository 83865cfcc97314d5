#include "platform/ui/ViewTransition.h"

#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/Transition.h"
#include "platform/ui/View.h"

namespace ui {

namespace {

constexpr unsigned kTransitionShift = 20;
constexpr unsigned kCurveShift = 16;

std::shared_ptr<layers::Transition> makeTransition(ViewAnimationOptions options) {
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

layers::MediaTimingFunction curve(ViewAnimationOptions options) {
    switch ((static_cast<unsigned>(options) >> kCurveShift) & 0xF) {
        case 1: return layers::MediaTimingFunction::easeIn();
        case 2: return layers::MediaTimingFunction::easeOut();
        case 3: return layers::MediaTimingFunction::linear();
        default: return layers::MediaTimingFunction::easeInEaseOut();
    }
}

}  // namespace

void transition(const std::shared_ptr<View>& view, double duration, ViewAnimationOptions options,
                const std::function<void()>& animations, std::function<void(bool finished)> completion) {
    if (!view) return;
    const auto animation = makeTransition(options);
    animation->duration = duration > 0 ? duration : 0.25;
    animation->timingFunction = curve(options);
    if (completion) {
        animation->didStop = [completion](const layers::Animation&, bool finished) { completion(finished); };
    }
    // The snapshot is taken as the transition is added, before the changes.
    view->layer()->add(animation, "transition");
    if (animations) View::performWithoutAnimation(animations);
}

}  // namespace ui
