/*
 * Shows a title that wraps over as many lines as it needs, with margins of 12 points at the sides
 * and 8 above and below, inside the safe area. Measuring and layout take off the same margins, and
 * a change to one has to be made to the other or long titles lose their last line.
 */
#include "settings/CameraHeader.h"

#include "platform/ui/FontMetrics.h"

#include <algorithm>
#include <cmath>

std::shared_ptr<CameraHeader> CameraHeader::make() {
    auto header = std::make_shared<CameraHeader>();
    header->cameraLabel_ = ui::Label::make();
    const auto font = gfx::Font::named("SofiaSansSemiCondensed-Regular", 18).value_or(gfx::Font::systemFont(18));
    header->cameraLabel_->setFont(font, ui::TextStyle::callout);
    header->cameraLabel_->setAdjustsFontForContentSizeCategory(true);
    header->cameraLabel_->setNumberOfLines(0);
    header->cameraLabel_->setTextColor(gfx::Color::named("Tint").value_or(gfx::Color(0.9, 0.53, 0)));
    header->contentView()->addSubview(header->cameraLabel_);
    return header;
}

gfx::Size CameraHeader::sizeThatFits(gfx::Size size) const {
    const auto safe = safeAreaInsets();
    const double width = std::max(0.0, size.width - 24 - safe.left - safe.right);
    const auto text = cameraLabel_->sizeThatFits({width, 0});
    // The height is at least one line, even for an empty title. A text 21.6 points high is rounded
    // up to 22 and gives 38.
    return {size.width, std::ceil(std::max(text.height, cameraLabel_->font().lineHeight())) + 16};
}

void CameraHeader::layoutSubviews() {
    ui::TableViewHeaderFooterView::layoutSubviews();
    const auto b = bounds();
    const auto safe = safeAreaInsets();
    cameraLabel_->setFrame({12 + safe.left, 8, std::max(0.0, b.size.width - 24 - safe.left - safe.right), std::max(0.0, b.size.height - 16)});
}

void CameraHeader::showTitle(const std::string& title) { cameraLabel_->setText(title); }
