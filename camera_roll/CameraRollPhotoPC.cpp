/*
 * Pages through the photos of a fetch result and carries out the way back to the grid, by button
 * or by finger. setAssets and openFromGrid must come before the view loads, since loadView picks
 * the assets and the first page from what they stored. makePage turns an index into a page for
 * paging, for the first page and for the page after a depth save. A drag down starts a navigation
 * pop, for which the pager itself supplies the animator and the interaction driver. While it runs,
 * animator_, interactiveTransition_ and the transition flags tie the gesture, the animation and
 * the layout together, and animationEnded clears the first two.
 */
#include "camera_roll/CameraRollPhotoPC.h"

#include "common/ExternalRequestTable.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "camera_roll/CameraRollAlbumListCG.h"
#include "camera_roll/CameraRollGC.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/CameraRollVC.h"
#include "platform/gfx/Color.h"
#include "platform/dispatch/Queue.h"
#include "platform/photos/Library.h"
#include "platform/resources/Localization.h"
#include "platform/ui/UserActivity.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/View.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace camera_roll_photo_pc {

gfx::Color background() { return gfx::Color::named("Background").value_or(gfx::Color::systemBackground()); }

}  // namespace camera_roll_photo_pc

CameraRollPhotoPC::CameraRollPhotoPC(int assetNumber, bool isInitiatedFromCamera, bool isPeeking)
    : ui::PageViewController(kInterPageSpacing),
      assetNumber_(assetNumber),
      isInitiatedFromCamera_(isInitiatedFromCamera),
      isPeeking_(isPeeking) {}

// Gives the push transition its starting place and keeps the same values for the way back. The
// centre is only a first guess there: makePopAnimator replaces it with the current photo's
// thumbnail when the pop leads to the grid.
void CameraRollPhotoPC::startFromThumbnail(const gfx::Rect& frame, gfx::Point centre) {
    albumToPhotoPushTransition_->startFrom(frame, centre);
    initialFrame_ = frame;
    initialCenter_ = centre;
}

// The count is read before the collection is moved into the member, as the parameter is empty
// afterwards. An unknown estimate counts as 0, and a call without a fetch keeps the results
// already held.
void CameraRollPhotoPC::setAssets(std::shared_ptr<const photos::AssetCollection> collection,
                                  const std::optional<photos::FetchResult>& fetch) {
    assetCollectionCount_ = collection ? collection->estimatedAssetCount().value_or(0) : 0;
    assetCollection_ = std::move(collection);
    if (fetch) assetsFetchResults_ = fetch;
}

// Clearing the camera flag makes loadView use the assets it was given instead of the whole
// library, and lets viewDidLoad enable the drag back. Both read it once, so this has to be called
// before the view loads.
void CameraRollPhotoPC::openFromGrid(int assetNumber) {
    assetNumber_ = assetNumber;
    isInitiatedFromCamera_ = false;
}

// Checks the range for its callers, who may ask for -1 or for the count itself. The null page they
// then get is what ends paging on either side; it also comes back when nothing has been fetched.
std::shared_ptr<CameraRollPhotoVC> CameraRollPhotoPC::makePage(int index) const {
    if (!assetsFetchResults_ || index < 0 || index >= static_cast<int>(assetsFetchResults_->count())) return nullptr;
    return std::make_shared<CameraRollPhotoVC>(assetsFetchResults_->at(static_cast<std::size_t>(index)), index, isPeeking_);
}

void CameraRollPhotoPC::loadView() {
    ui::PageViewController::loadView();
    const auto self = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    setDataSource(self);
    setDelegate(self);
    navigationItem()->largeTitleDisplayMode = ui::LargeTitleDisplayMode::never;
    pageScrollView_ = scrollView();
    // Without clipping, a page dragged towards the grid stays visible beyond the scroll view's
    // edges.
    pageScrollView_->setClipsToBounds(false);
    pageScrollView_->decelerationRate = 0.99;
    // Opened from the camera, the pager shows the newest asset of the whole library.
    if (isInitiatedFromCamera_ || !assetsFetchResults_) {
        photos::FetchOptions options;
        options.sortDescriptors = {{"creationDate", true}};
        assetsFetchResults_ = photos::Library::shared()->fetchAssets(options);
        // The fetch sorts oldest first, so the newest asset is the last: 200 assets give number
        // 199. An empty library gives -1, for which makePage returns null and no page is set.
        if (isInitiatedFromCamera_) {
            assetCollection_ = photos::AssetCollection::transientAssetCollection(
                *assetsFetchResults_, resources::localizedString("All Photos", "Camera Roll title label."));
            assetNumber_ = static_cast<int>(assetsFetchResults_->count()) - 1;
            assetCollectionCount_ = assetsFetchResults_->count();
        }
    }
    currentViewController_ = makePage(assetNumber_);
    if (currentViewController_) {
        setViewControllers({currentViewController_}, ui::PageViewControllerNavigationDirection::forward, false);
    }
    // A peeking pager keeps this clear background, because viewDidLoad returns before it would set
    // the opaque one.
    view()->setBackgroundColor(gfx::Color::clear());
    // Sharing from the navigation bar.
    std::weak_ptr<CameraRollPhotoPC> weak = self;
    shareButton_ = ui::BarButtonItem::withImage(
        ui::Image::systemImage("square.and.arrow.up", ui::Image::SymbolConfiguration{18, gfx::FontWeight::regular, ui::Image::SymbolScale::large}),
        [weak](ui::BarButtonItem&) {
            if (const auto pager = weak.lock()) pager->shareButtonPressed();
        });
    navigationItem()->rightBarButtonItem = shareButton_;
}

// A peeking pager stops here: it gets no drag and no metadata panel. Methods that run in both
// modes therefore check isPeeking_, the panel's parent or whether its view is loaded before
// touching it.
void CameraRollPhotoPC::viewDidLoad() {
    if (isPeeking_) return;
    view()->setBackgroundColor(camera_roll_photo_pc::background());
    panGestureRecognizer_ = std::make_shared<ui::PanGestureRecognizer>();
    std::weak_ptr<CameraRollPhotoPC> weak = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    // The pager's view keeps the recognizer and its handler, so the handler refers to the pager
    // weakly.
    panGestureRecognizer_->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (const auto self = weak.lock()) self->handlePanGesture(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    panGestureRecognizer_->setDelegate(std::static_pointer_cast<CameraRollPhotoPC>(sharedThis()));
    // One finger drags the page back into the grid; two pinch it.
    panGestureRecognizer_->setMinimumNumberOfTouches(1);
    panGestureRecognizer_->setMaximumNumberOfTouches(1);
    panGestureRecognizer_->setCancelsTouchesInView(true);
    // Opened from the camera there is no grid to drag the page back into, so the recognizer stays
    // off.
    panGestureRecognizer_->setEnabled(!isInitiatedFromCamera_);
    view()->addGestureRecognizer(panGestureRecognizer_);
    installExifView();
}

void CameraRollPhotoPC::viewWillAppear(bool) {
    // The parent test comes first because calling view() on a panel that was never installed would
    // load it.
    if (!isPeeking_ && exifView_->parent()) exifView_->view()->setFrame(computeExifCollapsedFrame());
    if (hideTrashButton_ && exifView_->isViewLoaded()) exifView_->deleteButton()->setHidden(true);
    setNeedsStatusBarAppearanceUpdate();
    setTitle("");
    // While the pager shows, it chooses the navigation's animations; the way back is its own.
    if (const auto navigation = navigationController()) {
        navigation->setDelegate(std::static_pointer_cast<CameraRollPhotoPC>(sharedThis()));
        // The system's own swipe back would start a pop beside the pager's drag, without its
        // progress and flags, so it is switched off.
        navigation->interactivePopGestureRecognizer()->setEnabled(false);
    }
    if (const auto roll = std::dynamic_pointer_cast<CameraRollVC>(navigationController())) roll->closeButton()->setHidden(true);
}

void CameraRollPhotoPC::viewDidAppear(bool) {
    exifView_->updateBasicInfoCell();
    if (isPeeking_) {
        if (currentViewController_ && currentViewController_->isVideo()) currentViewController_->playForPeaking();
    } else {
        // Worked out again here, since the pager's size and insets may have changed since the view
        // loaded. A peeking pager has no panel and needs neither frame.
        exifCollapsedFrame_ = computeExifCollapsedFrame();
        exifExpandedFrame_ = computeExifExpandedFrame();
    }
    if (isInitiatedFromCamera_) {
        ui::UserActivity activity(app::ExternalRequestTable::activityType(kShowLastPhotoActivityType),
                                  resources::localizedString("Show Last Photo", "Siri Shortcut title."));
        activity.isEligibleForSearch = true;
        activity.isEligibleForPrediction = true;
        view()->setUserActivity(activity);
        activity.becomeCurrent();
    }
}

// Stands aside while a finger holds the page, because a layout pass would pull the page back to
// its slot. After the release transitionInProgress_ is already false, but a page still scaled by
// the pop has a transform, and the base layout is skipped for it as well.
void CameraRollPhotoPC::viewDidLayoutSubviews() {
    if (transitionInProgress_) return;
    const auto bounds = view()->bounds();
    pageScrollView_->setFrame(bounds);
    const auto page = currentViewController_;
    if (!page || page->view()->transform() == gfx::AffineTransform::identity()) ui::PageViewController::viewDidLayoutSubviews();
}

bool CameraRollPhotoPC::prefersStatusBarHidden() const {
    const auto navigation = navigationController();
    return navigation && navigation->isNavigationBarHidden();
}

// ---- Paging -----------------------------------------------------------------------------------------

std::shared_ptr<ui::ViewController> CameraRollPhotoPC::viewControllerBefore(ui::PageViewController&,
                                                                            ui::ViewController& page) {
    // The first page asks for index -1 and gets null, which tells the page controller that nothing
    // comes before it. A controller of another type has no index and gets null too.
    const auto* photo = dynamic_cast<CameraRollPhotoVC*>(&page);
    return photo ? makePage(photo->assetIndexNumber() - 1) : nullptr;
}

std::shared_ptr<ui::ViewController> CameraRollPhotoPC::viewControllerAfter(ui::PageViewController&,
                                                                           ui::ViewController& page) {
    // The mirror case: the last page asks for the index equal to the count, and makePage answers
    // with null.
    const auto* photo = dynamic_cast<CameraRollPhotoVC*>(&page);
    return photo ? makePage(photo->assetIndexNumber() + 1) : nullptr;
}

// Notes the page a swipe is heading for. It becomes the current page only when the end of the
// swipe is reported or, failing that, when the next swipe begins.
void CameraRollPhotoPC::pageViewControllerWillTransition(ui::PageViewController&,
                                                         const std::vector<std::shared_ptr<ui::ViewController>>& pending) {
    // A swipe whose end was not reported: its page is the current one now.
    if (pendingViewController_) currentViewController_ = pendingViewController_;
    pendingViewController_ = pending.empty() ? nullptr : std::dynamic_pointer_cast<CameraRollPhotoVC>(pending.front());
}

void CameraRollPhotoPC::pageViewControllerDidFinishAnimating(ui::PageViewController&, bool,
                                                             const std::vector<std::shared_ptr<ui::ViewController>>&,
                                                             bool) {
    // Asks which page is really on screen instead of relying on the completed flag, so a swipe
    // that was let go halfway leaves the old page current. The panel's cards are then reloaded for
    // that page.
    const auto shown = viewControllers();
    if (!shown.empty()) {
        if (auto page = std::dynamic_pointer_cast<CameraRollPhotoVC>(shown.front())) currentViewController_ = std::move(page);
    }
    pendingViewController_.reset();
    exifView_->collectionView()->reloadData();
}

// ---- After a depth save -------------------------------------------------------------------------------

void CameraRollPhotoPC::depthRequest(int kind, float value) {
    // The request goes to the page the controller shows, not to currentViewController_. Kinds 1 to
    // 4 load the depth data, save the effect, render a preview and restore the static image; other
    // values do nothing. The value is used only for saving and for the preview.
    const auto shown = viewControllers();
    const auto page = shown.empty() ? nullptr : std::dynamic_pointer_cast<CameraRollPhotoVC>(shown.front());
    if (!page) return;
    switch (kind) {
    case 1: page->loadImageDataForDepthEditing(); break;
    case 2: {
        // Touches stay off while the save runs, so the user cannot page away from the photo being
        // saved. A failure gives them back in depthEditSaveFinished, a success in
        // reloadAfterDepthEdit once the new page is up.
        if (const auto pagerView = viewIfLoaded()) pagerView->setUserInteractionEnabled(false);
        std::weak_ptr<CameraRollPhotoPC> weak = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
        page->saveDepthEffect(value, [weak](bool success, const std::string& savedAssetIdentifier) {
            if (const auto self = weak.lock()) self->depthEditSaveFinished(success, savedAssetIdentifier);
        });
        break;
    }
    case 3: page->renderDepthEffectPreview(value); break;
    case 4: page->updateStaticImage(); break;
    default: break;
    }
}

// Does its work on the main queue, whichever queue the save reports on. The identifier is captured
// by value, as the reference need not outlive this call.
void CameraRollPhotoPC::depthEditSaveFinished(bool success, const std::string& savedAssetIdentifier) {
    std::weak_ptr<CameraRollPhotoPC> weak = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    dispatch::Queue::main()->async([weak, success, savedAssetIdentifier] {
        const auto self = weak.lock();
        if (!self) return;
        if (!success) {
            if (const auto view = self->viewIfLoaded()) view->setUserInteractionEnabled(true);
            return;
        }
        self->reloadAfterDepthEdit(savedAssetIdentifier);
    });
}

// Fetches the assets again after a save, finds the saved copy among them and slides to it. The
// results, the collection and the count are renewed before makePage runs, since it builds pages
// from the stored results.
void CameraRollPhotoPC::reloadAfterDepthEdit(const std::string& savedAssetIdentifier) {
    const auto pagerView = viewIfLoaded();
    if (!pagerView || !pagerView->window()) return;
    photos::FetchOptions options;
    options.sortDescriptors = {{"creationDate", true}};
    // The pager's collection, or the whole library when it has none (opened from the camera it
    // holds a snapshot that cannot hold the saved copy).
    if (assetCollection_ && !assetCollection_->isTransient()) {
        assetsFetchResults_ = photos::Library::shared()->fetchAssets(*assetCollection_, options);
    } else {
        assetsFetchResults_ = photos::Library::shared()->fetchAssets(options);
        if (isInitiatedFromCamera_) {
            assetCollection_ = photos::AssetCollection::transientAssetCollection(
                *assetsFetchResults_, resources::localizedString("All Photos", "Camera Roll title label."));
        }
    }
    assetCollectionCount_ = assetsFetchResults_->count();
    const int count = static_cast<int>(assetCollectionCount_);
    // The saved copy by its identifier; else the page after the source; never past the end.
    int index = -1;
    // An empty identifier skips the search entirely, and index stays -1 for the fallback below.
    for (int i = 0; i < count && !savedAssetIdentifier.empty(); ++i) {
        if (assetsFetchResults_->localIdentifierAt(static_cast<std::size_t>(i)) == savedAssetIdentifier) index = i;
    }
    if (index < 0) {
        const int source = currentViewController_ ? currentViewController_->assetIndexNumber() : 0;
        // From source 3 of 10 assets this gives 4; from source 9 it gives 10, clamped to 9. With
        // no assets the inner max keeps the upper bound at 0, and makePage then returns null for
        // index 0.
        index = std::clamp(source + 1, 0, std::max(0, count - 1));
    }
    const auto page = makePage(index);
    if (!page) {
        pagerView->setUserInteractionEnabled(true);
        return;
    }
    currentViewController_ = page;
    std::weak_ptr<CameraRollPhotoPC> weak = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    // Touches return only after the slide has ended, when the panel's cards have been asked to
    // reload for the new page.
    setViewControllers({page}, ui::PageViewControllerNavigationDirection::forward, true, [weak](bool) {
        const auto self = weak.lock();
        if (!self) return;
        if (const auto view = self->viewIfLoaded(); view && view->window()) {
            self->exifView_->collectionView()->reloadData();
            view->setUserInteractionEnabled(true);
        }
    });
}

// ---- Choosing the animations --------------------------------------------------------------------

std::shared_ptr<ui::ViewControllerAnimatedTransitioning> CameraRollPhotoPC::animationController(
    ui::NavigationController& navigation, ui::NavigationOperation operation,
    const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<ui::ViewController>& to) {
    // The pager remains the navigation's delegate for moves it has no part in. Between the album
    // list and the grid it returns null, which leaves the navigation its standard animation.
    // Otherwise a push grows out of the thumbnail and a pop is run by the pager itself; a pager
    // opened from the camera handles both directions.
    const auto isList = [](const auto& c) { return std::dynamic_pointer_cast<CameraRollAlbumListCG>(c) != nullptr; };
    const auto isGrid = [](const auto& c) { return std::dynamic_pointer_cast<CameraRollGC>(c) != nullptr; };
    if ((isList(from) && isGrid(to)) || (isGrid(from) && isList(to))) return nullptr;
    const auto self = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    if (isInitiatedFromCamera_) {
        if (auto* roll = dynamic_cast<CameraRollVC*>(&navigation)) roll->setDismissPanGestureActive(false);
        return self;
    }
    if (operation == ui::NavigationOperation::push) return albumToPhotoPushTransition_;
    return self;
}

std::shared_ptr<ui::ViewControllerInteractiveTransitioning> CameraRollPhotoPC::interactionController(
    ui::NavigationController&, const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>&) {
    // Null except during a drag, and null makes the transition run by itself. handlePanGesture
    // creates the driver before it starts the pop, so it is ready when the navigation asks.
    return interactiveTransition_;
}

// ---- The pop ---------------------------------------------------------------------------------------

void CameraRollPhotoPC::animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) {
    // This and interruptibleAnimator share one animator through makePopAnimator, so it does not
    // matter which of them the navigation calls, or how often.
    makePopAnimator(context)->startAnimation();
}

std::shared_ptr<ui::PropertyAnimator> CameraRollPhotoPC::interruptibleAnimator(
    const std::shared_ptr<ui::ContextTransitioning>& context) {
    return makePopAnimator(context);
}

// Both must be cleared. A leftover animator would be handed to the next pop as if it were new, and
// a leftover driver would make a tap on the back button wait for a finger.
void CameraRollPhotoPC::animationEnded(bool) {
    interactiveTransition_.reset();
    animator_.reset();
}

// Builds the single animator of a pop: it puts the grid under the pager, prepares the page's mask,
// then scales the page down to its thumbnail. Without a finger it also moves the page and the
// panel; in a drag the finger and finishInteractivePop do that. Its completion either finishes the
// pop or puts everything back.
std::shared_ptr<ui::PropertyAnimator> CameraRollPhotoPC::makePopAnimator(
    const std::shared_ptr<ui::ContextTransitioning>& context) {
    if (animator_) return animator_;
    const auto navigation = navigationController();
    const auto bar = navigation ? navigation->navigationBar() : nullptr;
    if (bar) bar->setUserInteractionEnabled(false);
    const auto container = context->containerView();
    const auto grid = std::dynamic_pointer_cast<CameraRollGC>(context->viewController(ui::TransitionContextKey::to));
    const auto page = currentViewController_;
    const auto pagerView = view();
    if (grid && container) {
        const auto gridView = grid->view();
        gridView->setFrame(container->bounds());
        // Set before the layout below, so that the grid stays where the user left it. The layout
        // in turn has to run before thumbnailCenter is asked, or the answer would come from old
        // cell positions.
        grid->setShouldScrollToBottom(false);
        if (gridView->superview() != container) container->insertSubviewBelow(gridView, pagerView);
        gridView->setUserInteractionEnabled(false);
        gridView->setAlpha(1);
        gridView->layoutIfNeeded();
    }
    pagerView->setAlpha(1);
    // No paging while the page flies back.
    pageScrollView_->stopScrolling();
    pageScrollView_->setScrollEnabled(false);
    if (page) {
        // A drag can begin only at zoom 1 and shrinks the play button in an animation of its own.
        // A pop from the back button may find the page zoomed and the button showing, so both are
        // settled here.
        if (!isTransitionInteractive_) {
            page->photoScrollView()->setZoomScale(1, false);
            if (page->videoPlayButton()) page->videoPlayButton()->setHidden(true);
        }
        page->prepareMaskView(0);
        // The user may have paged on since opening, so the target is the thumbnail of the photo
        // shown now, not of the one first tapped.
        if (grid) initialCenter_ = grid->thumbnailCenter(page->assetIndexNumber());
    }
    // Copied for the block, because the member turns false as soon as the finger lifts.
    const bool interactive = isTransitionInteractive_;
    const gfx::Point target = initialCenter_;
    std::weak_ptr<CameraRollGC> weakGrid = grid;
    auto popAnimator = ui::PropertyAnimator::make(0.4, 0.9, [page, weakGrid, interactive, target, pagerView, this] {
        const auto g = weakGrid.lock();
        const gfx::Rect r = g ? g->selectedThumbnailFrame() : gfx::Rect{};
        if (page) {
            // An empty frame means that the grid is gone or has no thumbnail to offer, and the
            // page then shrinks to a quarter. The scale is applied on top of the transform the
            // page already has.
            const double s = r.size.width > 0 ? page->maskScale(r) : 0.25;
            page->view()->setTransform(page->view()->transform().scaled(s, s));
            if (!interactive) {
                page->view()->setCenter(target);
                if (page->maskView()) page->maskView()->setBounds(page->squareCropRect());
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
    // The position tells which touches to give back, and the context tells whether the pop
    // happened. The start position means the animation ran backwards, so the page's transform and
    // centre are reset. The references are weak, because the pager, the grid or the context may be
    // gone by then.
    popAnimator->addCompletion([weak, weakGrid, weakContext, bar](ui::ViewAnimatingPosition position) {
        const auto self = weak.lock();
        const auto g = weakGrid.lock();
        const auto live = weakContext.lock();
        if (!self) return;
        if (position == ui::ViewAnimatingPosition::end) {
            if (bar) bar->setUserInteractionEnabled(true);
            if (g) g->view()->setUserInteractionEnabled(true);
        } else if (position == ui::ViewAnimatingPosition::start) {
            if (self->currentViewController_) {
                self->currentViewController_->view()->setTransform(gfx::AffineTransform::identity());
                self->currentViewController_->view()->setCenter(self->view()->center());
            }
            self->view()->setUserInteractionEnabled(true);
            self->exifView_->panGestureRecognizer()->setEnabled(true);
            if (bar) bar->setUserInteractionEnabled(true);
        }
        // The pop was called off: paging, mask, background and play button are restored, and the
        // grid is taken out again. The thumbnail's cell is null when it is not on screen, hence
        // the test.
        if (live && live->transitionWasCancelled()) {
            self->pageScrollView_->setScrollEnabled(true);
            if (self->currentViewController_) self->currentViewController_->removeMaskView();
            self->view()->setBackgroundColor(camera_roll_photo_pc::background());
            if (g) {
                g->view()->removeFromSuperview();
                if (const auto cell = g->collectionView()->cellForItem({0, g->selectedIndex()})) cell->setAlpha(1);
            }
            if (self->currentViewController_ && self->currentViewController_->videoPlayButton()) {
                const auto button = self->currentViewController_->videoPlayButton();
                button->setAlpha(1);
                ui::View::animate(0.3, 0, 0.7, 0, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut,
                                  [button] { button->setTransform(gfx::AffineTransform::identity()); });
            }
            live->completeTransition(false);
        } else {
            // viewWillAppear hid the close button while the pager was up. It is unhidden at alpha
            // 0 first, so that it can fade in.
            if (const auto roll = std::dynamic_pointer_cast<CameraRollVC>(self->navigationController())) {
                roll->closeButton()->setHidden(false);
                roll->closeButton()->setAlpha(0);
                ui::View::animate(0.2, [button = roll->closeButton()] { button->setAlpha(1); });
            }
            if (g) {
                // The cell is looked up through the selected index, so it has to be made visible
                // before the index is set to -1.
                if (const auto cell = g->collectionView()->cellForItem({0, g->selectedIndex()})) cell->setAlpha(1);
                g->setSelectedIndex(-1);
            }
            self->view()->removeFromSuperview();
            if (live) live->completeTransition(true);
            // The grid has come on screen where the pager left it: its badges are those of the
            // cells now shown.
            if (g) g->updateVisibleBadges();
        }
    });
    animator_ = popAnimator;
    return animator_;
}

// ---- The drag down ------------------------------------------------------------------------------------

bool CameraRollPhotoPC::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    // Decides whether a drag on the page may start the pop; other recognizers are refused. The
    // move must go down more than sideways: (10, 30) may begin, while (30, 10) and (20, 20) may
    // not, which leaves sideways moves to paging.
    if (&recognizer != panGestureRecognizer_.get()) return false;
    const auto t = panGestureRecognizer_->translation(view().get());
    if (!(t.y > 0 && std::abs(t.x) < std::abs(t.y))) return false;
    const auto navigation = navigationController();
    // There must be a controller under the pager to pop to, and the page must be at zoom 1, since
    // on a zoomed photo the same movement looks around in it.
    if (!navigation || navigation->viewControllers().size() <= 1) return false;
    if (!currentViewController_ || currentViewController_->zoomScale() != 1) return false;
    if (isExifExpanded_) return false;
    // A drag that starts on the metadata panel is the panel's.
    if (exifView_->isViewLoaded() && exifView_->view()->superview()) {
        const auto now = panGestureRecognizer_->location(view().get());
        // By now the finger has already moved, so its first point is the location less the
        // translation: (200, 500) with a translation of (5, 40) began at (195, 460). The panel's
        // frame is converted to the pager's coordinates before the two are compared.
        const gfx::Point start{now.x - t.x, now.y - t.y};
        const auto panel = exifView_->view();
        if (panel->superview()->convertRectTo(panel->frame(), view().get()).contains(start)) return false;
    }
    return true;
}

// Drives the pop with one finger. The start begins a real navigation pop, each change moves the
// page and reports the progress, and the release either finishes the pop or cancels it.
void CameraRollPhotoPC::handlePanGesture(ui::PanGestureRecognizer& recognizer) {
    const auto pagerView = view();
    const auto t = recognizer.translation(pagerView.get());
    const double height = std::max(1.0, pagerView->bounds().size.height);
    // Full progress takes one and a half view heights. With a height of 800, a drag of 150 points
    // gives 150 / 1200 = 0.125. The height is at least 1, so the division is valid even before
    // layout.
    const double p = std::clamp(t.y / (1.5 * height), 0.0, 1.0);
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::began: {
            if (!currentViewController_) return;
            // The flag and the driver must be set before popViewController, because the navigation
            // then asks for the interaction controller and the animator, and makePopAnimator reads
            // the flag. transitionInProgress_ keeps layout passes off the page meanwhile.
            isTransitionInteractive_ = true;
            panGestureStartLocation_ = currentViewController_->view()->center();
            interactiveTransition_ = std::make_shared<ui::PercentDrivenInteractiveTransition>();
            transitionInProgress_ = true;
            if (const auto navigation = navigationController()) navigation->popViewController(true);
            // The play button shrinks away, the panel slides off and keeps still until the drag ends.
            if (const auto button = currentViewController_->videoPlayButton()) {
                ui::View::animate(0.1, 0, ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState,
                                  [button] { button->setTransform(gfx::AffineTransform::scaling(0.01, 0.01)); },
                                  [button](bool) { button->setAlpha(0); });
            }
            ui::View::animate(0.2, [self = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis())] { self->setExifViewOffscreen(true, false); });
            exifView_->panGestureRecognizer()->setEnabled(false);
            ui::SelectionFeedbackGenerator generator;
            app::hapticSelection(generator);
            break;
        }
        case ui::GestureRecognizer::State::changed: {
            if (!currentViewController_) return;
            const auto s = panGestureStartLocation_;
            // The page lags behind the finger more the farther it goes: 100 points sideways move
            // it about 40, 100 down about 69 and 100 up about 63. The powers are taken of absolute
            // values, because a negative base with a fractional exponent gives no number; the sign
            // is put back afterwards.
            const double x = s.x + std::copysign(std::pow(std::abs(t.x), 0.8), t.x);
            const double y = t.y < 0 ? s.y - std::pow(std::abs(t.y), 0.9) : s.y + std::pow(t.y, 0.92);
            currentViewController_->view()->setCenter({x, y});
            if (interactiveTransition_) interactiveTransition_->updateInteractiveTransition(p);
            break;
        }
        case ui::GestureRecognizer::State::ended:
        case ui::GestureRecognizer::State::cancelled: {
            pagerView->setUserInteractionEnabled(false);
            isTransitionInteractive_ = false;
            transitionInProgress_ = false;
            const auto v = recognizer.velocity(pagerView.get());
            // More than a tenth of the progress finishes the pop, but a fast release overrules the
            // distance: above 1200 the vertical direction alone decides. A drag at 0.3 that is
            // flicked upwards at 1500 is therefore cancelled.
            bool finish = p > 0.1;
            if (std::hypot(v.x, v.y) > 1200 && v.y != 0) finish = v.y > 0;
            if (finish) {
                finishInteractivePop(p, v);
            } else {
                const auto self = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
                const auto options = ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState;
                // Both branches run the same restoration over 0.3 seconds; only the form of the
                // spring call depends on the system version. It moves the page and the panel,
                // while cancelling the driver below takes back the animator's scaling.
                if (ui::Device::current()->isSystemVersionAtLeast(17)) {
                    ui::View::animateSpring(0.3, 0.2, 0, 0, options, [self] { self->restorePageAfterCancelledPop(); });
                } else {
                    ui::View::animate(0.3, 0, 0.8, 30, options, [self] { self->restorePageAfterCancelledPop(); });
                }
                if (interactiveTransition_) {
                    interactiveTransition_->completionCurve = 2;
                    interactiveTransition_->cancelInteractiveTransition();
                }
            }
            break;
        }
        default: break;
    }
}

// Flies the page from where the finger left it to its thumbnail. The pop's animator does not move
// the page in a drag, so a second spring does, while finishing the driver lets the scaling run to
// its end.
void CameraRollPhotoPC::finishInteractivePop(double progress, gfx::Point velocity) {
    if (currentViewController_) {
        const auto c = currentViewController_->view()->center();
        const double dx = initialCenter_.x - c.x;
        const double dy = initialCenter_.y - c.y;
        // The spring's velocity is relative to the distance left; none when there is none.
        gfx::Point initial{0, 0};
        // Dividing by the distance turns points per second into distances per second: 900 with 300
        // points left gives 3. The limits hold the value when only a point or so is left. If
        // either distance is 0, both speeds stay 0, which avoids a division by zero.
        if (dx != 0 && dy != 0) {
            initial = {std::clamp(velocity.x / std::abs(dx), -2000.0, 2000.0),
                       std::clamp(velocity.y / std::abs(dy), -2000.0, 2000.0)};
        }
        const auto page = currentViewController_;
        const auto target = initialCenter_;
        // A spring of mass 4, stiffness 5000 and damping 300 that carries the finger's speed on.
        ui::SpringTimingParameters timing;
        // This gives 300 / 282.8, about 1.06. A ratio above 1 means that the spring itself does
        // not swing past its target.
        timing.dampingRatio = 300 / (2 * std::sqrt(4.0 * 5000));
        timing.initialVelocityX = initial.x;
        timing.initialVelocityY = initial.y;
        // The duration equals the progress in seconds: a release at 0.4 takes 0.4 s, and a quick
        // flick at 0.02 is raised to 0.05 s.
        auto spring = std::make_shared<ui::PropertyAnimator>(std::max(0.05, progress), timing, [page, target] {
            page->view()->setCenter(target);
            if (page->maskView()) page->maskView()->setBounds(page->squareCropRect());
        });
        spring->setInterruptible(false);
        spring->startAnimation();
    }
    if (interactiveTransition_) interactiveTransition_->finishInteractiveTransition();
}

// Runs inside the cancel animation, so the page and the panel glide back instead of jumping. An
// expanded panel is left alone, as the drag never moved it off screen.
void CameraRollPhotoPC::restorePageAfterCancelledPop() {
    if (currentViewController_) currentViewController_->view()->setCenter(view()->center());
    if (!isExifExpanded_ && exifView_->isViewLoaded()) exifView_->view()->setTransform(gfx::AffineTransform::identity());
}
