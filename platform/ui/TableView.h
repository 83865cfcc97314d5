#pragma once
// A vertical list of rows in sections, with optional section headers and footers, that scrolls by
// drag. The data source says how many sections and rows there are and gives the cell of a row;
// the delegate gives heights and header/footer views and hears highlights and selections.
//
// Cells: only the rows that lie in the visible part of the list have a cell. Cells are made by
// the factory registered for their reuse identifier and go back to a reuse pool when their row
// leaves the screen or is reloaded; dequeueReusableCell() takes one from the pool (after its
// prepareForReuse()) or makes a new one. An identifier with no factory logs and gives none.
//
// Heights: a row's height is the delegate's, or with the automatic dimension the cell's own
// heightForWidth() at the table's width, measured when the row gets its cell and again for the
// visible rows at endUpdates(); a row not yet measured counts with the estimated height. Headers
// and footers with the automatic dimension take their view's height, or nothing without a view.
//
// Separators: a hairline along the bottom of each row but the last of its section (none above
// a section's first row, none below its last), from separatorInset.left to separatorInset.right
// within the safe area's sides: 16 points from the leading edge, as the cells' text, unless the
// inset is set. Its colour is the separator colour set, else the system's for the table's
// appearance and contrast. Drawn through a separator effect (a vibrancy over a blur), the line
// takes the system colour as it shows over that blur: the dark one over a dark blur, the light
// one over a light blur, whatever the table's appearance. The none style draws no separators.
//
// Scrolling: the content offset is the content point at the top of the bounds; it runs from
// minus the adjusted top inset to the end of the content plus the adjusted bottom inset. A touch
// that moves more than kDragThreshold points scrolls and takes back its highlight; one that lifts
// without moving selects its row.

#include "platform/ui/ContentInsetAdjustmentBehavior.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffect.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {

class TableView;

class TableViewDataSource {
public:
    virtual ~TableViewDataSource() = default;
    virtual int numberOfSections(TableView& tableView) { return 1; }
    virtual int numberOfRows(TableView& tableView, int section) = 0;
    virtual std::shared_ptr<TableViewCell> cellForRow(TableView& tableView, IndexPath indexPath) = 0;
};

class TableViewDelegate {
public:
    virtual ~TableViewDelegate() = default;
    virtual double heightForRow(TableView& tableView, IndexPath indexPath);
    virtual double estimatedHeightForRow(TableView& tableView, IndexPath indexPath);
    virtual double heightForHeader(TableView& tableView, int section);
    virtual double heightForFooter(TableView& tableView, int section);
    virtual std::shared_ptr<View> viewForHeader(TableView& tableView, int section) { return nullptr; }
    // A section's title: shown in a plain header view when viewForHeader gives none.
    virtual std::optional<std::string> titleForHeader(TableView& tableView, int section) { return std::nullopt; }
    // A header view about to come on screen (each time it is added to the table).
    virtual void willDisplayHeaderView(TableView& tableView, View& view, int section) {}
    // A header view taken off the table (scrolled out of what shows, or reloaded).
    virtual void didEndDisplayingHeaderView(TableView& tableView, View& view, int section) {}
    virtual std::shared_ptr<View> viewForFooter(TableView& tableView, int section) { return nullptr; }
    virtual bool shouldHighlightRow(TableView& tableView, IndexPath indexPath) { return true; }
    virtual void didHighlightRow(TableView& tableView, IndexPath indexPath) {}
    virtual void didUnhighlightRow(TableView& tableView, IndexPath indexPath) {}
    virtual void didSelectRow(TableView& tableView, IndexPath indexPath) {}
    // Pull past the top (with setBouncesAtTop): the content offset moved under a drag or settled
    // back, and the finger lifted after a drag (before the list settles back).
    virtual void didScroll(TableView& tableView) {}
    virtual void willEndDragging(TableView& tableView) {}
};

enum class TableViewCellSeparatorStyle { none = 0, singleLine = 1 };

class TableView : public View {
public:
    enum class Style { plain = 0, grouped = 1, insetGrouped = 2 };
    static constexpr double kSeparatorLeadingInset = 16;
    static constexpr double automaticDimension = -1;
    static constexpr double kDragThreshold = 8;

    explicit TableView(Style style = Style::plain);
    ~TableView() override;
    static std::shared_ptr<TableView> make(Style style = Style::plain);

    Style style() const { return style_; }

    void setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource);
    void setDelegate(const std::shared_ptr<TableViewDelegate>& delegate);

    // ---- Cells -------------------------------------------------------------------------------
    using CellFactory = std::function<std::shared_ptr<TableViewCell>()>;
    using HeaderFooterFactory = std::function<std::shared_ptr<TableViewHeaderFooterView>()>;
    void registerCell(const std::string& identifier, CellFactory factory);
    void registerHeaderFooter(const std::string& identifier, HeaderFooterFactory factory);
    std::shared_ptr<TableViewCell> dequeueReusableCell(const std::string& identifier);
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterView(const std::string& identifier);

    // The cell of a visible row, or null.
    std::shared_ptr<TableViewCell> cellForRow(IndexPath indexPath) const;
    std::vector<std::shared_ptr<TableViewCell>> visibleCells() const;
    std::vector<IndexPath> indexPathsForVisibleRows() const;
    std::optional<IndexPath> indexPathForCell(const TableViewCell& cell) const;
    // The row under a point of the table's own coordinates.
    std::optional<IndexPath> indexPathForRow(gfx::Point point);
    // A row's rectangle in content coordinates (zero for a row that does not exist).
    gfx::Rect rectForRow(IndexPath indexPath);
    // The header or footer view shown for a section, or null.
    std::shared_ptr<View> headerView(int section) const;
    std::shared_ptr<View> footerView(int section) const;

    int numberOfSections();
    int numberOfRows(int section);

    // ---- Changes -----------------------------------------------------------------------------
    void reloadData();
    void reloadRows(const std::vector<IndexPath>& indexPaths);
    // Between the two, changes to the cells are gathered; endUpdates measures the visible rows
    // again and moves the rows to their new places.
    void beginUpdates();
    void endUpdates();

    // ---- Sizes -------------------------------------------------------------------------------
    double rowHeight() const { return rowHeight_; }
    void setRowHeight(double height);
    double estimatedRowHeight() const { return estimatedRowHeight_; }
    void setEstimatedRowHeight(double height) { estimatedRowHeight_ = height; }
    gfx::Size contentSize();

    // ---- Scrolling ---------------------------------------------------------------------------
    gfx::Point contentOffset() const { return offset_; }
    void setContentOffset(gfx::Point offset);
    EdgeInsets contentInset() const { return contentInset_; }
    void setContentInset(const EdgeInsets& inset);
    ContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const { return adjustment_; }
    void setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior);
    // The content inset plus, with automatic adjustment, the safe-area insets.
    EdgeInsets adjustedContentInset() const;
    EdgeInsets verticalScrollIndicatorInsets() const { return indicatorInsets_; }
    void setVerticalScrollIndicatorInsets(const EdgeInsets& insets) { indicatorInsets_ = insets; }
    bool automaticallyAdjustsScrollIndicatorInsets() const { return adjustsIndicators_; }
    void setAutomaticallyAdjustsScrollIndicatorInsets(bool adjusts) { adjustsIndicators_ = adjusts; }
    bool isDragging() const { return dragging_; }
    // Pull past the top: a drag may pull the list down beyond its top, the list following half
    // the finger's travel there, and it settles back when the finger lifts. Off by default.
    bool bouncesAtTop() const { return bouncesAtTop_; }
    void setBouncesAtTop(bool bounces) { bouncesAtTop_ = bounces; }

    // ---- Appearance --------------------------------------------------------------------------
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);
    TableViewCellSeparatorStyle separatorStyle() const { return separatorStyle_; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    // The colour set, or none for the system's.
    const std::optional<gfx::Color>& separatorColor() const { return separatorColor_; }
    void setSeparatorColor(std::optional<gfx::Color> color);
    // Only its left and right count.
    EdgeInsets separatorInset() const { return separatorInset_; }
    void setSeparatorInset(const EdgeInsets& inset);
    const std::shared_ptr<VisualEffect>& separatorEffect() const { return separatorEffect_; }
    void setSeparatorEffect(std::shared_ptr<VisualEffect> effect);

    // ---- Selection ---------------------------------------------------------------------------
    std::optional<IndexPath> indexPathForSelectedRow() const { return selected_; }
    void selectRow(std::optional<IndexPath> indexPath);
    void deselectRow(IndexPath indexPath, bool animated);

    // Makes the first responder inside the table give up the keyboard.
    void endEditing();

    void layoutSubviews() override;
    void safeAreaInsetsDidChange() override;
    void traitCollectionDidChange(const TraitCollection& previous) override;
    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

private:
    struct SectionLayout {
        double headerY = 0, headerHeight = 0;
        std::vector<double> rowY, rowHeight;
        double footerY = 0, footerHeight = 0;
    };

    void computeLayout();
    // The delegate's header view for a section, or a plain one with its title, or none.
    std::shared_ptr<View> headerFor(TableViewDelegate& delegate, int section);
    double measuredHeight(IndexPath indexPath);
    void recycle(const std::shared_ptr<TableViewCell>& cell);
    void recycleHeaderFooter(const std::shared_ptr<View>& view);
    void placeVisible(bool animated);
    // Measures the visible rows of automatic height at the table's width (laying their cells out
    // first when asked) and marks the layout for computing again.
    void measureVisibleRows(bool layOutCells);
    double minOffsetY() const;
    double maxOffsetY();
    void unhighlight();
    // Gives each visible cell the separator of its row.
    void placeSeparators();
    gfx::Color shownSeparatorColor() const;

    Style style_;
    std::weak_ptr<TableViewDataSource> dataSource_;
    std::weak_ptr<TableViewDelegate> delegate_;
    std::map<std::string, CellFactory> cellFactories_;
    std::map<std::string, HeaderFooterFactory> headerFooterFactories_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewCell>>> cellPool_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewHeaderFooterView>>> headerFooterPool_;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> visibleCells_;
    std::map<int, std::shared_ptr<View>> headers_;
    std::map<int, std::shared_ptr<View>> footers_;
    std::map<IndexPath, double> measured_;
    std::vector<SectionLayout> layout_;
    bool layoutValid_ = false;
    // The width the rows were last laid out and measured at.
    double laidOutWidth_ = -1;
    bool placing_ = false;
    int updateDepth_ = 0;

    double rowHeight_ = automaticDimension;
    double estimatedRowHeight_ = 44;
    gfx::Point offset_;
    bool offsetChosen_ = false;
    EdgeInsets contentInset_;
    EdgeInsets indicatorInsets_;
    ContentInsetAdjustmentBehavior adjustment_ = ContentInsetAdjustmentBehavior::automatic;
    bool adjustsIndicators_ = true;
    bool bouncesAtTop_ = false;
    std::shared_ptr<View> backgroundView_;
    TableViewCellSeparatorStyle separatorStyle_ = TableViewCellSeparatorStyle::singleLine;
    std::optional<gfx::Color> separatorColor_;
    EdgeInsets separatorInset_{0, kSeparatorLeadingInset, 0, 0};
    std::shared_ptr<VisualEffect> separatorEffect_;
    std::optional<IndexPath> selected_;

    // The touch being followed.
    gfx::Point touchStart_;
    double touchStartOffset_ = 0;
    bool dragging_ = false;
    std::optional<IndexPath> highlighted_;
};

}  // namespace ui
