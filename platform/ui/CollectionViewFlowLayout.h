#pragma once
// The flow layout of a collection view: items in lines across the scrolling direction (rows of a
// vertical grid), each line filled as far as the width allows with at least the minimum spacing,
// the space left over in a full line spread between its items; a header and a footer per section.
// Sizes, spacing and insets come from the delegate where it gives them, else from the layout.

#include "platform/ui/EdgeInsets.h"
#include "platform/ui/IndexPath.h"
#include "platform/gfx/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class CollectionView;
class CollectionViewFlowLayout;

inline const std::string collectionElementKindSectionHeader = "UICollectionElementKindSectionHeader";
inline const std::string collectionElementKindSectionFooter = "UICollectionElementKindSectionFooter";

struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    gfx::Rect frame;
    // Empty for a cell; the kind of a supplementary view.
    std::string representedElementKind;
    gfx::Point center() const { return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2}; }
};

// The answers that override the layout's own values; nothing keeps the layout's.
class CollectionViewFlowLayoutDelegate {
public:
    virtual ~CollectionViewFlowLayoutDelegate() = default;
    virtual std::optional<gfx::Size> sizeForItem(CollectionView&, CollectionViewFlowLayout&, const IndexPath&) {
        return std::nullopt;
    }
    virtual std::optional<EdgeInsets> insetForSection(CollectionView&, CollectionViewFlowLayout&, int) { return std::nullopt; }
    virtual std::optional<double> minimumLineSpacing(CollectionView&, CollectionViewFlowLayout&, int) { return std::nullopt; }
    virtual std::optional<double> minimumInteritemSpacing(CollectionView&, CollectionViewFlowLayout&, int) {
        return std::nullopt;
    }
    virtual std::optional<gfx::Size> referenceSizeForFooter(CollectionView&, CollectionViewFlowLayout&, int) {
        return std::nullopt;
    }
    virtual std::optional<gfx::Size> referenceSizeForHeader(CollectionView&, CollectionViewFlowLayout&, int) {
        return std::nullopt;
    }
    // Where the content should rest after the layout changed (a rotation).
    virtual std::optional<gfx::Point> targetContentOffset(CollectionView&, gfx::Point /*proposed*/) { return std::nullopt; }
};

class CollectionViewFlowLayout {
public:
    gfx::Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    gfx::Size headerReferenceSize;
    gfx::Size footerReferenceSize;

    // Works the layout out for the collection view's data, sizes and width.
    void prepare(CollectionView& collectionView);
    void invalidateLayout() { valid_ = false; }
    bool isValid() const { return valid_; }

    gfx::Size collectionViewContentSize() const { return contentSize_; }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElements(const gfx::Rect& rect) const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForItem(const IndexPath& indexPath) const;
    std::optional<CollectionViewLayoutAttributes> layoutAttributesForSupplementaryView(const std::string& kind,
                                                                                      const IndexPath& indexPath) const;

private:
    bool valid_ = false;
    gfx::Size contentSize_;
    std::vector<std::vector<CollectionViewLayoutAttributes>> items_;  // by section
    std::vector<CollectionViewLayoutAttributes> supplementary_;
};

}  // namespace ui
