#include "platform/ui/LayoutGuide.h"

#include "platform/ui/View.h"

namespace ui {

gfx::Rect LayoutGuide::layoutFrame() const {
    auto owner = owningView();
    switch (kind_) {
        case Kind::safeArea:
            return owner ? owner->bounds().inset(owner->safeAreaInsets()) : gfx::Rect{};
        case Kind::layoutMargins:
            return owner ? owner->bounds().inset(owner->layoutMargins()) : gfx::Rect{};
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
