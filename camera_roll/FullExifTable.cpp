/*
 * Turns a FullExifTableModel into a table view with self-sizing rows and blurred section headers.
 * The make function builds the table, gives it a Source that acts as both data source and
 * delegate, and registers the cell and header classes that Source later dequeues by name. Source
 * answers with rows and titles from its own copy of the model and passes scrolling and the end of
 * a drag on to the caller's handlers. Section 0 is the general section, so section n reads entry n
 * - 1 of the nested arrays throughout.
 */
#include "camera_roll/FullExifTable.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/VisualEffectView.h"

#include "camera_roll/ExifCardStyle.h"
#include "common/SharedBlurEffects.h"
#include "platform/ui/VibrancyEffect.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace full_exif_table {

gfx::Font bodyFont(const char* name) { return exif_card::namedFont(name, 17); }

// Works byte by byte, so "Exif" becomes "EXIF". Taking each byte as unsigned char matters: toupper
// is undefined for negative values, which the bytes of non-ASCII text can be where char is signed.
std::string capitals(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

class FullExifTableCell : public ui::TableViewCell {
public:
    FullExifTableCell();
    std::shared_ptr<ui::Label> leftLabel, rightLabel;
    double heightForWidth(double width) override;
    void layoutSubviews() override;
    void prepareForReuse() override;
};

class FullExifTableHeader : public ui::TableViewHeaderFooterView {
public:
    FullExifTableHeader();
    std::shared_ptr<ui::Label> headerLabel;
    // Behind the label: the rows that pass under a header held at the top show blurred.
    std::shared_ptr<ui::VisualEffectView> blurView;
    void layoutSubviews() override;
    void prepareForReuse() override;
    void traitCollectionDidChange(const ui::TraitCollection& previous) override;
};

// Holds no pointer to the table, which arrives as an argument of each call; the table can
// therefore own its source without a cycle.
class Source : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    explicit Source(FullExifTableModel m) : model(std::move(m)) {}
    FullExifTableModel model;

    int numberOfSections(ui::TableView&) override { return model.numberOfSections; }
    int numberOfRows(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, ui::IndexPath indexPath) override;
    double heightForRow(ui::TableView&, ui::IndexPath) override { return ui::TableView::automaticDimension; }
    double heightForHeader(ui::TableView&, int) override { return ui::TableView::automaticDimension; }
    std::shared_ptr<ui::View> viewForHeader(ui::TableView& table, int section) override;
    bool shouldHighlightRow(ui::TableView&, ui::IndexPath) override { return false; }
    void didScroll(ui::TableView& table) override {
        // The handlers are optional, and calling an empty std::function would throw, hence the
        // test here and in willEndDragging.
        if (handlers.didScroll) handlers.didScroll(table.contentOffset().y);
    }
    void willEndDragging(ui::TableView&) override {
        if (handlers.willEndDragging) handlers.willEndDragging();
    }
    FullExifTable::PullHandlers handlers;
};

// The table that owns the source it shows.
class OwningTableView : public ui::TableView {
public:
    std::shared_ptr<Source> source;
};

FullExifTableCell::FullExifTableCell() : leftLabel(std::make_shared<ui::Label>()), rightLabel(std::make_shared<ui::Label>()) {
    setBackgroundColor(gfx::Color::clear());
    for (const auto& l : {leftLabel, rightLabel}) {
        l->setTextColor(gfx::Color::label().withAlphaComponent(0.6));
        l->setNumberOfLines(0);
        l->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
        l->setFont(bodyFont("SofiaSansSemiCondensed-Regular_Medium"), ui::TextStyle::body);
        l->setAdjustsFontForContentSizeCategory(true);
        contentView()->addSubview(l);
    }
    leftLabel->setTextAlignment(ui::TextAlignment::left);
    rightLabel->setTextAlignment(ui::TextAlignment::right);
}

// Measures both texts at the widths layoutSubviews gives them; the two must change together or
// wrapped text is cut off. At width 320 the key gets 160 and the value 320 - 16 - 160 - 4 - 16 =
// 124. If they need 20 and 40.5 points, the row is 41 + 20 = 61 high.
double FullExifTableCell::heightForWidth(double width) {
    const double keyWidth = width / 2;
    const double valueWidth = std::max(0.0, width - 16 - keyWidth - 4 - 16);
    const double key = leftLabel->sizeThatFits({keyWidth, 0}).height;
    const double value = rightLabel->sizeThatFits({valueWidth, 0}).height;
    return std::ceil(std::max(key, value)) + 20;
}

void FullExifTableCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    // At width 320 the key runs from 16 to 176 and the value from 180 to 304, which leaves 16
    // points at the right edge. The 10 points above and below are the 20 that heightForWidth adds.
    leftLabel->setFrame({16, 10, w / 2, h - 20});
    rightLabel->setFrame({16 + w / 2 + 4, 10, std::max(0.0, w - 16 - w / 2 - 4 - 16), h - 20});
}

void FullExifTableCell::prepareForReuse() {
    ui::TableViewCell::prepareForReuse();
    leftLabel->setText("");
    rightLabel->setText("");
}

FullExifTableHeader::FullExifTableHeader()
    : headerLabel(std::make_shared<ui::Label>()),
      blurView(ui::VisualEffectView::make(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::systemMaterial))) {
    setTintColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    // Added before the label, so that the blur lies behind the text.
    contentView()->addSubview(blurView);
    headerLabel->setFont(bodyFont("SofiaSansSemiCondensed-Regular"), ui::TextStyle::body);
    headerLabel->setAdjustsFontForContentSizeCategory(true);
    headerLabel->setTextAlignment(ui::TextAlignment::left);
    headerLabel->setTextColor(gfx::Color::label());
    contentView()->addSubview(headerLabel);
    // The 24 points are the 12 above and 12 below the label in layoutSubviews: a line height of
    // 20.4 gives 21 + 24 = 45, and the label gets its 21 back.
    setFrame({0, 0, 320, std::ceil(headerLabel->font().lineHeight()) + 24});
}

void FullExifTableHeader::layoutSubviews() {
    ui::TableViewHeaderFooterView::layoutSubviews();
    const double w = bounds().size.width, h = bounds().size.height;
    blurView->setFrame(contentView()->bounds());
    headerLabel->setFrame({16, 12, std::max(0.0, w - 16), std::max(0.0, h - 24)});
}

void FullExifTableHeader::prepareForReuse() { headerLabel->setText(""); }

void FullExifTableHeader::traitCollectionDidChange(const ui::TraitCollection& previous) {
    ui::TableViewHeaderFooterView::traitCollectionDidChange(previous);
    // Traits other than the light or dark style change too, such as the text size; those leave the
    // blur as it is.
    if (previous.userInterfaceStyle == traitCollection().userInterfaceStyle) return;
    blurView->setEffect(exif_card::isDark(traitCollection()) ? app::darkBlurEffect() : app::lightBlurEffect());
}

int Source::numberOfRows(ui::TableView&, int section) {
    if (section == 0) return static_cast<int>(model.keyArrayForGeneral.size());
    const auto s = static_cast<std::size_t>(section - 1);
    // A section beyond the nested arrays has no rows, so cellForRow is not asked for one there.
    return s < model.keyArrays.size() ? static_cast<int>(model.keyArrays[s].size()) : 0;
}

std::shared_ptr<ui::TableViewCell> Source::cellForRow(ui::TableView& table, ui::IndexPath indexPath) {
    // The name must match the one registered in make. If no cell of this class comes back, the
    // result is null.
    auto cell = std::dynamic_pointer_cast<FullExifTableCell>(table.dequeueReusableCell("exifFullCell"));
    if (!cell) return cell;
    const auto row = static_cast<std::size_t>(indexPath.row());
    if (indexPath.section == 0) {
        cell->leftLabel->setText(model.keyArrayForGeneral.at(row));
        cell->rightLabel->setText(model.valueArrayForGeneral.at(row));
    } else {
        const auto s = static_cast<std::size_t>(indexPath.section - 1);
        // The at calls throw when an index is out of range, so the key and value arrays must have
        // the same shape; FullExifTableModel::load fills them in step.
        cell->leftLabel->setText(model.keyArrays.at(s).at(row));
        cell->rightLabel->setText(model.valueArrays.at(s).at(row));
    }
    return cell;
}

std::shared_ptr<ui::View> Source::viewForHeader(ui::TableView& table, int section) {
    auto header = std::dynamic_pointer_cast<FullExifTableHeader>(table.dequeueReusableHeaderFooterView("tableHeader"));
    if (!header) return header;
    // The general title is fixed text, as the model keeps titles for nested dictionaries only:
    // section 1 takes title 0.
    header->headerLabel->setText(section == 0 ? "GENERAL"
                                              : capitals(model.sectionHeaderTitleArray.at(static_cast<std::size_t>(section - 1))));
    return header;
}

}  // namespace full_exif_table

namespace FullExifTable {

void applySeparatorEffect(ui::View& table, bool dark) {
    // The card knows its table just as a ui::View, hence the cast; a view of another kind is left
    // unchanged.
    if (auto* list = dynamic_cast<ui::TableView*>(&table))
        list->setSeparatorEffect(ui::VibrancyEffect::effectForBlurEffect(dark ? app::darkBlurEffect() : app::lightBlurEffect()));
}

std::shared_ptr<ui::View> make(const FullExifTableModel& model, PullHandlers handlers, bool dark) {
    auto table = std::make_shared<full_exif_table::OwningTableView>();
    table->source = std::make_shared<full_exif_table::Source>(model);
    // Set before the table gets its delegate, so that the first scroll notice already finds the
    // handlers.
    table->source->handlers = std::move(handlers);
    // Pulling past the top is what gives the negative offsets from which the card works out its
    // pull to close.
    table->setBouncesAtTop(true);
    table->setDataSource(table->source);
    table->setDelegate(table->source);
    table->setBackgroundColor(gfx::Color::clear());
    table->setRowHeight(ui::TableView::automaticDimension);
    table->setEstimatedRowHeight(44);
    // Leaves 120 points free below the last row, so that it can be scrolled up clear of the bottom
    // edge.
    table->setContentInset({0, 0, 120, 0});
    // With automatic insets the resting offset could lie below 0, and the card, which measures a
    // pull from 0, would take that for the start of one.
    table->setContentInsetAdjustmentBehavior(ui::ContentInsetAdjustmentBehavior::never);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::singleLine);
    // Lines up with the 16-point side margins of the row texts.
    table->setSeparatorInset({0, 16, 0, 16});
    table->registerCell("exifFullCell",
                        [] { return std::make_shared<full_exif_table::FullExifTableCell>(); });
    table->registerHeaderFooter("tableHeader",
                                [] { return std::make_shared<full_exif_table::FullExifTableHeader>(); });
    table->setAccessibilityLabel("Full Metadata Table");
    applySeparatorEffect(*table, dark);
    return table;
}

}  // namespace FullExifTable
