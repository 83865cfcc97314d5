#pragma once
// A row of the voice-shortcuts page: the action's icon and title on the left, and on the right a
// mark that says whether a voice shortcut exists (a checkmark) or can be added (a plus).

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "artwork/SettingsIconView.h"

#include <memory>

class SiriShortcutCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Siri Shortcuts Cell";
    static constexpr double kRowHeight = 60;

    SiriShortcutCell() : ui::TableViewCell(kReuseIdentifier) {}
    static std::shared_ptr<SiriShortcutCell> make();

    // The shortcut's icon and title.
    void showShortcut(SettingsIconViewIconType icon, const std::string& title);
    // The mark on the right: a checkmark once a voice shortcut exists, else a plus; a screen
    // reader says which.
    void showAdded(bool added);

    // The resting background: "Background" at 40 %.
    static gfx::Color restingBackground();

    void prepareForReuse() override;
    double heightForWidth(double) override { return kRowHeight; }
    void layoutSubviews() override;

private:
    std::shared_ptr<SettingsIconView> leftIconView_;
    std::shared_ptr<ui::Label> leftLabel_;
    std::shared_ptr<SettingsIconView> rightIconView_;
};
