#pragma once
// The About page of the settings sheet: the application's animated icon and version over a
// description of the product, then the development team. A long press on a team entry flips its
// name into the row with a light tap of haptics.

#include "onboarding/IconView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/VisualEffectView.h"

#include <memory>
#include <optional>
#include <string>

class AboutOrvelaTC : public ui::TableViewController {
public:
    // A member of the team: the name and the role, shown as they stand.
    struct TeamEntry {
        const char* name;
        const char* role;
    };
    static constexpr TeamEntry kTeam[2] = {{"Mira Lindqvist", "UI/UX"}, {"Tomas Reyes", "Code/UX"}};
    // The header of the first section holds the icon and the version above the description.
    static constexpr double kIconHeaderHeight = 278;

    AboutOrvelaTC();

    // The version line under the icon, and the blur behind the table.
    const std::shared_ptr<ui::Label>& versionLabel() const { return versionLabel_; }
    const std::shared_ptr<IconView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::VisualEffectView>& blurEffectView() const { return blurEffectView_; }

    // Sets the title; the storyboard calls it once the page is made.
    void awakeFromNib();
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewSafeAreaInsetsDidChange() override;
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

    int numberOfSections(ui::TableView&) override { return 2; }
    int numberOfRows(ui::TableView&, int section) override { return section == 0 ? 1 : 2; }
    std::optional<std::string> titleForHeader(ui::TableView& tableView, int section) override;
    double heightForHeader(ui::TableView& tableView, int section) override;
    void willDisplayHeaderView(ui::TableView& tableView, ui::View& view, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, ui::IndexPath indexPath) override;
    bool shouldHighlightRow(ui::TableView&, ui::IndexPath) override { return false; }

    // The long-press recogniser's action.
    void handleLongPressGesture(ui::GestureRecognizer& recognizer);

    // The three paragraphs of the description, joined by blank lines.
    static std::string aboutText();

private:
    void applyAppearance(bool dark);
    std::shared_ptr<IconView> iconView_;
    std::shared_ptr<ui::Label> versionLabel_;
    std::shared_ptr<ui::VisualEffectView> blurEffectView_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPress_;
};
