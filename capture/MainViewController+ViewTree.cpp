// The camera screen's view tree: preview, overlay host and control centre, for tablets, notched
// phones and other phones; and the device traits the later parts read.
#include "capture/MainViewController.h"
#include "capture/CameraScreenLayout.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/SharedBlurEffects.h"
#include "common/SettingsKey.h"
#include "camera_screen/CameraPicker.h"
#include "camera_screen/CameraRollButton.h"
#include "camera_screen/ControlCenterButton.h"
#include "camera_screen/NotchButton.h"
#include "camera_screen/ShutterButton.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceType.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/CFormat.h"
#include "platform/foundation/Log.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/PointerInteraction.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "preview/PreviewView.h"

#include <algorithm>

namespace main_view_controller_view_tree {

using Constraint = std::shared_ptr<ui::LayoutConstraint>;

// Notched phones are told apart by the largest safe-area inset of the window.
constexpr double kNotchedSafeAreaThreshold = 38;
// Above this inset the preview sits just under the inset, otherwise just below it.
constexpr double kTallNotchSafeArea = 50;
// Notched phones wider than this get the wide badge positions and shutter row.
constexpr double kWideShortSide = 394;
// The widest still of a wide camera that is not yet "ultra resolution".
constexpr int kUltraResolutionWidth = 8001;

// Sets the priority and hands the same constraint back, so that it can be made and ranked in one
// expression before it is activated. A priority below required lets the layout give the constraint
// up when space is short.
Constraint withPriority(Constraint constraint, ui::LayoutPriority priority) {
    constraint->setPriority(priority);
    return constraint;
}

// Without this the view's frame would be turned into constraints of its own, which would clash
// with the ones the layouts activate.
void useConstraints(const std::shared_ptr<ui::View>& view) { view->setTranslatesAutoresizingMaskIntoConstraints(false); }

// The format drops trailing zeros, so a top inset of 47.0 is written as 47 in the log.
std::string describeInsets(const gfx::EdgeInsets& insets) {
    return foundation::CFormat::format("(top: %g, left: %g, bottom: %g, right: %g)", insets.top, insets.left,
                               insets.bottom, insets.right);
}

}  // namespace main_view_controller_view_tree

// The order matters: the base call makes the root view, the lens capabilities are settled before a
// layout hands one of them to the camera picker, and the delegates come after the layout because
// the picker does not exist until then. setupViews later fills in the settings on top of this
// tree.
void MainViewController::loadView() {
    // Common start.
    ui::ViewController::loadView();
    const auto root = viewIfLoaded();
    root->setBackgroundColor(gfx::Color::fromWhite(0, 1));

    // With nothing stored the field keeps its initial value. setupViews compares it with 2.0 when
    // it decides whether the ultra-wide camera's file format applies.
    if (const auto zoom = settings_key::nativeZoomFactor.stored(*settings)) nativeZoomFactor = *zoom;

    // The still sizes and native zoom factors that the detection reads came with system version
    // 16. Below it the stored answers are not read either, and both flags keep their initial
    // values.
    if (ui::Device::current()->isSystemVersionAtLeast(16)) settleLensCapabilities();

    const bool isPhone = app::isPhone();
    previewView->setClipsToBounds(true);
    previewView->setOpaque(true);

    // Both branches create cameraPicker and put the shared controls into the tree, but just the
    // phone branch measures the safe area and can set isNotchedPhone.
    if (isPhone)
        buildPhoneLayout();
    else
        buildTabletLayout();

    // Common end.
    if (const auto flash = settings_key::flashMode.stored(*settings)) {
        // The stored value is the flash mode: 0 off, 1 on; anything else shows automatic.
        switch (*flash) {
            // This sets the button's look alone. The flashMode field is filled from the same key
            // in setupViews, which also hides the button when the camera has no flash.
            case 0: flashModeButton->setButtonType(ControlCenterButtonType::flashModeButtonOff); break;
            case 1: flashModeButton->setButtonType(ControlCenterButtonType::flashModeButtonOn); break;
            default: flashModeButton->setButtonType(ControlCenterButtonType::flashModeButtonAutoOff); break;
        }
    }

    const auto self = weakSelf().lock();
    // The layouts have already given these five buttons their delegate, and this sets the same
    // object again. The camera roll button, the shutter and the picker get theirs below.
    for (const auto& button : {flashModeButton, focusButton, exposureButton, whiteBalanceButton, quickSettingsButton})
        button->setDelegate(self);
    cameraRollButton->setDelegate(self);
    shutterButton->setDelegate(self);
    // The picker is made inside the layout methods, so this line has to stay after them.
    cameraPicker->setDelegate(self);
    installContextMenus();
}

// Answers from the settings when it can and otherwise asks the back wide camera's formats once and
// stores the result. It must run before a layout is built, since CameraPicker::make takes
// isSecondTelephotoAvailable.
void MainViewController::settleLensCapabilities() {
    // The presence of the key, not its value, marks the detection as done: a stored false also
    // ends here. A change to the detection below therefore does not reach a device that already
    // has the key stored.
    if (const auto stored = settings_key::ultraResolutionCapable.stored(*settings)) {
        isUltraResolutionCapable = *stored;
        // The second flag has a key of its own. If that one is missing, the flag keeps its initial
        // value and the detection is still not repeated.
        if (const auto secondTelephoto = settings_key::secondTelephotoAvailable.stored(*settings))
            cameraScreenLayout_->isSecondTelephotoAvailable = *secondTelephoto;
        return;
    }

    const auto wide = capture::Device::defaultDevice(capture::DeviceType::builtInWideAngleCamera(),
                                                     capture::MediaType::video, capture::DevicePosition::back);
    // Without a wide camera nothing is stored, so the detection runs again at the next load.
    if (!wide) return;

    // The loop runs through the whole list even after a match, because a later format may be the
    // one that has the secondary zoom factors. The flags are only raised here, so a smaller format
    // cannot undo an earlier find.
    for (const auto& format : wide->formats()) {
        const auto& dimensions = format->supportedMaxPhotoDimensions();
        // A format that lists no still sizes says nothing about the sensor.
        if (dimensions.empty()) continue;
        // Looks at the last entry as the largest, which relies on the sizes being listed in
        // ascending order. A last width of 8064 passes, one of 4032 does not.
        if (dimensions.back().width >= main_view_controller_view_tree::kUltraResolutionWidth) {
            isUltraResolutionCapable = true;
            // Zoom factors count just for a format that has passed the width test. A format with
            // smaller stills leaves this flag alone even if it lists some.
            if (!format->secondaryNativeResolutionZoomFactors().empty()) cameraScreenLayout_->isSecondTelephotoAvailable = true;
        }
    }
    // Both answers are written even when they are false, so that the next load takes the early
    // return instead of going through the formats again.
    settings_key::ultraResolutionCapable.write(*settings, isUltraResolutionCapable);
    settings_key::secondTelephotoAvailable.write(*settings, cameraScreenLayout_->isSecondTelephotoAvailable);
}

// The preview fills the screen, the transparent overlay host lies over it, and a panel of 720 by
// 172 points floats on top with the controls placed around the shutter. The order in which views
// are added is their stacking order, and they must share the root before the constraints between
// them are activated.
void MainViewController::buildTabletLayout() {
    const auto root = viewIfLoaded();
    const auto self = weakSelf().lock();

    previewView->setContentMode(ui::ContentMode::scaleAspectFill);
    main_view_controller_view_tree::useConstraints(previewView);
    root->addSubview(previewView);

    previewContainerView->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    previewContainerView->setClipsToBounds(true);
    previewContainerView->setInsetsLayoutMarginsFromSafeArea(false);
    main_view_controller_view_tree::useConstraints(previewContainerView);
    root->addSubview(previewContainerView);

    // No blur on tablets. The panel is still an effect view, so its children go into its content
    // view and not into the panel itself.
    controlCenterContainerView->setEffect(nullptr);
    main_view_controller_view_tree::useConstraints(controlCenterContainerView);
    root->addSubview(controlCenterContainerView);
    main_view_controller_view_tree::useConstraints(controlCenterView);
    controlCenterContainerView->contentView()->addSubview(controlCenterView);

    // Made here and not earlier because the second-telephoto flag is fixed at creation. It has to
    // exist before it is added to the panel and named in the constraints below.
    cameraPicker = CameraPicker::make(cameraScreenLayout_->isSecondTelephotoAvailable);
    cameraPicker->setBackgroundColor(gfx::Color::named("PSBBackground"));
    cameraPicker->layer()->setCornerCurve(layers::CornerCurve::continuous);
    cameraPicker->layer()->setCornerRadius(10);

    for (const auto& button : {exposureButton, whiteBalanceButton, flashModeButton, focusButton, quickSettingsButton}) {
        button->setDelegate(self);
        button->layer()->setCornerRadius(14);
        main_view_controller_view_tree::useConstraints(button);
        controlCenterView->addSubview(button);
    }
    for (const auto& button : {focusButton, exposureButton, whiteBalanceButton, flashModeButton, quickSettingsButton})
        button->setUpColors();

    shutterButton->setUpContainerForiPad();
    auto& shutterPointer = cameraScreenLayout_->shutterPointerInteraction;
    // shutterPointer is a reference, so this assignment stores the interaction in
    // cameraScreenLayout_, which keeps it alive after the method returns.
    shutterPointer = ui::PointerInteraction::make(shutterButton);
    shutterPointer->setView(shutterButton);
    cameraRollButton->setClipsToBounds(true);
    // The three controls have different classes, so they are converted to plain view pointers to
    // fit into one list.
    for (const std::shared_ptr<ui::View>& view :
         {std::shared_ptr<ui::View>(shutterButton), std::shared_ptr<ui::View>(cameraRollButton),
          std::shared_ptr<ui::View>(cameraPicker)}) {
        main_view_controller_view_tree::useConstraints(view);
        controlCenterView->addSubview(view);
    }

    const auto& panel = controlCenterContainerView;
    const auto& center = controlCenterView;
    // The panel's position and size are kept in members so that their constants can be changed
    // later without rebuilding the layout. At first the panel's centre is 600 points below the
    // root's centre: in a root 1180 points high that is 590 + 600 = 1190.
    controlCenterMidXConstraint = panel->centerXAnchor().constraintEqualTo(root->centerXAnchor(), 0);
    controlCenterMidYConstraint = panel->centerYAnchor().constraintEqualTo(root->centerYAnchor(), 600);
    controlCenterWidthConstraint = panel->widthAnchor().constraintEqualToConstant(720);
    cameraScreenLayout_->controlCenterHeightConstraint = panel->heightAnchor().constraintEqualToConstant(172);

    // Across a panel 720 wide the controls lie at 20–90 (camera roll), 184–244 (white balance),
    // 252–312 (exposure), 320–400 (shutter), 408–468 (focus), 476–536 (flash) and 600–680
    // (picker). The inner ones hang on the shutter and the outer ones on the edges, so a narrower
    // panel closes the gaps: flash and picker meet at 592. Vertically the shutter spans 75–155 of
    // 172 and the quick-settings button 7–67, which leaves 7 points above it.
    ui::LayoutConstraint::activate({
        previewView->topAnchor().constraintEqualTo(root->topAnchor()),
        previewView->leftAnchor().constraintEqualTo(root->leftAnchor()),
        previewView->rightAnchor().constraintEqualTo(root->rightAnchor()),
        previewView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
        previewContainerView->topAnchor().constraintEqualTo(root->topAnchor()),
        previewContainerView->leftAnchor().constraintEqualTo(root->leftAnchor()),
        previewContainerView->rightAnchor().constraintEqualTo(root->rightAnchor()),
        previewContainerView->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
        controlCenterWidthConstraint,
        cameraScreenLayout_->controlCenterHeightConstraint,
        controlCenterMidXConstraint,
        controlCenterMidYConstraint,
        center->leftAnchor().constraintEqualTo(panel->leftAnchor()),
        center->rightAnchor().constraintEqualTo(panel->rightAnchor()),
        center->topAnchor().constraintEqualTo(panel->topAnchor()),
        center->bottomAnchor().constraintEqualTo(panel->bottomAnchor()),
        shutterButton->widthAnchor().constraintEqualToConstant(80),
        shutterButton->heightAnchor().constraintEqualToConstant(80),
        shutterButton->centerXAnchor().constraintEqualTo(center->centerXAnchor()),
        shutterButton->bottomAnchor().constraintEqualTo(center->bottomAnchor(), -17),
        cameraRollButton->widthAnchor().constraintEqualToConstant(70),
        cameraRollButton->heightAnchor().constraintEqualToConstant(70),
        cameraRollButton->leftAnchor().constraintEqualTo(center->leftAnchor(), 20),
        cameraRollButton->bottomAnchor().constraintEqualTo(center->bottomAnchor(), -20),
        cameraPicker->widthAnchor().constraintEqualToConstant(80),
        cameraPicker->heightAnchor().constraintEqualToConstant(120),
        cameraPicker->rightAnchor().constraintEqualTo(center->rightAnchor(), -40),
        cameraPicker->bottomAnchor().constraintEqualTo(center->bottomAnchor()),
        focusButton->heightAnchor().constraintEqualToConstant(60),
        focusButton->widthAnchor().constraintEqualToConstant(60),
        focusButton->centerYAnchor().constraintEqualTo(shutterButton->centerYAnchor()),
        focusButton->leftAnchor().constraintEqualTo(shutterButton->rightAnchor(), 8),
        flashModeButton->heightAnchor().constraintEqualToConstant(60),
        flashModeButton->widthAnchor().constraintEqualToConstant(60),
        flashModeButton->centerYAnchor().constraintEqualTo(shutterButton->centerYAnchor()),
        flashModeButton->leftAnchor().constraintEqualTo(focusButton->rightAnchor(), 8),
        exposureButton->heightAnchor().constraintEqualToConstant(60),
        exposureButton->widthAnchor().constraintEqualToConstant(60),
        exposureButton->centerYAnchor().constraintEqualTo(shutterButton->centerYAnchor()),
        exposureButton->rightAnchor().constraintEqualTo(shutterButton->leftAnchor(), -8),
        whiteBalanceButton->heightAnchor().constraintEqualToConstant(60),
        whiteBalanceButton->widthAnchor().constraintEqualToConstant(60),
        whiteBalanceButton->centerYAnchor().constraintEqualTo(shutterButton->centerYAnchor()),
        whiteBalanceButton->rightAnchor().constraintEqualTo(exposureButton->leftAnchor(), -8),
        quickSettingsButton->heightAnchor().constraintEqualToConstant(60),
        quickSettingsButton->widthAnchor().constraintEqualToConstant(60),
        quickSettingsButton->centerXAnchor().constraintEqualTo(shutterButton->centerXAnchor()),
        quickSettingsButton->bottomAnchor().constraintEqualTo(shutterButton->topAnchor(), -8),
    });

    // The rounding shows on the button's picture because the button also clips its content to its
    // bounds.
    cameraRollButton->layer()->setCornerRadius(10);
    cameraRollButton->setClipsToBounds(true);
}

// Stacks a 4:3 preview above a panel that reaches the bottom of the screen, with a row of five
// controls and a row with camera roll, shutter and picker. The constraints are first activated
// with the values of a plain phone; the safe area is read afterwards, and on a notched phone
// applyNotchedLayout changes their constants.
void MainViewController::buildPhoneLayout() {
    const auto root = viewIfLoaded();
    const auto self = weakSelf().lock();
    const auto& panel = controlCenterContainerView;
    const auto& center = controlCenterView;
    const auto& middle = controlCenterMiddleStackView;
    const auto& bottom = controlCenterBottomStackView;

    previewView->setContentMode(ui::ContentMode::scaleAspectFit);
    main_view_controller_view_tree::useConstraints(previewView);
    root->addSubview(previewView);

    previewContainerView->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    previewContainerView->setClipsToBounds(true);
    previewContainerView->setInsetsLayoutMarginsFromSafeArea(false);
    main_view_controller_view_tree::useConstraints(previewContainerView);
    root->addSubview(previewContainerView);

    panel->setClipsToBounds(true);
    // The panel reaches the screen's bottom edge, where the safe area would otherwise add margins.
    // They are cleared on the content view too, because it has margins of its own.
    for (const std::shared_ptr<ui::View>& view : {std::shared_ptr<ui::View>(panel), panel->contentView()}) {
        view->setInsetsLayoutMarginsFromSafeArea(false);
        view->setPreservesSuperviewLayoutMargins(false);
        view->setDirectionalLayoutMargins(ui::DirectionalEdgeInsets{});
    }
    main_view_controller_view_tree::useConstraints(panel);
    root->addSubview(panel);
    main_view_controller_view_tree::useConstraints(center);
    panel->contentView()->addSubview(center);

    middle->setAxis(ui::LayoutConstraintAxis::horizontal);
    middle->setAlignment(ui::StackView::Alignment::fill);
    middle->setDistribution(ui::StackView::Distribution::equalSpacing);
    // With equal spacing this is the smallest gap. It fits the row's fixed width of 352 exactly
    // when the square buttons are at their largest: 5 × 64 + 4 × 8 = 352. At the smallest size of
    // 48 the gaps grow to (352 − 240) / 4 = 28.
    middle->setSpacing(8);
    main_view_controller_view_tree::useConstraints(middle);
    center->addSubview(middle);
    // The order of this list is the order of the buttons from left to right.
    for (const auto& button : {flashModeButton, focusButton, quickSettingsButton, exposureButton, whiteBalanceButton}) {
        button->setDelegate(self);
        main_view_controller_view_tree::useConstraints(button);
        middle->addArrangedSubview(button);
    }

    cameraRollButton->setClipsToBounds(true);
    bottom->setAxis(ui::LayoutConstraintAxis::horizontal);
    bottom->setAlignment(ui::StackView::Alignment::center);
    bottom->setDistribution(ui::StackView::Distribution::equalCentering);
    main_view_controller_view_tree::useConstraints(bottom);
    center->addSubview(bottom);
    // As on tablets, the picker takes the second-telephoto flag at creation, so
    // settleLensCapabilities must have run.
    cameraPicker = CameraPicker::make(cameraScreenLayout_->isSecondTelephotoAvailable);
    for (const std::shared_ptr<ui::View>& view :
         {std::shared_ptr<ui::View>(cameraRollButton), std::shared_ptr<ui::View>(shutterButton),
          std::shared_ptr<ui::View>(cameraPicker)}) {
        main_view_controller_view_tree::useConstraints(view);
        bottom->addArrangedSubview(view);
    }

    // These five constraints are kept in cameraScreenLayout_ so that their constants can be
    // changed while they are active. A plain phone keeps the values given here.
    cameraScreenLayout_->previewViewTopConstraint = previewView->topAnchor().constraintEqualTo(root->topAnchor());
    // This one places the panel, not the preview: the panel's top is the preview's bottom plus the
    // constant, so a positive constant pushes the panel down and makes it shorter.
    cameraScreenLayout_->previewViewBottomConstraint = panel->topAnchor().constraintEqualTo(previewView->bottomAnchor());
    cameraScreenLayout_->previewContainerTopConstraint = previewContainerView->topAnchor().constraintEqualTo(root->topAnchor());
    cameraScreenLayout_->centerStackYConstraint = middle->topAnchor().constraintEqualTo(panel->topAnchor(), 12);
    cameraScreenLayout_->shutterButtonBottomConstraint = bottom->bottomAnchor().constraintEqualTo(center->bottomAnchor());
    // The shutter wants 88 points but may shrink to the required minimum of 64 when the panel is
    // low. The camera roll button and the picker are sized from it, 66 and 105.6 points at 88, or
    // 48 and 76.8 at 64, so the row shrinks as a whole.
    const auto shutterHeight =
        main_view_controller_view_tree::withPriority(shutterButton->heightAnchor().constraintEqualToConstant(88), ui::layoutPriorityDefaultHigh);
    // The quick-settings button stands for its whole row, since the fill alignment gives the five
    // buttons one height. The constraint is kept local and handed to applyNotchedLayout, which
    // widens the gap.
    const auto gapConstraint = bottom->topAnchor().constraintEqualTo(quickSettingsButton->bottomAnchor());
    // The panel reaches a quarter of a point past the screen on the left, right and bottom, so
    // half of the 0.5-point border that the notched layout draws falls outside on those sides.
    const auto panelLeft = panel->leftAnchor().constraintEqualTo(root->leftAnchor(), -0.25);
    const auto panelRight = panel->rightAnchor().constraintEqualTo(root->rightAnchor(), 0.25);
    const auto panelBottom = panel->bottomAnchor().constraintEqualTo(root->bottomAnchor(), 0.25);

    // The preview's height follows from the width: a root 390 points wide gives 520. With the
    // panel's bottom fixed to the root, the panel gets whatever height is left.
    ui::LayoutConstraint::activate({
        cameraScreenLayout_->previewViewTopConstraint,
        previewView->leftAnchor().constraintEqualTo(root->leftAnchor()),
        previewView->rightAnchor().constraintEqualTo(root->rightAnchor()),
        previewView->heightAnchor().constraintEqualTo(root->widthAnchor(), 4.0 / 3.0, 0),
        cameraScreenLayout_->previewContainerTopConstraint,
        previewContainerView->heightAnchor().constraintEqualTo(previewView->widthAnchor(), 4.0 / 3.0, 0),
        previewContainerView->leftAnchor().constraintEqualTo(root->leftAnchor()),
        previewContainerView->rightAnchor().constraintEqualTo(root->rightAnchor()),
        panelLeft,
        panelRight,
        panelBottom,
        cameraScreenLayout_->previewViewBottomConstraint,
        center->leftAnchor().constraintEqualTo(panel->leftAnchor()),
        center->rightAnchor().constraintEqualTo(panel->rightAnchor()),
        center->topAnchor().constraintEqualTo(panel->topAnchor()),
        center->bottomAnchor().constraintEqualTo(panel->bottomAnchor()),
        middle->widthAnchor().constraintEqualToConstant(352),
        middle->centerXAnchor().constraintEqualTo(center->centerXAnchor()),
        cameraScreenLayout_->centerStackYConstraint,
        middle->heightAnchor().constraintGreaterThanOrEqualToConstant(48),
        middle->heightAnchor().constraintLessThanOrEqualToConstant(64),
        middle->leftAnchor().constraintGreaterThanOrEqualTo(root->leftAnchor(), 12),
        middle->rightAnchor().constraintLessThanOrEqualTo(root->rightAnchor(), -12),
        shutterHeight,
        shutterButton->heightAnchor().constraintGreaterThanOrEqualToConstant(64),
        shutterButton->widthAnchor().constraintEqualTo(shutterButton->heightAnchor()),
        shutterButton->centerXAnchor().constraintEqualTo(center->centerXAnchor()),
        bottom->leftAnchor().constraintEqualTo(center->leftAnchor(), 24),
        bottom->rightAnchor().constraintEqualTo(center->rightAnchor(), -16),
        gapConstraint,
        cameraScreenLayout_->shutterButtonBottomConstraint,
        flashModeButton->widthAnchor().constraintEqualTo(flashModeButton->heightAnchor()),
        focusButton->widthAnchor().constraintEqualTo(focusButton->heightAnchor()),
        quickSettingsButton->widthAnchor().constraintEqualTo(quickSettingsButton->heightAnchor()),
        exposureButton->widthAnchor().constraintEqualTo(exposureButton->heightAnchor()),
        whiteBalanceButton->widthAnchor().constraintEqualTo(whiteBalanceButton->heightAnchor()),
        cameraRollButton->heightAnchor().constraintEqualTo(shutterButton->heightAnchor(), 0.75, 0),
        cameraRollButton->heightAnchor().constraintLessThanOrEqualTo(shutterButton->heightAnchor()),
        cameraRollButton->widthAnchor().constraintEqualTo(cameraRollButton->heightAnchor()),
        cameraPicker->heightAnchor().constraintEqualTo(shutterButton->heightAnchor(), 1.2, 0),
        cameraPicker->widthAnchor().constraintEqualTo(shutterButton->heightAnchor(), 1.2, 0),
    });

    // The safe area of the application's first window tells notched phones apart.
    gfx::EdgeInsets insets;
    const auto windows = ui::Application::shared()->windows();
    // Without a window the insets stay at zero, and the phone is then laid out as a plain one.
    if (!windows.empty()) insets = windows.front()->safeAreaInsets();
    // The largest of the four sides is taken because the notch's inset moves to another side when
    // the phone is turned. Insets of 47 at the top and 34 at the bottom give 47. setupViews also
    // uses this value to place the maximum-resolution badge.
    topSafeArea = std::max({insets.top, insets.left, insets.bottom, insets.right});
    foundation::logMessage(foundation::LogLevel::Info,
                           "Safe Areas " + main_view_controller_view_tree::describeInsets(insets));

    // An inset of 47 leads to the notched layout, one of 20 to the plain one. Either must come
    // after the constraints above, whose constants the notched layout changes.
    if (topSafeArea >= main_view_controller_view_tree::kNotchedSafeAreaThreshold)
        applyNotchedLayout(gapConstraint);
    else
        applyPlainLayout();
}

// Adds the two badges beside the notch, moves the preview below the inset and gives the panel its
// blur and rounded top. It relies on the constraints made in buildPhoneLayout and sets
// isNotchedPhone, which setupViews passes on to the exposure screen.
void MainViewController::applyNotchedLayout(const std::shared_ptr<ui::LayoutConstraint>& gapConstraint) {
    const auto root = viewIfLoaded();
    isNotchedPhone = true;
    const auto screen = ui::Screen::main()->bounds();
    // The shorter side is the width in portrait, whichever way the phone is held while the view
    // loads.
    const double shortSide = std::min(screen.size.width, screen.size.height);

    leftNotchedIcon = NotchButton::make();
    rightNotchedIcon = NotchButton::make();
    // The controller holds the badges and the badges hold their handlers, so a strong pointer in
    // the handler would close a cycle and keep the controller alive.
    const std::weak_ptr<MainViewController> weakCamera = weakSelf();
    for (const auto& badge : {leftNotchedIcon, rightNotchedIcon}) {
        // Placed behind the preview because the two can overlap: at an inset of 47 a badge ends at
        // 55.5 while the preview begins at 49.
        root->insertSubviewBelow(badge, previewView);
        badge->setDidPressButton([weakCamera] {
            if (const auto self = weakCamera.lock()) self->notchButtonPressed();
        });
    }

    // An inset of 59 puts the preview at 57, one of 47 puts it at 49. Exactly 50 still counts as
    // the lower kind and gives 52. The overlay host gets the same value so that it stays aligned
    // with the preview.
    const double top = topSafeArea > main_view_controller_view_tree::kTallNotchSafeArea ? topSafeArea - 2 : topSafeArea + 2;
    cameraScreenLayout_->previewViewTopConstraint->setConstant(top);
    cameraScreenLayout_->previewContainerTopConstraint->setConstant(top);

    // Centres the 64-point badge on half the inset: at 59 it starts at −2.5 and its middle is at
    // 29.5. setupViews centres the maximum-resolution badge on the same height.
    const double badgeY = topSafeArea * 0.5 - 32;
    const bool wide = shortSide > main_view_controller_view_tree::kWideShortSide;
    leftNotchedIcon->setFrame({{wide ? 24.0 : 16.0, badgeY}, {64, 64}});
    // The offset is the badge's width plus the side margin, 64 + 24 or 64 + 16, which mirrors the
    // left badge. On a screen 430 wide the right badge spans 342–406, on one 390 wide 310–374.
    rightNotchedIcon->setFrame({{shortSide - (wide ? 88.0 : 80.0), badgeY}, {64, 64}});
    cameraScreenLayout_->shutterButtonBottomConstraint->setConstant(wide ? -36 : -28);
    gapConstraint->setConstant(wide ? 16 : 4);

    // Opens a gap of 56 points between preview and panel. On a 393 by 852 screen with an inset of
    // 59 the preview spans 57–581 and the panel starts at 637, which leaves it about 215 points
    // for both rows.
    cameraScreenLayout_->previewViewBottomConstraint->setConstant(56);

    controlCenterContainerView->setEffect(app::darkBlurEffect());
    // The tint of 60 percent black goes on the content view, which lies over the blur, so the blur
    // still shows through.
    controlCenterContainerView->contentView()->setBackgroundColor(gfx::Color::fromWhite(0, 0.6));
    const auto& layer = controlCenterContainerView->layer();
    layer->setBorderWidth(0.5);
    layer->setBorderColor(gfx::Color::fromWhite(1, 0.1));
    layer->setCornerCurve(layers::CornerCurve::continuous);
    layer->setCornerRadius(18);
    // Rounds the two top corners; the bottom ones lie past the screen's edge.
    layer->setMaskedCorners(layers::minXMinYCorner | layers::maxXMinYCorner);

    cameraRollButton->layer()->setCornerRadius(11);
}

// Changes colours and rounding and leaves the constraints as activated: the preview starts at the
// top of the screen and the panel directly below it. No badges are made, so leftNotchedIcon and
// rightNotchedIcon stay unset, which is why setupViews tests them before use.
void MainViewController::applyPlainLayout() {
    controlCenterContainerView->setEffect(nullptr);
    // If the named colour is not found, the panel keeps the background it had.
    if (const auto background = gfx::Color::named("PSBBackground"))
        controlCenterContainerView->setBackgroundColor(background->withAlphaComponent(0.5));
    cameraRollButton->layer()->setCornerRadius(8);
}

// Both badges lead here, whichever was pressed, and open the same quick settings.
void MainViewController::notchButtonPressed() {
    // While the quick-settings panel is up the badges do nothing.
    if (shootingModeVC) return;
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
    // The tap is felt before the panel starts to open, and not at all when the check above has
    // returned.
    app::hapticImpact(generator);
    openQuickSettings();
}
