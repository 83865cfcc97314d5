#pragma once
// The header of a camera's section in the camera specifications: the camera's name in capitals.

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class CameraHeader : public ui::TableViewHeaderFooterView {
public:
    static constexpr const char* kReuseIdentifier = "cameraHeader";

    CameraHeader() : ui::TableViewHeaderFooterView(kReuseIdentifier) {}
    static std::shared_ptr<CameraHeader> make();

    // The camera's name above its rows.
    void showTitle(const std::string& title);

    void prepareForReuse() override { cameraLabel_->setText({}); }
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& cameraLabel() const { return cameraLabel_; }
private:
    std::shared_ptr<ui::Label> cameraLabel_;
};
