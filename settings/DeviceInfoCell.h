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

    std::shared_ptr<SettingsIconView> leftIconView;
    std::shared_ptr<ui::Label> leftLabel;
    std::shared_ptr<ui::Label> rightLabel;

    void prepareForReuse() override;
    double heightForWidth(double width) override;
    void layoutSubviews() override;
};
