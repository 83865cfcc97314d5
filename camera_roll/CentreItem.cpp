#include "camera_roll/CentreItem.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>

namespace centre_item {

std::optional<ui::IndexPath> itemAtCentre(ui::CollectionView& view, std::optional<ui::IndexPath> kept) {
    if (!(view.contentOffset().y > -view.verticalScrollIndicatorInsets.top)) return kept;
    const auto b = view.bounds();
    return view.indexPathForItem({b.origin.x + b.size.width / 2, b.origin.y + b.size.height / 2});
}

gfx::Point restingOffset(ui::CollectionView& view, const std::optional<ui::IndexPath>& item, gfx::Point proposed) {
    if (!item) return proposed;
    const auto a = view.layoutAttributesForItem(*item);
    if (!a) return proposed;
    double y = a->center().y - 0.5 * view.bounds().size.height;
    y = std::max(y, -view.verticalScrollIndicatorInsets.top);
    y = std::min(y, view.collectionViewLayout()->collectionViewContentSize().height - view.bounds().size.height);
    return gfx::Point{0, y};
}

}  // namespace centre_item
