/*
 * Holds what an alert button shows and runs, and notifies the alert when the button is enabled or
 * disabled.
 */
#include "platform/ui/AlertAction.h"

namespace ui {

std::optional<AlertAction::Style> AlertAction::styleFromRaw(int raw) {
    if (raw < 0 || raw > 2) return std::nullopt;
    return static_cast<Style>(raw);
}

AlertAction::AlertAction(std::optional<std::string> title, Style style, Handler handler)
    : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}

std::shared_ptr<AlertAction> AlertAction::make(std::optional<std::string> title, Style style, Handler handler) {
    return std::make_shared<AlertAction>(std::move(title), style, std::move(handler));
}

// Setting the current value again returns before the callback. An action that no alert has taken
// has no callback to run.
void AlertAction::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (changed_) changed_();
}

}  // namespace ui
