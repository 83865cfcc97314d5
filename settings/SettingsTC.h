#pragma once
// The settings table at the root of the settings sheet: the settings as rows in sections, built
// once when the view loads from what the device can do. Switch rows and the copyright row open on
// a tap to show their description (the copyright row also its text field); normal rows run their
// action. The social footer stands under the first section, and the bar's close button closes the
// sheet.

#include "common/SettingsKey.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/VisualEffectView.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace defaults {
class UserDefaults;
}
class SettingsCell;

class SettingsTC : public ui::TableViewController {
public:
    // One row.
    struct SettingsStruct {
        std::optional<std::string> title;
        std::optional<int> iconKey;
        // The key a switch row's switch holds; its default is the switch's position while unset.
        std::optional<SettingsKey<bool>> switchKey;
        // The key a text row's text is stored under.
        std::optional<SettingsKey<std::optional<std::string>>> textKey;
        std::optional<std::string> description;
        std::optional<std::string> action;
        std::optional<bool> showSwitch;
        std::optional<bool> showInfoButton;
        std::optional<std::string> cellID;
    };

    SettingsTC();

    // The rows of each section, as the settings store last built them.
    const std::vector<std::vector<SettingsStruct>>& cellDescriptors() const { return cellDescriptors_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;
    void viewSafeAreaInsetsDidChange() override;
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
    ui::StatusBarAnimation preferredStatusBarUpdateAnimation() const override { return ui::StatusBarAnimation::slide; }

    int numberOfSections(ui::TableView& tableView) override;
    int numberOfRows(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    double heightForHeader(ui::TableView& tableView, int section) override;
    double heightForFooter(ui::TableView& tableView, int section) override;
    std::shared_ptr<ui::View> viewForFooter(ui::TableView& tableView, int section) override;
    void didHighlightRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didUnhighlightRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    void didSelectRow(ui::TableView& tableView, ui::IndexPath indexPath) override;

    // Builds the sections from the settings store.
    void buildCellDescriptors();
    // Whether a row shows its description (kept per row, whatever cell shows it).
    bool isRowOpen(ui::IndexPath indexPath) const { return openRows_.count(indexPath) > 0; }
    // The close button's action.
    void closeSettings();
    // The action of a normal row (the row actions).
    void performRowAction(const std::string& action);
    // Removes the keys that keep the quick guides and notices from showing again.
    void resetQuickGuides();

private:
    // The blur of the appearance; a light sheet also lays white at `lightWash` over it.
    void applyBlur(bool dark, double lightWash);
    // The close button's picture, for the sheet's light or dark appearance.
    void drawCloseButton();
    void setRowOpen(const std::shared_ptr<SettingsCell>& cell, ui::IndexPath indexPath, bool open);

    std::shared_ptr<defaults::UserDefaults> settings_;
    std::shared_ptr<ui::VisualEffectView> blurEffectView_;
    std::vector<std::vector<SettingsStruct>> cellDescriptors_;
    // The switch row a tap opened last.
    std::optional<ui::IndexPath> previousOpenRow_;
    bool isHEIFSupported_ = false;
    bool isRawSupported_ = false;
    bool isMaxResolutionSupported_ = false;
    std::set<ui::IndexPath> openRows_;
    // The transition under way when a row last ran its action. A screen asked for during a
    // transition comes once it has ended; a second tap on a row meanwhile asks for nothing more.
    std::weak_ptr<ui::TransitionCoordinator> rowActionDuring_;
    // The page a row last pushed. A push slides without a transition coordinator: while that page
    // is still sliding in, a second tap pushes nothing more.
    std::weak_ptr<ui::ViewController> rowActionPage_;
};
