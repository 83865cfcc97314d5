/*
 * Creates and copies transitions and, when applied, hands the presentation layer the snapshot with
 * the progress to show.
 */
#include "platform/layers/Transition.h"

#include "platform/layers/Layer.h"

namespace layers {

std::shared_ptr<Transition> Transition::make(std::string type, std::string subtype) {
    auto t = std::make_shared<Transition>();
    t->type = std::move(type);
    t->subtype = std::move(subtype);
    return t;
}

std::shared_ptr<Animation> Transition::clone() const { return std::shared_ptr<Animation>(new Transition(*this)); }

void Transition::apply(Layer& presentation, double parentTime, double effectiveDuration) const {
    const auto progress = progressAt(parentTime, effectiveDuration);
    if (!progress) return;
    // Maps the curved progress onto the chosen part of the transition: from 0.5 to 1, a curve
    // value of 0.5 shows 0.75.
    const double shown = startProgress + (endProgress - startProgress) * curvedProgress(*progress);
    presentation.addActiveTransition({type, subtype, snapshot, shown});
}

}  // namespace layers
