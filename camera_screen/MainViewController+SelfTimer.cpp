// The self-timer countdown: the label over the preview that counts the seconds down, and the
// controls it locks and dims while it runs. The shutter button starts and ends a countdown; the
// label's clock only counts.
#include "capture/MainViewController.h"
#include "camera_screen/SelfTimer.h"

#include "common/CatalogColors.h"
#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/Font+Features.h"
#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/ExposureScreenVC.h"
#include "manual_screens/FocusScreenVC.h"
#include "manual_screens/IsoDurationScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVC.h"
#include "common/OrientationMapping.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/CFormat.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transition.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutAnchor.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "preview/PreviewView.h"
#include "platform/gfx/AffineTransform.h"

#include <utility>

namespace main_view_controller_self_timer {

// The long-press countdown is the one of 2 seconds; the timer modes count 5, 10 or 30.
constexpr int kLongPressCountdown = 2;

// The angle that turns the label upright for the interface orientation of the first window, as
// the camera screen's controls are turned.
double interfaceAngle() {
    const auto app = ui::Application::shared();
    const auto windows = app->windows();
    const auto orientation =
        !windows.empty() && windows.front() ? windows.front()->interfaceOrientation() : app->interfaceOrientation();
    return orientation_mapping::screenAngleOrZero(orientation);
}

gfx::Font countdownFont(bool longPress) {
    const char* name = longPress ? "SofiaSansSemiCondensed-Regular_SemiBold" : "SofiaSansSemiCondensed-Regular_Bold";
    const double size = longPress ? 60 : 72;
    auto font = gfx::Font::named(name, size)
                    .value_or(gfx::Font::systemFont(size, longPress ? gfx::FontWeight::semibold : gfx::FontWeight::bold));
    return longPress ? font : app::withMonospacedDigits(font);
}

std::string countdownText(double seconds) { return foundation::CFormat::format("%.0f", seconds); }

// The manual screen open over the preview, if any.
std::shared_ptr<ManualScreenVC> openManualScreen(const MainViewController& camera) {
    switch (camera.activePreviewVC) {
        case ActivePreviewViewController::defaultVC: return camera.activeExposureScreen();
        case ActivePreviewViewController::focusVC: return camera.focusScreenVC;
        case ActivePreviewViewController::exposureVC: return camera.isoDurationScreenVC;
        case ActivePreviewViewController::whiteBalanceVC: return camera.activeWhiteBalanceScreen();
        default: return nullptr;
    }
}

}  // namespace main_view_controller_self_timer

std::vector<std::shared_ptr<ui::View>> MainViewController::selfTimerLockedControls() const {
    std::vector<std::shared_ptr<ui::View>> controls{flashModeButton, focusButton,      quickSettingsButton,
                                                    exposureButton,  whiteBalanceButton, cameraRollButton,
                                                    cameraPicker};
    // On a notched phone the strip carries the open screen's buttons, among them the read-out that
    // opens the ISO and duration screen: it rests with the control centre.
    if (controlStripView) controls.push_back(controlStripView->viewIfLoaded());
    std::erase(controls, nullptr);
    return controls;
}

void MainViewController::startSelfTimer(int duration) {
    // One clock and one label per countdown: a countdown still running is ended here without a
    // capture, and a cancelled one still fading keeps fading but no longer owns the countdown.
    if (selfTimer_->shootingModeTimer) selfTimer_->shootingModeTimer->invalidate();
    selfTimer_->shootingModeTimer.reset();
    if (selfTimer_->shootingModeTimerLabel && selfTimer_->shootingModeTimerLabel != selfTimer_->fadingSelfTimerLabel)
        selfTimer_->shootingModeTimerLabel->removeFromSuperview();
    selfTimer_->shootingModeTimerLabel.reset();

    const auto controls = selfTimerLockedControls();
    for (const auto& control : controls) control->setUserInteractionEnabled(false);
    ui::View::animate(0.2, 0, ui::ViewAnimationOptions::beginFromCurrentState, [controls] {
        for (const auto& control : controls) control->setAlpha(0.2);
    });
    // Without a notch the open manual screen carries its own buttons, among them the exposure
    // screen's read-out that opens the ISO and duration screen: they rest too.
    if (const auto resting = selfTimer_->restingScreen.lock()) resting->restButtonsForCountdown(false);
    const auto screen = main_view_controller_self_timer::openManualScreen(*this);
    if (screen) screen->restButtonsForCountdown(true);
    selfTimer_->restingScreen = screen;

    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    app::hapticImpact(generator);

    const bool longPress = duration == main_view_controller_self_timer::kLongPressCountdown;
    const bool phone = app::isPhone();
    const double side = longPress ? (phone ? 96 : 128) : (phone ? 128 : 172);
    const auto label = ui::Label::make();
    label->setFont(main_view_controller_self_timer::countdownFont(longPress));
    label->setClipsToBounds(true);
    label->setTextAlignment(gfx::TextAlignment::center);
    label->layer()->setCornerRadius(longPress ? 20 : 26);
    label->layer()->setCornerCurve(layers::CornerCurve::continuous);
    label->setBackgroundColor(app::orange().withAlphaComponent(0.95));
    label->layer()->setBorderWidth(0.5);
    label->layer()->setBorderColor(gfx::Color::fromWhite(1, 0.5));
    label->setTextColor(gfx::Color::fromWhite(0, 1));
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    const auto root = view();
    root->addSubview(label);
    ui::LayoutConstraint::activate({
        label->widthAnchor().constraintEqualToConstant(side),
        label->heightAnchor().constraintEqualToConstant(side),
        label->centerXAnchor().constraintEqualTo(previewView->centerXAnchor()),
        label->centerYAnchor().constraintEqualTo(previewView->centerYAnchor()),
    });
    label->setText(main_view_controller_self_timer::countdownText(duration));
    label->setAlpha(0);
    const auto upright = gfx::AffineTransform::rotation(main_view_controller_self_timer::interfaceAngle());
    label->setTransform(gfx::AffineTransform::scaling(1.2, 1.2).concatenating(upright));
    selfTimer_->shootingModeTimerLabel = label;

    const auto options = ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState;
    const auto bringIn = [label, upright] {
        label->setTransform(upright);
        label->setAlpha(1);
    };
    if (ui::Device::current()->isSystemVersionAtLeast(17)) {
        ui::View::animateSpring(0.4, 0.6, 1, 0, options, bringIn);
    } else {
        ui::View::animate(0.4, 0, 0.7, 0, options, bringIn);
    }

    // The clock counts the label down once a second and keeps ticking until an end stops it.
    auto remaining = std::make_shared<double>(duration);
    const std::weak_ptr<ui::Label> weakLabel = label;
    const auto timer = dispatch::Timer::make(1.0, true, [remaining, weakLabel](dispatch::Timer&) {
        const auto shown = weakLabel.lock();
        if (!shown) return;
        *remaining -= 1;
        if (*remaining > 0) {
            shown->setText(main_view_controller_self_timer::countdownText(*remaining));
            auto dissolve = layers::Transition::make(layers::TransitionType::fade);
            dissolve->duration = 0.2;
            shown->layer()->add(dissolve);
        } else {
            shown->setText("");
        }
    });
    selfTimer_->shootingModeTimer = timer;
    dispatch::RunLoop::main().add(timer);
}

void MainViewController::endSelfTimerCountdown() {
    if (selfTimer_->shootingModeTimerLabel) selfTimer_->shootingModeTimerLabel->removeFromSuperview();
    if (selfTimer_->fadingSelfTimerLabel == selfTimer_->shootingModeTimerLabel) selfTimer_->fadingSelfTimerLabel.reset();
    selfTimer_->shootingModeTimerLabel.reset();
    if (selfTimer_->shootingModeTimer) selfTimer_->shootingModeTimer->invalidate();
    selfTimer_->shootingModeTimer.reset();

    const auto controls = selfTimerLockedControls();
    for (const auto& control : controls) control->setUserInteractionEnabled(true);
    ui::View::animate(0.2, 0, ui::ViewAnimationOptions::beginFromCurrentState, [controls] {
        for (const auto& control : controls) control->setAlpha(1);
    });
    if (const auto screen = std::exchange(selfTimer_->restingScreen, {}).lock()) screen->restButtonsForCountdown(false);
}

void MainViewController::selfTimerDidFinish() {
    capturePhoto();
    endSelfTimerCountdown();
}

void MainViewController::removeSelfTimerLabel() { endSelfTimerCountdown(); }

bool MainViewController::isSelfTimerLabelShown() { return selfTimer_->shootingModeTimerLabel != nullptr; }

void MainViewController::fadeSelfTimerLabel() {
    if (!selfTimer_->shootingModeTimerLabel) return;
    const auto label = selfTimer_->shootingModeTimerLabel;
    selfTimer_->fadingSelfTimerLabel = label;
    const double angle = label->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
    label->setAlpha(0);
    label->setTransform(gfx::AffineTransform::scaling(0.8, 0.8).concatenating(gfx::AffineTransform::rotation(angle)));
}

void MainViewController::endSelfTimer() {
    // The end of a cancel fade whose countdown a newer one has replaced removes only its own label.
    if (selfTimer_->fadingSelfTimerLabel && selfTimer_->fadingSelfTimerLabel != selfTimer_->shootingModeTimerLabel) {
        selfTimer_->fadingSelfTimerLabel->removeFromSuperview();
        selfTimer_->fadingSelfTimerLabel.reset();
        return;
    }
    endSelfTimerCountdown();
}

void MainViewController::cancelSelfTimer() { endSelfTimerCountdown(); }
