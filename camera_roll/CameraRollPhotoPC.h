#pragma once
// The photo pager of the camera roll: one page per asset of a fetch result, paged by a swipe
// (the newest photo of the library when opened from the camera), the push out of the grid and
// the pop back into its thumbnail, by the back button or by a drag down on the page.

#include "camera_roll/AlbumToPhotoPushTransition.h"
#include "camera_roll/ExifPanelGeometry.h"
#include "camera_roll/ExifViewVC.h"
#include "camera_roll/ExifViewVCDelegate.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/FetchResult.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

class CameraRollPhotoVC;
class ExifPageReader;

class CameraRollPhotoPC : public ui::PageViewController,
                          public ui::PageViewControllerDataSource,
                          public ui::PageViewControllerDelegate,
                          public ui::NavigationControllerDelegate,
                          public ui::ViewControllerAnimatedTransitioning,
                          public ui::GestureRecognizerDelegate,
                          public ExifViewVCDelegate {
public:
    // The gap between two pages during a swipe.
    static constexpr double kInterPageSpacing = 40;
    // The activity donated when the pager opens from the camera.
    static constexpr const char* kShowLastPhotoActivityType = "showLastPhoto";

    CameraRollPhotoPC(int assetNumber, bool isInitiatedFromCamera, bool isPeeking);

    // ---- Set by whoever opens the pager, before it shows ------------------------------------------
    void setSafeAreaEdgeInsets(const ui::EdgeInsets& insets) { safeAreaEdgeInsets_ = insets; }
    // The tapped thumbnail's frame and centre in the navigation controller's view: the push grows
    // the first page out of it, and the pop goes back to it.
    void startFromThumbnail(const gfx::Rect& frame, gfx::Point centre);
    // The album paged through and its count; the fetch result too when one is given.
    void setAssets(std::shared_ptr<const photos::AssetCollection> collection, const std::optional<photos::FetchResult>& fetch);
    // Opened from a grid cell: at its item, not on the newest photo of the library.
    void openFromGrid(int assetNumber);
    void setHideTrashButton(bool hide) { hideTrashButton_ = hide; }

    // ---- Read by the pages, the roll, its transitions and the camera --------------------------------
    bool isPeeking() const { return isPeeking_; }
    // What its opener gave it: the asset it opens at, where it came from, the thumbnail it grows
    // out of (and pops back into), and the album's count.
    int assetNumber() const { return assetNumber_; }
    bool isInitiatedFromCamera() const { return isInitiatedFromCamera_; }
    const gfx::Rect& initialFrame() const { return initialFrame_; }
    gfx::Point initialCenter() const { return initialCenter_; }
    std::size_t assetCollectionCount() const { return assetCollectionCount_; }
    const ui::EdgeInsets& safeAreaEdgeInsets() const { return safeAreaEdgeInsets_; }
    // The metadata panel: expanded, and being dragged.
    bool isExifExpanded() const { return isExifExpanded_; }
    bool isExifDragging() const { return isExifDragging_; }
    // The metadata panel over the bottom of the screen (not shown while peeking).
    const std::shared_ptr<ExifViewVC>& exifView() const { return exifView_; }
    // The page view controller's own scroll view, which holds the pages side by side.
    const std::shared_ptr<ui::ScrollView>& pageScrollView() const { return pageScrollView_; }

    // The page on screen.
    std::shared_ptr<CameraRollPhotoVC> firstPage() const { return currentViewController_; }
    // A new page for the asset at `index` of the fetch result; nothing outside it.
    std::shared_ptr<CameraRollPhotoVC> makePage(int index) const;
    // Moves the metadata panel off screen or back.
    void setExifViewOffscreen(bool offscreen, bool evenWhenExpanded);
    // Hides the collapsed panel while the page hides its chrome.
    void setExifViewHidden(bool hidden);
    // The panel's geometry now (device, orientation, sizes, safe areas), and its two frames.
    ExifPanelGeometry exifPanelGeometry() const;
    gfx::Rect computeExifCollapsedFrame() const { return exifPanelGeometry().collapsedFrame(); }
    gfx::Rect computeExifExpandedFrame() const { return exifPanelGeometry().expandedFrame(); }
    void handleExifPanGesture(ui::PanGestureRecognizer& recognizer);
    void expandExifView(const gfx::Rect& target, double velocityY);
    void collapseExifView(const gfx::Rect& target, double velocityY);
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

    // The panel's side: the page on screen as the panel reads it, its file-type badges, and the
    // panel's buttons. Deleting, the outside editor and the depth work come with the page's own
    // actions: until then they do nothing.
    std::shared_ptr<CameraRollPhotoVC> currentViewController() const { return currentViewController_; }
    std::optional<ExifPageInfo> exifCurrentPage() override;
    std::optional<FileTypes> fileTypeBadges() override;
    void deleteCurrentAsset() override;
    void openInRederezo() override;
    void dismissCameraRoll() override;
    // The depth editor's requests for the page on screen: 1 the next depth view, 2 save at the
    // f-number, 3 preview at the f-number, 4 back to the photo.
    void depthRequest(int kind, float value) override;

    // Sharing, deleting and the outside editor (CameraRollPhotoPC+Sharing.cpp). While a share is
    // under way the navigation controller's view refuses touches; every way out gives them back.
    void shareButtonPressed();
    void shareImageData(const photos::Asset& asset);
    void shareRawResource(const photos::AssetResource& resource);
    void shareVideo(const photos::Asset& asset);
    void enableNavigationTouches();
    void endShareWithoutSheet();
    // After the page's asset was deleted: the pages refetched, the next (or previous) page shown,
    // or the pager closed when the album is empty.
    void showPageAfterDeletion(int index);

    // The depth editor's save ended: on success the pager refetches and shows the saved copy,
    // found by its identifier (the page after the source when it cannot be found, within bounds).
    void depthEditSaveFinished(bool success, const std::string& savedAssetIdentifier = {});
    void reloadAfterDepthEdit(const std::string& savedAssetIdentifier);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    bool prefersStatusBarHidden() const override;
    bool prefersHomeIndicatorAutoHidden() const override { return prefersStatusBarHidden(); }
    ui::StatusBarStyle preferredStatusBarStyle() const override { return ui::StatusBarStyle::lightContent; }
    ui::StatusBarAnimation preferredStatusBarUpdateAnimation() const override { return ui::StatusBarAnimation::slide; }

    // Paging.
    std::shared_ptr<ui::ViewController> viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override;
    std::shared_ptr<ui::ViewController> viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override;
    void pageViewControllerWillTransition(ui::PageViewController&,
                                          const std::vector<std::shared_ptr<ui::ViewController>>& pending) override;
    void pageViewControllerDidFinishAnimating(ui::PageViewController&, bool finished,
                                              const std::vector<std::shared_ptr<ui::ViewController>>& previous,
                                              bool completed) override;

    // Navigation: the push animator for a push from the grid, itself for the pops.
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationController(
        ui::NavigationController& navigation, ui::NavigationOperation operation,
        const std::shared_ptr<ui::ViewController>& from, const std::shared_ptr<ui::ViewController>& to) override;
    std::shared_ptr<ui::ViewControllerInteractiveTransitioning> interactionController(
        ui::NavigationController&, const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>&) override;

    // The pop animator.
    double transitionDuration(const std::shared_ptr<ui::ContextTransitioning>&) override { return 0.4; }
    void animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) override;
    std::shared_ptr<ui::PropertyAnimator> interruptibleAnimator(const std::shared_ptr<ui::ContextTransitioning>& context) override;
    void animationEnded(bool transitionCompleted) override;

    void handlePanGesture(ui::PanGestureRecognizer& recognizer);
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) override { return true; }

private:
    int assetNumber_;
    bool isInitiatedFromCamera_;
    bool isPeeking_;
    bool hideTrashButton_ = false;
    ui::EdgeInsets safeAreaEdgeInsets_;
    std::shared_ptr<AlbumToPhotoPushTransition> albumToPhotoPushTransition_ = std::make_shared<AlbumToPhotoPushTransition>();
    // Where the thumbnail was, for the way back.
    gfx::Rect initialFrame_;
    gfx::Point initialCenter_;
    std::shared_ptr<const photos::AssetCollection> assetCollection_;
    std::size_t assetCollectionCount_ = 0;
    std::optional<photos::FetchResult> assetsFetchResults_;
    // The drag down that pops back into the grid.
    std::shared_ptr<ui::PanGestureRecognizer> panGestureRecognizer_;
    std::shared_ptr<ui::PercentDrivenInteractiveTransition> interactiveTransition_;
    std::shared_ptr<ui::PropertyAnimator> animator_;
    gfx::Point panGestureStartLocation_;
    bool isTransitionInteractive_ = false;
    bool transitionInProgress_ = false;
    std::shared_ptr<ui::ScrollView> pageScrollView_;
    // The page on screen, and the one a swipe brings in until the swipe settles.
    std::shared_ptr<CameraRollPhotoVC> currentViewController_;
    std::shared_ptr<CameraRollPhotoVC> pendingViewController_;
    bool isExifExpanded_ = false;
    bool isExifDragging_ = false;
    // The panel, its frame when a drag began, and its two resting frames as last computed.
    std::shared_ptr<ExifViewVC> exifView_ = ExifViewVC::make();
    gfx::Rect originalExifFrame_;
    gfx::Rect exifCollapsedFrame_;
    gfx::Rect exifExpandedFrame_;
    std::shared_ptr<ui::BarButtonItem> shareButton_;

    std::shared_ptr<ui::PropertyAnimator> makePopAnimator(const std::shared_ptr<ui::ContextTransitioning>& context);
    void finishInteractivePop(double progress, gfx::Point velocity);
    void restorePageAfterCancelledPop();
    void installExifView();
    std::shared_ptr<ExifPageReader> exifPageReader_;
};
