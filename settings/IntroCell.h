#pragma once
// The first cell of the camera specifications: the device's name and how many cameras it has.

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class IntroCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "introCell";

    IntroCell() : ui::TableViewCell(kReuseIdentifier) {}
    static std::shared_ptr<IntroCell> make();

    std::shared_ptr<ui::Label> deviceLabel;
    std::shared_ptr<ui::Label> camerasLabel;

    double heightForWidth(double width) override;
    void layoutSubviews() override;
};
