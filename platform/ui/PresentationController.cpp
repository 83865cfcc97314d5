#include "platform/ui/PresentationController.h"

#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace ui {

PresentationController::PresentationController(const std::shared_ptr<ViewController>& presented,
                                               const std::shared_ptr<ViewController>& presenting)
    : presented_(presented), presenting_(presenting) {}

PresentationController::~PresentationController() = default;

std::shared_ptr<View> PresentationController::presentedView() const {
    auto presented = presentedViewController();
    return presented ? presented->view() : nullptr;
}

ModalPresentationStyle PresentationController::presentationStyle() const {
    auto presented = presentedViewController();
    return presented ? presented->resolvedPresentationStyle() : ModalPresentationStyle::fullScreen;
}

gfx::Rect PresentationController::frameOfPresentedViewInContainerView() const {
    if (!containerView_) return {};
    const gfx::Rect bounds = containerView_->bounds();
    const auto style = presentationStyle();
    if (style != ModalPresentationStyle::pageSheet && style != ModalPresentationStyle::formSheet) return bounds;
    // A sheet leaves a strip of the presenter showing above it.
    const double top = containerView_->safeAreaInsets().top + 10;
    return {bounds.origin.x, bounds.origin.y + top, bounds.size.width, std::max(0.0, bounds.size.height - top)};
}

bool PresentationController::shouldRemovePresentersView() const {
    const auto style = presentationStyle();
    return style == ModalPresentationStyle::fullScreen || style == ModalPresentationStyle::currentContext;
}

bool PresentationController::userDidSwipeToDismiss(bool cancelled) {
    auto presented = presentedViewController();
    auto presenting = presentingViewController();
    if (!presented || !presenting || presenting->presented_ != presented) return false;
    const auto style = presentationStyle();
    if (style != ModalPresentationStyle::pageSheet && style != ModalPresentationStyle::formSheet) return false;
    auto self = shared_from_this();
    auto listener = delegate();
    if (listener && !listener->presentationControllerShouldDismiss(*this)) {
        listener->presentationControllerDidAttemptToDismiss(*this);
        return false;
    }
    // The presentation is torn down before the completion runs: it keeps itself until then.
    auto run = presenting->beginDismissal(true, [self, listener] {
        if (listener) listener->presentationControllerDidDismiss(*self);
    }, true);
    if (!run) return false;
    if (listener) listener->presentationControllerWillDismiss(*this);
    run(cancelled);
    return true;
}

}  // namespace ui
