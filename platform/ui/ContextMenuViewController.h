#pragma once
// The open context menu, presented over full screen by its interaction: a dimmed backdrop, the
// lifted copy of the pressed view (or a preview controller's view) and a panel of rows, one per
// action, with the menu's title above them. A row shows its title, subtitle, image and a check
// mark when its action is on; a destructive row is red. Taps go back to the interaction.

#include "platform/ui/Menu.h"
#include "platform/ui/TargetedPreview.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class Button;
class ContextMenuInteraction;

class ContextMenuViewController : public ViewController {
public:
    static constexpr double kPanelWidth = 250;
    static constexpr double kRowHeight = 48;
    static constexpr double kTitleHeight = 32;
    static constexpr double kGroupGap = 8;
    static constexpr double kSpacing = 12;

    ContextMenuViewController(std::weak_ptr<ContextMenuInteraction> interaction, std::shared_ptr<Menu> menu,
                              std::shared_ptr<ViewController> previewController, std::optional<TargetedPreview> preview);

    const std::shared_ptr<Menu>& menu() const { return menu_; }
    // The interaction that opened the menu (none once it is gone).
    std::shared_ptr<ContextMenuInteraction> interaction() const { return interaction_.lock(); }
    const std::shared_ptr<ViewController>& previewController() const { return previewController_; }
    // The rows' actions in the order shown.
    const std::vector<std::shared_ptr<Action>>& actions() const { return actions_; }
    std::shared_ptr<Button> rowForAction(std::size_t index) const;
    // The lifted copy or the preview controller's view, once loaded.
    std::shared_ptr<View> previewView() const { return previewView_; }
    // Picks a row as a tap on it would (tests).
    bool tapAction(std::string_view title);

    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewDidDisappear(bool animated) override;

private:
    void backdropTapped(gfx::Point location);
    gfx::Size previewSize(gfx::Rect area) const;
    double panelHeight() const;

    std::weak_ptr<ContextMenuInteraction> interaction_;
    std::shared_ptr<Menu> menu_;
    std::shared_ptr<ViewController> previewController_;
    std::optional<TargetedPreview> preview_;
    std::vector<std::shared_ptr<Action>> actions_;
    std::vector<bool> groupStarts_;

    std::shared_ptr<View> previewView_;
    std::shared_ptr<View> panel_;
    std::vector<std::shared_ptr<Button>> rows_;
};

}  // namespace ui
