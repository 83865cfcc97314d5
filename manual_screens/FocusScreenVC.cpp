/*
 * Runs the manual focus screen: a vertical ruler whose centre stands for a lens position from 0 to
 * 1, a numeric read-out beside it, and buttons for near, far, lock, peaking and magnifier. A drag
 * or flick moves the ruler; its layer's observer works out the lens and, while listenToScroll_ is
 * set, sends it to the camera. A device report moves the ruler the other way and is dropped while
 * that flag is set. The camera is held weakly, locked before a drag's writes and unlocked after
 * them. viewDidAppear starts the observer, prepareForRemoval ends it.
 */
#include "manual_screens/FocusScreenVC.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/Font+Features.h"
#include "common/SettingsKey.h"
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/FocusRulerBar.h"
#include "manual_screens/OnboardingButtonsAnimation.h"
#include "manual_screens/PostLabelLayer.h"
#include "manual_screens/RestrictionPan.h"
#include "manual_screens/ScreenActivity.h"
#include "manual_screens/ScreenPulse.h"
#include "manual_screens/StripButtons.h"
#include "manual_screens/ZoomPinch.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/CFormat.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NumberFormatter.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/layers/Transition.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>

namespace focus_screen_vc {

using Options = ui::ViewAnimationOptions;
// In points per second, compared strictly in both directions: a release at exactly 100 settles
// where it is, one at 101 or -101 glides on.
constexpr double kFlickSpeed = 100;
// Seconds from the end of a drag to the return of the buttons. A new drag within this time stops
// the timer, so the buttons do not flash up between two quick drags.
constexpr double kButtonsBackDelay = 0.75;

// Takes null for a kind without a direction, such as the lock button's fade. It only adds the
// animation: the caller changes the content and asks for the redraw itself.
void transition(layers::Layer& layer, const char* type, const char* subtype, double duration) {
    const auto animation = layers::Transition::make(type, subtype ? subtype : "");
    animation->duration = duration;
    layer.add(animation, "");
}

}  // namespace focus_screen_vc

// The buttons and their stack stay null on a notched phone, which is why later code tests for
// them. Gesture targets and button delegates are attached in viewDidLoad and loadView, because no
// shared pointer to this object can be had while it is still being constructed.
FocusScreenVC::FocusScreenVC(bool notchPhone)
    : ManualScreenVC(notchPhone, false),
      containerView_(ui::View::make()),
      adjusterContainerView_(ui::View::make()),
      adjusterView_(FocusRulerBar::make()),
      indicator_(layers::Layer::make()),
      labelContainerView_(layers::Layer::make()),
      mainLabel_(layers::TextLayer::make()),
      postLabelLayer_(PostLabelLayer::make()),
      mainTapGesture_(std::make_shared<ui::TapGestureRecognizer>()),
      panGesture_(std::make_shared<ui::PanGestureRecognizer>()),
      longPressGesture_(std::make_shared<ui::LongPressGestureRecognizer>()),
      pinchGesture_(std::make_shared<ui::PinchGestureRecognizer>()) {
    // The screen's own buttons, each of its kind (on a notched phone the control strip has them).
    if (isNotchPhone()) return;
    centerStackView_ = ui::StackView::make();
    focusNearButton_ = makeButton(PreviewButtonType::focusNearButton);
    focusFarButton_ = makeButton(PreviewButtonType::focusFarButton);
    // A starting type only. updateControls replaces it with exposureAutoButton or
    // expososureLockButton, and those are the two types under which previewScreenButtonPressed
    // handles a press of this button.
    lockUnlockButton_ = makeButton(PreviewButtonType::focusAutoButton);
    focusPeakingButton_ = makeButton(PreviewButtonType::focusPeakingButton);
    magnifierButton_ = makeButton(PreviewButtonType::focusMagnifierButton);
}

FocusScreenVC::~FocusScreenVC() { foundation::logMessage(foundation::LogLevel::Debug, "Focus De init Called"); }

// The two switches are separate, so a lens position can be shown without being open to drags. The
// enabled state set here is the one cancelAdjustment puts back after it has ended a gesture.
void FocusScreenVC::setLensRulerAvailable(bool dragsEnabled, bool shown) {
    if (panGesture_) panGesture_->setEnabled(dragsEnabled);
    if (adjusterContainerView_) adjusterContainerView_->setHidden(!shown);
}

void FocusScreenVC::setLensButtonsAvailable(bool available) {
    for (const auto& button : {focusPeakingButton_, magnifierButton_, focusNearButton_, focusFarButton_})
        setButtonAvailable(button, available);
}

void FocusScreenVC::setLockButtonAvailable(bool available) { setButtonAvailable(lockUnlockButton_, available); }

void FocusScreenVC::setMagnifierButtonEnabled(bool enabled) {
    if (magnifierButton_) magnifierButton_->setUserInteractionEnabled(enabled);
}

// Changes the look alone: isMagnifierPresent_, which decides what the next press does, is left as
// it is. The button itself is captured, so the animation does not depend on the screen still being
// there.
void FocusScreenVC::markMagnifierButton(bool highlighted, double duration, ui::ViewAnimationOptions options) {
    const auto button = magnifierButton_;
    if (!button) return;
    button->isHighlighted = highlighted;
    ui::View::animate(duration, 0, options, [button, highlighted] {
        if (highlighted) button->setHighlightedBackground();
        else button->setNormalBackground();
    });
}

std::vector<std::shared_ptr<ui::GestureRecognizer>> FocusScreenVC::adjustingGestures() const {
    return {panGesture_, pinchGesture_};
}

// Taken from the bounds and not the frame, because the column's transform (0.8 while collapsed, up
// to 1.15 in a drag) changes the frame but not the bounds. The ruler's centre is in the same
// unscaled coordinates, so the two can be compared directly.
double FocusScreenVC::columnHeight() const { return adjusterContainerView_->bounds().size.height; }

// Reads the lens from the ruler's centre c in a column h high, the exact inverse of rulerCentre.
// With h = 300, c = 300 gives (150 + 75) / 300 = 0.75. A centre beyond either end, as during an
// overshoot, is clamped to 0 or 1, and a column without height gives 0 instead of a division by
// zero.
double FocusScreenVC::lensPosition(double c, double h) {
    if (h <= 0) return 0;
    return std::clamp((0.5 * c + 0.25 * h) / h, 0.0, 1.0);
}

// The ruler is twice as high as the column, so the full lens range is a travel of 2h. With h =
// 300, lens 0 puts the centre at -150, 0.5 at 150 (the middle of the column) and 1 at 450. The
// value is not clamped here, so the lens must already lie in 0 to 1.
double FocusScreenVC::rulerCentre(double lens, double h) { return 2 * h * lens - 0.5 * h; }

// An owner that is still alive is kept. A pointer never set counts as expired too, so the parent
// is taken only when there is no living owner; a parent of another kind leaves the delegate empty,
// and the camera calls are then skipped.
void FocusScreenVC::adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) {
    if (!delegate_.expired()) return;
    if (auto served = std::dynamic_pointer_cast<FocusScreenVCDelegate>(parent)) delegate_ = served;
}

// ---- Structure and layout -------------------------------------------------------------------------

void FocusScreenVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setClipsToBounds(true);
    root->setInsetsLayoutMarginsFromSafeArea(false);
    containerView_->setBackgroundColor(gfx::Color::clear());
    root->addSubview(containerView_);
    adjusterContainerView_->setClipsToBounds(false);
    adjusterContainerView_->setBackgroundColor(gfx::Color::clear());
    // A drag anywhere, the ruler included, reaches the screen's pan.
    adjusterContainerView_->setUserInteractionEnabled(false);
    root->addSubview(adjusterContainerView_);
    adjusterContainerView_->addSubview(adjusterView_);
    // The read-out hangs on the column's layer and not on the ruler, so it stays at mid height
    // while the ruler slides past, yet grows with the column during a drag.
    adjusterContainerView_->layer()->addSublayer(labelContainerView_);

    indicator_->setMasksToBounds(false);
    indicator_->setBorderWidth(0.4);
    indicator_->setBorderColor(gfx::Color::fromWhite(0, 0.5));
    indicator_->setFrame({-11, 23, 8, 2});
    labelContainerView_->addSublayer(indicator_);
    // A text layer made by hand draws at scale 1 unless told otherwise, which would look blurred
    // on a denser screen.
    const double scale = ui::Screen::main()->scale();
    mainLabel_->setAlignmentMode(layers::TextLayerAlignment::left);
    mainLabel_->setContentsScale(scale);
    labelContainerView_->addSublayer(mainLabel_);
    postLabelLayer_->setContentsScale(scale);
    labelContainerView_->addSublayer(postLabelLayer_);

    if (!isNotchPhone()) {
        const auto delegateSelf = std::static_pointer_cast<PreviewScreenButtonDelegate>(self());
        for (const auto& button : {focusNearButton_, focusFarButton_, lockUnlockButton_, focusPeakingButton_, magnifierButton_})
            button->delegate = delegateSelf;
        centerStackView_->setAxis(ui::LayoutConstraintAxis::horizontal);
        centerStackView_->setAlignment(ui::StackView::Alignment::fill);
        centerStackView_->setDistribution(ui::StackView::Distribution::fillEqually);
        centerStackView_->setSpacing(1);
        root->addSubview(centerStackView_);
        focusNearButton_->touchInScale = 0.9;
        focusNearButton_->touchIndicatorScale = 1.2;
        // Near rounds its left corners and far its right ones, so that the pair, one point apart,
        // reads as a single control.
        focusNearButton_->layer()->setMaskedCorners(layers::minXMinYCorner | layers::minXMaxYCorner);
        centerStackView_->addArrangedSubview(focusNearButton_);
        focusFarButton_->touchInScale = 0.9;
        focusFarButton_->touchIndicatorScale = 1.2;
        focusFarButton_->layer()->setMaskedCorners(layers::maxXMinYCorner | layers::maxXMaxYCorner);
        centerStackView_->addArrangedSubview(focusFarButton_);
        for (const auto& button : {lockUnlockButton_, focusPeakingButton_, magnifierButton_}) root->addSubview(button);
    }

    // The column's height s. The shorter screen side is used so that it fits in either
    // orientation: a phone 390 points wide gets 290. The ruler below must stay 2 * s high, since
    // lensPosition and rulerCentre are built on that proportion.
    const double s = isPhone() ? std::min(ui::Screen::main()->bounds().size.width,
                                          ui::Screen::main()->bounds().size.height) - 100
                               : 400;
    adjusterView_->setFrame({0, 0, 10, 2 * s});
    adjusterContainerView_->setBounds({0, 0, 8, s});
    // The mask is 80 wide although the column is only 8, because a mask hides whatever lies
    // outside it and the read-out reaches x = 71 (11 + 60).
    adjusterContainerView_->layer()->setMask(fadeMask({0, 0, 80, s}, true));
    // Centres the read-out on the column. With s = 290 its top is at 121, and the indicator, 2
    // high at y = 23, has its middle at 121 + 24 = 145, half of 290. That is the height at which
    // the ruler's position is read.
    labelContainerView_->setFrame({11, (s - 48) / 2, 60, 48});
    if (isPhone()) {
        mainLabel_->setFrame({2, 15, 60, 18});
        postLabelLayer_->setFrame({2, 30, 60, 14});
    } else {
        mainLabel_->setFrame({4, 15, 56, 18});
        postLabelLayer_->setFrame({0, 30, 60, 14});
    }
    mainLabelAttributes_.foregroundColor = gfx::Color::white();
    mainLabelAttributes_.strokeColor = gfx::Color::fromWhite(0, 1);
    // A negative stroke width draws the outline and still fills the letters; a positive one would
    // leave them hollow.
    mainLabelAttributes_.strokeWidth = -0.8;
    mainLabelAttributes_.kern = -0.8;
    auto& post = postLabelLayer_->postLabelAttributes;
    post.foregroundColor = gfx::Color::white();
    post.kern = 0;
    post.strokeColor = gfx::Color::fromWhite(0, 1);
    post.strokeWidth = -0.5;
    post.baselineOffset = 0.4;
    // Comes after the frames and attributes above, since it builds on them: it moves both labels
    // vertically and puts the fonts into attributes that are already there.
    applyFonts();
}

// Fonts and label heights by the preferred text size.
void FocusScreenVC::applyFonts() {
    const bool large = largeText(traitCollection());
    const double mainSize = large ? 18 : 16;
    const double postSize = large ? 14 : 12;
    // The frame is read back and only its y changed, so that the x and size chosen in loadView for
    // the kind of device survive a change of text size.
    auto frame = mainLabel_->frame();
    frame.origin.y = large ? 13 : 15;
    mainLabel_->setFrame(frame);
    auto postFrame = postLabelLayer_->frame();
    postFrame.origin.y = large ? 31 : 32;
    postLabelLayer_->setFrame(postFrame);
    // Digits of equal width keep the number from shifting sideways as it runs during a drag.
    mainLabelAttributes_.font = app::withMonospacedDigits(screenFont(mainSize));
    postLabelLayer_->postLabelAttributes.font = screenFont(postSize);
}

void FocusScreenVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    // Asks for the view without loading it. Before loadView there are no label frames to adjust,
    // and loadView applies the fonts for the current traits itself.
    if (!viewIfLoaded()) return;
    if (!previous || previous->preferredContentSizeCategory != traitCollection().preferredContentSizeCategory) {
        applyFonts();
        // The attributed string carries its own copy of the font, so the text has to be built
        // again; new attributes alone would not show.
        setMainLabelText();
        postLabelLayer_->setNeedsDisplay();
    }
    if (!previous || previous->accessibilityContrast != traitCollection().accessibilityContrast)
        postLabelLayer_->setNeedsDisplay();
}

void FocusScreenVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto root = viewIfLoaded();
    if (!root) return;
    const auto b = root->bounds();
    containerView_->setFrame(b);
    const double s = columnHeight();
    // The 4 added below is half of the column's width of 8, so the inset is the distance from the
    // screen's edge to the column's left side.
    const double inset = isPhone() ? 8 : 20;
    // Placed by its centre: the column may be scaled during a drag.
    adjusterContainerView_->setCenter({b.minX() + inset + 4, b.midY()});
    (void)s;
    if (isNotchPhone() || !lockUnlockButton_) return;
    if (isPhone()) {
        // On a phone the three buttons stand in one column up from the bottom right corner, 48
        // apart (40 and a gap of 8), with the magnifier topmost. gestureRecognizerShouldBegin
        // relies on that order when it keeps taps off them.
        const gfx::Rect lock{b.maxX() - 44, b.maxY() - 44, 40, 40};
        lockUnlockButton_->setFrame(lock);
        focusPeakingButton_->setFrame({lock.minX(), lock.minY() - 48, 40, 40});
        magnifierButton_->setFrame({lock.minX(), lock.minY() - 96, 40, 40});
        // The width of 101 is two buttons of 50 and the stack's spacing of 1, and 50.5 is half of
        // it.
        centerStackView_->setFrame({b.midX() - 50.5, b.maxY() - 44, 101, 40});
    } else {
        const gfx::Rect lock{b.minX() + 20, b.maxY() - 60, 40, 40};
        lockUnlockButton_->setFrame(lock);
        focusPeakingButton_->setFrame({lock.minX(), b.minY() + 20, 40, 40});
        magnifierButton_->setFrame({lock.maxX() + 20, b.minY() + 20, 40, 40});
        centerStackView_->setFrame({lock.maxX() + 20, b.maxY() - 60, 101, 40});
    }
    centerStackView_->layoutIfNeeded();
}

// ---- Life cycle ----------------------------------------------------------------------------------

void FocusScreenVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // A stored end other than near (1) or far (2) means none.
    if (settings()) {
        const auto stored = settings_key::focusLockedModeNumber.stored(*settings());
        focusLockedMode_ = stored && (*stored == 1 || *stored == 2) ? static_cast<int>(*stored) : 0;
    }
    for (const auto& button : {magnifierButton_, focusPeakingButton_, lockUnlockButton_}) {
        if (!button) continue;
        button->isHighlighted = false;
        ui::View::animate(0.2, [button] { button->setNormalBackground(); });
    }
    // The controls start small so that animateControlsIn, called from viewDidAppear, has something
    // to grow from.
    collapseControls();

    // The screen owns the recognisers, and their targets would keep the screen alive for ever if
    // they held it strongly.
    const std::weak_ptr<FocusScreenVC> weakSelf = self();
    const auto delegateSelf = std::static_pointer_cast<ui::GestureRecognizerDelegate>(self());
    mainTapGesture_->addTarget([weakSelf](ui::GestureRecognizer& r) {
        if (const auto screen = weakSelf.lock()) screen->tapToFocusTapped(static_cast<ui::TapGestureRecognizer&>(r));
    });
    // With these two settings a recognised tap neither cancels the touches beneath it nor holds
    // back their end, so the view that receives them sees a complete touch.
    mainTapGesture_->setCancelsTouchesInView(false);
    mainTapGesture_->setDelaysTouchesEnded(false);
    panGesture_->addTarget([weakSelf](ui::GestureRecognizer& r) {
        if (const auto screen = weakSelf.lock()) screen->panGestureDetected(static_cast<ui::PanGestureRecognizer&>(r));
    });
    panGesture_->setMinimumNumberOfTouches(1);
    longPressGesture_->addTarget([weakSelf](ui::GestureRecognizer& r) {
        if (const auto screen = weakSelf.lock())
            screen->longPressGestureDetected(static_cast<ui::LongPressGestureRecognizer&>(r));
    });
    pinchGesture_->addTarget([weakSelf](ui::GestureRecognizer& r) {
        if (const auto screen = weakSelf.lock()) screen->pinchGestureDetected(static_cast<ui::PinchGestureRecognizer&>(r));
    });
    for (const auto& recognizer : std::initializer_list<std::shared_ptr<ui::GestureRecognizer>>{
             mainTapGesture_, panGesture_, longPressGesture_, pinchGesture_}) {
        recognizer->setDelegate(delegateSelf);
        // containerView_ lies under the buttons as their sibling, so a touch that lands on a
        // button does not belong to these recognisers.
        containerView_->addGestureRecognizer(recognizer);
    }
    // ---- Quick guide: the first visit opens the focus screen's guide ----
    if (settings()) OnboardingButtonsAnimation::offerOnFirstVisit(*this, *settings(), settings_key::focusScreenVisited, 1);
}

// The order matters. The observer is in place before updateFromDevice moves the ruler, and that
// move writes nothing back to the camera as long as listenToScroll_ is clear. Clearing
// removalPrepared_ lets prepareForRemoval do its work again after a second appearance.
void FocusScreenVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    removalPrepared_ = false;
    // The view can appear again without having been prepared for removal. A second observer would
    // handle each position twice, and the token of the first would be lost.
    if (!observing_) {
        const std::weak_ptr<FocusScreenVC> weakSelf = self();
        adjusterViewObservation_ = adjusterView_->layer()->addObserver([weakSelf](layers::Layer& layer, std::string_view key) {
            if (key != "position") return;
            if (const auto screen = weakSelf.lock()) screen->applyAdjusterPosition(layer);
        });
        observing_ = true;
    }
    setCanTakeStatusUpdates(true);
    updateFromDevice(false);
    animateControlsIn();
    // Present, whatever its value, brings full-screen peaking back.
    if (settings() && settings_key::focusPeakingViewVisible.isSet(*settings())) {
        // Set directly and not through showFocusPeaking, which would only write the stored setting
        // again.
        isFocusPeakingVisible_ = true;
        setButtonHighlighted(PreviewButtonType::focusPeakingButton, true);
        if (const auto camera = delegate_.lock()) camera->setFocusPeakingPreview(true);
    }
    // Goes through the button's own path, after peaking has been restored, so that a visible
    // peaking preview is taken down before the magnifier opens. The press is a toggle, hence the
    // test of isMagnifierPresent_: without it a magnifier already open would be closed.
    if (const auto camera = delegate_.lock(); camera && camera->screensMagnifierShouldShow() && !isMagnifierPresent_)
        previewScreenButtonPressed(PreviewButtonType::focusMagnifierButton);
    view()->setAccessibilityLabel("Focus Screen");
}

// Called bare in viewDidLoad for the starting state and inside an animation when the screen
// leaves. The buttons go to 0.01 and not 0, because a transform of scale zero cannot be inverted.
void FocusScreenVC::collapseControls() {
    adjusterContainerView_->setTransform(gfx::AffineTransform::scaling(0.8, 0.8));
    adjusterContainerView_->setAlpha(0);
    for (const auto& control : std::initializer_list<std::shared_ptr<ui::View>>{focusPeakingButton_, magnifierButton_,
                                                                                centerStackView_, lockUnlockButton_})
        if (control) control->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
}

void FocusScreenVC::expandControls() {
    adjusterContainerView_->setTransform(gfx::AffineTransform::identity());
    adjusterContainerView_->setAlpha(1);
    for (const auto& control : std::initializer_list<std::shared_ptr<ui::View>>{focusPeakingButton_, magnifierButton_,
                                                                                centerStackView_, lockUnlockButton_})
        if (control) control->setTransform(gfx::AffineTransform::identity());
}

// The controls are unhidden first, since an earlier removal may have ended by hiding them and they
// would otherwise grow unseen. The activity is donated after the animation, and only if the screen
// is still in a window by then.
void FocusScreenVC::animateControlsIn() {
    for (const auto& control : std::initializer_list<std::shared_ptr<ui::View>>{centerStackView_, lockUnlockButton_,
                                                                                magnifierButton_, focusPeakingButton_})
        if (control) control->setHidden(false);
    const std::weak_ptr<FocusScreenVC> weakSelf = self();
    ui::View::animate(
        0.5, 0, 0.8, 20, focus_screen_vc::Options::beginFromCurrentState | focus_screen_vc::Options::curveEaseOut,
        [weakSelf] {
            if (const auto screen = weakSelf.lock()) screen->expandControls();
        },
        [weakSelf](bool) {
            if (const auto screen = weakSelf.lock()) screen->donateFocusScreenActivity();
        });
}

void FocusScreenVC::donateFocusScreenActivity() {
    if (!isInWindow()) return;
    manual_screens::donateActivity(*view(), "focusScreen", "Focus Screen",
                                   {"focus", "macro", "scenic", "magnifier", "peaking", "auto", "lock"});
}

// Does its work once for each appearance, so the owner may call it more than once. It ends what
// the screen has running: status updates, the pinch, the timer, the camera's previews and the
// ruler's observer.
void FocusScreenVC::prepareForRemoval() {
    if (removalPrepared_) return;
    removalPrepared_ = true;
    setCanTakeStatusUpdates(false);
    pinchGesture_->setEnabled(false);
    // Left running, the timer would call swipingEnded and bring the buttons back in the middle of
    // the collapse.
    if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
    const std::weak_ptr<FocusScreenVC> weakSelf = self();
    ui::View::animate(
        0.2, 0, focus_screen_vc::Options::beginFromCurrentState | focus_screen_vc::Options::curveEaseIn,
        [weakSelf] {
            if (const auto screen = weakSelf.lock()) screen->collapseControls();
        },
        [weakSelf](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            for (const auto& control : std::initializer_list<std::shared_ptr<ui::View>>{
                     screen->centerStackView_, screen->lockUnlockButton_, screen->magnifierButton_, screen->focusPeakingButton_})
                if (control) control->setHidden(true);
        });
    const auto camera = delegate_.lock();
    // Only the preview is stopped. The stored peaking setting stays, unlike in hideFocusPeaking,
    // so that viewDidAppear can bring peaking back on the next visit.
    if (isMagnifierPresent_) {
        if (camera) camera->hideMagnifier(false);
    } else if (isFocusPeakingVisible_) {
        if (camera) camera->setFocusPeakingPreview(false);
    }
    if (observing_) {
        adjusterView_->layer()->removeObserver(adjusterViewObservation_);
        observing_ = false;
    }
}

// ---- The lens-position adjuster --------------------------------------------------------------------

void FocusScreenVC::setMainLabelText() {
    // The number comes from manualFocusDistance_, so callers set that first. Two fixed decimals in
    // the user's locale show 0.5 as 0.50 or 0,50, and the text keeps its length while the ruler
    // moves.
    foundation::NumberFormatter formatter(foundation::Locale::current());
    formatter.setMinimumFractionDigits(2);
    formatter.setMaximumFractionDigits(2);
    mainLabel_->setAttributedString(gfx::AttributedString(formatter.string(manualFocusDistance_), mainLabelAttributes_));
}

// The type is 1 for a distance in centimetres, 2 for infinity and 0 for neither. An unchanged type
// returns at once, otherwise the cube turn would start again with each step of a drag. A null
// subtype changes the type without animation.
void FocusScreenVC::setPostImageType(int type, const char* subtype, double duration) {
    if (postLabelLayer_->imageType == type) return;
    postLabelLayer_->imageType = type;
    if (subtype) focus_screen_vc::transition(*postLabelLayer_, "cube", subtype, duration);
}

// The one path from a ruler position to a lens value, fed by the layer's observer and by samples
// of the presentation layer during animations. listenToScroll_ decides whether the value also goes
// to the camera; without that test a move caused by a device report would be sent back as a new
// command.
void FocusScreenVC::applyAdjusterPosition(const layers::Layer& layer) {
    manualFocusDistance_ = lensPosition(layer.position().y, columnHeight());
    if (listenToScroll_) {
        if (const auto camera = delegate_.lock()) camera->setLensPosition(manualFocusDistance_);
    }
    updateLabels(static_cast<float>(manualFocusDistance_), true);
    adjusterView_->drawLines();
}

// The two limits are where the two-decimal number reaches its ends: 0.004 is shown as 0.00 and
// 0.996 as 1.00. The lens given here chooses the mark at the end only; the number itself is taken
// from manualFocusDistance_.
void FocusScreenVC::updateLabels(float lens, bool animated) {
    setMainLabelText();
    const auto camera = delegate_.lock();
    if (lens < 0.005f && camera) {
        const auto device = camera->screensVideoDevice();
        // Without a device the distance is -1, the value AVFoundation uses for an unknown one, and
        // any negative value leads to the branch that shows no distance.
        const double distance = device ? device->minimumFocusDistance() : -1;
        if (ui::Device::current()->isSystemVersionAtLeast(15) && distance >= 0) {
            // The distance is asked for on each call, but its text is built only on arrival at the
            // near end and then stands while the lens stays there.
            if (postLabelLayer_->imageType != 1) {
                setPostImageType(1, animated ? "fromBottom" : nullptr, 0.3);
                postLabelLayer_->labelText = PostLabelLayer::centimetresText(static_cast<int>(std::lround(distance)));
            }
        } else {
            setPostImageType(0, nullptr, 0);
        }
    } else if (lens > 0.995f) {
        setPostImageType(2, animated ? "fromBottom" : nullptr, 0.3);
    } else {
        setPostImageType(0, animated ? "fromTop" : nullptr, 0.2);
    }
    postLabelLayer_->setNeedsDisplay();
    // The read-out as it is heard: the lens position, and what an end of the range means.
    std::string heard = mainLabel_->attributedString() ? mainLabel_->attributedString()->string() : std::string();
    if (postLabelLayer_->imageType == 1) heard += ", " + postLabelLayer_->labelText;
    if (postLabelLayer_->imageType == 2) heard += ", \u221e";
    adjusterContainerView_->setAccessibilityLabel(heard);
}

// During an animation the layer itself already holds the final position, while its presentation
// layer tells where the ruler is seen at this moment. Reading the latter makes the number, and in
// a glide the lens, follow what the user sees.
void FocusScreenVC::followPresentationPosition() {
    if (!isInWindow()) return;
    if (const auto presentation = adjusterView_->layer()->presentation()) applyAdjusterPosition(*presentation);
}

void FocusScreenVC::updateLensPositionIndicator(float lens, bool willAnimate) {
    // Device reports never move a ruler the user is dragging.
    if (listenToScroll_) return;
    manualFocusDistance_ = lens;
    const double c = rulerCentre(lens, columnHeight());
    const auto ruler = adjusterView_;
    if (!willAnimate) {
        // With an observer in place this move also runs applyAdjusterPosition, which works the
        // same lens out again from the centre.
        ruler->setCenter({ruler->center().x, c});
        updateLabels(lens, false);
        return;
    }
    const std::weak_ptr<FocusScreenVC> weakSelf = self();
    ui::View::animate(
        0.2, 0, focus_screen_vc::Options::allowUserInteraction | focus_screen_vc::Options::beginFromCurrentState,
        [ruler, c] { ruler->setCenter({ruler->center().x, c}); },
        [weakSelf, lens](bool) {
            // The animation may end after the screen has left the window, and then there is no
            // read-out left to correct.
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            if (const auto presentation = screen->adjusterView_->layer()->presentation())
                screen->applyAdjusterPosition(*presentation);
            screen->updateLabels(lens, true);
        });
    // Half of the animation's 0.2 s: one sample midway, taken from where the ruler is seen just
    // then.
    dispatch::Queue::main()->after(0.1, [weakSelf] {
        if (const auto screen = weakSelf.lock()) screen->followPresentationPosition();
    });
}

// The controls are configured even when there is no device, as the owner decides what is offered
// in that case. The position is handled before the mode, because updateControls rewrites the
// number from manualFocusDistance_.
void FocusScreenVC::updateFromDevice(bool animated) {
    const auto camera = delegate_.lock();
    if (!camera) return;
    camera->configureFocusScreenControls(*this);
    const auto device = camera->screensVideoDevice();
    if (!device) return;
    updateLensPositionIndicator(device->lensPosition(), animated);
    updateControls(device->focusMode());
}

// The scaling is applied first and the shift of 1 after it, so the shift is a full point whatever
// the scale. The caller supplies the animation.
void FocusScreenVC::expandAdjuster(double scale) {
    adjusterContainerView_->setTransform(
        gfx::AffineTransform::scaling(scale, scale).concatenating(gfx::AffineTransform::translation(1, 0)));
    labelContainerView_->setTransform(layers::Transform3D::translation(2, 0, 0));
    // The read-out has just moved 2 to the right, and this takes the indicator 2 back, so its
    // centre stays where it was while it grows from 8 to 12, two points at each end.
    indicator_->setTransform(layers::Transform3D::translation(-2, 0, 0));
    indicator_->setBounds({0, 0, 12, 2});
}

// Has to undo each change expandAdjuster makes. The width of 8 repeats the one given to the
// indicator in loadView, and the two must stay alike.
void FocusScreenVC::shrinkAdjuster() {
    adjusterContainerView_->setTransform(gfx::AffineTransform::identity());
    labelContainerView_->setTransform(layers::Transform3D());
    indicator_->setTransform(layers::Transform3D());
    indicator_->setBounds({0, 0, 8, 2});
}

// The buttons are hidden once they have shrunk, so they take no touches for the rest of the drag.
// swipingEnded therefore has to unhide them before it grows them back.
void FocusScreenVC::shrinkButtons() {
    if (isNotchPhone()) return;
    const std::weak_ptr<FocusScreenVC> weakSelf = self();
    const std::vector<std::shared_ptr<ui::View>> buttons{centerStackView_, lockUnlockButton_, magnifierButton_,
                                                         focusPeakingButton_};
    ui::View::animate(
        0.2, 0, focus_screen_vc::Options::curveEaseIn | focus_screen_vc::Options::beginFromCurrentState,
        [buttons] {
            for (const auto& button : buttons)
                if (button) button->layer()->setTransform(layers::Transform3D::scaling(0.01, 0.01, 1));
        },
        [weakSelf, buttons](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            for (const auto& button : buttons)
                if (button) button->setHidden(true);
        });
}

void FocusScreenVC::swipingEnded() {
    if (!isInWindow() || isNotchPhone()) return;
    const std::vector<std::shared_ptr<ui::View>> buttons{lockUnlockButton_, centerStackView_, magnifierButton_,
                                                         focusPeakingButton_};
    for (const auto& button : buttons)
        if (button) button->setHidden(false);
    ui::View::animate(0.2, 0,
                      focus_screen_vc::Options::curveEaseOut | focus_screen_vc::Options::beginFromCurrentState, [buttons] {
        for (const auto& button : buttons)
            if (button) button->layer()->setTransform(layers::Transform3D());
    });
}

// The start locks the device and sets listenToScroll_; from then on it is enough to move the
// ruler, as its observer sends the lens. The limits low and high are rulerCentre for lens 0 and 1,
// so -150 and 450 in a column of 300. The lock must be given back on each way out: a slow release
// does it here, a fast one when the glide of flick has landed.
void FocusScreenVC::panGestureDetected(ui::PanGestureRecognizer& recognizer) {
    const auto root = view();
    const double h = columnHeight();
    const double low = -0.5 * h, high = 1.5 * h;
    const auto camera = delegate_.lock();
    const std::weak_ptr<FocusScreenVC> weakSelf = self();
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::began: {
            lastPanGestureTranslation_ = recognizer.translation(root.get());
            listenToScroll_ = true;
            if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
            shrinkButtons();
            if (camera) camera->focusScreenLockDevice();
            // A drag takes the lens away from the chosen near or far end, so the choice is dropped
            // both in memory and in the settings, and neither button stays lit.
            focusLockedMode_ = 0;
            if (settings()) settings_key::focusLockedModeNumber.remove(*settings());
            setButtonHighlighted(PreviewButtonType::focusNearButton, false);
            setButtonHighlighted(PreviewButtonType::focusFarButton, false);
            if (camera) camera->cancelSubjectTracking();
            // UIKit's spring animation given by duration and bounce came with iOS 17. Older
            // systems use the damping form and a slightly smaller scale.
            if (ui::Device::current()->isSystemVersionAtLeast(17)) {
                ui::View::animateSpring(0.5, 0.4, 3, 0,
                                        focus_screen_vc::Options::beginFromCurrentState | focus_screen_vc::Options::curveEaseIn, [weakSelf] {
                    if (const auto screen = weakSelf.lock()) screen->expandAdjuster(1.15);
                });
            } else {
                ui::View::animate(0.5, 0, 0.8, 10,
                                  focus_screen_vc::Options::beginFromCurrentState | focus_screen_vc::Options::curveEaseOut, [weakSelf] {
                    if (const auto screen = weakSelf.lock()) screen->expandAdjuster(1.1);
                });
            }
            adjusterView_->doExpand = true;
            const auto ruler = adjusterView_;
            ui::View::animate(0.2, [ruler] { ruler->drawLines(); });
            return;
        }
        case ui::GestureRecognizer::State::changed: {
            const auto t = recognizer.translation(root.get());
            // If no earlier translation was kept, the current one stands in for it, which makes
            // the first step zero instead of a jump.
            const gfx::Point last = lastPanGestureTranslation_.value_or(t);
            const double dy = t.y - last.y;
            lastPanGestureTranslation_ = t;
            const double c = adjusterView_->center().y;
            const double l = c + dy;
            double next = l;
            if (l < low || l > high) {
                // The part of the movement that is held back goes into the stored translation, so
                // the next step starts from the finger and not from the ruler. Say high is 450,
                // the finger is at 466 and the ruler is let out to 454: 12 are kept. Another 9
                // points then give 454 + 9 + 12 = 475, just where the finger is.
                next = rubberBand(l, low, high);
                // The overshoot is measured on the finger: the ruler stays at the end plus the
                // square root of how far the finger went past it.
                lastPanGestureTranslation_->y = t.y - (l - next);
            } else if (t.x > 40) {
                // The further the finger has moved to the right, the finer the drag. At 50 points
                // the divisor is 1 and the ruler keeps pace with the finger; at 100 it is 2 * 2 =
                // 4, so 10 points of finger move the ruler by 2.5.
                const double fine = 0.02 * t.x;
                next = c + dy / (fine * fine);
            }
            adjusterView_->setCenter({adjusterView_->center().x, next});
            return;
        }
        // Cancelled is treated as a release, because the device is locked in both cases. It is
        // also what UIKit reports when cancelAdjustment switches the recogniser off in mid-drag.
        case ui::GestureRecognizer::State::ended:
        case ui::GestureRecognizer::State::cancelled: {
            const double v = recognizer.velocity(root.get()).y;
            adjusterView_->doExpand = false;
            const double c = adjusterView_->center().y;
            if (v < -focus_screen_vc::kFlickSpeed || v > focus_screen_vc::kFlickSpeed) {
                flick(v);
            } else {
                const auto ruler = adjusterView_;
                if (c < low) {
                    ui::View::animate(0.2, 0,
                                      focus_screen_vc::Options::curveEaseOut | focus_screen_vc::Options::allowUserInteraction | focus_screen_vc::Options::beginFromCurrentState,
                                      [ruler, low] { ruler->setCenter({ruler->center().x, low}); });
                } else if (c > high) {
                    ui::View::animate(0.2, 0,
                                      focus_screen_vc::Options::curveEaseIn | focus_screen_vc::Options::allowUserInteraction | focus_screen_vc::Options::beginFromCurrentState,
                                      [ruler, high] { ruler->setCenter({ruler->center().x, high}); });
                } else {
                    ui::View::animate(0.5, 0,
                                      focus_screen_vc::Options::curveEaseOut | focus_screen_vc::Options::allowUserInteraction | focus_screen_vc::Options::beginFromCurrentState,
                                      [ruler] { ruler->drawLines(); });
                }
                // Cleared only after the settling above. An animation's block runs at once, so the
                // move back to an end has already passed the observer with the flag set, and the
                // lens has been sent while the device was still locked.
                listenToScroll_ = false;
                if (camera) camera->focusScreenUnlockDevice();
            }
            if (ui::Device::current()->isSystemVersionAtLeast(17)) {
                ui::View::animateSpring(0.7, 0.5, 0.5, 0,
                                        focus_screen_vc::Options::beginFromCurrentState | focus_screen_vc::Options::curveEaseIn, [weakSelf] {
                    if (const auto screen = weakSelf.lock()) screen->shrinkAdjuster();
                });
            } else {
                ui::View::animate(0.7, 0, 0.7, 20,
                                  focus_screen_vc::Options::beginFromCurrentState | focus_screen_vc::Options::curveEaseOut, [weakSelf] {
                    if (const auto screen = weakSelf.lock()) screen->shrinkAdjuster();
                });
            }
            if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
            swipeEndedTimer_ = dispatch::Timer::scheduledTimer(focus_screen_vc::kButtonsBackDelay,
                false, [weakSelf](dispatch::Timer&) {
                if (const auto screen = weakSelf.lock()) screen->swipingEnded();
            });
            return;
        }
        default: return;
    }
}

// A release faster than 100 pt/s carries the ruler on by 0.3 s of its speed, clamped to the ends;
// the lens follows the moving ruler, and the device gets the final position before it is unlocked.
void FocusScreenVC::flick(double v) {
    const double h = columnHeight();
    const double low = -0.5 * h, high = 1.5 * h;
    const double c = adjusterView_->center().y;
    // With h = 300, a ruler at 200 released at 500 points a second aims for 200 + 150 = 350; at
    // 1000 it would aim for 500 and is held at 450.
    const double target = std::clamp(c + 0.3 * v, low, high);
    const auto ruler = adjusterView_;
    const std::weak_ptr<FocusScreenVC> weakSelf = self();
    const std::weak_ptr<FocusScreenVCDelegate> weakCamera = delegate_;
    // The lens the ruler lands on, reckoned now: the screen may have gone by the landing.
    const double landingLens = lensPosition(target, h);
    // listenToScroll_ stays set during the glide. Samples of the moving ruler therefore reach the
    // camera, and device reports cannot pull the ruler away before it lands.
    glideRuler([ruler, target] { ruler->setCenter({ruler->center().x, target}); }, true, target - c, v,
               [weakSelf, weakCamera, landingLens, target, low, high] {
                   const auto screen = weakSelf.lock();
                   const auto camera = weakCamera.lock();
                   // The device takes the ruler's final position, whatever the last sample sent, and the
                   // drag's lock is given back even when the screen has gone meanwhile: a lock kept
                   // would be shared by the next drag or pinch after another step had let it go.
                   if (camera) camera->setLensPosition(landingLens);
                   // Cleared before the unlock, so that no later move of the ruler writes to a
                   // device that is no longer locked for it.
                   if (screen) screen->listenToScroll_ = false;
                   if (camera) camera->focusScreenUnlockDevice();
                   // The target was clamped to these same two values, so the comparison is exact:
                   // the tap is felt when the glide ran to an end of the range and not when it
                   // stopped between them.
                   if (screen && screen->isInWindow() && (target <= low || target >= high)) {
                       ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::soft);
                       app::hapticImpact(generator);
                   }
               },
               [weakSelf] {
                   if (const auto screen = weakSelf.lock()) screen->followPresentationPosition();
               });
}

// Hands over the same ruler, column height and flag that a drag uses, so a crown step that moves
// the ruler reaches the lens through the same observer.
void FocusScreenVC::adjustLensPosition(double crownDelta) { stepRulerWithCrown(adjusterView_, crownDelta, columnHeight(), listenToScroll_); }

void FocusScreenVC::crownDidHitEdge() {
    if (const auto camera = delegate_.lock()) camera->focusScreenCrownDidHitEdge();
}

void FocusScreenVC::lockDeviceForRuler(bool locked) {
    const auto camera = delegate_.lock();
    if (!camera) return;
    if (locked) {
        camera->focusScreenLockDevice();
    } else {
        camera->focusScreenUnlockDevice();
    }
}

// ---- Buttons, focus modes and restriction -----------------------------------------------------------

std::shared_ptr<ControlStripView> FocusScreenVC::controlStrip() const {
    const auto camera = delegate_.lock();
    return camera ? camera->screensControlStrip() : nullptr;
}

// The lock and magnifier buttons give null here. The lock button shows its state by its type,
// through setLockButtonType, and the magnifier is marked by markMagnifierButton.
std::shared_ptr<PreviewScreenButton> FocusScreenVC::ownButton(PreviewButtonType type) const {
    switch (type) {
        case PreviewButtonType::focusNearButton: return focusNearButton_;
        case PreviewButtonType::focusFarButton: return focusFarButton_;
        case PreviewButtonType::focusPeakingButton: return focusPeakingButton_;
        default: return nullptr;
    }
}

// The fade is added before the redraw is asked for, so the old picture dissolves into the new one.
// A notched phone has no button of its own here and nothing happens.
void FocusScreenVC::setLockButtonType(PreviewButtonType type) {
    if (!lockUnlockButton_) return;
    lockUnlockButton_->buttonType = type;
    focus_screen_vc::transition(*lockUnlockButton_->layer(), "fade", nullptr, 0.3);
    lockUnlockButton_->setNeedsDisplay();
}

void FocusScreenVC::showFocusPeaking() {
    isFocusPeakingVisible_ = true;
    if (settings()) settings_key::focusPeakingViewVisible.write(*settings(), true);
    setButtonHighlighted(PreviewButtonType::focusPeakingButton, true);
    if (const auto camera = delegate_.lock()) camera->setFocusPeakingPreview(true);
}

void FocusScreenVC::hideFocusPeaking() {
    // The key is removed and not set to false, because viewDidAppear looks only at whether it is
    // present.
    if (settings()) settings_key::focusPeakingViewVisible.remove(*settings());
    isFocusPeakingVisible_ = false;
    if (const auto camera = delegate_.lock()) camera->setFocusPeakingPreview(false);
    setButtonHighlighted(PreviewButtonType::focusPeakingButton, false);
}

// The near, far and lock buttons act at once and return; the two focus aids leave the switch and
// share the code below it. The lock case changes no look itself: that follows when updateControls
// is given the new mode.
void FocusScreenVC::previewScreenButtonPressed(PreviewButtonType type) {
    const auto camera = delegate_.lock();
    const std::weak_ptr<FocusScreenVC> weakSelf = self();
    switch (type) {
        case PreviewButtonType::focusNearButton:
        case PreviewButtonType::focusFarButton: {
            const bool near = type == PreviewButtonType::focusNearButton;
            if (camera) camera->cancelSubjectTracking();
            // Set before the camera is asked to lock, because updateControls reads it to decide
            // which end to light once the mode is locked. It is stored as well, so that
            // viewDidLoad finds the same end again.
            focusLockedMode_ = near ? 1 : 2;
            if (settings()) settings_key::focusLockedModeNumber.write(*settings(), static_cast<std::int64_t>(focusLockedMode_));
            setButtonHighlighted(PreviewButtonType::focusNearButton, near);
            setButtonHighlighted(PreviewButtonType::focusFarButton, !near);
            if (camera) near ? camera->lockFocusAtNearest() : camera->lockFocusAtFarthest();
            return;
        }
        // These are the types updateControls gives to the focus lock button, in spite of their
        // names.
        case PreviewButtonType::exposureAutoButton:
        case PreviewButtonType::expososureLockButton: {
            if (!camera) return;
            const auto device = camera->screensVideoDevice();
            camera->cancelSubjectTracking();
            // The device's actual mode decides, not the look of the button. Without a device the
            // request is to lock. focusLockedMode_ needs no change here, since updateControls
            // clears it as soon as the mode is no longer locked.
            if (device && device->focusMode() == capture::FocusMode::locked) {
                if (settings()) settings_key::focusLockedModeNumber.remove(*settings());
                camera->setContinuousAutoFocus();
            } else {
                camera->lockFocus();
            }
            return;
        }
        case PreviewButtonType::focusMagnifierButton:
        case PreviewButtonType::focusPeakingButton: break;
        default: return;
    }
    // Both aids' buttons rest for half a second, so that a second press cannot cross the first;
    // a button the camera does not offer stays without touches.
    const bool peakingTakesTouches = focusPeakingButton_ && focusPeakingButton_->isUserInteractionEnabled();
    const bool magnifierTakesTouches = magnifierButton_ && magnifierButton_->isUserInteractionEnabled();
    for (const auto& button : {focusPeakingButton_, magnifierButton_})
        if (button) button->setUserInteractionEnabled(false);
    if (type == PreviewButtonType::focusMagnifierButton) {
        if (isMagnifierPresent_) {
            isMagnifierPresent_ = false;
            if (camera) camera->hideMagnifier(true);
        } else if (isFocusPeakingVisible_) {
            // The magnifier and peaking share one renderer: peaking goes first.
            hideFocusPeaking();
            // The flag is set only when the magnifier is really asked for. The wait of 0.25 s is
            // shorter than the buttons' rest of 0.5 s, so the flag is right again by the time a
            // second press can come.
            dispatch::Queue::main()->after(0.25, [weakSelf] {
                const auto screen = weakSelf.lock();
                if (!screen || !screen->isInWindow()) return;
                screen->isMagnifierPresent_ = true;
                if (const auto owner = screen->delegate_.lock()) owner->showMagnifier();
            });
        } else {
            isMagnifierPresent_ = true;
            if (camera) camera->showMagnifier();
        }
    } else if (isFocusPeakingVisible_) {
        hideFocusPeaking();
    } else if (isMagnifierPresent_) {
        // The same exchange the other way round: the magnifier is hidden at once, peaking appears
        // after 0.25 s, and the buttons take touches again after 0.5 s.
        isMagnifierPresent_ = false;
        if (camera) camera->hideMagnifier(true);
        dispatch::Queue::main()->after(0.25, [weakSelf] {
            const auto screen = weakSelf.lock();
            if (screen && screen->isInWindow()) screen->showFocusPeaking();
        });
    } else {
        showFocusPeaking();
    }
    dispatch::Queue::main()->after(0.5, [weakSelf, peakingTakesTouches, magnifierTakesTouches] {
        const auto screen = weakSelf.lock();
        if (!screen || !screen->isInWindow()) return;
        if (screen->focusPeakingButton_) screen->focusPeakingButton_->setUserInteractionEnabled(peakingTakesTouches);
        if (screen->magnifierButton_) screen->magnifierButton_->setUserInteractionEnabled(magnifierTakesTouches);
    });
}

// Brings the buttons, read-out and ruler into line with the device's focus mode. Any mode but
// locked lets the camera move the lens, so a remembered near or far end no longer holds and is
// forgotten, in the settings too.
void FocusScreenVC::updateControls(capture::FocusMode mode) {
    const char* rulerColour = "White";
    if (mode != capture::FocusMode::locked) {
        focusLockedMode_ = 0;
        if (settings()) settings_key::focusLockedModeNumber.remove(*settings());
        setButtonHighlighted(PreviewButtonType::focusNearButton, false);
        setButtonHighlighted(PreviewButtonType::focusFarButton, false);
        setLockButtonType(PreviewButtonType::exposureAutoButton);
        mainLabelAttributes_.foregroundColor = asset("White");
        postLabelLayer_->postLabelAttributes.foregroundColor = asset("Grey");
        // Has to follow the change of colour, as the text keeps the attributes it was built with.
        setMainLabelText();
        postLabelLayer_->highlightColor = asset("Grey");
        postLabelLayer_->setNeedsDisplay();
    } else {
        // 0 is a lock at some place between, with neither end lit; 1 lights near and 2 far. Any
        // other value returns early and leaves the colours as they were.
        switch (focusLockedMode_) {
            case 0:
            case 1:
            case 2:
                setButtonHighlighted(PreviewButtonType::focusNearButton, focusLockedMode_ == 1);
                setButtonHighlighted(PreviewButtonType::focusFarButton, focusLockedMode_ == 2);
                break;
            default: return;
        }
        setLockButtonType(PreviewButtonType::expososureLockButton);
        mainLabelAttributes_.foregroundColor = orange();
        postLabelLayer_->postLabelAttributes.foregroundColor = orange();
        postLabelLayer_->highlightColor = orange();
        postLabelLayer_->setNeedsDisplay();
        setMainLabelText();
        rulerColour = "Orange";
    }
    indicator_->setBackgroundColor(asset("Red"));
    adjusterView_->setTintColor(asset(rulerColour));
    adjusterView_->drawLines();
}

// The flag goes first, so the ruler's settling no longer writes through the observer. Switching a
// recogniser off then cancels its gesture, and the cancelled branch of panGestureDetected sees to
// the end of the drag and its lock.
void FocusScreenVC::cancelAdjustment(bool closingOverlay) {
    listenToScroll_ = false;
    // A gesture in progress ends; a recogniser the camera keeps off stays off.
    for (const auto& recognizer : std::initializer_list<std::shared_ptr<ui::GestureRecognizer>>{panGesture_, pinchGesture_}) {
        const bool enabled = recognizer->isEnabled();
        recognizer->setEnabled(false);
        recognizer->setEnabled(enabled);
    }
    // Peaking is switched off without removing the stored setting, so it comes back when the
    // screen next appears.
    if (closingOverlay && isFocusPeakingVisible_) {
        isFocusPeakingVisible_ = false;
        if (const auto camera = delegate_.lock()) camera->setFocusPeakingPreview(false);
        setButtonHighlighted(PreviewButtonType::focusPeakingButton, false);
    }
}

void FocusScreenVC::restrictedWithoutAction() {
    ui::NotificationFeedbackGenerator generator;
    app::hapticWarning(generator);
    if (const auto camera = delegate_.lock()) camera->showManualFocusUnsupportedAlert(kRestrictionMessage);
}

// ---- Tap, long press and pinch ------------------------------------------------------------------

void FocusScreenVC::tapToFocusTapped(ui::TapGestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizer::State::ended) return;
    // The screen is turned with the interface; the preview is not.
    const auto root = view();
    const auto p = previewPoint(recognizer.location(root.get()), root->bounds().size, sceneOrientation());
    if (const auto camera = delegate_.lock()) camera->focusScreenTapToFocus(p);
}

void FocusScreenVC::longPressGestureDetected(ui::LongPressGestureRecognizer& recognizer) {
    // A long press goes on reporting changes until the finger lifts. Acting on the first state
    // alone resets once, while the finger is still down.
    if (recognizer.state() != ui::GestureRecognizer::State::began) return;
    if (const auto camera = delegate_.lock()) camera->resetFocus();
    if (settings()) settings_key::focusLockedModeNumber.remove(*settings());
    ui::NotificationFeedbackGenerator generator;
    app::hapticSuccess(generator);
    // The pulse takes the touch in this view's own coordinates; only a point meant for the camera
    // is turned by previewPoint.
    showPulse(recognizer.location(view().get()));
    manual_screens::donateActivity(*view(), "resetFocus", "Reset Focus");
}

void FocusScreenVC::pinchGestureDetected(ui::PinchGestureRecognizer& recognizer) {
    const auto camera = delegate_.lock();
    // Tested again on each event of the pinch, so the zoom follows the file format and shooting
    // mode in force at that moment.
    if (!camera || !pinchZooms(camera->screensFileFormatNumber(), camera->screensShootingModeNumber())) return;
    // Ties the shared pinch code to this delegate's three zoom calls. The pointers name virtual
    // methods, so the owner's own versions are the ones called. zoomPinch_ carries the pinch's
    // state from one event to the next.
    auto zoom = zoomThrough(camera, &FocusScreenVCDelegate::focusScreenZoomBegan, &FocusScreenVCDelegate::focusScreenSetZoomFactor, &FocusScreenVCDelegate::focusScreenZoomEnded);
    if (recognizer.state() == ui::GestureRecognizer::State::changed) zoom.device = camera->screensVideoDevice();
    updateZoomPinch(zoomPinch_, recognizer, zoom);
}

// Holds back the focus tap alone. A notched phone has no buttons on this screen, so there it is
// enough that no drag is under way; elsewhere taps close to the buttons are refused, so a near
// miss does not refocus the camera.
bool FocusScreenVC::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (&recognizer != mainTapGesture_.get()) return true;
    if (isNotchPhone()) {
        const auto state = panGesture_->state();
        return state != ui::GestureRecognizer::State::changed && state != ui::GestureRecognizer::State::ended &&
               state != ui::GestureRecognizer::State::cancelled;
    }
    const auto p = recognizer.location(view().get());
    const auto b = view()->bounds();
    if (magnifierButton_) {
        const auto m = magnifierButton_->frame();
        // Reaches from above the magnifier down to the bottom edge, which on a phone takes in the
        // peaking and lock buttons below it. In a view of 390 by 600 the magnifier is at x 346 to
        // 386 and y 460, so taps from x 334 and y 448 onwards are refused.
        if (p.x >= m.minX() - 12 && p.x <= m.maxX() + 12 && p.y >= m.minY() - 12 && p.y <= b.maxY()) return false;
    }
    // The negative inset enlarges the frame by 12 points on each side.
    if (centerStackView_ && centerStackView_->frame().insetBy(-12, -12).contains(p)) return false;
    return true;
}

// ---- Quick guide ----------------------------------------------------------------------------------

std::vector<std::shared_ptr<ui::View>> FocusScreenVC::onboardingButtons() const {
    return {focusNearButton_, focusFarButton_, focusPeakingButton_, magnifierButton_, lockUnlockButton_};
}

// Names the stack where onboardingButtons lists near and far singly, because hiding the stack
// hides both. On a notched phone the entries of both lists are null.
std::vector<std::shared_ptr<ui::View>> FocusScreenVC::onboardingHiddenViews() const {
    return {centerStackView_, lockUnlockButton_, magnifierButton_, focusPeakingButton_};
}

// The owner is asked again instead of everything simply being shown, since what is available
// depends on the camera.
void FocusScreenVC::controlsBackAfterGuide() {
    if (const auto camera = delegate_.lock()) camera->configureFocusScreenControls(*this);
}
