// The platform's standard alert: a title, a message and a row or column of action buttons, shown
// as a view controller presented over the current screen (over full screen, cross-dissolving).
//
// The alert style shows a rounded panel of kAlertWidth points in the middle of the screen over a
// dimmed background: the title in bold, the message below, then the buttons, side by side when
// there are exactly two whose titles fit, else one under the other; a cancel action comes last
// (on the left when side by side). The action-sheet style shows the panel at the bottom, with
// the cancel action in a panel of its own below the others; on a tablet, an action sheet given a
// popover anchor (popoverSourceView) stands beside that view instead, as a popover would, both
// panels together, at a popover's width (the alert style and a phone keep their places). Destructive actions are red, the
// preferred action (else the cancel action) bold, disabled ones grey.
//
// Picking an action (its button's touch-up-inside, or tapAction) dismisses the alert and then,
// once the dismissal has ended, runs the action's handler; the alert takes no second pick. An
// alert that is not presented runs the handler at once.
#pragma once

#include "platform/ui/AlertAction.h"
#include "platform/ui/ViewController.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ui {

class Button;
class Label;
class View;
class VisualEffectView;

class AlertController : public ViewController {
public:
    enum class Style : int { actionSheet = 0, alert = 1 };
    static std::optional<Style> styleFromRaw(int raw);

    static constexpr double kAlertWidth = 270;
    static constexpr double kButtonHeight = 44;
    static constexpr double kSheetButtonHeight = 57;
    static constexpr double kSheetPopoverWidth = 320;

    AlertController(std::optional<std::string> title, std::optional<std::string> message, Style preferredStyle);
    static std::shared_ptr<AlertController> make(std::optional<std::string> title,
                                                 std::optional<std::string> message,
                                                 Style preferredStyle = Style::alert);
    ~AlertController() override;

    const std::optional<std::string>& title() const { return title_; }
    void setTitle(std::optional<std::string> title);
    const std::optional<std::string>& message() const { return message_; }
    void setMessage(std::optional<std::string> message);
    Style preferredStyle() const { return style_; }
    // On a tablet, the view an action sheet stands beside.
    std::weak_ptr<View> popoverSourceView;

    // Adds an action (and its button). A second cancel action is refused with a log message.
    // Returns whether it was added.
    bool addAction(const std::shared_ptr<AlertAction>& action);
    const std::vector<std::shared_ptr<AlertAction>>& actions() const { return actions_; }
    // The action shown as the preferred one; only an action of this alert can be.
    std::shared_ptr<AlertAction> preferredAction() const { return preferredAction_.lock(); }
    void setPreferredAction(const std::shared_ptr<AlertAction>& action);

    // Picks an action as a tap on its button would. Returns false, doing nothing, for an index or
    // title of no action, a disabled action, or an alert already picked from.
    bool tapAction(std::size_t index);
    bool tapAction(std::string_view title);

    // The button of an action (after the view has loaded), for tests and layout checks.
    std::shared_ptr<Button> buttonForAction(std::size_t index);
    // The panel that holds the title, message and buttons (the action sheet's main panel).
    std::shared_ptr<VisualEffectView> panel();

    void loadView() override;
    // The buttons take the tint the view has when it is shown (its owner may tint it after it
    // has loaded).
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;

private:
    struct ActionButton {
        std::shared_ptr<AlertAction> action;
        std::shared_ptr<Button> button;
    };
    void rebuildContent();
    void styleButtons();
    void layoutAlert();
    void layoutActionSheet();
    std::vector<std::size_t> buttonOrder() const;

    std::optional<std::string> title_;
    std::optional<std::string> message_;
    Style style_;
    std::vector<std::shared_ptr<AlertAction>> actions_;
    std::weak_ptr<AlertAction> preferredAction_;
    bool picked_ = false;

    std::shared_ptr<VisualEffectView> panel_;
    std::shared_ptr<VisualEffectView> cancelPanel_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<Label> messageLabel_;
    std::vector<std::shared_ptr<Button>> buttons_;  // one per action, in the order of actions_
    std::vector<std::shared_ptr<View>> separators_;
};

}  // namespace ui
