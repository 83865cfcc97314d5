#pragma once
// The About page's description: a wrapping text on the "Background" colour at 40 %.

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <memory>

class SettingsAboutCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "aboutTextCell";

    SettingsAboutCell() : ui::TableViewCell(kReuseIdentifier) {}
    static std::shared_ptr<SettingsAboutCell> make();

    // The description, read-only.
    void showText(const std::string& text);

    double heightForWidth(double width) override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& textView() const { return textView_; }
private:
    std::shared_ptr<ui::Label> textView_;
};
