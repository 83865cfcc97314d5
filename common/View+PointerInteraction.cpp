/*
 * Makes a pad view's pointer interaction at most once per slot, and leaves the slot untouched when
 * it cannot, so a later call can succeed.
 */
#include "common/View+PointerInteraction.h"

#include "common/CurrentDevice.h"

namespace app {

void addPointerInteractionOnPad(ui::View& view, std::shared_ptr<ui::PointerInteraction>& interaction) {
    if (!isPad() || interaction) return;
    const auto self = view.sharedView();
    const auto delegate = std::dynamic_pointer_cast<ui::PointerInteractionDelegate>(self);
    if (!delegate) return;
    interaction = ui::PointerInteraction::make(delegate);
    interaction->setView(self);
}

}  // namespace app
