/*
 * Keeps a scrolled collection view on the same item through a size change. itemAtCentre() picks an
 * index path from the current bounds, and restingOffset() later turns that path into a content
 * offset using the layout's new attributes.
 */
#include "camera_roll/CentreItem.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

namespace centre_item {

std::optional<ui::IndexPath> itemAtCentre(ui::CollectionView& view, std::optional<ui::IndexPath> kept) {
    if (!(view.contentOffset().y > -view.verticalScrollIndicatorInsets.top)) return kept;
    const auto b = view.bounds();
    const gfx::Point centre{b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2};
    if (const auto item = view.indexPathForItem(centre)) return item;
    // The middle falls between items (two columns leave their gap there): the shown item nearest
    // to it.
    std::optional<ui::IndexPath> nearest;
    double best = 0;
    for (const auto& a : view.collectionViewLayout()->layoutAttributesForElements(b)) {
        // A non-empty kind marks a supplementary view such as a header, which is no item to return
        // to.
        if (!a.representedElementKind.empty()) continue;
        const double d = std::hypot(a.center().x - centre.x, a.center().y - centre.y);
        if (!nearest || d < best) nearest = a.indexPath, best = d;
    }
    return nearest;
}

gfx::Point restingOffset(ui::CollectionView& view, const std::optional<ui::IndexPath>& item, gfx::Point proposed) {
    if (!item) return proposed;
    const auto a = view.layoutAttributesForItem(*item);
    if (!a) return proposed;
    // With the item's centre at 1000 and a view 800 high this gives 600; content only 1300 high
    // then holds it to 500.
    double y = a->center().y - 0.5 * view.bounds().size.height;
    y = std::max(y, -view.verticalScrollIndicatorInsets.top);
    y = std::min(y, view.collectionViewLayout()->collectionViewContentSize().height - view.bounds().size.height);
    return gfx::Point{0, y};
}

}  // namespace centre_item
