#include "camera_roll/CameraRollPhotoPC.h"

#include "app/FeedbackGenerator+Haptics.h"
#include "camera_roll/CameraRollAlbumListCG.h"
#include "camera_roll/CameraRollGC.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_roll/ExifPanelHost.h"
#include "platform/gfx/Color.h"
#include "platform/photos/Library.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace {

gfx::Color background() { return gfx::Color::named("Background").value_or(gfx::Color::systemBackground()); }

}  // namespace

CameraRollPhotoPC::CameraRollPhotoPC(int assetNumber_, bool isInitiatedFromCamera_, bool isPeeking_)
    : assetNumber(assetNumber_), isInitiatedFromCamera(isInitiatedFromCamera_), isPeeking(isPeeking_) {}

void CameraRollPhotoPC::loadView() {
    const auto view = ui::View::make(ui::Screen::main() ? gfx::Rect{{0, 0}, ui::Screen::main()->bounds().size} : gfx::Rect{});
    view->setBackgroundColor(background());
    pageScrollView = std::make_shared<ui::ScrollView>(view->bounds());
    pageScrollView->setClipsToBounds(false);
    pageScrollView->contentInsetAdjustmentBehavior = ui::ContentInsetAdjustmentBehavior::never;
    view->addSubview(pageScrollView);
    setView(view);
}

void CameraRollPhotoPC::viewDidLoad() {
    // Opened from the camera, the pager shows the newest asset of the library.
    if (isInitiatedFromCamera || !assetsFetchResults) {
        photos::FetchOptions options;
        options.sortDescriptors = {{"creationDate", true}};
        assetsFetchResults = photos::Library::shared()->fetchAssets(options);
        if (isInitiatedFromCamera) assetNumber = static_cast<int>(assetsFetchResults->count()) - 1;
    }
    if (assetsFetchResults && assetNumber >= 0 && assetNumber < static_cast<int>(assetsFetchResults->count())) {
        page_ = std::make_shared<CameraRollPhotoVC>(assetsFetchResults->at(static_cast<std::size_t>(assetNumber)), assetNumber);
        addChild(page_);
        const auto pageView = page_->view();
        pageView->setFrame(pageScrollView->bounds());
        pageScrollView->addSubview(pageView);
        page_->didMove(sharedThis());
    }
    panGestureRecognizer = std::make_shared<ui::PanGestureRecognizer>();
    std::weak_ptr<CameraRollPhotoPC> weak = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    panGestureRecognizer->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handlePanGesture(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    panGestureRecognizer->setDelegate(std::static_pointer_cast<CameraRollPhotoPC>(sharedThis()));
    panGestureRecognizer->setEnabled(!isInitiatedFromCamera);
    view()->addGestureRecognizer(panGestureRecognizer);
    // The metadata panel lies over the lower part of the pages; a drag up pulls it open.
    exifPanel = ExifPanelHost::attach(std::static_pointer_cast<CameraRollPhotoPC>(sharedThis()));
}

void CameraRollPhotoPC::setExifViewOffscreen(bool offscreen, bool evenWhenExpanded) {
    if (exifPanel) exifPanel->setOffscreen(offscreen, evenWhenExpanded);
}

void CameraRollPhotoPC::viewWillAppear(bool) {
    // While the pager shows, it chooses the navigation's animations.
    if (const auto navigation = navigationController()) {
        navigation->setDelegate(std::static_pointer_cast<CameraRollPhotoPC>(sharedThis()));
    }
    if (const auto roll = std::dynamic_pointer_cast<CameraRollVC>(navigationController())) {
        roll->closeButton->setHidden(true);
        roll->interactivePopGestureRecognizer()->setEnabled(false);
    }
}

void CameraRollPhotoPC::viewDidLayoutSubviews() {
    const auto bounds = view()->bounds();
    if (!transitionInProgress) {
        pageScrollView->setFrame(bounds);
        if (page_ && page_->view()->transform() == gfx::AffineTransform::identity()) page_->view()->setFrame({{0, 0}, bounds.size});
    }
    if (exifPanel) exifPanel->layout();
}

// ---- Choosing the animations --------------------------------------------------------------------

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> CameraRollPhotoPC::animationController(
    ui::NavigationController& navigation, ui::NavigationOperation operation,
    const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<ui::ViewController>& to) {
    const auto isList = [](const auto& c) { return std::dynamic_pointer_cast<CameraRollAlbumListCG>(c) != nullptr; };
    const auto isGrid = [](const auto& c) { return std::dynamic_pointer_cast<CameraRollGC>(c) != nullptr; };
    if ((isList(from) && isGrid(to)) || (isGrid(from) && isList(to))) return nullptr;
    const auto self = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    if (isInitiatedFromCamera) {
        if (auto* roll = dynamic_cast<CameraRollVC*>(&navigation)) roll->setDismissPanGestureActive(false);
        return self;
    }
    if (operation == ui::NavigationOperation::push) return albumToPhotoPushTransition;
    return self;
}

std::shared_ptr<ui::ViewControllerInteractiveTransitioning> CameraRollPhotoPC::interactionController(
    ui::NavigationController&, const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>&) {
    return interactiveTransition;
}

// ---- The pop ---------------------------------------------------------------------------------------

void CameraRollPhotoPC::animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) {
    makePopAnimator(context)->startAnimation();
}

std::shared_ptr<ui::PropertyAnimator> CameraRollPhotoPC::interruptibleAnimator(
    const std::shared_ptr<ui::ContextTransitioning>& context) {
    return makePopAnimator(context);
}

void CameraRollPhotoPC::animationEnded(bool) {
    interactiveTransition.reset();
    animator.reset();
}

std::shared_ptr<ui::PropertyAnimator> CameraRollPhotoPC::makePopAnimator(
    const std::shared_ptr<ui::ContextTransitioning>& context) {
    if (animator) return animator;
    const auto navigation = navigationController();
    const auto bar = navigation ? navigation->navigationBar() : nullptr;
    if (bar) bar->setUserInteractionEnabled(false);
    const auto container = context->containerView();
    const auto grid = std::dynamic_pointer_cast<CameraRollGC>(context->viewController(ui::TransitionContextKey::to));
    const auto page = page_;
    const auto pagerView = view();
    if (grid && container) {
        const auto gridView = grid->view();
        gridView->setFrame(container->bounds());
        grid->shouldScrollToBottom = false;
        if (gridView->superview() != container) container->insertSubviewBelow(gridView, pagerView);
        gridView->setUserInteractionEnabled(false);
        gridView->setAlpha(1);
        gridView->layoutIfNeeded();
    }
    pagerView->setAlpha(1);
    pageScrollView->stopScrolling();
    if (page) {
        if (!isTransitionInteractive) {
            page->zoomScale = 1;
            if (page->videoPlayButton) page->videoPlayButton->setHidden(true);
        }
        page->prepareMaskView(0);
        if (grid) initialCenter = grid->thumbnailCenter(page->assetIndexNumber);
    }
    const bool interactive = isTransitionInteractive;
    const gfx::Point target = initialCenter;
    std::weak_ptr<CameraRollGC> weakGrid = grid;
    auto popAnimator = ui::PropertyAnimator::make(0.4, 0.9, [page, weakGrid, interactive, target, pagerView, this] {
        const auto g = weakGrid.lock();
        const gfx::Rect r = g ? g->selectedThumbnailFrame() : gfx::Rect{};
        if (page) {
            const double s = r.size.width > 0 ? page->maskScale(r) : 0.25;
            page->view()->setTransform(page->view()->transform().scaled(s, s));
            if (!interactive) {
                page->view()->setCenter(target);
                if (page->maskView) page->maskView->setBounds(page->squareCropRect());
                setExifViewOffscreen(true, true);
            }
        }
        pagerView->setBackgroundColor(gfx::Color::clear());
    });
    popAnimator->setInterruptible(true);
    popAnimator->setUserInteractionEnabled(true);
    popAnimator->setManualHitTestingEnabled(true);
    std::weak_ptr<CameraRollPhotoPC> weak = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    std::weak_ptr<ui::ContextTransitioning> weakContext = context;
    popAnimator->addCompletion([weak, weakGrid, weakContext, bar](ui::ViewAnimatingPosition position) {
        const auto self = weak.lock();
        const auto g = weakGrid.lock();
        const auto live = weakContext.lock();
        if (!self) return;
        if (position == ui::ViewAnimatingPosition::end) {
            if (bar) bar->setUserInteractionEnabled(true);
            if (g) g->view()->setUserInteractionEnabled(true);
        } else if (position == ui::ViewAnimatingPosition::start) {
            if (self->page_) {
                self->page_->view()->setTransform(gfx::AffineTransform::identity());
                self->page_->view()->setCenter(self->view()->center());
            }
            self->view()->setUserInteractionEnabled(true);
            if (bar) bar->setUserInteractionEnabled(true);
        }
        if (live && live->transitionWasCancelled()) {
            if (self->page_) self->page_->removeMaskView();
            self->view()->setBackgroundColor(background());
            if (g) {
                g->view()->removeFromSuperview();
                if (const auto cell = g->collectionView()->cellForItem({0, g->selectedIndex})) cell->setAlpha(1);
            }
            if (self->page_ && self->page_->videoPlayButton) self->page_->videoPlayButton->setAlpha(1);
            live->completeTransition(false);
        } else {
            if (const auto roll = std::dynamic_pointer_cast<CameraRollVC>(self->navigationController())) {
                roll->closeButton->setHidden(false);
                roll->closeButton->setAlpha(0);
                ui::View::animate(0.2, [button = roll->closeButton] { button->setAlpha(1); });
            }
            if (g) {
                if (const auto cell = g->collectionView()->cellForItem({0, g->selectedIndex})) cell->setAlpha(1);
                g->selectedIndex = -1;
            }
            self->view()->removeFromSuperview();
            if (live) live->completeTransition(true);
        }
    });
    animator = popAnimator;
    return animator;
}

// ---- The drag down ------------------------------------------------------------------------------------

bool CameraRollPhotoPC::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (&recognizer != panGestureRecognizer.get()) return false;
    const auto t = panGestureRecognizer->translation(view().get());
    if (!(t.y > 0 && std::abs(t.x) < std::abs(t.y))) return false;
    const auto navigation = navigationController();
    if (!navigation || navigation->viewControllers().size() <= 1) return false;
    if (!page_ || page_->zoomScale != 1) return false;
    return !isExifExpanded;
}

void CameraRollPhotoPC::handlePanGesture(ui::PanGestureRecognizer& recognizer) {
    const auto pagerView = view();
    const auto t = recognizer.translation(pagerView.get());
    const double height = std::max(1.0, pagerView->bounds().size.height);
    const double p = std::clamp(t.y / (1.5 * height), 0.0, 1.0);
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::began: {
            if (!page_) return;
            isTransitionInteractive = true;
            panGestureStartLocation = page_->view()->center();
            interactiveTransition = std::make_shared<ui::PercentDrivenInteractiveTransition>();
            transitionInProgress = true;
            if (const auto navigation = navigationController()) navigation->popViewController(true);
            ui::SelectionFeedbackGenerator generator;
            app::hapticSelection(generator);
            break;
        }
        case ui::GestureRecognizer::State::changed: {
            if (!page_) return;
            const auto s = panGestureStartLocation;
            const double x = s.x + std::copysign(std::pow(std::abs(t.x), 0.8), t.x);
            const double y = t.y < 0 ? s.y - std::pow(std::abs(t.y), 0.9) : s.y + std::pow(t.y, 0.92);
            page_->view()->setCenter({x, y});
            if (interactiveTransition) interactiveTransition->updateInteractiveTransition(p);
            break;
        }
        case ui::GestureRecognizer::State::ended:
        case ui::GestureRecognizer::State::cancelled: {
            pagerView->setUserInteractionEnabled(false);
            isTransitionInteractive = false;
            transitionInProgress = false;
            const auto v = recognizer.velocity(pagerView.get());
            bool finish = p > 0.1;
            if (std::hypot(v.x, v.y) > 1200 && v.y != 0) finish = v.y > 0;
            if (finish) {
                finishInteractivePop(p, v);
            } else {
                const auto self = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
                const auto options = ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState;
                if (ui::Device::current()->isSystemVersionAtLeast(17)) {
                    ui::View::animateSpring(0.3, 0.2, 0, 0, options, [self] { self->restorePageAfterCancelledPop(); });
                } else {
                    ui::View::animate(0.3, 0, 0.8, 30, options, [self] { self->restorePageAfterCancelledPop(); });
                }
                if (interactiveTransition) {
                    interactiveTransition->completionCurve = 2;
                    interactiveTransition->cancelInteractiveTransition();
                }
            }
            break;
        }
        default: break;
    }
}

void CameraRollPhotoPC::finishInteractivePop(double progress, gfx::Point velocity) {
    if (page_) {
        const auto c = page_->view()->center();
        const double dx = initialCenter.x - c.x;
        const double dy = initialCenter.y - c.y;
        // The spring's velocity is relative to the distance left; none when there is none.
        gfx::Point initial{0, 0};
        if (dx != 0 && dy != 0) {
            initial = {std::clamp(velocity.x / std::abs(dx), -2000.0, 2000.0),
                       std::clamp(velocity.y / std::abs(dy), -2000.0, 2000.0)};
        }
        const auto page = page_;
        const auto target = initialCenter;
        auto spring = ui::PropertyAnimator::makeSpring(std::max(0.05, progress), 4, 5000, 300, [page, target] {
            page->view()->setCenter(target);
            if (page->maskView) page->maskView->setBounds(page->squareCropRect());
        });
        spring->setInterruptible(false);
        spring->startAnimation();
    }
    if (interactiveTransition) interactiveTransition->finishInteractiveTransition();
}

void CameraRollPhotoPC::restorePageAfterCancelledPop() {
    if (page_) page_->view()->setCenter(view()->center());
}
