#pragma once
// The photo pager of the camera roll, in its least form: the page of one photo (the newest when
// opened from the camera), the push out of the grid and the pop back into its thumbnail, by the
// back button or by a drag down on the page.

#include "camera_roll/AlbumToPhotoPushTransition.h"
#include "platform/photos/AssetCollection.h"
#include "platform/photos/FetchResult.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <vector>

class CameraRollPhotoVC;
class ExifPanelHost;

class CameraRollPhotoPC : public ui::ViewController,
                          public ui::NavigationControllerDelegate,
                          public ui::ViewControllerAnimatedTransitioning,
                          public ui::GestureRecognizerDelegate {
public:
    CameraRollPhotoPC(int assetNumber, bool isInitiatedFromCamera, bool isPeeking);

    int assetNumber;
    bool isInitiatedFromCamera;
    bool isPeeking;
    bool hideTrashButton = false;
    ui::EdgeInsets safeAreaEdgeInsets;
    std::shared_ptr<AlbumToPhotoPushTransition> albumToPhotoPushTransition =
        std::make_shared<AlbumToPhotoPushTransition>();
    // Where the thumbnail was, for the way back.
    gfx::Rect initialFrame;
    gfx::Point initialCenter;
    std::shared_ptr<const photos::AssetCollection> assetCollection;
    std::size_t assetCollectionCount = 0;
    std::optional<photos::FetchResult> assetsFetchResults;
    // The drag down that pops back into the grid.
    std::shared_ptr<ui::PanGestureRecognizer> panGestureRecognizer;
    std::shared_ptr<ui::PercentDrivenInteractiveTransition> interactiveTransition;
    std::shared_ptr<ui::PropertyAnimator> animator;
    gfx::Point panGestureStartLocation;
    bool isTransitionInteractive = false;
    bool transitionInProgress = false;
    // Holds the pages side by side.
    std::shared_ptr<ui::ScrollView> pageScrollView;
    // The metadata panel (see ExifPanelHost): whether it is pulled up.
    bool isExifExpanded = false;
    std::shared_ptr<ExifPanelHost> exifPanel;

    // The page on screen.
    std::shared_ptr<CameraRollPhotoVC> firstPage() const { return page_; }
    // Moves the metadata panel off screen or back.
    void setExifViewOffscreen(bool offscreen, bool evenWhenExpanded);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;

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
    std::shared_ptr<ui::PropertyAnimator> makePopAnimator(const std::shared_ptr<ui::ContextTransitioning>& context);
    void finishInteractivePop(double progress, gfx::Point velocity);
    void restorePageAfterCancelledPop();

    std::shared_ptr<CameraRollPhotoVC> page_;
};
