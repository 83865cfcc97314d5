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

    std::shared_ptr<ui::Label> title;
    std::shared_ptr<ui::Label> subtitle;

    void prepareForReuse() override;
    double heightForWidth(double width) override;
    void layoutSubviews() override;
};
