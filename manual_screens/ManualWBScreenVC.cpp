/*
 * Runs a screen with one instruction label and a set and a cancel button, placed around a centred
 * square that is left free. The controls load hidden and without touches; animateControlsIn() and
 * then didAnimateControlsIn() bring them into use. Set is only passed on to the delegate, while
 * cancel goes through close(), which fades the controls, announces the closing to the delegate and
 * reports the cancel a moment later. Two flags tie this together: turning_ holds touches back
 * while the interface rotates, and closing_ keeps them off once a close has begun.
 */
#include "manual_screens/ManualWBScreenVC.h"

#include "camera_screen/PreviewScreenButton.h"
#include "common/CurrentDevice.h"
#include "platform/dispatch/Queue.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/Layer.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/Window.h"

#include <algorithm>

ManualWBScreenVC::ManualWBScreenVC(bool notchPhone)
    : manualWBLabel(ui::Label::make()),
      manualWBSetButton(PreviewScreenButton::make()),
      manualWBCancelButton(PreviewScreenButton::make()),
      isNotchPhone(notchPhone) {
    // previewScreenButtonPressed() tells the two buttons apart by these types alone.
    manualWBSetButton->buttonType = PreviewButtonType::manualWhiteBalanceSetButton;
    manualWBSetButton->setUp();
    manualWBCancelButton->buttonType = PreviewButtonType::manualWhiteBalanceCancelButton;
    manualWBCancelButton->setUp();
}

// Asks viewIfLoaded() rather than view(), so that the question never loads the view; a screen not
// yet loaded counts as out of the window.
bool ManualWBScreenVC::isInWindow() const {
    const auto shown = viewIfLoaded();
    return shown && shown->window();
}

void ManualWBScreenVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setClipsToBounds(true);
    // The instruction keeps to the sizes its band can hold.
    if (ui::Device::current()->isSystemVersionAtLeast(15)) {
        root->setMinimumContentSizeCategory(ui::ContentSizeCategory::small);
        root->setMaximumContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
    }
    const auto screen = ui::Screen::main()->bounds().size;
    // Half the shorter side, so the value is the same whichever way the device is held: a 400 x
    // 800 screen gives 200 in both orientations.
    centerCutoutWidth = std::min(screen.width, screen.height) * 0.5;
    // Touches wait for the controls to come in.
    root->setUserInteractionEnabled(false);

    const auto base = gfx::Font::named("SofiaSansSemiCondensed-Regular", 20).value_or(gfx::Font::systemFont(20));
    manualWBLabel->setFont(base, ui::TextStyle::title3);
    manualWBLabel->setAdjustsFontForContentSizeCategory(true);
    manualWBLabel->setTextAlignment(ui::TextAlignment::center);
    // The label's frame is fixed, so a long translation wraps first and then shrinks, down to half
    // the font size at the least.
    manualWBLabel->setNumberOfLines(0);
    manualWBLabel->setLineBreakMode(ui::LineBreakMode::byWordWrapping);
    manualWBLabel->setAdjustsFontSizeToFitWidth(true);
    manualWBLabel->setMinimumScaleFactor(0.5);
    manualWBLabel->setTextColor(gfx::Color::named("Grey").value_or(gfx::Color::white()));
    manualWBLabel->setText(resources::localizedString(
        "Position Neutral Color Below", "Label displayed when gray card mode for white balance is selected."));
    root->addSubview(manualWBLabel);

    // Down to the concrete class first, then up to the delegate interface: a static cast can't go
    // straight from one base class to another.
    const auto self = std::static_pointer_cast<PreviewScreenButtonDelegate>(
        std::static_pointer_cast<ManualWBScreenVC>(sharedThis()));
    // The buttons show only a mark (✓, ×): their labels say what they do.
    manualWBSetButton->setAccessibilityLabel(
        resources::localizedString("Set White Balance", "Accessibility label of the gray card's set button."));
    manualWBCancelButton->setAccessibilityLabel(
        resources::localizedString("Cancel", "Accessibility label of the gray card's cancel button."));
    for (const auto& button : {manualWBSetButton, manualWBCancelButton}) {
        button->delegate = self;
        button->isHighlighted = false;
        ui::View::animate(0.2, [button] { button->setNormalBackground(); });
        root->addSubview(button);
    }
    if (app::isPhone()) {
        // Sizes are settled here once; viewWillLayoutSubviews() moves only the centres, which stay
        // valid while viewDidLoad()'s transforms are on the controls.
        manualWBLabel->setFrame({0, 0, 316, 72});
        for (const auto& button : {manualWBSetButton, manualWBCancelButton}) button->setFrame({0, 0, 80, 40});
    } else {
        manualWBLabel->setFrame({0, 0, 360, 72});
        for (const auto& button : {manualWBSetButton, manualWBCancelButton}) {
            button->setFrame({0, 0, 80, 52});
            button->layer()->setCornerRadius(12);
        }
    }
}

// Puts the controls in the state their entrance starts from: buttons transparent at half size,
// label transparent and 10 points high. animateControlsIn() undoes exactly this.
void ManualWBScreenVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    for (const auto& button : {manualWBSetButton, manualWBCancelButton}) {
        button->setTransform(gfx::AffineTransform::scaling(0.5, 0.5));
        button->setAlpha(0);
    }
    manualWBLabel->setTransform(gfx::AffineTransform::translation(0, -10));
    manualWBLabel->setAlpha(0);
    view()->setAccessibilityLabel("Gray Card White Balance Screen");
}

void ManualWBScreenVC::viewWillLayoutSubviews() {
    ui::ViewController::viewWillLayoutSubviews();
    const auto v = view()->bounds();
    const double c = centerCutoutWidth.value_or(0);
    // The bands above and below the square are each (height - c) / 2 tall, so q is the middle of
    // one. With a height of 800 and c = 200, q = 150: the label centres at 150 and the buttons
    // around 650.
    const double q = (v.size.height - c) / 4;
    manualWBLabel->setCenter({v.midX(), q});
    if (!app::isPhone()) {
        // Off the phone the buttons stack in the middle of the band left of the square: a width of
        // 800 with c = 400 puts them at x = 100.
        manualWBSetButton->setCenter({(v.size.width - c) / 4, v.midY() - 40});
        manualWBCancelButton->setCenter({(v.size.width - c) / 4, v.midY() + 40});
        return;
    }
    const auto window = view()->window();
    // Without a window the orientation is unknown and the portrait arrangement is used.
    const bool landscape = window && ui::isLandscape(window->interfaceOrientation());
    if (landscape) {
        // The landscape band is low, so the buttons stand side by side: 80 wide with centres 96
        // apart, they leave a gap of 16. Stacked in portrait, 40 tall and 56 apart, they leave the
        // same 16.
        manualWBSetButton->setCenter({v.midX() - 48, v.size.height - q});
        manualWBCancelButton->setCenter({v.midX() + 48, v.size.height - q});
    } else {
        manualWBSetButton->setCenter({v.midX(), v.size.height - q - 28});
        manualWBCancelButton->setCenter({v.midX(), v.size.height - q + 28});
    }
}

void ManualWBScreenVC::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    const auto root = viewIfLoaded();
    if (!root) return;
    // A turn that begins while another runs keeps what the first one found.
    if (!turning_) tookTouchesBeforeTurn_ = root->isUserInteractionEnabled();
    turning_ = true;
    root->setUserInteractionEnabled(false);
    // With no coordinator there is no completion to wait for, so the turn ends at once.
    if (!coordinator) {
        root->setNeedsLayout();
        finishTransition();
        return;
    }
    const std::weak_ptr<ManualWBScreenVC> weakSelf = std::static_pointer_cast<ManualWBScreenVC>(sharedThis());
    coordinator->animate(
        [weakSelf](ui::TransitionCoordinator&) {
            if (const auto screen = weakSelf.lock()) screen->view()->setNeedsLayout();
        },
        [weakSelf](ui::TransitionCoordinator&) {
            if (const auto screen = weakSelf.lock()) screen->finishTransition();
        });
}

// Ends a turn, whichever completion arrives first; a later one from an overlapping turn finds
// turning_ false and returns. The flag is cleared before the window check, so a screen removed in
// mid-turn isn't left marked as turning.
void ManualWBScreenVC::finishTransition() {
    if (!turning_) return;
    turning_ = false;
    if (!isInWindow()) return;
    const auto root = view();
    root->setNeedsLayout();
    // Lays out immediately, so the buttons are at their new places before they can be touched
    // again.
    root->layoutIfNeeded();
    // Touches come back only to a screen that took them (its controls in, no Set or close under
    // way), or that was given them during the turn.
    root->setUserInteractionEnabled((tookTouchesBeforeTurn_ || root->isUserInteractionEnabled()) && !closing_);
}

void ManualWBScreenVC::previewScreenButtonPressed(PreviewButtonType type) {
    switch (type) {
        case PreviewButtonType::manualWhiteBalanceSetButton:
            if (const auto owner = delegate.lock()) owner->manualWBScreenDidSet();
            return;
        case PreviewButtonType::manualWhiteBalanceCancelButton: close(); return;
        default: return;
    }
}

// Sets end values without any timing of its own; the movement comes from the animation block it is
// called in.
void ManualWBScreenVC::animateControlsIn() {
    manualWBLabel->setTransform(gfx::AffineTransform::identity());
    manualWBLabel->setAlpha(1);
    for (const auto& button : {manualWBSetButton, manualWBCancelButton}) {
        button->setTransform(gfx::AffineTransform::identity());
        button->setAlpha(1);
    }
}

// Call once the entrance is over: it lifts the block on touches that loadView() set.
void ManualWBScreenVC::didAnimateControlsIn() {
    // A close that has begun keeps the touches off.
    if (!isInWindow() || closing_) return;
    // During a turn the touches wait for its end.
    if (turning_) {
        // finishTransition() reads this flag and turns touches on when the rotation ends.
        tookTouchesBeforeTurn_ = true;
        view()->setAccessibilityLabel("Gray Card White Balance Screen");
        return;
    }
    view()->setUserInteractionEnabled(true);
    view()->setAccessibilityLabel("Gray Card White Balance Screen");
}

// Run inside close()'s animation. The label goes back up as it came, but the buttons fade at full
// size.
void ManualWBScreenVC::animateControlsOut() {
    manualWBLabel->setTransform(gfx::AffineTransform::translation(0, -10));
    manualWBLabel->setAlpha(0);
    manualWBSetButton->setAlpha(0);
    manualWBCancelButton->setAlpha(0);
}

void ManualWBScreenVC::close() {
    // A second closer (a routed camera switch after Set, say) would detach a child already gone.
    if (closing_) return;
    // Nothing in this code clears the flag again, so an instance closes once.
    closing_ = true;
    if (const auto shown = viewIfLoaded()) shown->setUserInteractionEnabled(false);
    const std::weak_ptr<ManualWBScreenVC> weakSelf = std::static_pointer_cast<ManualWBScreenVC>(sharedThis());
    // Starting from the current state lets a close that interrupts the entrance fade from the
    // opacity reached so far, without a jump.
    ui::View::animate(
        0.2, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
        [weakSelf] {
            if (const auto screen = weakSelf.lock()) screen->animateControlsOut();
        },
        [weakSelf](bool) {
            if (const auto screen = weakSelf.lock()) screen->closeWithCutoutAnimation();
        });
}

void ManualWBScreenVC::closeWithCutoutAnimation() {
    // A screen taken out of its window during the fade stops here, and neither delegate call
    // follows.
    if (!isInWindow()) return;
    if (const auto owner = delegate.lock()) owner->manualWBScreenWillClose();
    const auto self = std::static_pointer_cast<ManualWBScreenVC>(sharedThis());
    // The strong reference keeps the screen alive through the wait, unlike the weak ones in the
    // fade. From close() to the final report it takes about 0.4 s: 0.2 for the fade, 0.2 here.
    dispatch::Queue::main()->after(0.2, [self] { self->finishClose(); });
}

void ManualWBScreenVC::finishClose() {
    // The delegate is locked afresh, since it may have gone during the wait. Every close that gets
    // this far is reported as a cancel, whoever called close().
    if (const auto owner = delegate.lock()) owner->manualWBScreenDidCancel();
}
