/*
 * Constructs the interaction record, directly or through a shared pointer, keeping the delegate as
 * a weak reference.
 */
#include "platform/ui/PointerInteraction.h"

namespace ui {

PointerInteraction::PointerInteraction(const std::shared_ptr<PointerInteractionDelegate>& delegate)
    : delegate_(delegate) {}

std::shared_ptr<PointerInteraction> PointerInteraction::make(const std::shared_ptr<PointerInteractionDelegate>& delegate) {
    return std::make_shared<PointerInteraction>(delegate);
}

}  // namespace ui
