#pragma once
// A row of a table. The cell's own views go into its content view, which fills the cell. A cell
// is made once for a reuse identifier and shown again for other rows: prepareForReuse() runs
// before a cell leaves the reuse pool, so that a reused cell shows nothing of its last row.
//
// Self-sizing: the table asks heightForWidth() when a row's height is automatic; the default is
// the text label's height plus 11 points above and below, and at least 44 points.

#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

enum class TableViewCellSelectionStyle { none = 0, standard = 3 };

class TableViewCell : public View {
public:
    static constexpr double kMinimumHeight = 44;

    explicit TableViewCell(std::string reuseIdentifier = {});
    ~TableViewCell() override;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }

    // The view the cell's content goes into; made with the cell, always its first subview.
    const std::shared_ptr<View>& contentView();
    // The plain title label, made on first use inside the content view.
    const std::shared_ptr<Label>& textLabel();

    virtual void prepareForReuse();

    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }

    // The height the cell needs at that width.
    virtual double heightForWidth(double width);

    // The hairline its table draws along the bottom of the cell's row, over the cell's content:
    // its colour, how far it stays from the cell's left and right sides, and its thickness.
    struct Separator {
        gfx::Color color;
        double left = 0, right = 0, thickness = 0;
        friend bool operator==(const Separator&, const Separator&) = default;
    };
    // Set by the table as it places the cell; none for the last row of a section or a table
    // without separators.
    const std::optional<Separator>& separator() const { return separator_; }
    void setSeparator(const std::optional<Separator>& separator);

    void layoutSubviews() override;

private:
    void makeContentView();

    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<View> highlightView_;
    std::optional<Separator> separator_;
    std::shared_ptr<View> separatorView_;
    bool highlighted_ = false;
    bool selected_ = false;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::standard;
};

// A section's header or footer view, reused as cells are. A table shows one with its text label
// for a section that has a title and no view of its own: the title sits on the header's bottom
// edge, 16 points in from the sides, in the secondary label colour.
class TableViewHeaderFooterView : public View {
public:
    explicit TableViewHeaderFooterView(std::string reuseIdentifier = {});
    ~TableViewHeaderFooterView() override;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    void setReuseIdentifier(std::string identifier) { reuseIdentifier_ = std::move(identifier); }
    const std::shared_ptr<View>& contentView();
    // The title label, made on first use inside the content view.
    const std::shared_ptr<Label>& textLabel();
    virtual void prepareForReuse() {}
    // The title's height with 6 points above and below and 16 more above (a grouped table's
    // spacing), or nothing without a title.
    gfx::Size sizeThatFits(gfx::Size size) const override;
    void layoutSubviews() override;

private:
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
};

}  // namespace ui
