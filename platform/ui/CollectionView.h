#pragma once
// A scrolling grid of cells laid out by a flow layout: cells and supplementary views (headers,
// footers) registered by class under reuse identifiers and reused as they scroll out of view,
// sizes and spacing from the delegate, batch updates checked against the data source, prefetch
// announcements for the items about to come into view, and selection by a tap.
//
// The visible cells are those whose frames meet the bounds; they are worked out by the layout
// pass, window or not.

#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/ScrollView.h"

#include "platform/foundation/Result.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ui {

class CollectionView;
class TapGestureRecognizer;

// A reusable view of a collection view: a cell or a supplementary view.
class CollectionReusableView : public View {
public:
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // Called before the view is handed out again.
    virtual void prepareForReuse() {}

private:
    friend class CollectionView;
    std::string reuseIdentifier_;
};

class CollectionViewCell : public CollectionReusableView {
public:
    CollectionViewCell();
    // Where the cell's content goes; it fills the cell.
    const std::shared_ptr<View>& contentView();
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted) { highlighted_ = highlighted; }
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected) { selected_ = selected; }
    void layoutSubviews() override;

private:
    std::shared_ptr<View> contentView_;
    bool highlighted_ = false;
    bool selected_ = false;
};

class CollectionViewDataSource {
public:
    virtual ~CollectionViewDataSource() = default;
    virtual int numberOfSections(CollectionView&) { return 1; }
    virtual int numberOfItems(CollectionView&, int section) = 0;
    virtual std::shared_ptr<CollectionViewCell> cellForItem(CollectionView&, const IndexPath& indexPath) = 0;
    virtual std::shared_ptr<CollectionReusableView> viewForSupplementaryElement(CollectionView&, const std::string& /*kind*/,
                                                                                const IndexPath&) {
        return nullptr;
    }
};

class CollectionViewDataSourcePrefetching {
public:
    virtual ~CollectionViewDataSourcePrefetching() = default;
    virtual void prefetchItems(CollectionView&, const std::vector<IndexPath>& indexPaths) = 0;
    virtual void cancelPrefetchingForItems(CollectionView&, const std::vector<IndexPath>&) {}
};

class CollectionViewDelegate : public ScrollViewDelegate, public CollectionViewFlowLayoutDelegate {
public:
    virtual bool shouldHighlightItem(CollectionView&, const IndexPath&) { return true; }
    virtual void didHighlightItem(CollectionView&, const IndexPath&) {}
    virtual void didUnhighlightItem(CollectionView&, const IndexPath&) {}
    virtual bool shouldSelectItem(CollectionView&, const IndexPath&) { return true; }
    virtual void didSelectItem(CollectionView&, const IndexPath&) {}
    virtual void didDeselectItem(CollectionView&, const IndexPath&) {}
};

enum class CollectionViewScrollPosition : unsigned {
    none = 0,
    top = 1u << 0,
    centeredVertically = 1u << 1,
    bottom = 1u << 2,
};

class CollectionView : public ScrollView {
public:
    using CellFactory = std::function<std::shared_ptr<CollectionViewCell>()>;
    using ViewFactory = std::function<std::shared_ptr<CollectionReusableView>()>;

    CollectionView(const gfx::Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);
    static std::shared_ptr<CollectionView> make(const gfx::Rect& frame, std::shared_ptr<CollectionViewFlowLayout> layout);

    const std::shared_ptr<CollectionViewFlowLayout>& collectionViewLayout() const { return layout_; }

    std::shared_ptr<CollectionViewDataSource> dataSource() const { return dataSource_.lock(); }
    void setDataSource(const std::shared_ptr<CollectionViewDataSource>& dataSource);
    std::shared_ptr<CollectionViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<CollectionViewDelegate>& delegate);
    std::shared_ptr<CollectionViewDataSourcePrefetching> prefetchDataSource() const { return prefetch_.lock(); }
    void setPrefetchDataSource(const std::shared_ptr<CollectionViewDataSourcePrefetching>& source) { prefetch_ = source; }
    bool isPrefetchingEnabled = true;

    // ---- Reuse ----
    template <class Cell>
    void registerCell(const std::string& identifier) {
        registerCell([] { return std::make_shared<Cell>(); }, identifier);
    }
    void registerCell(CellFactory factory, const std::string& identifier);
    template <class Supplementary>
    void registerSupplementaryView(const std::string& kind, const std::string& identifier) {
        registerSupplementaryView([] { return std::make_shared<Supplementary>(); }, kind, identifier);
    }
    void registerSupplementaryView(ViewFactory factory, const std::string& kind, const std::string& identifier);
    // A cell to configure, reused or new, at the frame the layout gives its item. Throws
    // std::invalid_argument for an unregistered identifier.
    std::shared_ptr<CollectionViewCell> dequeueReusableCell(const std::string& identifier, const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> dequeueReusableSupplementaryView(const std::string& kind,
                                                                            const std::string& identifier,
                                                                            const IndexPath& indexPath);

    // ---- Data ----
    void reloadData();
    int numberOfSections();
    int numberOfItems(int section);
    // Deletions, insertions, reloads and moves made by `updates` (with deleteItems and the
    // others) are applied at once; the data source must then report the counts they add up to,
    // else the update fails ("invalid batch update: ...") and nothing changes.
    foundation::Result<void> performBatchUpdates(const std::function<void()>& updates,
                                                 std::function<void(bool)> completion = {});
    // Outside performBatchUpdates, each is an update of its own; one that does not add up is
    // logged and the view reloads its data instead.
    void deleteItems(const std::vector<IndexPath>& indexPaths);
    void insertItems(const std::vector<IndexPath>& indexPaths);
    void reloadItems(const std::vector<IndexPath>& indexPaths);
    void moveItem(const IndexPath& from, const IndexPath& to);
    // How many cells were configured by the data source so far (tests read it).
    std::size_t cellConfigurationCount() const { return configurations_; }

    // ---- Cells and geometry ----
    std::vector<std::shared_ptr<CollectionViewCell>> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    std::shared_ptr<CollectionViewCell> cellForItem(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell& cell);
    std::optional<IndexPath> indexPathForItem(gfx::Point point);
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath);
    std::shared_ptr<CollectionReusableView> supplementaryView(const std::string& kind, const IndexPath& indexPath);
    void scrollToItem(const IndexPath& indexPath, CollectionViewScrollPosition position, bool animated);

    // ---- Selection ----
    void selectItem(const std::optional<IndexPath>& indexPath, bool animated, CollectionViewScrollPosition position);
    void deselectItem(const IndexPath& indexPath, bool animated);
    std::vector<IndexPath> indexPathsForSelectedItems() const;
    // What a tap on the item does: highlight, unhighlight, select, and tell the delegate.
    void tapItem(const IndexPath& indexPath);

    // A view behind every cell, the size of the visible area: it does not scroll with the items.
    const std::shared_ptr<View>& backgroundView() const { return backgroundView_; }
    void setBackgroundView(std::shared_ptr<View> view);

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    // One update made outside performBatchUpdates.
    void updateAlone(const std::function<void()>& update);
    void prepareLayoutIfNeeded();
    void updateVisibleViews();
    void recycle(const std::shared_ptr<CollectionReusableView>& view);
    void updatePrefetching(const gfx::Rect& visible);
    void handleTap(GestureRecognizer& recognizer);

    struct Update {
        enum class Kind { remove, insert, reload, move } kind;
        IndexPath from;
        IndexPath to;
    };

    std::shared_ptr<CollectionViewFlowLayout> layout_;
    std::weak_ptr<CollectionViewDataSource> dataSource_;
    std::weak_ptr<CollectionViewDelegate> delegate_;
    std::weak_ptr<CollectionViewDataSourcePrefetching> prefetch_;
    std::map<std::string, CellFactory> cellFactories_;
    std::map<std::string, ViewFactory> viewFactories_;  // by kind + "/" + identifier
    std::map<std::string, std::vector<std::shared_ptr<CollectionReusableView>>> reusePool_;
    std::map<IndexPath, std::shared_ptr<CollectionViewCell>> visibleCells_;
    std::map<std::pair<std::string, IndexPath>, std::shared_ptr<CollectionReusableView>> visibleSupplementary_;
    std::vector<int> counts_;  // items per section as the data source last told
    bool dataValid_ = false;
    std::set<IndexPath> prefetched_;
    std::set<IndexPath> selected_;
    std::optional<std::vector<Update>> batch_;
    std::size_t configurations_ = 0;
    std::shared_ptr<TapGestureRecognizer> tap_;
    std::shared_ptr<View> backgroundView_;
    // The width the layout was last worked out for: another width (a rotation) lays the items out
    // again.
    std::optional<double> preparedWidth_;
};

}  // namespace ui
