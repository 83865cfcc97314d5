#pragma once
// The in-app camera roll: a navigation stack of the album list, the photo grid and the photo
// pager, opened on the newest photo, with a round close button and a drag down that closes it
// into the camera screen's camera-roll button.

#include "camera_roll/CamerRollCloseButton.h"
#include "camera_roll/CameraRollVCDelegate.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"

#include <memory>

class CameraRollPhotoPC;
class CameraRollPhotoVC;

class CameraRollVC : public ui::NavigationController,
                     public ui::GestureRecognizerDelegate,
                     public ui::NavigationControllerDelegate {
public:
    CameraRollVC();
    ~CameraRollVC() override;

    // ---- Set by the owner before it presents the roll ----
    void setDelegate2(std::weak_ptr<CameraRollVCDelegate> delegate) { delegate2_ = std::move(delegate); }
    // The owner view's safe-area insets when the roll opened.
    void setSafeAreaEdgeInsets(const ui::EdgeInsets& insets) { safeAreaEdgeInsets_ = insets; }
    // The camera-roll button's frame in the owner's view, and its corner radius.
    void setCameraRollButton(const gfx::Rect& frame, double radius) {
        cameraRollButtonFrame_ = frame;
        cameraRollButtonRadius_ = radius;
    }

    // The round close button (hidden while the pager is on top).
    const std::shared_ptr<CamerRollCloseButton>& closeButton() const { return closeButton_; }
    // Cleared by the pager while it deletes.
    void setShouldRotate(bool rotate) { shouldRotate_ = rotate; }

    // Dismisses the roll with animation and lets the owner close it.
    void dismissCameraRoll();
    // Shows or hides the pager's outside-editor button (nothing while the grid or list is on top).
    void updateExternalEditorButton();
    void setDismissPanGestureActive(bool active);
    void handlePanGesture(ui::PanGestureRecognizer& recognizer);
    // Whether the status bar hides while the navigation bar shows; asks for a status-bar update.
    void setHideStatusBar(bool hide);

    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;

    bool shouldAutorotate() const override { return shouldRotate_; }
    bool prefersStatusBarHidden() const override;
    ui::StatusBarAnimation preferredStatusBarUpdateAnimation() const override { return ui::StatusBarAnimation::slide; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;

    // The pager on top with its first page, when that is what shows.
    std::shared_ptr<CameraRollPhotoPC> topPager() const;
    std::shared_ptr<CameraRollPhotoVC> topPage() const;
    // The flight's target: the button's centre in this view for the interface orientation.
    gfx::Point cameraRollButtonTarget() const;
    // Whether a drag let go at this progress (0...1) and velocity closes the roll: a fast flick by
    // its direction, anything slower by how far it came.
    static bool releaseCloses(double progress, gfx::Point velocity);
    // Where the photo's centre follows a finger moved by `translation` from `start`, with the
    // resistance that grows with the distance.
    static gfx::Point followedCentre(gfx::Point start, gfx::Point translation);

private:
    // The owner, the camera controller.
    std::weak_ptr<CameraRollVCDelegate> delegate2_;
    bool shouldRotate_ = true;
    std::shared_ptr<CamerRollCloseButton> closeButton_;
    bool hideStatusBar_ = true;
    // The drag down that closes the camera roll.
    std::shared_ptr<ui::PanGestureRecognizer> panGestureRecognizer_;
    // The animator of a drag in progress.
    std::shared_ptr<ui::PropertyAnimator> dismissAnimator_;
    // The centre of the photo page when the drag began.
    gfx::Point panGestureStartLocation_;
    gfx::Rect cameraRollButtonFrame_;
    double cameraRollButtonRadius_ = 0;
    ui::EdgeInsets safeAreaEdgeInsets_;

    void closeClosure();
    void dragBegan();
    void dragChanged(ui::PanGestureRecognizer& recognizer);
    void dragEnded(ui::PanGestureRecognizer& recognizer);
    void abandonDrag(double progress);
    void closeByDrag(double progress, gfx::Point velocity);
    void dismissAnimatorEnded(ui::ViewAnimatingPosition position);
    double progress(ui::PanGestureRecognizer& recognizer);
};
