#pragma once
// A row of the camera specifications: the capability's icon and title on the left, its value
// (a tick, a cross or a text) on the right.

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "artwork/SettingsIconView.h"

class DeviceInfoCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "Device Info Cell";

    DeviceInfoCell() : ui::TableViewCell(kReuseIdentifier) {}
    static std::shared_ptr<DeviceInfoCell> make();

    // One specification: its icon and name, and its value in the value's font and colour.
    void showRow(SettingsIconViewIconType icon, const std::string& name, const std::string& value,
                 const gfx::Font& valueFont, const gfx::Color& valueColor);

    void prepareForReuse() override;
    double heightForWidth(double width) override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& leftLabel() const { return leftLabel_; }
    const std::shared_ptr<ui::Label>& rightLabel() const { return rightLabel_; }
private:
    std::shared_ptr<SettingsIconView> leftIconView_;
    std::shared_ptr<ui::Label> leftLabel_;
    std::shared_ptr<ui::Label> rightLabel_;
};
