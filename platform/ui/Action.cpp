/*
 * Builds menu actions, turns raw numbers into states, and runs a handler only while its action is
 * enabled.
 */
#include "platform/ui/Action.h"

namespace ui {

// Raw 2 gives mixed, while -1 or 3 gives nothing, so the cast cannot make a state outside the
// enum.
std::optional<Action::State> Action::stateFromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<State>(raw);
}

Action::Action(std::string title, std::shared_ptr<Image> image, Handler handler)
    : MenuElement(std::move(title), std::move(image)), handler_(std::move(handler)) {}

std::shared_ptr<Action> Action::make(std::string title, std::shared_ptr<Image> image, Handler handler) {
    return std::make_shared<Action>(std::move(title), std::move(image), std::move(handler));
}

void Action::perform() {
    if (attributes_.disabled || !handler_) return;
    handler_(*this);
}

}  // namespace ui
