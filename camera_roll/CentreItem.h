#pragma once
// Keeping the item a scrolled list is showing across a size transition (a turn): the item at the
// middle of the view is found before the transition, and afterwards the content comes to rest with
// that item in the middle. The grid and the album list share these steps.

#include "platform/gfx/Geometry.h"
#include "platform/ui/CollectionViewFlowLayout.h"

#include <optional>

namespace ui {
class CollectionView;
}

namespace centre_item {

// Before the transition: the item at the middle of the view's bounds, or the shown item nearest to
// it, when the view is scrolled down from its top; at its top, `kept` stays.
std::optional<ui::IndexPath> itemAtCentre(ui::CollectionView& view, std::optional<ui::IndexPath> kept);

// After it: the offset that puts the item's centre in the middle of the view, held between the top
// of the content and its end; the proposed offset without an item.
gfx::Point restingOffset(ui::CollectionView& view, const std::optional<ui::IndexPath>& item, gfx::Point proposed);

}  // namespace centre_item
