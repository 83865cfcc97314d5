/*
 * Shows a scrolling list of sections and keeps cells only for the rows in view. computeLayout()
 * turns the answers of the data source and delegate into content positions, cached until
 * layoutValid_ is cleared; placeVisible() clamps the offset, recycles the cells that left, asks
 * for the new ones and places headers and footers. Scrolling changes offset_ alone, and every
 * frame is a content position minus that offset. Changes to the content clear layoutValid_ and ask
 * for layout, while touches move the offset and lay out at once. Heights measured from real cells
 * replace the estimates, which is why placing may take several passes.
 */
#include "platform/ui/TableView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Event.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/TraitCollection.h"
#include "platform/ui/VibrancyEffect.h"

#include <algorithm>
#include <cmath>

namespace ui {

double TableViewDelegate::heightForRow(TableView& tableView, IndexPath) { return tableView.rowHeight(); }
double TableViewDelegate::estimatedHeightForRow(TableView& tableView, IndexPath) {
    return tableView.estimatedRowHeight();
}
// The automatic dimension makes computeLayout() take the height from the view itself.
double TableViewDelegate::heightForHeader(TableView&, int) { return TableView::automaticDimension; }
double TableViewDelegate::heightForFooter(TableView&, int) { return TableView::automaticDimension; }

namespace table_view {
// The height a header or footer view asks for at the width, for the automatic dimension.
double naturalHeight(const std::shared_ptr<View>& view, double width) {
    if (!view) return 0;
    // Only the width is a real limit here; a negative answer counts as 0.
    return std::max(0.0, view->sizeThatFits({width, 0}).height);
}
}  // namespace table_view

TableView::TableView(Style style) : style_(style) {
    // Rows partly in view have frames that reach past the bounds, so they must be clipped.
    setClipsToBounds(true);
    // The touch methods read only the first touch of a set.
    setMultipleTouchEnabled(false);
}

TableView::~TableView() = default;

std::shared_ptr<TableView> TableView::make(Style style) { return std::make_shared<TableView>(style); }

void TableView::setDataSource(const std::shared_ptr<TableViewDataSource>& dataSource) {
    // Held weakly, as the delegate is: the caller must keep both alive, and once the data source
    // is gone the next computeLayout() gives no sections.
    dataSource_ = dataSource;
    reloadData();
}

void TableView::setDelegate(const std::shared_ptr<TableViewDelegate>& delegate) {
    delegate_ = delegate;
    reloadData();
}

void TableView::registerCell(const std::string& identifier, CellFactory factory) {
    cellFactories_[identifier] = std::move(factory);
}

void TableView::registerHeaderFooter(const std::string& identifier, HeaderFooterFactory factory) {
    headerFooterFactories_[identifier] = std::move(factory);
}

// A pooled cell is preferred and is reset before it is handed out; the registered factory runs
// only when the pool is empty. Returns null, with a warning, when there is neither, and null
// without one when the factory itself makes nothing.
std::shared_ptr<TableViewCell> TableView::dequeueReusableCell(const std::string& identifier) {
    auto& pool = cellPool_[identifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    const auto factory = cellFactories_.find(identifier);
    if (factory == cellFactories_.end() || !factory->second) {
        foundation::logMessage(foundation::LogLevel::Warning, "no cell registered for identifier " + identifier);
        return nullptr;
    }
    auto cell = factory->second();
    // recycle() files the cell under this identifier, so without it the cell would not come back
    // to the pool it is asked from.
    if (cell) cell->setReuseIdentifier(identifier);
    return cell;
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterView(const std::string& identifier) {
    auto& pool = headerFooterPool_[identifier];
    if (!pool.empty()) {
        auto view = pool.back();
        pool.pop_back();
        view->prepareForReuse();
        return view;
    }
    const auto factory = headerFooterFactories_.find(identifier);
    if (factory == headerFooterFactories_.end() || !factory->second) {
        foundation::logMessage(foundation::LogLevel::Warning, "no header or footer registered for identifier " + identifier);
        return nullptr;
    }
    auto view = factory->second();
    if (view) view->setReuseIdentifier(identifier);
    return view;
}

// Null for a row that is out of view, even when the row exists.
std::shared_ptr<TableViewCell> TableView::cellForRow(IndexPath indexPath) const {
    const auto found = visibleCells_.find(indexPath);
    return found == visibleCells_.end() ? nullptr : found->second;
}

std::vector<std::shared_ptr<TableViewCell>> TableView::visibleCells() const {
    std::vector<std::shared_ptr<TableViewCell>> cells;
    for (const auto& [path, cell] : visibleCells_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows() const {
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visibleCells_) paths.push_back(path);
    return paths;
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell& cell) const {
    for (const auto& [path, each] : visibleCells_)
        if (each.get() == &cell) return path;
    return std::nullopt;
}

std::optional<IndexPath> TableView::indexPathForRow(gfx::Point point) {
    computeLayout();
    // The point is in the table's own coordinates and the layout in content ones. At offset 100 a
    // touch at y 30 looks for 130, which with rows of 44 from 0 is row 2 (88 to 132). A border
    // belongs to the lower row, and x is not looked at.
    const double y = point.y + offset_.y;
    for (std::size_t s = 0; s < layout_.size(); ++s) {
        const auto& section = layout_[s];
        for (std::size_t r = 0; r < section.rowY.size(); ++r)
            if (y >= section.rowY[r] && y < section.rowY[r] + section.rowHeight[r])
                return IndexPath{static_cast<int>(s), static_cast<int>(r)};
    }
    return std::nullopt;
}

// The result is in content coordinates, so the offset must be taken off to get the row's place on
// the table. An index path outside the layout gives an empty rectangle.
gfx::Rect TableView::rectForRow(IndexPath indexPath) {
    computeLayout();
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(layout_.size())) return {};
    const auto& section = layout_[indexPath.section];
    if (indexPath.row() < 0 || indexPath.row() >= static_cast<int>(section.rowY.size())) return {};
    return {0, section.rowY[indexPath.row()], bounds().size.width, section.rowHeight[indexPath.row()]};
}

std::shared_ptr<View> TableView::headerFor(TableViewDelegate& delegate, int section) {
    // The delegate's own view wins over a title; with neither, the section has no header view.
    if (auto view = delegate.viewForHeader(*this, section)) return view;
    const auto title = delegate.titleForHeader(*this, section);
    if (!title) return nullptr;
    auto header = std::make_shared<TableViewHeaderFooterView>();
    header->textLabel()->setText(*title);
    return header;
}

// Between computeLayout() and the next placing this may be a header that was only made to be
// measured and is not a subview yet.
std::shared_ptr<View> TableView::headerView(int section) const {
    const auto found = headers_.find(section);
    return found == headers_.end() ? nullptr : found->second;
}

std::shared_ptr<View> TableView::footerView(int section) const {
    const auto found = footers_.find(section);
    return found == footers_.end() ? nullptr : found->second;
}

int TableView::numberOfSections() {
    // Brings the layout up to date first, so this may call the data source and the delegate, as
    // numberOfRows() may.
    computeLayout();
    return static_cast<int>(layout_.size());
}

int TableView::numberOfRows(int section) {
    computeLayout();
    if (section < 0 || section >= static_cast<int>(layout_.size())) return 0;
    return static_cast<int>(layout_[section].rowY.size());
}

// Leaves visibleCells_ untouched: the caller has to erase or replace the entry, or the cell would
// be both shown and up for reuse.
void TableView::recycle(const std::shared_ptr<TableViewCell>& cell) {
    if (!cell) return;
    cell->removeFromSuperview();
    cellPool_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::recycleHeaderFooter(const std::shared_ptr<View>& view) {
    if (!view) return;
    view->removeFromSuperview();
    // Only reusable header and footer views go to a pool; other views are just taken off the
    // table.
    if (const auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view))
        headerFooterPool_[reusable->reuseIdentifier()].push_back(reusable);
}

void TableView::reloadData() {
    for (const auto& [path, cell] : visibleCells_) recycle(cell);
    visibleCells_.clear();
    const auto delegate = delegate_.lock();
    for (const auto& [section, view] : headers_) {
        // Has to be read before recycling, which takes the view off its superview. Headers made
        // only to be measured are not reported as ended.
        const bool shown = view->superview().get() == this;
        recycleHeaderFooter(view);
        if (shown && delegate) delegate->didEndDisplayingHeaderView(*this, *view, section);
    }
    for (const auto& [section, view] : footers_) recycleHeaderFooter(view);
    headers_.clear();
    footers_.clear();
    // The heights are kept by index path, and after a reload a path may stand for another row.
    measured_.clear();
    // The highlight goes without a call to the delegate. The selection and the offset stay, and
    // placeVisible() applies them to the new cells.
    highlighted_.reset();
    layoutValid_ = false;
    setNeedsLayout();
}

// Drops the cell and the measured height of each row, so the layout at the end asks the data
// source for new cells. The number of rows is asked for again too, since the whole layout is
// recomputed.
void TableView::reloadRows(const std::vector<IndexPath>& indexPaths) {
    for (const auto& path : indexPaths) {
        if (const auto found = visibleCells_.find(path); found != visibleCells_.end()) {
            recycle(found->second);
            visibleCells_.erase(found);
        }
        measured_.erase(path);
    }
    layoutValid_ = false;
    setNeedsLayout();
    layoutIfNeeded();
}

void TableView::beginUpdates() { ++updateDepth_; }

void TableView::endUpdates() {
    // Updates nest, and only the outermost end does the work. An end without a begin leaves the
    // depth at 0 and still measures and places.
    if (updateDepth_ > 0) --updateDepth_;
    if (updateDepth_ > 0) return;
    // The visible cells may have changed what they show: measure them again.
    measureVisibleRows(true);
    placeVisible(true);
}

// Stores the natural heights of the visible cells whose height is automatic and clears the layout
// so they take effect. Rows out of view keep the height they have.
void TableView::measureVisibleRows(bool layOutCells) {
    const double width = bounds().size.width;
    const auto cells = visibleCells_;  // laying a cell out may lay the table out
    for (const auto& [path, cell] : cells) {
        if (layOutCells) cell->layoutIfNeeded();
        // Without a delegate the height is stored even when the table's row height is fixed; that
        // does no harm, because measuredHeight() looks at the fixed height first.
        if (const auto delegate = delegate_.lock();
            !delegate || delegate->heightForRow(*this, path) == automaticDimension)
            measured_[path] = cell->heightForWidth(width);
    }
    layoutValid_ = false;
}

void TableView::setRowHeight(double height) {
    rowHeight_ = height;
    layoutValid_ = false;
    setNeedsLayout();
}

gfx::Size TableView::contentSize() {
    computeLayout();
    double height = 0;
    // Positions are summed from the first header down, so the end of the last footer is the whole
    // height. Insets are not included.
    if (!layout_.empty()) height = layout_.back().footerY + layout_.back().footerHeight;
    return {bounds().size.width, height};
}

// Picks a row's height in order: a fixed one from the delegate or the table, then the one measured
// from its cell, then the estimate. A row not yet shown therefore has its estimate, and the
// content's length may change as rows come into view.
double TableView::measuredHeight(IndexPath path) {
    const auto delegate = delegate_.lock();
    const double fixed = delegate ? delegate->heightForRow(*this, path) : rowHeight_;
    if (fixed != automaticDimension) return std::max(0.0, fixed);
    if (const auto found = measured_.find(path); found != measured_.end()) return found->second;
    return delegate ? delegate->estimatedHeightForRow(*this, path) : estimatedRowHeight_;
}

void TableView::computeLayout() {
    if (layoutValid_) return;
    // Set before the delegate and data source are called: if one of them asks the table for its
    // layout meanwhile, it gets the sections done so far instead of starting this over without
    // end.
    layoutValid_ = true;
    layout_.clear();
    const auto dataSource = dataSource_.lock();
    if (!dataSource) return;
    const auto delegate = delegate_.lock();
    const double width = bounds().size.width;
    const int sections = std::max(0, dataSource->numberOfSections(*this));
    // The running content position. A header of 28, two rows of 44 and no footer give rows at 28
    // and 72 and a footer position of 116, where the next section starts.
    double y = 0;
    for (int s = 0; s < sections; ++s) {
        SectionLayout section;
        section.headerY = y;
        double header = delegate ? delegate->heightForHeader(*this, s) : automaticDimension;
        if (header == automaticDimension && delegate) {
            // The header is made now to be measured, and shown when its section comes into view.
            if (!headers_.count(s))
                if (auto view = headerFor(*delegate, s)) headers_[s] = std::move(view);
            // A section for which headerFor() gave nothing has no view here and gets height 0.
            header = table_view::naturalHeight(headerView(s), width);
        } else if (header == automaticDimension) {
            header = 0;
        }
        section.headerHeight = std::max(0.0, header);
        y += section.headerHeight;
        const int rows = std::max(0, dataSource->numberOfRows(*this, s));
        for (int r = 0; r < rows; ++r) {
            const double h = measuredHeight({s, r});
            // rowY and rowHeight are filled together and must keep the same length, since the rest
            // of the table indexes both by row.
            section.rowY.push_back(y);
            section.rowHeight.push_back(h);
            y += h;
        }
        section.footerY = y;
        double footer = delegate ? delegate->heightForFooter(*this, s) : automaticDimension;
        if (footer == automaticDimension) footer = delegate ? table_view::naturalHeight(footerView(s), width) : 0;
        section.footerHeight = std::max(0.0, footer);
        y += section.footerHeight;
        layout_.push_back(std::move(section));
    }
}

EdgeInsets TableView::adjustedContentInset() const {
    if (adjustment_ == ContentInsetAdjustmentBehavior::never) return contentInset_;
    const auto safe = safeAreaInsets();
    // Only top and bottom take in the safe area. Rows run the full width, and placeSeparators()
    // adds the safe area at the sides for the lines.
    return {contentInset_.top + safe.top, contentInset_.left, contentInset_.bottom + safe.bottom, contentInset_.right};
}

// Negative with an inset: for a top inset of 20 the list rests at offset -20, which puts content
// position 0 at y 20.
double TableView::minOffsetY() const { return -adjustedContentInset().top; }

double TableView::maxOffsetY() {
    // Content of 1000 with a bottom inset of 34 in a table 600 high ends at 434. Content of 300
    // would give -266, so the minimum wins and a short list does not scroll; this also keeps the
    // bounds passed to std::clamp in order.
    const double end = contentSize().height + adjustedContentInset().bottom - bounds().size.height;
    return std::max(minOffsetY(), end);
}

void TableView::setContentOffset(gfx::Point offset) {
    // Stored as given: placeVisible() brings y back into range during the layout below. The
    // delegate is not told of this scroll.
    offset_ = offset;
    // Until an offset is chosen, by this call or a drag, placeVisible() holds the list at its top,
    // also when the insets change.
    offsetChosen_ = true;
    setNeedsLayout();
    layoutIfNeeded();
}

void TableView::setContentInset(const EdgeInsets& inset) {
    // Insets only move the limits of the offset, not the rows, so the computed layout stays valid.
    contentInset_ = inset;
    setNeedsLayout();
}

void TableView::setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior) {
    adjustment_ = behavior;
    setNeedsLayout();
}

void TableView::safeAreaInsetsDidChange() { setNeedsLayout(); }

void TableView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        // Behind the rows at index 0. It takes the table's bounds, not a content position, so it
        // does not scroll.
        insertSubview(backgroundView_, 0);
    }
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style) {
    separatorStyle_ = style;
    // Reaches the visible cells only; cells that come later get their line at the end of
    // placeVisible().
    placeSeparators();
}

void TableView::setSeparatorColor(std::optional<gfx::Color> color) {
    separatorColor_ = std::move(color);
    placeSeparators();
}

void TableView::setSeparatorInset(const EdgeInsets& inset) {
    separatorInset_ = inset;
    placeSeparators();
}

void TableView::setSeparatorEffect(std::shared_ptr<VisualEffect> effect) {
    separatorEffect_ = std::move(effect);
    placeSeparators();
}

void TableView::traitCollectionDidChange(const TraitCollection& previous) {
    View::traitCollectionDidChange(previous);
    // The cells hold a resolved colour and a thickness worked out from the display scale, and both
    // depend on the traits.
    placeSeparators();
}

gfx::Color TableView::shownSeparatorColor() const {
    const TraitCollection traits = traitCollection();
    gfx::InterfaceStyle style =
        traits.userInterfaceStyle == UserInterfaceStyle::dark ? gfx::InterfaceStyle::dark : gfx::InterfaceStyle::light;
    // Through a vibrancy, the line shows as it does over the blur: in the blur's own appearance.
    if (const auto vibrancy = std::dynamic_pointer_cast<VibrancyEffect>(separatorEffect_);
        vibrancy && vibrancy->blurEffect()) {
        // Starts at white, so the light style is used if no white value is written.
        double white = 1, alpha = 1;
        vibrancy->blurEffect()->tintColor().resolved(style).getWhite(&white, &alpha);
        style = white < 0.5 ? gfx::InterfaceStyle::dark : gfx::InterfaceStyle::light;
    }
    const bool high = traits.accessibilityContrast == AccessibilityContrast::high;
    // A colour set on the table goes before the standard one, and only the standard one depends on
    // the contrast setting.
    return separatorColor_.value_or(gfx::Color::separator(high)).resolved(style);
}

void TableView::placeSeparators() {
    const double width = bounds().size.width;
    const auto safe = safeAreaInsets();
    // Traits without a scale fall back to the main screen's.
    const double scale = traitCollection().displayScale > 0 ? traitCollection().displayScale : Screen::main()->scale();
    const gfx::Color color = shownSeparatorColor();
    for (const auto& [path, cell] : visibleCells_) {
        // The last row of a section has no line: of three rows, 0 and 1 get one. A path outside
        // the current layout counts as last too, and is tested first so that layout_ is not
        // indexed out of range.
        const bool last = path.section < 0 || path.section >= static_cast<int>(layout_.size()) ||
                          path.row() + 1 >= static_cast<int>(layout_[path.section].rowY.size());
        if (separatorStyle_ == TableViewCellSeparatorStyle::none || last) {
            cell->setSeparator(std::nullopt);
            continue;
        }
        TableViewCell::Separator line;
        line.color = color;
        line.left = std::clamp(safe.left + separatorInset_.left, 0.0, width);
        line.right = std::clamp(safe.right + separatorInset_.right, 0.0, width);
        // One pixel of the display: a third of a point at scale 3.
        line.thickness = 1 / (scale > 0 ? scale : 1);
        cell->setSeparator(line);
    }
}

// Moves the selection without calling the delegate or scrolling. A row out of view is remembered
// in selected_, and its cell is marked when placeVisible() makes it.
void TableView::selectRow(std::optional<IndexPath> indexPath) {
    if (selected_)
        if (const auto cell = cellForRow(*selected_)) cell->setSelected(false, false);
    selected_ = indexPath;
    if (selected_)
        if (const auto cell = cellForRow(*selected_)) cell->setSelected(true, false);
}

void TableView::deselectRow(IndexPath indexPath, bool animated) {
    // A row other than the selected one is left alone, so a late call cannot clear a newer
    // selection.
    if (selected_ != indexPath) return;
    if (const auto cell = cellForRow(indexPath)) cell->setSelected(false, animated);
    selected_.reset();
}

void TableView::endEditing() {
    const auto first = Responder::currentFirstResponder();
    // A first responder outside this table keeps its focus.
    if (const auto view = std::dynamic_pointer_cast<View>(first); view && view->isDescendantOf(this))
        view->resignFirstResponder();
}

void TableView::layoutSubviews() {
    // At a new width (the device turned) the sections are laid out again: headers asked for
    // again, rows measured again.
    if (bounds().size.width != laidOutWidth_) {
        // Recorded before measuring, so a layout pass set off by it does not come in here again.
        laidOutWidth_ = bounds().size.width;
        measured_.clear();
        // The cells are not laid out first, as they get frames of the new width only in
        // placeVisible(). This also clears layoutValid_, so the headers are measured at the new
        // width even with no row in view.
        measureVisibleRows(false);
    }
    if (backgroundView_) backgroundView_->setFrame(bounds());
    placeVisible(false);
    View::layoutSubviews();
}

// Brings the subviews in line with the offset and the layout: the loop settles which cells,
// headers and footers exist, then the separators and row frames are set once from the final
// positions. With animated set, only the rows' move at the end is animated; headers and footers
// have their frames by then.
void TableView::placeVisible(bool animated) {
    // A cell laid out while it is placed may ask the table for layout again: that pass is this one.
    if (placing_) return;
    placing_ = true;
    // Clears the flag however the method is left; if it stayed set, no later layout would place
    // anything.
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{placing_};
    const auto dataSource = dataSource_.lock();
    const auto delegate = delegate_.lock();
    const double width = bounds().size.width;
    // Rows measured as they get their cells may move the rows below: settle in a few passes.
    for (int pass = 0; pass < 8; ++pass) {
        // If a row estimated at 44 turns out to be 100, the rows below move by 56 and some may
        // leave the view. The layout is then made again and the rows in view are worked out anew.
        computeLayout();
        if (!offsetChosen_) offset_.y = minOffsetY();
        // A list pulled past its top stays there while the finger holds it.
        const bool pulled = bouncesAtTop_ && dragging_ && offset_.y < minOffsetY();
        // The limits are worked out anew in each pass, because measured rows change the content's
        // height.
        if (!pulled) offset_.y = std::clamp(offset_.y, minOffsetY(), maxOffsetY());
        const double top = offset_.y;
        const double bottom = offset_.y + bounds().size.height;
        bool remeasured = false;

        // The rows in view; the cells of the rows that left go back to the pool first.
        std::vector<IndexPath> inView;
        for (std::size_t s = 0; s < layout_.size(); ++s) {
            const auto& section = layout_[s];
            for (std::size_t r = 0; r < section.rowY.size(); ++r) {
                const double y = section.rowY[r];
                const double h = section.rowHeight[r];
                // Touching an edge is not being in view: at top 100 a row from 56 to 100 is out
                // and one from 100 to 144 is in. Rows without height get no cell.
                if (y + h <= top || y >= bottom || h <= 0) continue;
                inView.push_back({static_cast<int>(s), static_cast<int>(r)});
            }
        }
        for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
            if (std::find(inView.begin(), inView.end(), it->first) == inView.end()) {
                // Done before new cells are asked for, so that the data source can dequeue these
                // in the same pass.
                recycle(it->second);
                it = visibleCells_.erase(it);
            } else {
                ++it;
            }
        }
        std::map<IndexPath, std::shared_ptr<TableViewCell>> keep;
        for (const auto& path : inView) {
            {
                const auto& section = layout_[path.section];
                const double y = section.rowY[path.row()];
                const double h = section.rowHeight[path.row()];
                auto cell = cellForRow(path);
                if (!cell && dataSource) {
                    cell = dataSource->cellForRow(*this, path);
                    // A row for which the data source gives no cell stays empty, and it is asked
                    // again at the next placing.
                    if (!cell) continue;
                    // The width must be set before the cell is laid out and measured. The height
                    // may still be an estimate.
                    cell->setFrame({0, y - top, width, h});
                    addSubview(cell);
                    // A reused cell may carry the state of its former row, so both states are set,
                    // not only switched on.
                    cell->setHighlighted(highlighted_ == path, false);
                    cell->setSelected(selected_ == path, false);
                    cell->layoutIfNeeded();
                    const bool automatic = !delegate || delegate->heightForRow(*this, path) == automaticDimension;
                    // Measured once for each path. The height outlives the cell, so a row scrolled
                    // out and back keeps its place.
                    if (automatic && !measured_.count(path)) {
                        measured_[path] = cell->heightForWidth(width);
                        // Differences up to half a point are not worth another pass; the stored
                        // height counts from the next computed layout on.
                        if (std::abs(measured_[path] - h) > 0.5) remeasured = true;
                    }
                }
                keep[path] = cell;
            }
        }
        for (const auto& [path, cell] : visibleCells_)
            if (!keep.count(path)) recycle(cell);
        visibleCells_ = std::move(keep);
        if (remeasured) {
            // The positions above came from an estimate, so headers and footers wait for a pass in
            // which nothing moved.
            layoutValid_ = false;
            continue;
        }

        // Headers and footers of the visible sections.
        std::map<int, std::shared_ptr<View>> headers, footers;
        for (std::size_t s = 0; s < layout_.size(); ++s) {
            const auto& section = layout_[s];
            const int si = static_cast<int>(s);
            auto place = [&](double y, double h, std::map<int, std::shared_ptr<View>>& from,
                             std::map<int, std::shared_ptr<View>>& into, bool header) {
                if (h <= 0 || y + h <= top || y >= bottom || !delegate) return;
                // The view already in use, or the one made for measuring, is taken before the
                // delegate is asked for a new one.
                auto view = from.count(si) ? from[si] : nullptr;
                if (!view) view = header ? headerFor(*delegate, si) : delegate->viewForFooter(*this, si);
                if (!view) return;
                view->setFrame({0, y - top, width, h});
                // Only a view that was not on the table yet is added and announced, so scrolling
                // within a section does not announce its header again.
                if (view->superview().get() != this) {
                    addSubview(view);
                    if (header) delegate->willDisplayHeaderView(*this, *view, si);
                }
                into[si] = view;
            };
            // A plain table's header stays at the top of what shows while its section passes under
            // it, pushed up by the end of its section.
            double headerY = section.headerY;
            if (style_ == Style::plain) {
                // The header may go down as far as the end of the section's content. In an empty
                // section that is the header's own end, so it does not move.
                const double end = section.footerHeight > 0 ? section.footerY
                                   : section.rowY.empty() ? section.headerY + section.headerHeight
                                                          : section.rowY.back() + section.rowHeight.back();
                // For a section from 0 to 200 with a header of 28 and no inset, offset 100 puts
                // the header at 100, the top of the table. Offset 190 gives min(190, 172) = 172,
                // so it shows at -18, pushed up by its section's end.
                headerY = std::max(section.headerY, std::min(top + adjustedContentInset().top, end - section.headerHeight));
            }
            place(headerY, section.headerHeight, headers_, headers, true);
            // A moved header lies over its rows, and cells added later would otherwise cover it.
            if (headerY != section.headerY && headers.count(si)) bringSubviewToFront(headers[si]);
            place(section.footerY, section.footerHeight, footers_, footers, false);
        }
        for (const auto& [s, view] : headers_) {
            // The same section with another view still counts as a change, and the old view has to
            // go.
            if (headers.count(s) && headers[s] == view) continue;
            // A header made only to be measured was never on the table: nothing ends for it.
            const bool shown = view->superview().get() == this;
            recycleHeaderFooter(view);
            if (shown && delegate) delegate->didEndDisplayingHeaderView(*this, *view, s);
        }
        for (const auto& [s, view] : footers_)
            if (!footers.count(s) || footers[s] != view) recycleHeaderFooter(view);
        // From here on only the views in place are held. A header measured for a section out of
        // view has gone, but its height stays in layout_, and place() asks for a view again when
        // the section comes in.
        headers_ = std::move(headers);
        footers_ = std::move(footers);
        break;
    }

    // Needs the final layout_ to know the last row of each section.
    placeSeparators();

    // Every visible row at its place.
    auto move = [cells = visibleCells_, layout = layout_, width, top = offset_.y] {
        // Works on copies of the cells and the layout, so the loop stays valid if setting a frame
        // changes the table's own.
        for (const auto& [path, cell] : cells) {
            const auto& section = layout[path.section];
            cell->setFrame({0, section.rowY[path.row()] - top, width, section.rowHeight[path.row()]});
        }
    };
    if (animated) {
        View::animate(0.3, move);
    } else {
        move();
    }
}

void TableView::unhighlight() {
    if (!highlighted_) return;
    const auto path = *highlighted_;
    // Cleared before the cell and the delegate hear of it, so a callback that leads back here
    // finds nothing left to do.
    highlighted_.reset();
    if (const auto cell = cellForRow(path)) cell->setHighlighted(false, true);
    if (const auto delegate = delegate_.lock()) delegate->didUnhighlightRow(*this, path);
}

void TableView::touchesBegan(const TouchSet& touches, const Event& event) {
    if (touches.empty()) return;
    touchStart_ = touches.front()->locationInView(this);
    // A drag is worked out from this offset and the starting point, not from step to step, so
    // rounding or clamping does not add up.
    touchStartOffset_ = offset_.y;
    dragging_ = false;
    const auto path = indexPathForRow(touchStart_);
    const auto delegate = delegate_.lock();
    // The delegate has to allow the highlight. Without one no row is highlighted, and then
    // touchesEnded() selects nothing either.
    if (path && delegate && delegate->shouldHighlightRow(*this, *path)) {
        highlighted_ = path;
        if (const auto cell = cellForRow(*path)) cell->setHighlighted(true, false);
        delegate->didHighlightRow(*this, *path);
    }
}

void TableView::touchesMoved(const TouchSet& touches, const Event& event) {
    if (touches.empty()) return;
    const auto point = touches.front()->locationInView(this);
    const double dy = point.y - touchStart_.y;
    if (!dragging_ && std::abs(dy) > kDragThreshold) {
        dragging_ = true;
        // Once the finger drags, the row loses its highlight, and with it the chance to be
        // selected by this touch.
        unhighlight();
    }
    if (dragging_) {
        // Content follows the finger: from offset 100, a move up from y 300 to 250 makes dy -50
        // and the target 150.
        double target = touchStartOffset_ - dy;
        if (bouncesAtTop_ && target < minOffsetY()) {
            // Past the top the list follows at half speed: with the minimum at 0, a target of -40
            // becomes -20.
            target = minOffsetY() + (target - minOffsetY()) / 2;
        } else {
            target = std::clamp(target, minOffsetY(), maxOffsetY());
        }
        const double before = offset_.y;
        offset_.y = target;
        offsetChosen_ = true;
        setNeedsLayout();
        layoutIfNeeded();
        // Compared after the layout, which may have clamped the offset, so the delegate hears only
        // of a real change.
        if (offset_.y != before) {
            // The delegate may take the table away: it lives to the end of this call.
            const auto keep = weak_from_this().lock();
            if (const auto delegate = delegate_.lock()) delegate->didScroll(*this);
        }
    }
}

void TableView::touchesEnded(const TouchSet& touches, const Event& event) {
    if (dragging_) {
        const auto keep = weak_from_this().lock();
        const auto delegate = delegate_.lock();
        // Told while a pull past the top still shows in the offset, before the list goes back.
        if (delegate) delegate->willEndDragging(*this);
        dragging_ = false;
        if (offset_.y < minOffsetY()) {
            // Back from a pull past the top.
            offset_.y = minOffsetY();
            setNeedsLayout();
            layoutIfNeeded();
            if (delegate) delegate->didScroll(*this);
        }
        // A touch that dragged never selects a row.
        return;
    }
    // Copied because unhighlight() clears it. The delegate hears of the unhighlighting before the
    // selection.
    const auto path = highlighted_;
    unhighlight();
    if (!path) return;
    // selected_ is not changed here: the row is marked as selected only if selectRow() is called.
    if (const auto delegate = delegate_.lock()) delegate->didSelectRow(*this, *path);
}

void TableView::touchesCancelled(const TouchSet& touches, const Event& event) {
    // Ends a drag as touchesEnded() does, back from a pull past the top, but selects nothing.
    dragging_ = false;
    if (offset_.y < minOffsetY()) {
        offset_.y = minOffsetY();
        setNeedsLayout();
        layoutIfNeeded();
    }
    unhighlight();
}

}  // namespace ui
