/*
 * Runs the push by giving the pager its final frame at once and shrinking only its first page onto
 * the thumbnail, then animating that page back to full size. animateTransition reads the frame and
 * centre stored by startFrom, so startFrom has to be called before the push begins. The selected
 * grid cell is hidden meanwhile, and one completion block settles the view tree for a finished or
 * a cancelled push before it reports to the context.
 */
#include "camera_roll/AlbumToPhotoPushTransition.h"

#include "camera_roll/CameraRollGC.h"
#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/ExifViewVC.h"
#include "platform/gfx/Color.h"
#include "platform/ui/ContextTransitioning.h"
#include "platform/ui/Device.h"
#include "platform/ui/View.h"

double AlbumToPhotoPushTransition::transitionDuration(const std::shared_ptr<ui::ContextTransitioning>&) { return 0.5; }

void AlbumToPhotoPushTransition::animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) {
    const auto container = context->containerView();
    const auto grid = std::dynamic_pointer_cast<CameraRollGC>(context->viewController(ui::TransitionContextKey::from));
    const auto pager = std::dynamic_pointer_cast<CameraRollPhotoPC>(context->viewController(ui::TransitionContextKey::to));
    // The context is told of the end on this path too; otherwise the push would stay open with
    // nothing left to finish it.
    if (!container || !grid || !pager || !pager->firstPage()) {
        context->completeTransition(!context->transitionWasCancelled());
        return;
    }
    const auto page = pager->firstPage();
    const auto pagerView = pager->view();
    const auto pageView = page->view();
    pagerView->setFrame(container->bounds());
    container->addSubview(pagerView);
    // Layout comes before the centre and scale are set, so that the page already has its full size
    // when it is shrunk.
    pagerView->layoutIfNeeded();
    pageView->setCenter(initialCenter_);
    const double gridHeight = grid->view()->bounds().size.height;
    // One factor for both axes, taken from the heights: a 130-point thumbnail in an 844-point grid
    // gives about 0.154. A grid with no height yet gives 1, which avoids dividing by zero.
    const double s = gridHeight > 0 ? initialFrame_.size.height / gridHeight : 1;
    pageView->setTransform(pagerView->transform().scaled(s, s));
    pager->setExifViewOffscreen(true, false);
    const auto cell = grid->collectionView()->cellForItem({0, grid->selectedIndex()});
    if (cell) cell->setAlpha(0);
    pagerView->setBackgroundColor(gfx::Color::clear());

    const auto gridView = grid->view();
    std::weak_ptr<CameraRollPhotoPC> weakPager = pager;
    const auto animations = [pageView, gridView, pagerView, weakPager] {
        pageView->setCenter(gridView->center());
        pageView->setTransform(gfx::AffineTransform::identity());
        // The collapsed metadata panel slides back over the bottom of the screen with the zoom.
        if (const auto p = weakPager.lock(); p && !p->isExifExpanded() && p->exifView()->isViewLoaded()) {
            p->exifView()->view()->setTransform(gfx::AffineTransform::identity());
        }
        pagerView->setBackgroundColor(gfx::Color::named("Background"));
    };
    std::weak_ptr<CameraRollGC> weakGrid = grid;
    const auto completion = [context, weakGrid, pagerView, gridView](bool) {
        if (context->transitionWasCancelled()) {
            pagerView->removeFromSuperview();
        } else {
            // The cell is made visible again before the grid leaves the container, so the grid is
            // whole when it is next shown.
            if (const auto g = weakGrid.lock()) {
                if (const auto c = g->collectionView()->cellForItem({0, g->selectedIndex()})) c->setAlpha(1);
            }
            gridView->removeFromSuperview();
        }
        context->completeTransition(!context->transitionWasCancelled());
    };
    if (ui::Device::current()->isSystemVersionAtLeast(17)) {
        ui::View::animateSpring(0.4, 0.2, 0, 0,
                                ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
                                animations, completion);
    } else {
        ui::View::animate(0.5, 0, 0.7, 0.5, ui::ViewAnimationOptions::curveEaseOut, animations, completion);
    }
}
