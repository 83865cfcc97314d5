#pragma once
// The quick-guide overlay: explains one manual-control screen in three steps over the whole camera
// screen. It shows the current step's page, marks the camera-screen button that belongs to the
// screen with a highlight, and offers previous, close and next. While it runs the camera screen
// dims its controls and hides the screen's buttons, as the overlay asks through its delegate.
//
// Screen numbers: 0 the default screen (marks quick settings), 1 focus (the focus button),
// 2 exposure (quick settings, shown in step 3 only), 3 ISO and duration (the exposure button),
// 4 white balance (the white-balance button). Phones and tablets have layouts of their own.

#include "onboarding/OnboardingViewControllerDelegate.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/PointerInteraction.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <memory>
#include <optional>

class OnboardingPageContentVC;
namespace ui {
class Button;
class ImageView;
}  // namespace ui

class OnboardingViewController : public ui::ViewController, public ui::PointerInteractionDelegate {
public:
    // The frames are the camera-screen buttons' in the overlay's coordinates; the centres are
    // where previous, close and next stand on a phone.
    OnboardingViewController(std::int64_t screenNumber, bool isNotchPhone, double cornerRadius,
                             gfx::Rect focusButtonFrame, gfx::Rect exposureButtonFrame, gfx::Rect wbButtonFrame,
                             gfx::Rect quickSettingsFrame, gfx::Point prevButtonCenter, gfx::Point closeButtonCenter,
                             gfx::Point nextButtonCenter);
    // Screen 0, zero frames and centres, no notch.
    OnboardingViewController();
    ~OnboardingViewController() override;

    // The camera controller, told when the guide ends.
    void setDelegate(std::weak_ptr<OnboardingViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }
    // The camera screen the guide explains: 0 default, 1 focus, 2 exposure, 3 ISO and duration, 4 white balance.
    std::int64_t screenNumber() const { return screenNumber_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return false; }

    void prevButtonPressed();
    void closeButtonPressed();
    void nextButtonPressed();
    // Shows the screen's page in step 1.
    void loadPage();
    // Takes the page out.
    void removeCurrentPage();
    void setPrevButtonEnabled(bool enabled);
    void setCloseButtonEnabled(bool enabled);
    void setNextButtonEnabled(bool enabled);
    // The end of the guide: the screen's buttons back, the controls restored, the overlay gone.
    void endGuide();

private:
    bool inWindow() const;
    std::shared_ptr<OnboardingViewController> sharedOverlay();
    // The marked button's frame for this screen.
    std::optional<gfx::Rect> screenButtonFrame() const;
    void setButtonEnabled(ui::Button& button, std::shared_ptr<ui::PointerInteraction>& pointer, bool enabled);
    void after(double delay, bool needsWindow, void (OnboardingViewController::*step)());
    void stepOneExit();
    void layOutPad();
    void layOutPhone();

    std::weak_ptr<OnboardingViewControllerDelegate> delegate_;
    std::shared_ptr<OnboardingPageContentVC> currentViewController_;
    std::int64_t screenNumber_ = 0;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::Button> prevButton_, closeButton_, nextButton_;
    std::shared_ptr<ui::ImageView> highlightButton_;
    std::shared_ptr<ui::View> rotateMessageView_;
    std::shared_ptr<ui::ImageView> rotateImage_;
    std::optional<gfx::Rect> focusButtonFrame_, exposureButtonFrame_, wbButtonFrame_, quickSettingsFrame_;
    std::optional<gfx::Point> prevButtonCenter_, closeButtonCenter_, nextButtonCenter_;
    // The step on display, 1 to 3.
    std::int64_t currentPageNumber_ = 1;
    std::shared_ptr<ui::PointerInteraction> nextButtonpointer_, prevButtonpointer_, closeButtonpointer_;
    bool isNotchPhone_ = false;
    gfx::Color buttonBackgroundColor_ = gfx::Color::fromWhite(1, 0.1);
    double cornerRadius_ = 0;
};
