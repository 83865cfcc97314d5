/*
 * Works out a guide's rectangle on each request from its owner's current bounds, insets or content
 * size; a free guide alone returns a stored frame. Once the owning view is gone, the derived kinds
 * give an empty rectangle.
 */
#include "platform/ui/LayoutGuide.h"

#include "platform/ui/ScrollView.h"
#include "platform/ui/View.h"

namespace ui {

gfx::Rect LayoutGuide::layoutFrame() const {
    auto owner = owningView();
    switch (kind_) {
        case Kind::safeArea:
            return owner ? owner->bounds().inset(owner->safeAreaInsets()) : gfx::Rect{};
        case Kind::layoutMargins:
            return owner ? owner->bounds().inset(owner->layoutMargins()) : gfx::Rect{};
        case Kind::scrollFrame:
            return owner ? owner->bounds() : gfx::Rect{};
        case Kind::scrollContent:
            if (const auto* scroll = dynamic_cast<const ScrollView*>(owner.get())) {
                // A zoom scale of 0 or less counts as 1, which keeps the division defined. Content
                // 600 wide at zoom 2 gives a guide 300 wide.
                const double zoom = scroll->zoomScale() > 0 ? scroll->zoomScale() : 1;
                return {0, 0, scroll->contentSize().width / zoom, scroll->contentSize().height / zoom};
            }
            return {};
        case Kind::free:
            break;
    }
    return solvedFrame_;
}

LayoutAnchor LayoutGuide::anchor(LayoutAttribute attribute) const {
    // A guide not owned by a shared pointer gives an anchor without an item, which no constraint takes.
    return LayoutAnchor(std::weak_ptr<LayoutGuide>(std::const_pointer_cast<LayoutGuide>(weak_from_this().lock())),
                        attribute);
}

}  // namespace ui
