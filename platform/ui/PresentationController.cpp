/*
 * Computes where a modally presented view stands and turns a downward drag on a sheet into a
 * dismissal. installSwipeToDismiss adds a pan recognizer whose filter admits touches on the top
 * strip; swipeChanged moves the sheet and, on release, calls userDidSwipeToDismiss. That consults
 * the delegate and has the presenting controller run the dismissal, finished or called off. Both
 * controllers are held weakly, so the methods check that they still exist.
 */
#include "platform/ui/PresentationController.h"

#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

namespace ui {

namespace presentation_controller {

// Lets the swipe see only touches that start on the sheet's top strip: below it, the sheet's own
// content (tables, buttons) keeps its touches.
class SwipeStripFilter : public GestureRecognizerDelegate {
public:
    explicit SwipeStripFilter(std::weak_ptr<View> sheet) : sheet_(std::move(sheet)) {}
    bool shouldReceiveTouch(GestureRecognizer&, const Touch& touch) override {
        const auto sheet = sheet_.lock();
        // With the sheet gone there is no strip to measure against, so the touch is refused.
        if (!sheet) return false;
        const auto point = touch.locationInView(sheet.get());
        return point.y >= 0 && point.y < PresentationController::kSwipeStripHeight;
    }

private:
    std::weak_ptr<View> sheet_;
};

// The release speed above which a short downward drag still dismisses the sheet.
constexpr double kFlickVelocity = 1000;

}  // namespace presentation_controller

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
    // Without a presented controller the answer is a style that is not a sheet, so the swipe
    // methods do nothing.
    return presented ? presented->resolvedPresentationStyle() : ModalPresentationStyle::fullScreen;
}

gfx::Rect PresentationController::frameOfPresentedViewInContainerView() const {
    if (!containerView_) return {};
    const gfx::Rect bounds = containerView_->bounds();
    const auto style = presentationStyle();
    if (style != ModalPresentationStyle::pageSheet && style != ModalPresentationStyle::formSheet) return bounds;
    // A sheet leaves a strip of the presenter showing above it.
    const double top = containerView_->safeAreaInsets().top + 10;
    // With a container 800 high and a top inset of 47, the sheet starts at 57 and is 743 high. The
    // std::max keeps the height from going negative in a very short container.
    return {bounds.origin.x, bounds.origin.y + top, bounds.size.width, std::max(0.0, bounds.size.height - top)};
}

bool PresentationController::shouldRemovePresentersView() const {
    const auto style = presentationStyle();
    return style == ModalPresentationStyle::fullScreen || style == ModalPresentationStyle::currentContext;
}

bool PresentationController::userDidSwipeToDismiss(bool cancelled) {
    auto presented = presentedViewController();
    auto presenting = presentingViewController();
    // The last test catches a controller that is no longer the one its presenter is showing, so a
    // late swipe cannot dismiss another presentation.
    if (!presented || !presenting || presenting->presented_ != presented) return false;
    const auto style = presentationStyle();
    if (style != ModalPresentationStyle::pageSheet && style != ModalPresentationStyle::formSheet) return false;
    auto self = shared_from_this();
    auto listener = delegate();
    // This is asked for a cancelled swipe too, since a sheet that springs back also comes through
    // here.
    if (listener && !listener->presentationControllerShouldDismiss(*this)) {
        listener->presentationControllerDidAttemptToDismiss(*this);
        return false;
    }
    // The presentation is torn down before the completion runs: it keeps itself until then.
    auto run = presenting->beginDismissal(true, [self, listener] {
        if (listener) listener->presentationControllerDidDismiss(*self);
    }, true);
    // No function to run means that no dismissal began, so the delegate is not told that one will
    // happen.
    if (!run) return false;
    if (listener) listener->presentationControllerWillDismiss(*this);
    run(cancelled);
    return true;
}

void PresentationController::installSwipeToDismiss() {
    const auto style = presentationStyle();
    if (style != ModalPresentationStyle::pageSheet && style != ModalPresentationStyle::formSheet) return;
    const auto sheet = presentedView();
    // The second test makes repeated calls harmless: the sheet never gets two swipe recognizers.
    if (!sheet || swipe_) return;
    // The recognizer is a member, so a strong pointer in its handler would keep this controller
    // alive through itself.
    std::weak_ptr<PresentationController> weak = shared_from_this();
    swipe_ = std::make_shared<PanGestureRecognizer>([weak](GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->swipeChanged(static_cast<PanGestureRecognizer&>(recognizer));
    });
    // Kept in a member so that the filter lives as long as the recognizer that consults it.
    swipeFilter_ = std::make_shared<presentation_controller::SwipeStripFilter>(sheet);
    swipe_->setDelegate(swipeFilter_);
    // Remembered because presentedView can be overridden and may answer differently later; removal
    // has to reach the view that was given the recognizer.
    swipedView_ = sheet;
    sheet->addGestureRecognizer(swipe_);
}

void PresentationController::uninstallSwipeToDismiss() {
    if (!swipe_) return;
    if (const auto sheet = swipedView_.lock()) {
        sheet->removeGestureRecognizer(swipe_);
        // A swipe broken off midway would otherwise leave the sheet displaced.
        sheet->setTransform(gfx::AffineTransform::identity());
    }
    swipe_.reset();
    swipeFilter_.reset();
    swipedView_.reset();
}

void PresentationController::swipeChanged(PanGestureRecognizer& recognizer) {
    const auto sheet = swipedView_.lock();
    if (!sheet) return;
    // Measured in the superview, which stays still; the sheet's own coordinates move with the
    // transform set here. Upward movement counts as zero.
    const double down = std::max(0.0, recognizer.translation(sheet->superview().get()).y);
    switch (recognizer.state()) {
    case GestureRecognizer::State::began:
    case GestureRecognizer::State::changed:
        sheet->setTransform(gfx::AffineTransform::translation(0, down));
        break;
    case GestureRecognizer::State::ended: {
        // For a sheet 600 high the limit is 150: a drag of 160 dismisses, as does one of 40 at a
        // speed of 1200, while 40 at 300 springs back.
        const bool goes = down > sheet->bounds().size.height / 4 ||
                          (down > 0 && recognizer.velocity(sheet->superview().get()).y > presentation_controller::kFlickVelocity);
        // The sheet goes from where the finger left it, or springs back to its place.
        View::animate(0.25, [sheet] { sheet->setTransform(gfx::AffineTransform::identity()); });
        // A drag that falls short still starts a dismissal, one marked cancelled, so that it is
        // called off through the same path. With no downward movement none is started.
        if (down > 0) userDidSwipeToDismiss(!goes);
        break;
    }
    case GestureRecognizer::State::cancelled:
    case GestureRecognizer::State::failed:
        // An interrupted gesture puts the sheet back without asking the delegate or starting a
        // dismissal.
        View::animate(0.25, [sheet] { sheet->setTransform(gfx::AffineTransform::identity()); });
        break;
    case GestureRecognizer::State::possible: break;
    }
}

}  // namespace ui
