/*
 * Moves the fill by applying the caller's layout at once and, when asked, covering the jump with
 * explicit position and bounds animations that end at the new model values.
 */
#include "manual_screens/OffsetFillMove.h"

#include "platform/layers/BasicAnimation.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transaction.h"

namespace manual_screens {

void moveOffsetFill(const std::shared_ptr<layers::Layer>& fill, const std::function<void()>& layout, bool animated) {
    if (!fill) return layout();
    // Read before the layout runs, so that a move interrupted midway starts from the drawn place
    // and not from its old goal.
    const auto shown = fill->presentation();
    const gfx::Point fromPosition = shown ? shown->position() : fill->position();
    const gfx::Rect fromBounds = shown ? shown->bounds() : fill->bounds();
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    layout();
    layers::Transaction::commit();
    if (!animated) return;
    const auto move = [&fill](const char* key, layers::AnimationValue from, layers::AnimationValue to) {
        const auto animation = layers::BasicAnimation::make(key);
        animation->fromValue = std::move(from);
        animation->toValue = std::move(to);
        animation->duration = 0.2;
        animation->timingFunction = layers::MediaTimingFunction::easeInEaseOut();
        animation->preferredFrameRateRange = {30, 30, 30};
        // The key is the property's name, so a later move replaces one still running.
        fill->add(animation, key);
    };
    move("position", fromPosition, fill->position());
    move("bounds", fromBounds, fill->bounds());
}

}  // namespace manual_screens
