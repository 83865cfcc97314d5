/*
 * Keeps a scrolling grid's cells in step with a flow layout and a data source. Item counts are
 * cached from the source and the layout is prepared from them; a layout pass then recycles the
 * views that left the visible rect, asks the source for those that entered it and announces the
 * items just beyond. The source in turn dequeues from the pools that recycling fills, so factories
 * must be registered before the first pass that needs them. Reloads and batch updates drop or
 * replace the cached counts and visible cells, then invalidate the layout for the next pass. Taps
 * find their item through the same layout and end in selection and delegate calls.
 */
#include "platform/ui/CollectionView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <algorithm>
#include <stdexcept>

namespace ui {

// ---- Cells ----------------------------------------------------------------------------------------

CollectionViewCell::CollectionViewCell() = default;

// Created on first use at the cell's current bounds, so a cell that never asks for it carries no
// extra subview.
const std::shared_ptr<View>& CollectionViewCell::contentView() {
    if (!contentView_) {
        contentView_ = View::make(bounds());
        addSubview(contentView_);
    }
    return contentView_;
}

void CollectionViewCell::layoutSubviews() {
    View::layoutSubviews();
    // The cell may have been resized since the content view was made, for example when it is
    // reused for a larger item.
    if (contentView_) contentView_->setFrame(bounds());
}

// ---- Setting up -----------------------------------------------------------------------------------

CollectionView::CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout)
    : ScrollView(frame), layout_(layout ? std::move(layout) : std::make_shared<CollectionViewFlowLayout>()) {
    // A null layout was replaced by a new flow layout in the initializer, so layout_ is set from
    // here on.
    alwaysBounceVertical = true;
}

std::shared_ptr<CollectionView> CollectionView::make(const gfx::Rect& frame,
                                                     std::shared_ptr<CollectionViewFlowLayout> layout) {
    auto view = std::make_shared<CollectionView>(frame, std::move(layout));
    // No shared pointer owns the view while its constructor runs, so the tap recognizer, which
    // needs one, is attached here. A view built without make gets it when it moves to a superview.
    view->didMoveToSuperview();
    return view;
}

void CollectionView::didMoveToSuperview() {
    ScrollView::didMoveToSuperview();
    // This runs again on later moves between superviews; a second recognizer would handle each tap
    // twice.
    if (tap_) return;
    tap_ = std::make_shared<TapGestureRecognizer>();
    // The view owns the recognizer and the recognizer owns this closure, so a strong pointer here
    // would form a cycle and keep the view alive for good.
    std::weak_ptr<CollectionView> weak = std::static_pointer_cast<CollectionView>(sharedView());
    tap_->addTarget([weak](GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handleTap(recognizer);
    });
    addGestureRecognizer(tap_);
}

void CollectionView::setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource) {
    dataSource_ = dataSource;
    reloadData();
}

// One delegate serves scrolling, the flow layout and the items, so it is passed on to the scroll
// view as well. Sizes and spacing may differ with the new delegate, hence the layout is worked out
// again.
void CollectionView::setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate) {
    delegate_ = delegate;
    setScrollDelegate(delegate);
    layout_->invalidateLayout();
    setNeedsLayout();
}

// Registering an identifier again replaces its factory, but cells already waiting in the pool are
// still handed out first.
void CollectionView::registerCell(CellFactory factory, const std::string& identifier) {
    cellFactories_[identifier] = std::move(factory);
}

void CollectionView::registerSupplementaryView(ViewFactory factory, const std::string& kind,
                                               const std::string& identifier) {
    viewFactories_[kind + "/" + identifier] = std::move(factory);
}

std::shared_ptr<CollectionViewCell> CollectionView::dequeueReusableCell(const std::string& identifier,
                                                                        const IndexPath& indexPath) {
    // The cell comes at its item's frame, so that the data source configures it at its size.
    const auto placed = [&](std::shared_ptr<CollectionViewCell> cell) {
        // Asks the layout directly instead of preparing it first, so the frame is the one from its
        // last preparation. Without attributes the cell keeps the frame it has.
        if (const auto attributes = layout_ ? layout_->layoutAttributesForItem(indexPath) : std::nullopt) cell->setFrame(attributes->frame);
        return cell;
    };
    auto& pool = reusePool_[identifier];
    if (!pool.empty()) {
        // Cells and supplementary views share one map of pools, so the type is checked. A pooled
        // view that is not a cell is dropped and the factory makes a new one.
        auto cell = std::dynamic_pointer_cast<CollectionViewCell>(pool.back());
        pool.pop_back();
        if (cell) {
            // Reset happens on the way out of the pool, not on the way in, so a waiting cell still
            // holds its old content.
            cell->prepareForReuse();
            return placed(std::move(cell));
        }
    }
    const auto factory = cellFactories_.find(identifier);
    if (factory == cellFactories_.end() || !factory->second) {
        throw std::invalid_argument("no cell is registered under the reuse identifier \"" + identifier + "\"");
    }
    auto cell = factory->second();
    // recycle files the cell under this identifier; without it the cell would not return to the
    // pool it is dequeued from.
    cell->reuseIdentifier_ = identifier;
    return placed(std::move(cell));
}

std::shared_ptr<CollectionReusableView> CollectionView::dequeueReusableSupplementaryView(const std::string& kind,
                                                                                        const std::string& identifier,
                                                                                        const IndexPath&) {
    // The kind is part of the key, so a header and a footer may use the same identifier: "header"
    // and "title" give "header/title".
    const std::string key = kind + "/" + identifier;
    auto& pool = reusePool_[key];
    if (!pool.empty()) {
        auto view = pool.back();
        pool.pop_back();
        view->prepareForReuse();
        return view;
    }
    const auto factory = viewFactories_.find(key);
    if (factory == viewFactories_.end() || !factory->second) {
        throw std::invalid_argument("no " + kind + " view is registered under the reuse identifier \"" + identifier + "\"");
    }
    auto view = factory->second();
    // The whole key is stored, not the bare identifier, because recycle uses it to find the pool.
    view->reuseIdentifier_ = key;
    return view;
}

void CollectionView::recycle(const std::shared_ptr<CollectionReusableView>& view) {
    // A visible entry is null when the data source returned no view for it.
    if (!view) return;
    view->removeFromSuperview();
    reusePool_[view->reuseIdentifier_].push_back(view);
}

// ---- Data -----------------------------------------------------------------------------------------

void CollectionView::reloadData() {
    for (auto& [path, cell] : visibleCells_) recycle(cell);
    visibleCells_.clear();
    for (auto& [key, view] : visibleSupplementary_) recycle(view);
    visibleSupplementary_.clear();
    // The source is not asked here; the counts are fetched again when they are next needed.
    dataValid_ = false;
    selected_.clear();
    layout_->invalidateLayout();
    setNeedsLayout();
}

// Counts are fetched once and reused until reloadData marks them stale or a batch update replaces
// them. Negative answers count as 0, and without a data source there are no sections.
int CollectionView::numberOfSections() {
    if (!dataValid_) {
        counts_.clear();
        if (const auto source = dataSource()) {
            const int sections = std::max(0, source->numberOfSections(*this));
            for (int s = 0; s < sections; ++s) counts_.push_back(std::max(0, source->numberOfItems(*this, s)));
        }
        dataValid_ = true;
    }
    return static_cast<int>(counts_.size());
}

int CollectionView::numberOfItems(int section) {
    // The call to numberOfSections also refreshes stale counts, so counts_ is current when it is
    // indexed below.
    if (section < 0 || section >= numberOfSections()) return 0;
    return counts_[static_cast<std::size_t>(section)];
}

void CollectionView::deleteItems(const std::vector<IndexPath>& indexPaths) {
    // Without an open batch the call is wrapped in one of its own: updateAlone opens the batch and
    // runs the lambda, which calls this method again and then reaches the loop below.
    if (!batch_) return updateAlone([&] { deleteItems(indexPaths); });
    for (const auto& path : indexPaths) batch_->push_back({Update::Kind::remove, path, path});
}

// The paths are places in the list as it is after the update, whereas removed and reloaded paths
// are places in the list before it.
void CollectionView::insertItems(const std::vector<IndexPath>& indexPaths) {
    if (!batch_) return updateAlone([&] { insertItems(indexPaths); });
    for (const auto& path : indexPaths) batch_->push_back({Update::Kind::insert, path, path});
}

void CollectionView::reloadItems(const std::vector<IndexPath>& indexPaths) {
    if (!batch_) return updateAlone([&] { reloadItems(indexPaths); });
    for (const auto& path : indexPaths) batch_->push_back({Update::Kind::reload, path, path});
}

// The first path counts in the list before the update, the second in the list after it.
void CollectionView::moveItem(const IndexPath& from, const IndexPath& to) {
    if (!batch_) return updateAlone([&] { moveItem(from, to); });
    batch_->push_back({Update::Kind::move, from, to});
}

// The callers return nothing, so a failed update is handled here: the reload brings the view back
// in line with whatever the source now reports.
void CollectionView::updateAlone(const std::function<void()>& update) {
    if (const auto applied = performBatchUpdates(update); !applied) {
        foundation::logMessage(foundation::LogLevel::Warning, "collection view: " + applied.error() + "; reloading its data");
        reloadData();
    }
}

foundation::Result<void> CollectionView::performBatchUpdates(const std::function<void()>& updates,
                                                             std::function<void(bool)> completion) {
    // A nested call adds its changes to the outer batch and reports success at once; the outer
    // call checks them all together.
    if (batch_) {
        if (updates) updates();
        return {};
    }
    // Fills the counts if they are stale, before the updates run. The source must therefore still
    // report the old numbers at this point, and change its data inside the updates.
    numberOfSections();
    const auto before = counts_;
    batch_.emplace();
    try {
        if (updates) updates();
    } catch (...) {
        // A batch left open would make later calls collect their changes without ever applying
        // them.
        batch_.reset();
        throw;
    }
    const auto ops = std::move(*batch_);
    batch_.reset();

    // What the counts must be now, section by section.
    std::vector<long> expected(before.begin(), before.end());
    for (const auto& op : ops) {
        const auto bump = [&](const IndexPath& path, long by) {
            // A section outside the old list is skipped: a batch changes items, not the number of
            // sections.
            if (path.section >= 0 && path.section < static_cast<int>(expected.size())) expected[static_cast<std::size_t>(path.section)] += by;
        };
        if (op.kind == Update::Kind::remove) bump(op.from, -1);
        if (op.kind == Update::Kind::insert) bump(op.to, +1);
        if (op.kind == Update::Kind::move) {
            bump(op.from, -1);
            bump(op.to, +1);
        }
        const auto outside = [&](const IndexPath& path, const std::vector<int>& counts, bool inclusive) {
            // Items count from 0, so with 3 items the last valid one is 2 and item 3 is outside.
            return path.section < 0 || path.section >= static_cast<int>(counts.size()) || path.item < 0 ||
                   path.item > counts[static_cast<std::size_t>(path.section)] - (inclusive ? 0 : 1);
        };
        if ((op.kind == Update::Kind::remove || op.kind == Update::Kind::reload || op.kind == Update::Kind::move) &&
            outside(op.from, before, false)) {
            return foundation::fail("invalid batch update: item " + std::to_string(op.from.item) + " of section " +
                                    std::to_string(op.from.section) + " is not in the collection view");
        }
    }
    // The new counts go into a local list, so a rejected update leaves counts_ and the visible
    // cells as they were.
    std::vector<int> now;
    if (const auto source = dataSource()) {
        const int sections = std::max(0, source->numberOfSections(*this));
        for (int s = 0; s < sections; ++s) now.push_back(std::max(0, source->numberOfItems(*this, s)));
    }
    // With 5 items, two deletions and one insertion, the source must now report 4. A changed
    // number of sections fails too, since the expected list keeps its length; such a change needs
    // reloadData.
    if (now.size() != expected.size() ||
        !std::equal(now.begin(), now.end(), expected.begin(), [](int a, long b) { return a == b; })) {
        std::string detail;
        for (std::size_t s = 0; s < std::min(now.size(), expected.size()); ++s) {
            if (now[s] != expected[s]) {
                detail = "section " + std::to_string(s) + " has " + std::to_string(now[s]) + " items after the update, "
                         "but had " + std::to_string(before[s]) + " and the update makes " + std::to_string(expected[s]);
                break;
            }
        }
        // No section present in both lists differs, so only the length of the lists can be at
        // fault.
        if (detail.empty()) detail = "the number of sections changed";
        return foundation::fail("invalid batch update: " + detail);
    }

    // Where each item before the update stands after it (nothing when it went or was reloaded).
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> kept;
    // Each section's new order is rebuilt as a list of old item numbers. With 5 items, deleting 1
    // and inserting at 0 leaves 0, 2, 3, 4 and then gives new, 0, 2, 3, 4: old item 0 moves to
    // place 1, while old item 2 stays at 2.
    for (std::size_t s = 0; s < before.size(); ++s) {
        const int section = static_cast<int>(s);
        std::vector<std::optional<int>> order;  // new list of old items (nullopt: inserted)
        std::set<int> removed, reloaded;
        std::map<int, int> movedTo;
        for (const auto& op : ops) {
            if (op.kind == Update::Kind::remove && op.from.section == section) removed.insert(op.from.item);
            if (op.kind == Update::Kind::reload && op.from.section == section) reloaded.insert(op.from.item);
            if (op.kind == Update::Kind::move && op.from.section == section && op.to.section == section) movedTo[op.from.item] = op.to.item;
        }
        std::vector<std::optional<int>> staying;
        for (int i = 0; i < before[s]; ++i) {
            if (!removed.contains(i) && !movedTo.contains(i)) staying.push_back(i);
        }
        // Insertions and move targets take their places in the new list, in ascending order.
        std::map<int, std::optional<int>> placed;
        for (const auto& op : ops) {
            if (op.kind == Update::Kind::insert && op.to.section == section) placed[op.to.item] = std::nullopt;
        }
        // A moved item was left out of the staying list and returns at its target. Moving 0 to 2
        // among 4 items turns 1, 2, 3 into 1, 2, 0, 3.
        for (const auto& [from, to] : movedTo) placed[to] = from;
        for (const auto& [at, item] : placed) {
            // Ascending order matters: each insertion shifts what follows it, so the lower places
            // must be filled first. A place past the end is taken as the end.
            staying.insert(staying.begin() + std::min<std::ptrdiff_t>(at, static_cast<std::ptrdiff_t>(staying.size())), item);
        }
        for (std::size_t n = 0; n < staying.size(); ++n) {
            if (!staying[n]) continue;
            const IndexPath old{section, *staying[n]};
            const auto cell = visibleCells_.find(old);
            if (cell == visibleCells_.end()) continue;
            // The cell stays in visibleCells_ and is recycled below, so the next layout pass asks
            // the source for it afresh.
            if (reloaded.contains(*staying[n])) continue;
            kept[{section, static_cast<int>(n)}] = cell->second;
            visibleCells_.erase(cell);
        }
    }
    // What is left here has no place after the update, or was reloaded.
    for (auto& [path, cell] : visibleCells_) recycle(cell);
    visibleCells_ = std::move(kept);
    counts_ = now;
    dataValid_ = true;
    selected_.clear();
    layout_->invalidateLayout();
    setNeedsLayout();
    // Lays out at once, so the completion already sees the new cells in place.
    layoutIfNeeded();
    if (completion) completion(true);
    return {};
}

// ---- Layout ---------------------------------------------------------------------------------------

void CollectionView::prepareLayoutIfNeeded() {
    numberOfSections();
    // Columns, item sizes and insets follow the width: a layout worked out for another width (the
    // view turned) is stale, and the content then comes to rest where the delegate wants it (the
    // item it kept in view), never past its end.
    const double width = bounds().size.width;
    // The first preparation has no earlier width and does not count as a turn, so the offset is
    // left alone then.
    const bool turned = preparedWidth_ && *preparedWidth_ != width;
    if (turned) layout_->invalidateLayout();
    if (layout_->isValid()) return;
    layout_->prepare(*this);
    preparedWidth_ = width;
    // The content size must be set before the end of the content is worked out from it below.
    setContentSize(layout_->collectionViewContentSize());
    if (!turned) return;
    gfx::Point target = contentOffset();
    // The largest offset that still shows content: 1000 of content in a 400 high view without
    // insets gives 600, so an offset of 800 is brought back to 600.
    const double end = contentSize().height + adjustedContentInset().bottom - bounds().size.height;
    if (end > -adjustedContentInset().top && target.y > end) target.y = end;
    // The delegate sees the corrected offset and may replace it; no answer keeps it.
    if (const auto d = delegate()) target = d->targetContentOffset(*this, target).value_or(target);
    if (!(target == contentOffset())) setContentOffset(target);
}

void CollectionView::setBackgroundView(std::shared_ptr<View> view) {
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) {
        backgroundView_->setFrame(bounds());
        insertSubview(backgroundView_, 0);
    }
}

void CollectionView::layoutSubviews() {
    ScrollView::layoutSubviews();
    // The bounds move with the scroll offset, so the background is placed anew in each pass to
    // stay over the visible area.
    if (backgroundView_) backgroundView_->setFrame(bounds());
    // Must come before the visible views are chosen, since they are looked up in the prepared
    // layout.
    prepareLayoutIfNeeded();
    updateVisibleViews();
}

// Works in two steps: views no longer wanted go to the pools first, then missing ones are
// requested. In this order a cell that has just left can be dequeued for an item that enters in
// the same pass.
void CollectionView::updateVisibleViews() {
    const auto source = dataSource();
    const gfx::Rect visible = bounds();
    const auto elements = layout_->layoutAttributesForElements(visible);
    std::set<IndexPath> wantedCells;
    std::set<std::pair<std::string, IndexPath>> wantedViews;
    for (const auto& a : elements) {
        if (a.representedElementKind.empty()) {
            wantedCells.insert(a.indexPath);
        } else {
            wantedViews.insert({a.representedElementKind, a.indexPath});
        }
    }
    for (auto it = visibleCells_.begin(); it != visibleCells_.end();) {
        if (!wantedCells.contains(it->first)) {
            recycle(it->second);
            it = visibleCells_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = visibleSupplementary_.begin(); it != visibleSupplementary_.end();) {
        if (!wantedViews.contains(it->first)) {
            recycle(it->second);
            it = visibleSupplementary_.erase(it);
        } else {
            ++it;
        }
    }
    for (const auto& a : elements) {
        if (a.representedElementKind.empty()) {
            auto& cell = visibleCells_[a.indexPath];
            if (!cell && source) {
                cell = source->cellForItem(*this, a.indexPath);
                ++configurations_;
                // A reused cell may still carry the selection of its former item, so the flag is
                // set either way.
                if (cell) cell->setSelected(selected_.contains(a.indexPath));
            }
            // The empty entry stays in the map, and the next pass that wants the item asks the
            // source again.
            if (!cell) continue;
            // Cells already on show are placed again too, without being configured again, as the
            // layout may have changed around them.
            cell->setFrame(a.frame);
            // Index 0 belongs to the background view when there is one; a cell inserted there
            // would end up behind it.
            if (cell->superview().get() != this) insertSubview(cell, backgroundView_ ? 1 : 0);
        } else {
            const std::pair<std::string, IndexPath> key{a.representedElementKind, a.indexPath};
            auto& view = visibleSupplementary_[key];
            if (!view && source) view = source->viewForSupplementaryElement(*this, a.representedElementKind, a.indexPath);
            if (!view) continue;
            view->setFrame(a.frame);
            if (view->superview().get() != this) insertSubview(view, backgroundView_ ? 1 : 0);
        }
    }
    updatePrefetching(visible);
}

void CollectionView::updatePrefetching(const gfx::Rect& visible) {
    const auto source = prefetchDataSource();
    if (!source || !isPrefetchingEnabled) return;
    // The screen after and the screen before the visible one.
    gfx::Rect ahead{{visible.origin.x, visible.origin.y - visible.size.height},
                    {visible.size.width, visible.size.height * 3}};
    std::set<IndexPath> wanted;
    for (const auto& a : layout_->layoutAttributesForElements(ahead)) {
        if (a.representedElementKind.empty() && !visibleCells_.contains(a.indexPath)) wanted.insert(a.indexPath);
    }
    std::vector<IndexPath> start, stop;
    for (const auto& path : wanted) {
        if (!prefetched_.contains(path)) start.push_back(path);
    }
    for (const auto& path : prefetched_) {
        // An item that came into view leaves the set without being cancelled, as its data is now
        // in use. If 5 and 6 were announced and 5 is now visible, with 6 and 7 wanted, then 7
        // starts and nothing stops.
        if (!wanted.contains(path) && !visibleCells_.contains(path)) stop.push_back(path);
    }
    // Stored before the source is called, so a pass started from those calls compares with the new
    // set and does not announce the same items again.
    prefetched_ = wanted;
    if (!stop.empty()) source->cancelPrefetchingForItems(*this, stop);
    if (!start.empty()) source->prefetchItems(*this, start);
}

std::vector<std::shared_ptr<CollectionViewCell>> CollectionView::visibleCells() {
    // Finishes a pending layout pass first, so the answer reflects the latest data and offset.
    layoutIfNeeded();
    std::vector<std::shared_ptr<CollectionViewCell>> cells;
    for (const auto& [path, cell] : visibleCells_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems() {
    layoutIfNeeded();
    std::vector<IndexPath> paths;
    for (const auto& [path, cell] : visibleCells_) paths.push_back(path);
    return paths;
}

std::shared_ptr<CollectionViewCell> CollectionView::cellForItem(const IndexPath& indexPath) {
    layoutIfNeeded();
    const auto found = visibleCells_.find(indexPath);
    return found == visibleCells_.end() ? nullptr : found->second;
}

std::shared_ptr<CollectionReusableView> CollectionView::supplementaryView(const std::string& kind,
                                                                          const IndexPath& indexPath) {
    layoutIfNeeded();
    const auto found = visibleSupplementary_.find({kind, indexPath});
    return found == visibleSupplementary_.end() ? nullptr : found->second;
}

// Compares addresses among the current cells without laying out, so a cell back in the pool gives
// nothing.
std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell& cell) {
    for (const auto& [path, each] : visibleCells_) {
        if (each.get() == &cell) return path;
    }
    return std::nullopt;
}

// The point is in the coordinates of the item frames, that is, of the scrolled content. It is
// tested as a 1 by 1 rect, and headers and footers under it are passed over.
std::optional<IndexPath> CollectionView::indexPathForItem(gfx::Point point) {
    prepareLayoutIfNeeded();
    for (const auto& a : layout_->layoutAttributesForElements({point, {1, 1}})) {
        if (a.representedElementKind.empty()) return a.indexPath;
    }
    return std::nullopt;
}

// Prepares the layout but creates no cells, so it also answers for items out of view.
std::optional<CollectionViewLayoutAttributes> CollectionView::layoutAttributesForItem(const IndexPath& indexPath) {
    prepareLayoutIfNeeded();
    return layout_->layoutAttributesForItem(indexPath);
}

void CollectionView::scrollToItem(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated) {
    const auto a = layoutAttributesForItem(indexPath);
    if (!a) return;
    const auto insets = adjustedContentInset();
    const double height = bounds().size.height;
    double y = contentOffset().y;
    switch (position) {
        case CollectionViewScrollPosition::top: y = a->frame.origin.y - insets.top; break;
        case CollectionViewScrollPosition::centeredVertically: y = a->center().y - height / 2; break;
        // An item at 500, 100 high, in a 400 high view with a bottom inset of 30 gives 230, which
        // puts its lower edge just above the inset.
        case CollectionViewScrollPosition::bottom: y = a->frame.origin.y + a->frame.size.height - height + insets.bottom; break;
        case CollectionViewScrollPosition::none:
            // Moves the least distance that brings the item into view, and not at all when it is
            // already between the insets. In a 400 high view at offset 0 without insets, an item
            // from 700 to 800 gives 400.
            if (a->frame.origin.y < y + insets.top) {
                y = a->frame.origin.y - insets.top;
            } else if (a->frame.origin.y + a->frame.size.height > y + height - insets.bottom) {
                y = a->frame.origin.y + a->frame.size.height - height + insets.bottom;
            }
            break;
    }
    // Items near either end cannot reach the requested position, so the offset stops at the scroll
    // limits.
    y = std::clamp(y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset({contentOffset().x, y}, animated);
}

// ---- Selection ------------------------------------------------------------------------------------

void CollectionView::selectItem(const std::optional<IndexPath>& indexPath, bool animated,
                                CollectionViewScrollPosition position) {
    // At most one item is selected at a time: the old selection is cleared before the new one is
    // stored, and a null path just clears it. The delegate is not told here; tapItem does that.
    for (const auto& path : selected_) {
        if (const auto cell = cellForItem(path)) cell->setSelected(false);
    }
    selected_.clear();
    if (!indexPath) return;
    selected_.insert(*indexPath);
    // An item out of view has no cell yet; updateVisibleViews sets the flag when one is configured
    // for it.
    if (const auto cell = cellForItem(*indexPath)) cell->setSelected(true);
    if (position != CollectionViewScrollPosition::none) scrollToItem(*indexPath, position, animated);
}

void CollectionView::deselectItem(const IndexPath& indexPath, bool) {
    selected_.erase(indexPath);
    if (const auto cell = cellForItem(indexPath)) cell->setSelected(false);
}

std::vector<IndexPath> CollectionView::indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }

void CollectionView::tapItem(const IndexPath& indexPath) {
    const auto delegate = this->delegate();
    // Holds the view until the method returns, even if a delegate call drops the last other
    // reference to it.
    const auto self = std::static_pointer_cast<CollectionView>(sharedView());
    if (delegate && delegate->shouldHighlightItem(*this, indexPath)) {
        if (const auto cell = cellForItem(indexPath)) cell->setHighlighted(true);
        delegate->didHighlightItem(*this, indexPath);
        // Looked up again, because the delegate may have reloaded or updated the view and the item
        // may now have another cell.
        if (const auto cell = cellForItem(indexPath)) cell->setHighlighted(false);
        delegate->didUnhighlightItem(*this, indexPath);
    }
    // Refusing the highlight above does not prevent selection; only this answer does, and it
    // leaves the current selection as it is. Without a delegate the item is simply selected.
    if (delegate && !delegate->shouldSelectItem(*this, indexPath)) return;
    selectItem(indexPath, false, CollectionViewScrollPosition::none);
    if (delegate) delegate->didSelectItem(*this, indexPath);
}

void CollectionView::handleTap(GestureRecognizer& recognizer) {
    if (recognizer.state() != GestureRecognizer::State::ended) return;
    const auto point = recognizer.location(this);
    const auto path = indexPathForItem(point);
    // The path comes from the layout, so it is checked against the current counts before the
    // delegate hears of it.
    if (path && numberOfItems(path->section) > path->item) tapItem(*path);
}

}  // namespace ui
