/*
 * Computes the frame of every cell, header and footer in one pass, then answers queries from the
 * stored results. prepare walks the sections from top to bottom with a running y and fills the
 * per-section item lists, the supplementary list and the content size; the lookups read those and
 * compute nothing. Invalidating just clears a flag, so the old frames are still returned until
 * prepare runs again.
 */
#include "platform/ui/CollectionViewFlowLayout.h"

#include "platform/ui/CollectionView.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace collection_view_flow_layout {

// The comparisons are strict, so rectangles that merely share an edge do not meet: a frame ending
// at y 100 is left out of a rect starting at 100.
bool meets(const gfx::Rect& a, const gfx::Rect& b) {
    return a.origin.x < b.origin.x + b.size.width && b.origin.x < a.origin.x + a.size.width &&
           a.origin.y < b.origin.y + b.size.height && b.origin.y < a.origin.y + a.size.height;
}

}  // namespace collection_view_flow_layout

void CollectionViewFlowLayout::prepare(CollectionView& collectionView) {
    items_.clear();
    supplementary_.clear();
    const auto delegate = collectionView.delegate();
    // Lines are broken against this width, so a change of width needs a new prepare.
    const double width = collectionView.bounds().size.width;
    const int sections = collectionView.numberOfSections();
    double y = 0;
    for (int section = 0; section < sections; ++section) {
        const int count = collectionView.numberOfItems(section);
        std::optional<EdgeInsets> givenInset;
        std::optional<double> givenLine, givenInteritem;
        std::optional<gfx::Size> givenHeader, givenFooter;
        if (delegate) {
            givenInset = delegate->insetForSection(collectionView, *this, section);
            givenLine = delegate->minimumLineSpacing(collectionView, *this, section);
            givenInteritem = delegate->minimumInteritemSpacing(collectionView, *this, section);
            givenHeader = delegate->referenceSizeForHeader(collectionView, *this, section);
        }
        const EdgeInsets inset = givenInset.value_or(sectionInset);
        const double lineSpacing = givenLine.value_or(minimumLineSpacing);
        const double interitem = givenInteritem.value_or(minimumInteritemSpacing);
        const gfx::Size header = givenHeader.value_or(headerReferenceSize);
        if (header.height > 0) {
            // Headers, like footers, span the full width and ignore the section inset; the width
            // in the reference size is not used, and a height of zero means no header.
            supplementary_.push_back({{section, 0}, {{0, y}, {width, header.height}}, collectionElementKindSectionHeader});
            y += header.height;
        }
        y += inset.top;
        const double available = std::max(0.0, width - inset.left - inset.right);
        std::vector<CollectionViewLayoutAttributes> attributes;
        // A negative count cast straight to size_t would ask for an enormous reservation.
        attributes.reserve(static_cast<std::size_t>(std::max(0, count)));
        // Lines of items: as many as fit with the minimum spacing.
        std::vector<gfx::Size> sizes;
        for (int item = 0; item < count; ++item) {
            std::optional<gfx::Size> given;
            if (delegate) given = delegate->sizeForItem(collectionView, *this, {section, item});
            sizes.push_back(given.value_or(itemSize));
        }
        // Keeps the minimum when no full line replaces it, so a section with a single line is
        // packed from the left instead of being spread.
        double lastSpacing = interitem;
        int first = 0;
        bool firstLine = true;
        while (first < count) {
            int last = first;
            double used = sizes[static_cast<std::size_t>(first)].width;
            // The first item is taken before this test, so one wider than the line still gets a
            // line of its own and the outer loop moves on. The small tolerance stops rounding from
            // pushing out an item that fits exactly.
            while (last + 1 < count && used + interitem + sizes[static_cast<std::size_t>(last + 1)].width <= available + 1e-9) {
                ++last;
                used += interitem + sizes[static_cast<std::size_t>(last)].width;
            }
            const int n = last - first + 1;
            const bool full = last + 1 < count;
            double spacing = interitem;
            // With 320 available, items 50 wide and a spacing of 10, five items use 290 and a
            // sixth would need 350. The 30 left is shared by four gaps, giving 17.5. Requiring n >
            // 1 avoids dividing by zero.
            if (n > 1 && full) {
                // A full line spreads what is left between its items.
                spacing = interitem + (available - used) / (n - 1);
                lastSpacing = spacing;
            } else if (!full && n > 1) {
                spacing = lastSpacing;  // the last line keeps the columns of the lines above
            }
            if (!firstLine) y += lineSpacing;
            firstLine = false;
            double lineHeight = 0;
            for (int item = first; item <= last; ++item) lineHeight = std::max(lineHeight, sizes[static_cast<std::size_t>(item)].height);
            double x = inset.left;
            for (int item = first; item <= last; ++item) {
                const auto size = sizes[static_cast<std::size_t>(item)];
                attributes.push_back({{section, item}, {{x, y + (lineHeight - size.height) / 2}, size}, {}});
                x += size.width + spacing;
            }
            y += lineHeight;
            first = last + 1;
        }
        y += inset.bottom;
        // Pushed even for an empty section, so that the index in items_ equals the section number,
        // which layoutAttributesForItem relies on.
        items_.push_back(std::move(attributes));
        if (delegate) givenFooter = delegate->referenceSizeForFooter(collectionView, *this, section);
        const gfx::Size footer = givenFooter.value_or(footerReferenceSize);
        if (footer.height > 0) {
            supplementary_.push_back({{section, 0}, {{0, y}, {width, footer.height}}, collectionElementKindSectionFooter});
            y += footer.height;
        }
    }
    contentSize_ = {width, y};
    valid_ = true;
}

std::vector<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForElements(const gfx::Rect& rect) const {
    std::vector<CollectionViewLayoutAttributes> found;
    for (const auto& section : items_) {
        // Items are in rows from top to bottom: skip to the first row that reaches the rect.
        const auto start = std::lower_bound(section.begin(), section.end(), rect.origin.y,
                                            [](const CollectionViewLayoutAttributes& a, double top) {
                                                return a.frame.origin.y + a.frame.size.height <= top;
                                            });
        for (auto it = start; it != section.end(); ++it) {
            if (it->frame.origin.y >= rect.origin.y + rect.size.height) break;
            if (collection_view_flow_layout::meets(it->frame, rect)) found.push_back(*it);
        }
    }
    // Supplementary views are tested one by one and come after the cells, so the result as a whole
    // is not ordered from top to bottom.
    for (const auto& view : supplementary_) {
        if (collection_view_flow_layout::meets(view.frame, rect)) found.push_back(view);
    }
    return found;
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForItem(const IndexPath& indexPath) const {
    // An index path outside the prepared data gives nothing, as does any path before the first
    // prepare.
    if (indexPath.section < 0 || indexPath.section >= static_cast<int>(items_.size())) return std::nullopt;
    const auto& section = items_[static_cast<std::size_t>(indexPath.section)];
    if (indexPath.item < 0 || indexPath.item >= static_cast<int>(section.size())) return std::nullopt;
    return section[static_cast<std::size_t>(indexPath.item)];
}

std::optional<CollectionViewLayoutAttributes> CollectionViewFlowLayout::layoutAttributesForSupplementaryView(
    const std::string& kind, const IndexPath& indexPath) const {
    for (const auto& view : supplementary_) {
        // The item part of the path is ignored, since a section has at most one view of each kind.
        // A header or footer without height was not recorded and gives nothing.
        if (view.representedElementKind == kind && view.indexPath.section == indexPath.section) return view;
    }
    return std::nullopt;
}

}  // namespace ui
