// One button of an alert: a title, a style and the handler run when the user picks it. The
// handler runs after the alert has been dismissed. A disabled action's button cannot be picked.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class AlertAction {
public:
    // The platform's "default" style is `standard` here (default is a keyword).
    enum class Style : int { standard = 0, cancel = 1, destructive = 2 };
    static std::optional<Style> styleFromRaw(int raw);

    using Handler = std::function<void(AlertAction& action)>;

    AlertAction(std::optional<std::string> title, Style style, Handler handler);
    static std::shared_ptr<AlertAction> make(std::optional<std::string> title, Style style = Style::standard,
                                             Handler handler = {});

    const std::optional<std::string>& title() const { return title_; }
    Style style() const { return style_; }
    bool isEnabled() const { return enabled_; }
    // Its button follows at once.
    void setEnabled(bool enabled);
    const Handler& handler() const { return handler_; }

private:
    friend class AlertController;
    std::optional<std::string> title_;
    Style style_;
    Handler handler_;
    bool enabled_ = true;
    // Set by the alert that shows the action.
    std::function<void()> changed_;
};

}  // namespace ui
