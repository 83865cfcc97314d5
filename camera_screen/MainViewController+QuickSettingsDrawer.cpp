// The quick-settings drawer: the panel that slides up over the control centre with the
// quick-settings wheels and three buttons (close, full settings, captions). It is built when it
// starts to open, opens and closes with an interruptible spring or by a drag, and is torn down
// when it has closed.
#include "capture/MainViewController.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/PreviewScreenButton.h"
#include "camera_screen/QuickSettingsDrawer.h"
#include "camera_screen/ShootingModeVC.h"
#include "capture/CameraScreenLayout.h"
#include "capture/HistogramFeeds.h"
#include "capture/PhotoSettingsFormats.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "common/OrientationMapping.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/StackView.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "common/SettingsKey.h"
#include "common/StoredPhotoQuality.h"
#include "platform/gfx/AffineTransform.h"

#include <cmath>

namespace main_view_controller_quick_settings_drawer {

using Screen = ActivePreviewViewController;

// Asks with viewIfLoaded, so a strip controller whose view has not been loaded does not get one
// built just to be dimmed or switched off. The result is null in that case and when there is no
// controller, so it goes through setInteraction or is tested before use.
std::shared_ptr<ui::View> stripView(MainViewController& camera) {
    return camera.controlStripView ? camera.controlStripView->viewIfLoaded() : nullptr;
}

// Takes a null view and does nothing, which lets callers pass a screen or strip that may not be
// there.
void setInteraction(const std::shared_ptr<ui::View>& view, bool enabled) {
    if (view) view->setUserInteractionEnabled(enabled);
}

// A manual screen under the open drawer takes no device reports and no ruler moves, and a drag
// or pinch it had begun is cancelled (turning a recogniser off and on again ends its touch).
template <typename Screen>
void quietUnderDrawer(const std::shared_ptr<Screen>& screen) {
    if (!screen) return;
    screen->setCanTakeStatusUpdates(false);
    screen->setListenToScroll(false);
    screen->endTouchesInProgress();
}

// The drawer's settings, close and label buttons and its button stacks leave the screen and are
// let go; the buttons hear no more of it.
void removeButtons(QuickSettingsDrawer& drawer) {
    // Walks pointers to the drawer's fields, not copies of them, so that the reset at the end of
    // the loop empties the fields themselves.
    for (auto* field : {&drawer.settingsButton, &drawer.closeButton, &drawer.showLabelButton}) {
        // The delegate goes before the button leaves the screen. An animation block can still hold
        // the button after the drawer has let go of it, and it must not report to the controller
        // by then.
        if (*field) {
            (*field)->delegate.reset();
            (*field)->removeFromSuperview();
        }
        field->reset();
    }
    // The stacks sit directly on the controller's view and are not part of the panel, so they have
    // to be taken down one by one.
    for (const auto& stack : drawer.buttonStacks) stack->removeFromSuperview();
    drawer.buttonStacks.clear();
}

// The shooting-mode panel leaves the controller tree and the screen, without its delegate, and is
// let go.
void removeShootingModePanel(std::shared_ptr<ShootingModeVC>& shootingModeVC) {
    // The parameter refers to the controller's own field; the local copy keeps the panel alive
    // through the steps below. Child-controller order matters here: willMove(nullptr) comes before
    // the view is removed, and removeFromParent after it. The final reset also marks the drawer as
    // not built, which is what prepareQuickSettingsOpening and prepareQuickSettingsClosing test.
    if (const auto panel = shootingModeVC) {
        panel->setDelegate({});
        panel->willMove(nullptr);
        if (const auto panelView = panel->viewIfLoaded()) panelView->removeFromSuperview();
        panel->removeFromParent();
        shootingModeVC.reset();
    }
}

}  // namespace main_view_controller_quick_settings_drawer

std::string MainViewController::deviceModelIdentifier() { return ui::Device::current()->modelIdentifier(); }

void MainViewController::openQuickSettings() { startQuickSettingsAnimator(true); }

void MainViewController::closeQuickSettings() { startQuickSettingsAnimator(false); }

// The path taken by a tap, as opposed to a drag. The prepare step builds the animator and leaves
// it in the drawer, and this method then starts it. The animation that runs is not necessarily the
// one asked for: an opening requested while the panel is still built prepares a closing.
void MainViewController::startQuickSettingsAnimator(bool opening) {
    auto& drawer = *quickSettingsDrawer_;
    // A stored animator means a transition is under way, so a second request is dropped. The
    // completions empty the field, which lets the next request through.
    if (drawer.quickSettingsAnimator) return;
    if (opening)
        prepareQuickSettingsOpening();
    else
        prepareQuickSettingsClosing();
    const auto& animator = drawer.quickSettingsAnimator;
    // Nothing was prepared, as when a closing is asked for and there is no panel.
    if (!animator) return;
    // Marks the transition as not belonging to a finger. driveDrawer checks this flag and leaves
    // such an animator alone, so a drag begun during a tapped opening neither pauses nor scrubs
    // it.
    drawer.animatorDragged = false;
    animator->setManualHitTestingEnabled(false);
    animator->setUserInteractionEnabled(false);
    animator->setInterruptible(false);
    animator->startAnimation();
}

// Builds the buttons and the panel in their starting state and stores an animator that has not
// been started. The caller decides what happens next: startQuickSettingsAnimator runs it,
// driveDrawer pauses it and moves it by hand. It must be called with no animator stored, because
// the field is overwritten.
void MainViewController::prepareQuickSettingsOpening() {
    auto& drawer = *quickSettingsDrawer_;
    if (shootingModeVC) {
        // A drawer still built from an opening that went back: it closes first.
        prepareQuickSettingsClosing();
        return;
    }
    const auto content = controlCenterContainerView->contentView();
    // Touches are off for the whole transition. When the opening ends, the container and the strip
    // get them back, while the preview screen stays off until tearDownQuickSettings.
    controlCenterContainerView->setUserInteractionEnabled(false);
    main_view_controller_quick_settings_drawer::setInteraction(activePreviewScreenView(), false);
    main_view_controller_quick_settings_drawer::setInteraction(main_view_controller_quick_settings_drawer::stripView(*this), false);
    // Stays false while the drawer is open; tearDownQuickSettings sets it to true again.
    volumeSnapPossible = false;
    // The histogram feed stops for as long as the drawer covers the screen. An invalidated timer
    // cannot be resumed, so tearDownQuickSettings starts a new one through
    // restartActiveScreenHistogramTimer.
    if (histogramFeeds_->isHistogramVisible && histogramFeeds_->histogramUpdateTimer &&
        histogramFeeds_->histogramUpdateTimer->isValid())
        histogramFeeds_->histogramUpdateTimer->invalidate();

    const auto owner = weakSelf().lock();
    // This order is shared by three arrays: index 0 is close, 1 is settings and 2 is captions,
    // here, in the buttons and in the origins further down. Changing it in one place would put a
    // button in another one's position.
    const std::array<PreviewButtonType, 3> kinds{PreviewButtonType::closeButton, PreviewButtonType::settingsButton,
                                                 PreviewButtonType::questionMarkButton};
    std::array<std::shared_ptr<PreviewScreenButton>, 3> buttons;
    for (int i = 0; i < 3; ++i) {
        const auto button = PreviewScreenButton::make({0, 0, 40, 40});
        button->isHighlighted = false;
        ui::ViewAnimation::Parameters fill;
        fill.duration = 0.2;
        ui::ViewAnimation::run(fill, [button] { button->setNormalBackground(); }, {});
        button->delegate = owner;
        // Starting state for the entrance: a tenth of full size and transparent. The animator's
        // delayed block brings both to their final values, and touches are allowed when the
        // opening has ended.
        button->setTransform(gfx::AffineTransform::scaling(0.1, 0.1));
        button->setAlpha(0);
        // Set up when made: setting it up again would clear the fill it was just given.
        button->buttonType = kinds[i];
        button->setUserInteractionEnabled(false);
        buttons[i] = button;
    }
    quickSettingsDrawer_->closeButton = buttons[0];
    quickSettingsDrawer_->settingsButton = buttons[1];
    quickSettingsDrawer_->showLabelButton = buttons[2];
    quickSettingsDrawer_->closeButton->setAccessibilityLabel("Close Quick Settings");
    quickSettingsDrawer_->settingsButton->setAccessibilityLabel("Settings");
    quickSettingsDrawer_->showLabelButton->setAccessibilityLabel("Show Labels");

    const auto ccBounds = controlCenterView->bounds();
    const auto container = controlCenterContainerView;
    std::shared_ptr<ShootingModeVC> panel;
    // The tablet size has to match the 460 by 200 constraints set below. On a phone the panel
    // takes the size of the control centre it replaces.
    if (!app::isPhone()) {
        panel = std::make_shared<ShootingModeVC>(gfx::Size{460, 200});
    } else {
        panel = std::make_shared<ShootingModeVC>(ccBounds.size);
    }
    panel->setDelegate(owner);
    ShootingModeVC::Capabilities capabilities;
    capabilities.isDualCameraDevice = isDualCameraDevice;
    // Without a photo output these capabilities keep the defaults of the struct.
    if (photoOutput) {
        capabilities.isLivePhotoSupported = photoOutput->isLivePhotoCaptureSupported();
        const auto formats = photoOutput->availableRawPhotoPixelFormatTypes();
        // From 14.3 the raw format list can hold ProRAW formats as well as Bayer ones, so a
        // non-empty list no longer proves Bayer RAW. The first and last entries are tested for it,
        // and ProRAW is asked about separately. On earlier systems a non-empty list is enough.
        if (ui::Device::current()->isSystemVersionAtLeast(14, 3)) {
            bool raw = false;
            if (!formats.empty())
                raw = capture::PhotoOutput::isBayerRAWPixelFormat(formats.front()) ||
                      capture::PhotoOutput::isBayerRAWPixelFormat(formats.back());
            // A native zoom factor of exactly 2 withdraws Bayer RAW even if the output lists it;
            // the ProRAW answer is not affected.
            if (nativeZoomFactor == 2.0) raw = false;
            capabilities.isRawSupported = raw;
            capabilities.isProRawSupported = photoOutput->isProRAWSupported();
        } else {
            capabilities.isRawSupported = !formats.empty();
        }
        capabilities.isHEIFSupported = photo_settings_formats::offersHEVC(*photoOutput);
        capabilities.isDepthSupported = photoOutput->isDepthDataDeliverySupported();
        capabilities.isDualPhotoSupported = photoOutput->isDualCameraDualPhotoDeliverySupported();
    }
    // With no video device this is false, as it is for a front camera.
    capabilities.isBackCamera = videoDevice && videoDevice->position() == capture::DevicePosition::back;
    panel->setCapabilities(capabilities);
    panel->setChoiceModels(shootingModes_, fileFormats_);

    const auto panelView = panel->view();
    if (!app::isPhone()) {
        // If the named colour is not found, a dark grey of white 0.1 takes its place. The 0.95
        // opacity applies to either.
        panelView->setBackgroundColor(gfx::Color::named("PSBBackground").value_or(gfx::Color::fromWhite(0.1)).withAlphaComponent(0.95));
        panelView->layer()->setCornerRadius(16);
        panelView->layer()->setCornerCurve(layers::CornerCurve::continuous);
        // Held to the container's centre by constraints, so that the panel follows the control
        // centre when a turn lays it out along another side.
        panelView->setTranslatesAutoresizingMaskIntoConstraints(false);
    } else {
        // Starts a quarter of the container's height down, and the lift in the animator is that
        // same quarter upwards. With a container 240 high, midY is 120 and y is 60; the lift is
        // -60, so the open panel ends at y 0.
        panelView->setFrame({controlCenterView->frame().origin.x, container->bounds().midY() / 2, ccBounds.size.width,
                             ccBounds.size.height});
    }
    // Starting state of the panel: transparent and with its wheels shrunk. The animator's blocks
    // hold the opposite values.
    panelView->setAlpha(0);
    panel->setWheelsShrunk(true);
    // addChild comes before the view is inserted and didMove after it, the order that child
    // controllers expect.
    addChild(panel);
    // Beneath the control centre, which therefore covers the panel at first and uncovers it while
    // fading.
    content->insertSubviewBelow(panelView, controlCenterView);
    if (!app::isPhone()) {
        // Activated after the insertion, because constraints between the panel and the container
        // need both in one view hierarchy. The panel's centre sits 9 points below the container's.
        ui::LayoutConstraint::activate({panelView->centerXAnchor().constraintEqualTo(container->centerXAnchor()),
                                        panelView->centerYAnchor().constraintEqualTo(container->centerYAnchor(), 9),
                                        panelView->widthAnchor().constraintEqualToConstant(460),
                                        panelView->heightAnchor().constraintEqualToConstant(200)});
        // Settles the frame now. Left pending, the first layout could fall inside the animation
        // and the panel would be seen growing into place.
        container->layoutIfNeeded();
    }
    panel->didMove(sharedThis());
    // From here on the drawer counts as built. The animation blocks return early while this field
    // is empty.
    shootingModeVC = panel;

    // The buttons, each alone in a stack view on the controller's view.
    const auto bounds = view()->bounds();
    const double w = bounds.size.width, midX = bounds.midX();
    std::array<gfx::Point, 3> origins{};  // close, settings, caption
    // Stays empty when tabletButtonPlaces gives no answer, and the stacks are then not turned.
    std::optional<double> rotation;
    const auto orientation = orientation_mapping::firstWindowOrientation();
    if (!app::isPhone()) {
        if (const auto places = QuickSettingsDrawer::tabletButtonPlaces(orientation, bounds)) {
            origins = places->origins;
            rotation = places->rotation;
        }
    } else {
        const auto cf = container->frame();
        // A missing constraint counts as a gap of 0.
        const double bottomGap = cameraScreenLayout_->previewViewBottomConstraint
                                     ? cameraScreenLayout_->previewViewBottomConstraint->constant()
                                     : 0;
        // Measured up from the container's top edge. With that edge at 600, a notched phone gets
        // 552; another phone with a bottom constant of 10 gets 600 - 54 = 546.
        const double y = isNotchedPhone ? cf.origin.y - 48 : cf.origin.y - (bottomGap + 44);
        // The 20 is half a button's width, so the centres fall at the middle, one tenth and nine
        // tenths of the width. For a width of 390 the left edges are 175, 19 and 331.
        origins = {gfx::Point{midX - 20, y}, gfx::Point{w / 10 - 20, y}, gfx::Point{w / 10 * 9 - 20, y}};
        rotation = orientation_mapping::screenAngleOrZero(orientation);
    }
    drawer.buttonStacks.clear();
    for (int i = 0; i < 3; ++i) {
        // Two views carry two transforms: the stack holds the rotation and the button the entrance
        // scale. The animator can then set the button's transform to identity without undoing the
        // turn for the orientation.
        const auto stack = ui::StackView::make({buttons[i]});
        ui::LayoutConstraint::activate({buttons[i]->widthAnchor().constraintEqualToConstant(40),
                                        buttons[i]->heightAnchor().constraintEqualToConstant(40)});
        // The frame is set before the rotation, since a view's frame is not meaningful once its
        // transform is not the identity.
        stack->setFrame({origins[i].x, origins[i].y, 40, 40});
        if (rotation && *rotation != 0) stack->setTransform(gfx::AffineTransform::rotation(*rotation));
        view()->addSubview(stack);
        drawer.buttonStacks.push_back(stack);
    }

    const std::weak_ptr<MainViewController> weak = weakSelf();
    // A quarter of the container's height, upwards. It is worked out once, so the panel and the
    // control centre move by the same distance.
    const double lift = -0.25 * container->bounds().size.height;
    // Records which way the animator goes. driveDrawer compares it with the direction of the drag
    // and ignores one that does not match.
    drawer.animatorOpens = true;
    // 0.4 seconds with a damping ratio of 0.95, so there is hardly any overshoot. The blocks
    // capture the controller weakly because the controller's drawer holds the animator; a strong
    // capture would be a cycle for as long as the animator is stored.
    drawer.quickSettingsAnimator = std::make_shared<ui::PropertyAnimator>(0.4, 0.95, [weak, lift] {
        const auto self = weak.lock();
        if (!self || !self->shootingModeVC) return;
        // The control centre rises with the panel as it fades; layout ignores the transform, so
        // what it holds keeps its constraints.
        self->controlCenterView->setTransform(gfx::AffineTransform::translation(0, lift));
        self->controlCenterMiddleStackView->setTransform(gfx::AffineTransform::translation(0, 10));
        const auto drawerView = self->shootingModeVC->view();
        drawerView->setTransform(gfx::AffineTransform::translation(0, lift));
        drawerView->setAlpha(1);
        self->controlCenterView->setAlpha(0);
        if (const auto screen = self->activePreviewScreenView()) screen->setAlpha(0);
        if (const auto strip = main_view_controller_quick_settings_drawer::stripView(*self)) strip->setAlpha(0);
    });
    // The 0.2 is a fraction of the duration: of 0.4 seconds, the wheels and buttons wait 0.08 and
    // animate during the remaining 0.32.
    drawer.quickSettingsAnimator->addAnimations([weak] {
        const auto self = weak.lock();
        if (!self || !self->shootingModeVC) return;
        self->shootingModeVC->setWheelsShrunk(false);
        for (const auto& button : self->quickSettingsDrawer_->buttons()) {
            if (!button) continue;
            button->setTransform(gfx::AffineTransform::identity());
            button->setAlpha(1);
        }
    }, 0.2);
    // The position tells how the transition finished. A drag that goes back reverses the animator
    // and arrives here with start; a completed opening arrives with end.
    drawer.quickSettingsAnimator->addCompletion([weak](ui::ViewAnimatingPosition position) {
        const auto self = weak.lock();
        if (!self) return;
        auto& state = *self->quickSettingsDrawer_;
        if (position == ui::ViewAnimatingPosition::start) {
            // A reversed opening: the drawer goes exactly as after a closing.
            state.quickSettingsAnimator.reset();
            self->tearDownQuickSettings(false);
            return;
        }
        // Leaves the current position without any follow-up; the steps below are for a drawer that
        // is fully open.
        if (position != ui::ViewAnimatingPosition::end) return;
        // Hidden at the end and not earlier, so that its fade can be seen.
        // prepareQuickSettingsClosing shows it again before fading it in.
        if (const auto screen = self->activePreviewScreenView()) screen->setHidden(true);
        self->controlCenterContainerView->setUserInteractionEnabled(true);
        for (const auto& button : self->quickSettingsDrawer_->buttons())
            main_view_controller_quick_settings_drawer::setInteraction(button, true);
        main_view_controller_quick_settings_drawer::setInteraction(main_view_controller_quick_settings_drawer::stripView(*self), true);
        // Written when the device has a dual camera; otherwise the stored value is left as it is.
        if (self->isDualCameraDevice) settings_key::settingIsDualCameraDevice.write(*self->settings, true);
        // The enum and member names do not line up: exposureVC stands for the ISO and duration
        // screen, while the exposure screen is handled by the default case.
        switch (self->activePreviewVC) {
            case main_view_controller_quick_settings_drawer::Screen::whiteBalanceVC: main_view_controller_quick_settings_drawer::quietUnderDrawer(self->whiteBalanceScreenVC); break;
            case main_view_controller_quick_settings_drawer::Screen::focusVC: main_view_controller_quick_settings_drawer::quietUnderDrawer(self->focusScreenVC); break;
            case main_view_controller_quick_settings_drawer::Screen::exposureVC:
                // This screen is quietened by its own call: cancelAdjustment(false) takes the
                // place of the ruler and touch steps in quietUnderDrawer.
                if (const auto screen = self->isoDurationScreenVC) {
                    screen->setCanTakeStatusUpdates(false);
                    screen->cancelAdjustment(false);
                }
                break;
            default:
                if (const auto screen = self->exposureScreenVC) {
                    main_view_controller_quick_settings_drawer::quietUnderDrawer(screen);
                    screen->fadeOutTapToExposeLayers();
                }
                break;
        }
        settings_key::deviceID.write(*self->settings, deviceModelIdentifier());
        if (self->photoOutput)
            StoredPhotoQuality(*self->settings).keep(self->photoOutput->maxPhotoQualityPrioritization());
        app::hapticSelection();
        // Swaps the opening drag on the quick-settings button for a closing drag on the close
        // button. The close button has to exist by now, as it holds the new recogniser.
        self->installQuickSettingsPan(false);
        // Until this field is empty, startQuickSettingsAnimator refuses to close the drawer again.
        state.quickSettingsAnimator.reset();
        if (self->shootingModeVC) self->shootingModeVC->checkProRAWAvailability();
    });
}

// Stores a closing animator without starting it, on the same terms as prepareQuickSettingsOpening.
// Without a panel it stores nothing, so callers test the animator afterwards.
void MainViewController::prepareQuickSettingsClosing() {
    auto& drawer = *quickSettingsDrawer_;
    if (!shootingModeVC) return;
    controlCenterContainerView->setUserInteractionEnabled(false);
    const auto shownScreen = activePreviewScreenView();
    main_view_controller_quick_settings_drawer::setInteraction(shownScreen, false);
    // The opening left this screen hidden, and a hidden view would not show its alpha rising. It
    // has to be visible before the animator runs.
    if (shownScreen) shownScreen->setHidden(false);
    controlCenterView->setAlpha(0);
    main_view_controller_quick_settings_drawer::setInteraction(main_view_controller_quick_settings_drawer::stripView(*this), false);
    const std::weak_ptr<MainViewController> weak = weakSelf();
    drawer.animatorOpens = false;
    drawer.quickSettingsAnimator = std::make_shared<ui::PropertyAnimator>(0.4, 0.95, [weak] {
        const auto self = weak.lock();
        if (!self || !self->shootingModeVC) return;
        self->shootingModeVC->setWheelsShrunk(true);
        const auto panelView = self->shootingModeVC->view();
        panelView->setTransform(gfx::AffineTransform::identity());
        self->controlCenterView->setTransform(gfx::AffineTransform::identity());
        self->controlCenterMiddleStackView->setTransform(gfx::AffineTransform::identity());
        panelView->setAlpha(0);
        self->controlCenterView->setAlpha(1);
        if (const auto shown = self->activePreviewScreenView()) shown->setAlpha(1);
        if (const auto strip = main_view_controller_quick_settings_drawer::stripView(*self)) strip->setAlpha(1);
        // The buttons fade at full size; unlike in the opening, their scale is not animated.
        for (const auto& button : self->quickSettingsDrawer_->buttons())
            if (button) button->setAlpha(0);
    });
    drawer.quickSettingsAnimator->addCompletion([weak](ui::ViewAnimatingPosition position) {
        const auto self = weak.lock();
        if (!self) return;
        auto& state = *self->quickSettingsDrawer_;
        // The closing drag stays on the close button here, since tearDownQuickSettings has not
        // run, and the drawer can be dragged again.
        if (position == ui::ViewAnimatingPosition::start) {
            // The closing went back: the drawer stays open.
            self->controlCenterContainerView->setUserInteractionEnabled(true);
            // Puts the screen back as a finished opening leaves it: hidden and without touches,
            // though prepareQuickSettingsClosing had shown it for the fade.
            if (const auto screen = self->activePreviewScreenView()) {
                screen->setUserInteractionEnabled(false);
                screen->setHidden(true);
            }
            self->controlCenterView->setAlpha(0);
            state.quickSettingsAnimator.reset();
            return;
        }
        if (position != ui::ViewAnimatingPosition::end) return;
        state.quickSettingsAnimator.reset();
        self->tearDownQuickSettings(true);
    });
}

// Reached from a finished closing and from an opening that was reversed, with offersTip true for
// the first alone. It sets the resting values outright, so the outcome does not depend on which
// animation came before.
void MainViewController::tearDownQuickSettings(bool offersTip) {
    auto& drawer = *quickSettingsDrawer_;
    restartActiveScreenHistogramTimer();
    controlCenterContainerView->setUserInteractionEnabled(true);
    if (const auto screen = activePreviewScreenView()) {
        screen->setUserInteractionEnabled(true);
        screen->setHidden(false);
        screen->setAlpha(1);
    }
    main_view_controller_quick_settings_drawer::setInteraction(main_view_controller_quick_settings_drawer::stripView(*this), true);
    controlCenterView->setTransform(gfx::AffineTransform::identity());
    controlCenterMiddleStackView->setTransform(gfx::AffineTransform::identity());
    controlCenterView->setAlpha(1);
    main_view_controller_quick_settings_drawer::removeButtons(drawer);
    main_view_controller_quick_settings_drawer::removeShootingModePanel(shootingModeVC);
    volumeSnapPossible = true;
    app::hapticSelection();
    // Brings the opening drag back to the quick-settings button, replacing the recogniser that was
    // installed before.
    installQuickSettingsPan(true);
    drawer.quickSettingsAnimator.reset();
    letActiveScreenTakeStatusUpdates();
    // Quick-timer tip: offered once the drawer has closed.
    if (offersTip) showQuickTimerTip();
}

// Here exposureVC restarts the ISO and duration histogram and defaultVC the exposure one. Other
// screens, focus among them, have no timer to restart.
void MainViewController::restartActiveScreenHistogramTimer() {
    switch (activePreviewVC) {
        case main_view_controller_quick_settings_drawer::Screen::whiteBalanceVC: startWhiteBalanceHistogramTimer(); break;
        case main_view_controller_quick_settings_drawer::Screen::exposureVC: startIsoDurationHistogramTimer(); break;
        case main_view_controller_quick_settings_drawer::Screen::defaultVC: startExposureHistogramTimer(); break;
        default: break;
    }
}

// Undoes the setCanTakeStatusUpdates(false) given when the drawer opened. Anything other than the
// three named cases falls to the exposure screen, matching the switch in the opening's completion.
void MainViewController::letActiveScreenTakeStatusUpdates() {
    switch (activePreviewVC) {
        case main_view_controller_quick_settings_drawer::Screen::whiteBalanceVC:
            if (whiteBalanceScreenVC) whiteBalanceScreenVC->setCanTakeStatusUpdates(true);
            break;
        case main_view_controller_quick_settings_drawer::Screen::exposureVC:
            if (isoDurationScreenVC) isoDurationScreenVC->setCanTakeStatusUpdates(true);
            break;
        case main_view_controller_quick_settings_drawer::Screen::focusVC:
            if (focusScreenVC) focusScreenVC->setCanTakeStatusUpdates(true);
            break;
        default:
            if (exposureScreenVC) exposureScreenVC->setCanTakeStatusUpdates(true);
            break;
    }
}

// The settings sheet is up over the drawer: the drawer goes at once, without the closing's end.
// The manual screen under the sheet stays as the open drawer left it (quiet, its histogram feed
// held, no tick felt); the sheet's return brings it back. A magnifier goes with the drawer.
void MainViewController::removeQuickSettingsWithoutAnimation() {
    auto& drawer = *quickSettingsDrawer_;
    // The field is emptied first and the local copy keeps the animator alive for the stop.
    // Stopping with true ends it without calling its completions, so tearDownQuickSettings does
    // not run from there.
    if (const auto animator = drawer.quickSettingsAnimator) {
        drawer.quickSettingsAnimator.reset();
        animator->stopAnimation(true);
    }
    main_view_controller_quick_settings_drawer::removeShootingModePanel(shootingModeVC);
    removeMagnifierIfPresent();
    main_view_controller_quick_settings_drawer::removeButtons(drawer);
    controlCenterMiddleStackView->setTransform(gfx::AffineTransform::identity());
    installQuickSettingsPan(true);
    drawer.quickSettingsAnimator.reset();
}

// Keeps one drawer recogniser at a time: the previous one is detached from its view, then a new
// one is made for opening or closing and recorded in the drawer.
void MainViewController::installQuickSettingsPan(bool opening) {
    auto& drawer = *quickSettingsDrawer_;
    if (const auto old = drawer.quickSettingsPanGesture) {
        old->setDelegate(nullptr);
        if (const auto holder = old->view()) holder->removeGestureRecognizer(old);
    }
    const auto pan = std::make_shared<ui::PanGestureRecognizer>();
    // One finger drags the drawer. The three settings below let touches reach the button under the
    // recogniser without delay or cancellation, so a tap on it still works.
    pan->setMaximumNumberOfTouches(1);
    pan->setCancelsTouchesInView(false);
    pan->setDelaysTouchesBegan(false);
    pan->setDelaysTouchesEnded(false);
    const std::weak_ptr<MainViewController> weak = weakSelf();
    if (opening) {
        pan->addTarget([weak](ui::GestureRecognizer& recognizer) {
            if (const auto self = weak.lock())
                self->quickSettingsPanGestureDetected(static_cast<ui::PanGestureRecognizer&>(recognizer));
        });
        // Just the opening drag gets a delegate; the closing one may begin in any direction. If
        // the controller is gone, the answer is true.
        drawer.panDelegate->shouldBegin = [weak](ui::GestureRecognizer& recognizer) {
            const auto self = weak.lock();
            return !self || self->quickSettingsPanShouldBegin(recognizer);
        };
        pan->setDelegate(drawer.panDelegate);
        quickSettingsButton->addGestureRecognizer(pan);
    } else {
        pan->addTarget([weak](ui::GestureRecognizer& recognizer) {
            if (const auto self = weak.lock())
                self->quickSettingsClosingPanGestureDetected(static_cast<ui::PanGestureRecognizer&>(recognizer));
        });
        if (quickSettingsDrawer_->closeButton) quickSettingsDrawer_->closeButton->addGestureRecognizer(pan);
    }
    drawer.quickSettingsPanGesture = pan;
}

// Restricts a single case: this drawer's own recogniser with its touch on the quick-settings
// button. Other recognisers and touches elsewhere get true.
bool MainViewController::quickSettingsPanShouldBegin(ui::GestureRecognizer& recognizer) {
    const auto& pan = quickSettingsDrawer_->quickSettingsPanGesture;
    if (!pan || &recognizer != pan.get()) return true;
    const auto location = recognizer.location(controlCenterView.get());
    const auto holder = pan->view();
    // On a tablet the drag must go left by more than one point: a translation of -1 is refused,
    // -1.5 accepted. The button's frame is compared directly with a location in the control
    // centre's coordinates.
    if (!app::isPhone()) {
        if (!quickSettingsButton->frame().contains(location)) return true;
        return pan->translation(holder.get()).x < -1;
    }
    // On a phone the frame is in the middle stack's coordinates, so it is converted before the
    // comparison with the location. The drag must go up, which is negative y, by more than one
    // point.
    const auto frame = controlCenterMiddleStackView->convertRectTo(quickSettingsButton->frame(), controlCenterView.get());
    if (!frame.contains(location)) return true;
    return pan->translation(holder.get()).y < -1;
}

namespace main_view_controller_quick_settings_drawer {

// One drag step of a drawer transition; `prepare` builds the animator when none exists.
void driveDrawer(MainViewController& camera, QuickSettingsDrawer& drawer, ui::PanGestureRecognizer& recognizer,
                 bool opening, const std::function<void()>& prepare) {
    const auto state = recognizer.state();
    const double height = camera.controlCenterView->bounds().size.height;
    if (state == ui::GestureRecognizer::State::began) {
        // A transition that an earlier drag began and that is still settling does get past this
        // test, so a new touch can catch it.
        if (drawer.quickSettingsAnimator && !drawer.animatorDragged) return;  // a running transition is left alone
        if (!drawer.quickSettingsAnimator) {
            prepare();
            // The prepare step can leave the field empty, as a closing without a panel does.
            if (!drawer.quickSettingsAnimator) return;
            drawer.animatorDragged = true;
        }
        drawer.quickSettingsAnimator->setManualHitTestingEnabled(true);
        drawer.quickSettingsAnimator->setUserInteractionEnabled(false);
        drawer.quickSettingsAnimator->setInterruptible(true);
        // Pausing also makes an animator that was never started active, which it must be for
        // setFractionComplete to move it.
        drawer.quickSettingsAnimator->pauseAnimation();
        return;
    }
    const auto animator = drawer.quickSettingsAnimator;
    // Drops the steps of a drag that does not own the animator: none stored, one started by a tap,
    // or one going the other way.
    if (!animator || !drawer.animatorDragged || drawer.animatorOpens != opening) return;
    const auto view = camera.view();
    // Uses the whole translation since the drag began, not the change since the last step, so a
    // skipped step causes no drift.
    const double fraction = QuickSettingsDrawer::dragFraction(opening, recognizer.translation(view.get()).y, height);
    if (state == ui::GestureRecognizer::State::changed) {
        animator->setFractionComplete(fraction);
        return;
    }
    // A cancelled touch settles the drawer just as a lifted finger does; otherwise it would stay
    // paused halfway.
    if (state != ui::GestureRecognizer::State::ended && state != ui::GestureRecognizer::State::cancelled) return;
    const auto outcome = QuickSettingsDrawer::dragOutcome(opening, fraction, recognizer.velocity(view.get()), height);
    foundation::logDebug("quick settings drag ends at ", fraction, outcome.finishes ? " finishing" : " going back",
                         ", relative velocity ", outcome.dy);
    // Decides which position the completion receives: end when the drag finishes the transition,
    // start when it goes back. For an opening that goes back, this leads to
    // tearDownQuickSettings(false).
    animator->setReversed(!outcome.finishes);
    // The rest runs on a looser spring, with damping 0.7 and the finger's relative velocity
    // carried over. The factor 1.5 applies to the original duration: 0.4 seconds becomes 0.6.
    animator->continueAnimation(ui::SpringTimingParameters{0.7, 0, outcome.dy}, 1.5);
}

}  // namespace main_view_controller_quick_settings_drawer

// The prepare step is called inside driveDrawer and is not kept, so its plain capture of this does
// not outlast the call.
void MainViewController::quickSettingsPanGestureDetected(ui::PanGestureRecognizer& recognizer) {
    main_view_controller_quick_settings_drawer::driveDrawer(*this, *quickSettingsDrawer_,
        recognizer, true, [this] { prepareQuickSettingsOpening(); });
}

void MainViewController::quickSettingsClosingPanGestureDetected(ui::PanGestureRecognizer& recognizer) {
    main_view_controller_quick_settings_drawer::driveDrawer(*this, *quickSettingsDrawer_,
        recognizer, false, [this] { prepareQuickSettingsClosing(); });
}

void MainViewController::previewScreenButtonPressed(PreviewButtonType type) {
    switch (type) {
        case PreviewButtonType::settingsButton: presentFullSettings(); break;
        case PreviewButtonType::questionMarkButton:
            if (shootingModeVC) shootingModeVC->toggleLabels();
            break;
        // Takes the same path as closeQuickSettings, so a press while a transition is stored has
        // no effect.
        case PreviewButtonType::closeButton: startQuickSettingsAnimator(false); break;
        default: break;
    }
}

void MainViewController::setShowLabelButtonHighlighted(bool highlighted) {
    // The local copy is captured by the animation block, so the fill does not depend on the drawer
    // still holding the button. Without an open drawer there is no button and nothing happens.
    const auto button = quickSettingsDrawer_->showLabelButton;
    if (!button) return;
    button->isHighlighted = highlighted;
    if (highlighted) foundation::logDebug("highlight");
    ui::ViewAnimation::Parameters fill;
    fill.duration = 0.2;
    ui::ViewAnimation::run(fill, [button, highlighted] {
        if (highlighted)
            button->setHighlightedBackground();
        else
            button->setNormalBackground();
    }, {});
}
