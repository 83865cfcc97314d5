/*
 * Holds one item at an anchor that can be moved later; the new anchor is stored before wake(), so
 * an animator set going finds it.
 */
#include "platform/ui/AttachmentBehavior.h"

namespace ui {

AttachmentBehavior::AttachmentBehavior(const std::shared_ptr<View>& item, gfx::Point anchor)
    : DynamicBehavior({item}), anchor_(anchor) {}

std::shared_ptr<AttachmentBehavior> AttachmentBehavior::make(const std::shared_ptr<View>& item, gfx::Point anchor) {
    return std::make_shared<AttachmentBehavior>(item, anchor);
}

void AttachmentBehavior::setAnchorPoint(gfx::Point anchor) {
    anchor_ = anchor;
    wake();
}

}  // namespace ui
