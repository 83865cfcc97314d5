/*
 * Carries the parties and frames of one transition between its creator and the animator, and
 * passes the outcome back through a completion. Controllers and views are reached through weak
 * pointers, while retained_ holds the same objects strongly until completeTransition lets them go.
 * Until then lookups find whatever was passed in; afterwards they may return nullptr.
 */
#include "platform/ui/ContextTransitioning.h"

namespace ui {

// The pointers are copied, not moved, because retained_, initialised last, reads the parameters
// again.
ContextTransitioning::ContextTransitioning(std::shared_ptr<View> containerView, std::shared_ptr<ViewController> from,
                                           std::shared_ptr<ViewController> to, std::shared_ptr<View> fromView,
                                           std::shared_ptr<View> toView, bool animated, ModalPresentationStyle style,
                                           Completion completion)
    : containerView_(containerView),
      from_(from),
      to_(to),
      fromView_(fromView),
      toView_(toView),
      animated_(animated),
      style_(style),
      completion_(std::move(completion)),
      retained_{containerView, from, to, fromView, toView} {}

std::shared_ptr<ViewController> ContextTransitioning::viewController(TransitionContextKey key) const {
    return key == TransitionContextKey::from ? from_.lock() : to_.lock();
}
std::shared_ptr<View> ContextTransitioning::view(TransitionContextKey key) const {
    return key == TransitionContextKey::from ? fromView_.lock() : toView_.lock();
}
gfx::Rect ContextTransitioning::initialFrame(const std::shared_ptr<ViewController>& vc) const {
    // Needed because a missing or expired from_ also locks to nullptr: a null argument would match
    // it and get that side's frame.
    if (!vc) return {};
    return vc == from_.lock() ? fromInitial_ : vc == to_.lock() ? toInitial_ : gfx::Rect{};
}
gfx::Rect ContextTransitioning::finalFrame(const std::shared_ptr<ViewController>& vc) const {
    if (!vc) return {};
    return vc == from_.lock() ? fromFinal_ : vc == to_.lock() ? toFinal_ : gfx::Rect{};
}
// A controller that is neither side is ignored, and reading its frame gives an empty rectangle.
void ContextTransitioning::setInitialFrame(const std::shared_ptr<ViewController>& vc, gfx::Rect frame) {
    if (!vc) return;
    if (vc == from_.lock()) fromInitial_ = frame;
    else if (vc == to_.lock()) toInitial_ = frame;
}
void ContextTransitioning::setFinalFrame(const std::shared_ptr<ViewController>& vc, gfx::Rect frame) {
    if (!vc) return;
    if (vc == from_.lock()) fromFinal_ = frame;
    else if (vc == to_.lock()) toFinal_ = frame;
}
void ContextTransitioning::completeTransition(bool didComplete) {
    if (completed_) return;
    // Set before the completion runs, so a nested call from inside it returns at once; cancelled_
    // is set early too, so the completion can read the outcome.
    completed_ = true;
    cancelled_ = !didComplete;
    // The completion may drop the last outside reference to this context, and retained_ is still
    // touched after it.
    auto keep = weak_from_this().lock();
    // Moved into a local so that whatever the block captured is released when this call returns,
    // even if the animator keeps the context.
    auto completion = std::move(completion_);
    completion_ = nullptr;
    if (completion) completion(didComplete);
    // Comes after the completion, which can still reach the views and controllers through the
    // context.
    retained_.clear();
}

}  // namespace ui
