#pragma once
// The first cell of the camera specifications: the device's name and how many cameras it has.

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class IntroCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "introCell";

    IntroCell() : ui::TableViewCell(kReuseIdentifier) {}
    static std::shared_ptr<IntroCell> make();

    // The device's name and its count of cameras.
    void showDevice(const std::string& deviceName, const std::string& cameras);

    double heightForWidth(double width) override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& deviceLabel() const { return deviceLabel_; }
    const std::shared_ptr<ui::Label>& camerasLabel() const { return camerasLabel_; }
private:
    std::shared_ptr<ui::Label> deviceLabel_;
    std::shared_ptr<ui::Label> camerasLabel_;
};
