/*
 * Builds the views of a table's rows and its section headers and footers. Content views and labels
 * are made on first request, and the highlight view on the first highlight call that the selection
 * style lets through. Setters record state and, where geometry is affected, ask for layout; the
 * layoutSubviews() overrides then give the parts their frames. The height calculations use the
 * same side margins as layout, so text is measured at the width it will be given.
 */
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <cmath>

namespace ui {

TableViewCell::TableViewCell(std::string reuseIdentifier) : reuseIdentifier_(std::move(reuseIdentifier)) {
    setBackgroundColor(gfx::Color::dynamic(gfx::Color::white(), gfx::Color::fromWhite(0.11)));
}

TableViewCell::~TableViewCell() = default;

void TableViewCell::makeContentView() {
    if (contentView_) return;
    contentView_ = View::make(bounds());
    insertSubview(contentView_, 0);
}

const std::shared_ptr<View>& TableViewCell::contentView() {
    makeContentView();
    return contentView_;
}

// Merely asking for the label creates it, and from then on heightForWidth() measures text instead
// of returning the minimum at once.
const std::shared_ptr<Label>& TableViewCell::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::make();
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

// The label itself is kept and only its text is emptied, so the font or colour a user gave it
// carries over to the next row.
void TableViewCell::prepareForReuse() {
    setHighlighted(false, false);
    setSelected(false, false);
    if (textLabel_) textLabel_->setText({});
}

// The flag is recorded even with the none style, but the view is then neither made nor updated.
void TableViewCell::setHighlighted(bool highlighted, bool animated) {
    highlighted_ = highlighted;
    if (selectionStyle_ == TableViewCellSelectionStyle::none) return;
    if (!highlightView_) {
        highlightView_ = View::make(bounds());
        highlightView_->setBackgroundColor(gfx::Color::dynamic(gfx::Color(0.82, 0.82, 0.84), gfx::Color(0.23, 0.23, 0.24)));
        highlightView_->setUserInteractionEnabled(false);
        insertSubview(highlightView_, 0);
    }
    // Highlight and selection share one view, so clearing one flag must not hide it while the
    // other is still set.
    highlightView_->setHidden(!(highlighted_ || selected_));
}

void TableViewCell::setSelected(bool selected, bool animated) {
    selected_ = selected;
    if (highlightView_) highlightView_->setHidden(!(highlighted_ || selected_));
}

// For example, at width 320 the text is measured at 288; a text height of 40.3 rounds up to 41 and
// gives 63, unless kMinimumHeight is larger.
double TableViewCell::heightForWidth(double width) {
    if (!textLabel_) return kMinimumHeight;
    const auto size = textLabel_->sizeThatFits({std::max(0.0, width - 32), 0});
    return std::max(kMinimumHeight, std::ceil(size.height) + 22);
}

// An equal separator returns early and so causes no new layout. The colour applies at once, while
// insets and thickness wait for layoutSubviews().
void TableViewCell::setSeparator(const std::optional<Separator>& separator) {
    if (separator_ == separator) return;
    separator_ = separator;
    if (!separator_) {
        if (separatorView_) separatorView_->removeFromSuperview();
        separatorView_.reset();
        return;
    }
    if (!separatorView_) separatorView_ = View::make();
    separatorView_->setBackgroundColor(separator_->color);
    setNeedsLayout();
}

void TableViewCell::layoutSubviews() {
    makeContentView();
    const auto b = bounds();
    contentView_->setFrame(b);
    if (highlightView_) highlightView_->setFrame(b);
    if (textLabel_) textLabel_->setFrame({16, 0, std::max(0.0, b.size.width - 32), b.size.height});
    // In a cell 320 by 44, a left inset of 16, no right inset and a thickness of 0.5 give a line
    // at x 16, y 43.5, 304 wide. It is added again only when it is not already the last subview.
    if (separatorView_ && separator_) {
        const double width = std::max(0.0, b.size.width - separator_->left - separator_->right);
        separatorView_->setFrame({separator_->left, b.size.height - separator_->thickness, width, separator_->thickness});
        // Over whatever the cell's content holds.
        if (separatorView_->superview().get() != this || subviews().back() != separatorView_) addSubview(separatorView_);
    }
    View::layoutSubviews();
}

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : reuseIdentifier_(std::move(reuseIdentifier)) {}

TableViewHeaderFooterView::~TableViewHeaderFooterView() = default;

const std::shared_ptr<View>& TableViewHeaderFooterView::contentView() {
    if (!contentView_) {
        contentView_ = View::make(bounds());
        insertSubview(contentView_, 0);
    }
    return contentView_;
}

const std::shared_ptr<Label>& TableViewHeaderFooterView::textLabel() {
    if (!textLabel_) {
        textLabel_ = Label::make();
        textLabel_->setFont(gfx::Font::systemFont(13));
        textLabel_->setTextColor(gfx::Color::secondaryLabel());
        textLabel_->setNumberOfLines(0);
        contentView()->addSubview(textLabel_);
        setNeedsLayout();
    }
    return textLabel_;
}

// Without text the base class decides. Otherwise the full offered width is returned, and a text
// height of 15.6 gives 16 + 28 = 44.
gfx::Size TableViewHeaderFooterView::sizeThatFits(gfx::Size size) const {
    if (!textLabel_ || textLabel_->text().empty()) return View::sizeThatFits(size);
    const auto safe = safeAreaInsets();
    const double width = std::max(0.0, size.width - 32 - safe.left - safe.right);
    const double text = textLabel_->sizeThatFits({width, 0}).height;
    return {size.width, std::ceil(text) + 28};
}

void TableViewHeaderFooterView::layoutSubviews() {
    contentView()->setFrame(bounds());
    if (textLabel_) {
        const auto b = bounds();
        const auto safe = safeAreaInsets();
        const double width = std::max(0.0, b.size.width - 32 - safe.left - safe.right);
        // The text sits 6 points above the bottom edge: at height 44 with 16 points of text, y is
        // 22. In a view too short for that, the height is cut to the bounds and y stops at 0.
        const double height = std::min(b.size.height, std::ceil(textLabel_->sizeThatFits({width, 0}).height));
        textLabel_->setFrame({16 + safe.left, std::max(0.0, b.size.height - 6 - height), width, height});
    }
    View::layoutSubviews();
}

}  // namespace ui
