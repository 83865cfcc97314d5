#pragma once
// A member of the development team on the About page: the name over the role. The cell's own
// text label is empty until a long press flips the name into it; the row then shows that alone.

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

class SettingsTeamCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "teamTextCell";

    SettingsTeamCell() : ui::TableViewCell(kReuseIdentifier) {}
    static std::shared_ptr<SettingsTeamCell> make();

    // A member's name and role.
    void showMember(const std::string& name, const std::string& role);

    void prepareForReuse() override;
    double heightForWidth(double width) override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& subtitle() const { return subtitle_; }
private:
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subtitle_;
};
