/*
 * Drives the exposure screen over the camera preview: a vertical bias ruler, a bar for the metered
 * offset, read-outs, a histogram and a clipping aid. The bias is read from the ruler layer's y:
 * setRulerY moves it, then rulerPositionChanged derives exposureBias_, updates the labels and,
 * while listenToScroll_ is set, tells the delegate. Camera state flows the other way, through
 * updateFromDevice and updateControls. A ruler drag holds the device lock until finishDrag, which
 * has to run however the drag ends, a glide included. prepareForRemoval puts the screen away and
 * viewDidAppear brings it back.
 */
#include "manual_screens/ExposureScreenVC.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/Font+Features.h"
#include "common/SettingsKey.h"
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/AdjuterBar.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/DurationText.h"
#include "manual_screens/OffsetFillMove.h"
#include "manual_screens/OnboardingButtonsAnimation.h"
#include "manual_screens/PreviewCaption.h"
#include "manual_screens/BiasRulerBar.h"
#include "manual_screens/RulerScale.h"
#include "manual_screens/ScreenActivity.h"
#include "platform/capture/Device.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/CFormat.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/layers/Transition.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "preview/HistogramDisplay.h"
#include "preview/TapToFocusLayer.h"

#include <algorithm>
#include <cmath>

namespace exposure_screen_vc {

using Options = ui::ViewAnimationOptions;

// Changes the vertical position alone, so the x and size given to the label in loadView survive a
// change of text size. A null layer is skipped.
void setY(const std::shared_ptr<layers::TextLayer>& layer, double y) {
    if (!layer) return;
    auto frame = layer->frame();
    frame.origin.y = y;
    layer->setFrame(frame);
}

}  // namespace exposure_screen_vc

// The recognisers and the main views are made here and not in loadView, so a method called before
// the view loads, such as adjustingGestures, already has objects to work with.
ExposureScreenVC::ExposureScreenVC(bool notchPhone, bool barsAnimateIn)
    : ManualScreenVC(notchPhone, true),
      animateBarsIn_(barsAnimateIn),
      containerView_(ui::View::make()),
      adjusterContainerView_(ui::View::make()),
      adjusterView_(std::make_shared<BiasRulerBar>()),
      centerAdjusterDot_(std::make_shared<layers::Layer>()),
      labelContainerView_(std::make_shared<layers::Layer>()),
      indicator_(std::make_shared<layers::Layer>()),
      preLabel_(layers::TextLayer::make()),
      mainLabel_(layers::TextLayer::make()),
      postLabel_(layers::TextLayer::make()),
      adjusterBarContainerView2_(std::make_shared<AdjuterBar>(1, true)),
      indicatorFill2Layer_(std::make_shared<layers::Layer>()),
      panGesture_(std::make_shared<ui::PanGestureRecognizer>()),
      pinchGesture_(std::make_shared<ui::PinchGestureRecognizer>()),
      longPressGesture_(std::make_shared<ui::LongPressGestureRecognizer>()),
      tapGesture_(std::make_shared<ui::TapGestureRecognizer>()) {
    // The ruler is a child of the column, so its y is measured in the column's coordinates, where
    // half of columnHeight() is the middle.
    adjusterContainerView_->addSubview(adjusterView_);
    adjusterBarContainerView2_->layer()->addSublayer(indicatorFill2Layer_);
    // On a notch phone these five stay null and the buttons are looked up in the delegate's
    // control strip instead. Code shared by both layouts has to test the pointer or isNotchPhone()
    // before using them.
    if (!isNotchPhone()) {
        centerStackView_ = ui::View::make();
        isoDurationButton_ = makeButton(PreviewButtonType::isoDurationButton);
        // previewScreenButtonPressed has no case for this starting type, so a press does nothing
        // until updateControls has given the button its automatic or locked exposure type.
        lockUnlockButton_ = makeButton(PreviewButtonType::focusAutoButton);
        highlightAlertButton_ = makeButton(PreviewButtonType::highlightShadowButton);
        histogramButton_ = makeButton(PreviewButtonType::expososureHistogramButton);
        for (const auto& button : {isoDurationButton_, lockUnlockButton_, highlightAlertButton_, histogramButton_})
            button->setNormalBackground();
    }
}

// The glide and the delayed timer may still be pending when the screen goes. Their callbacks hold
// the screen weakly and would find nothing to act on, so both are simply ended.
ExposureScreenVC::~ExposureScreenVC() {
    if (flickAnimator_) flickAnimator_->stopAnimation(true);
    if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
}

void ExposureScreenVC::setLockButtonAvailable(bool available) { setButtonAvailable(lockUnlockButton_, available); }

void ExposureScreenVC::setHighlightAlertButtonAvailable(bool available) {
    setButtonAvailable(highlightAlertButton_, available);
}

// Slides the ruler to the column's middle and then hides the column. It moves the view directly
// instead of calling setRulerY, so exposureBias_, the labels and the device are left as they are.
// The closures hold the screen strongly, which keeps it alive until the animation has finished.
void ExposureScreenVC::recentreBiasRuler() {
    if (!adjusterView_ || !adjusterContainerView_) return;
    const auto screen = selfAs<ExposureScreenVC>();
    ui::ViewAnimation::Parameters parameters;
    parameters.duration = 0.2;
    parameters.options = ui::ViewAnimationOptions::curveEaseOut;
    ui::ViewAnimation::run(parameters, [screen] {
        auto centre = screen->adjusterView_->center();
        centre.y = screen->adjusterContainerView_->bounds().size.height / 2;
        screen->adjusterView_->setCenter(centre);
    }, [screen](bool) {
        if (screen->viewIfLoaded() && screen->view()->window()) screen->moveBiasAdjusterOut();
    });
}

double ExposureScreenVC::offsetBarWidth() const { return adjusterBarContainerView2_->bounds().width(); }

// A frame that arrives before the display is made, or after it has been dropped, is discarded.
void ExposureScreenVC::showHistogramFrame(std::shared_ptr<imaging::Image> frame) {
    if (histogramView_) histogramView_->setImageRef(std::move(frame));
}

std::vector<std::shared_ptr<ui::GestureRecognizer>> ExposureScreenVC::adjustingGestures() const {
    return {panGesture_, pinchGesture_};
}

// Taken from the bounds, not the frame, so the 0.8 scale of the hidden column and the swell of the
// held one don't change the height that positions and biases are worked out from.
double ExposureScreenVC::columnHeight() const { return adjusterContainerView_->bounds().height(); }

// The counterpart of the conversion in rulerPositionChanged. The result depends on the column's
// height and the bias range, so the ruler has to be placed again whenever either changes.
double ExposureScreenVC::positionForBias(double bias) const {
    return RulerScale::positionForBias(bias, columnHeight(), biasMin_, biasMax_);
}

// ---- View tree -----------------------------------------------------------------------------------

void ExposureScreenVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setClipsToBounds(true);
    root->setInsetsLayoutMarginsFromSafeArea(false);
    root->setAccessibilityLabel("Exposure Screen");
    containerView_->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    root->addSubview(containerView_);
    adjusterContainerView_->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    // The column is 8 points wide at most and its labels start at x 11, so clipping to the bounds
    // would cut them off. The gradient mask set at layout limits what shows instead.
    adjusterContainerView_->setClipsToBounds(false);
    adjusterContainerView_->setAccessibilityLabel("Exposure Bias Ruler");
    root->addSubview(adjusterContainerView_);
    // The labels hang on the column and not on the ruler, so they stay at the middle while the
    // ruler slides past them.
    adjusterContainerView_->layer()->addSublayer(labelContainerView_);
    indicator_->setMasksToBounds(false);
    indicator_->setBorderWidth(0.4);
    indicator_->setBorderColor(gfx::Color::fromWhite(0, 0.5));
    // The labels' container is 48 points high, so a mark 2 points high at y 23 is centred on 24,
    // its middle. The x of -11 cancels the container's own offset of 11 and puts the mark at the
    // column's left edge.
    indicator_->setFrame({-11, 23, 8, 2});
    indicator_->setBackgroundColor(named("Red", gfx::Color(1, 0, 0, 1)));
    labelContainerView_->addSublayer(indicator_);
    adjusterBarContainerView2_->setAccessibilityLabel("Exposure Offset Bar");
    root->addSubview(adjusterBarContainerView2_);
    indicatorFill2Layer_->setBackgroundColor(gfx::Color::white());
    indicatorFill2Layer_->setCornerRadius(1);
    const double scale = ui::Screen::main()->scale();
    // Text layers made by hand start at a contents scale of 1 and would look blurred on a denser
    // screen.
    for (const auto& text : {preLabel_, mainLabel_, postLabel_}) {
        text->setAlignmentMode(layers::TextLayerAlignment::left);
        text->setContentsScale(scale);
        labelContainerView_->addSublayer(text);
    }
    PreviewCaption::addShadow(*postLabel_);
    // Half of the dot's 3-point size, which makes it a circle.
    centerAdjusterDot_->setCornerRadius(1.5);
    centerAdjusterDot_->setBackgroundColor(gfx::Color::white());
    centerAdjusterDot_->setContentsScale(scale);
    centerAdjusterDot_->setBorderWidth(0.2);
    centerAdjusterDot_->setBorderColor(gfx::Color::fromWhite(0, 0.8));
    adjusterView_->layer()->addSublayer(centerAdjusterDot_);
    if (!isNotchPhone()) {
        root->addSubview(centerStackView_);
        centerStackView_->addSubview(isoDurationButton_);
        for (const auto& button : {lockUnlockButton_, highlightAlertButton_, histogramButton_}) root->addSubview(button);
        isoDurationButton_->setUpValueLabels(140, 40);
    }
    const double x = isPhone() ? 10.5 : 13.5;
    mainLabel_->setFrame({x, 15, 28, 18});
    postLabel_->setFrame({x, 30, 24, 14});
    preLabel_->setFrame({isPhone() ? 0.0 : 2.0, 14.5, 12, 18});
    // The offset fill starts as a sliver at the bar's middle until the first offset places it.
    indicatorFill2Layer_->setFrame({isPhone() ? 109.75 : 89.75, 0.1, 0.5, 2});
    // Both calls have to come before the setText calls below, which take their colours and fonts
    // from the attributes filled in here. applyTextSize also replaces the y values just given to
    // the three labels.
    applyTextStyle();
    applyTextSize();
    setText(postLabel_, "ev", postLabelAttributes_);
    setText(preLabel_, " ", preLabelAttributes_);
    // The read-outs come from the camera, so a screen without its owner shows none.
    const auto owner = delegate_.lock();
    // The unit texts are put in here; applyReadOutAttributes later restyles whatever text the
    // labels hold without supplying any. The delegate therefore has to be in place by the time the
    // view loads.
    if (isoDurationButton_ && owner) {
        setText(isoDurationButton_->unitLabel1, "iso", readOutUnitAttributes());
        setText(isoDurationButton_->unitLabel2, "sec", readOutUnitAttributes());
        if (const auto device = owner->currentVideoDevice()) {
            updateISOLabel(device->ISO());
            updateDurationLabel(device->exposureDuration().seconds());
        }
    }
}

// The negative stroke widths make the text both filled and outlined, which keeps white digits
// readable over a bright preview; a positive width would draw hollow letters. The foreground
// colours are starting values that updateControls replaces to suit the exposure mode.
void ExposureScreenVC::applyTextStyle() {
    preLabelAttributes_.foregroundColor = gfx::Color::white();
    preLabelAttributes_.strokeColor = gfx::Color::fromWhite(0, 1);
    preLabelAttributes_.strokeWidth = -1.0;
    preLabelAttributes_.kern = -0.8;
    mainLabelAttributes_.foregroundColor = gfx::Color::white();
    mainLabelAttributes_.strokeColor = gfx::Color::fromWhite(0, 1);
    mainLabelAttributes_.strokeWidth = -0.8;
    mainLabelAttributes_.kern = -0.8;
    postLabelAttributes_.foregroundColor = gfx::Color::white();
    postLabelAttributes_.strokeColor = gfx::Color::fromWhite(0, 1);
    postLabelAttributes_.strokeWidth = -0.5;
}

// Picks between two sets of sizes, the larger one for content sizes above extraLarge. The new
// fonts go into the attribute sets and show with the next setText, while the label positions
// change at once.
void ExposureScreenVC::applyTextSize() {
    const auto category = view()->traitCollection().preferredContentSizeCategory;
    const bool larger = category > ui::ContentSizeCategory::extraLarge;
    const double valueSize = larger ? 19 : 16;
    preLabelAttributes_.font = screenFont(valueSize);
    // Digits of equal width keep the value from shifting sideways while it changes under a drag.
    mainLabelAttributes_.font = app::withMonospacedDigits(screenFont(valueSize));
    postLabelAttributes_.font = app::withSmallCaps(screenFont(larger ? 15 : 14));
    exposure_screen_vc::setY(mainLabel_, larger ? 13 : 15);
    exposure_screen_vc::setY(postLabel_, 30);
    exposure_screen_vc::setY(preLabel_, larger ? 11.5 : 14);
    preLabel_->setFontSize(larger ? 20 : 16);
    if (!isoDurationButton_) return;
    // The larger values need the room the units give up below them.
    for (const auto& label : {isoDurationButton_->label1, isoDurationButton_->label2}) exposure_screen_vc::setY(label, larger ? 3 : 4);
    for (const auto& label : {isoDurationButton_->unitLabel1, isoDurationButton_->unitLabel2}) exposure_screen_vc::setY(label, larger ? 20 : 19);
    isoDurationButton_->setNeedsDisplay();
}

// Frames that follow the bounds are set on every pass. The ruler, its labels and the mask are
// rebuilt just on the first pass or when the column's height changes, because rebuilding them also
// repositions the ruler.
void ExposureScreenVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto root = viewIfLoaded();
    if (!root) return;
    const auto bounds = root->bounds();
    containerView_->setFrame(bounds);
    const bool phone = isPhone();
    const auto screenSize = ui::Screen::main()->bounds().size;
    // On a phone the height comes from the shorter side of the screen, so turning the phone leaves
    // it unchanged: a screen of 390 by 844 gives 290 either way.
    const double s = phone ? std::min(screenSize.width, screenSize.height) - 100 : 400;
    // Read before the new bounds are set below; read afterwards, it would equal s and a change of
    // height would go unnoticed.
    const double oldHeight = columnHeight();
    if (phone) {
        // Bounds and centre are set instead of a frame because the column may carry a scale at
        // this moment, and a view's frame isn't meaningful under a transform.
        adjusterContainerView_->setBounds({0, 0, 8, s});
        // A margin of 8 points plus half of the column's width of 8. The other branch does the
        // same with a margin of 20 and half of 2.
        adjusterContainerView_->setCenter({bounds.minX() + 8 + 4, bounds.midY()});
        adjusterBarContainerView2_->setFrame({bounds.midX() - 110, bounds.minY() + 6, 220, 2});
    } else {
        adjusterContainerView_->setBounds({0, 0, 2, 400});
        adjusterContainerView_->setCenter({bounds.minX() + 20 + 1, bounds.midY()});
        adjusterBarContainerView2_->setFrame({bounds.midX() - 160, bounds.minY() + 20, 320, 2});
    }
    // layoutDone_ forces the first pass even if the column happened to have the wanted height
    // already.
    if (!layoutDone_ || oldHeight != s) {
        layoutDone_ = true;
        // The ruler is twice the column's height; the dot marks its middle, the label the column's.
        adjusterView_->setFrame({0, 0, 10, 2 * s});
        adjusterView_->layoutIfNeeded();
        // The ruler is 2 * s high, so its middle lies at s, and 1.5 is half of the dot's height.
        centerAdjusterDot_->setFrame({-6, s - 1.5, 3, 3});
        // Centres the 48-point container in the column. For s = 290 its y is 121, and the mark,
        // centred 24 points down, falls on 145, which is half of 290.
        labelContainerView_->setFrame({11, (s - 48) / 2, 60, 48});
        // Fades the top and bottom fifth of the column, where the taller ruler would otherwise run
        // on past the ends. The mask reaches from x -8 to 80, since anything outside it
        // disappears: the dot starts at -6 and the labels' container ends at 71.
        auto mask = std::make_shared<layers::GradientLayer>();
        mask->setFrame({-8, 0, 88, s});
        mask->setColors({gfx::Color::fromWhite(1, 0), gfx::Color::white(), gfx::Color::white(), gfx::Color::fromWhite(1, 0)});
        mask->setLocations({0, 0.2, 0.8, 1.0});
        mask->setStartPoint({0.5, 0});
        mask->setEndPoint({0.5, 1});
        adjusterContainerView_->layer()->setMask(mask);
        // Setting the ruler's frame above moved its centre to s, while a bias of 0 belongs at s /
        // 2. Placing it again from the bias, with the new height, undoes that shift.
        setRulerY(positionForBias(exposureBias_));
    }
    if (!isNotchPhone()) {
        if (phone) {
            // The three buttons stack upwards from the corner in steps of 48 points: 40 for the
            // button and 8 for the gap.
            lockUnlockButton_->setFrame({bounds.maxX() - 44, bounds.maxY() - 44, 40, 40});
            highlightAlertButton_->setFrame({bounds.maxX() - 44, bounds.maxY() - 92, 40, 40});
            histogramButton_->setFrame({bounds.maxX() - 44, bounds.maxY() - 140, 40, 40});
            centerStackView_->setFrame({bounds.midX() - 70, bounds.maxY() - 44, 140, 40});
        } else {
            lockUnlockButton_->setFrame({bounds.minX() + 20, bounds.maxY() - 60, 40, 40});
            highlightAlertButton_->setFrame({bounds.minX() + 20, bounds.minY() + 20, 40, 40});
            histogramButton_->setFrame({bounds.minX() + 80, bounds.minY() + 20, 40, 40});
            centerStackView_->setFrame({bounds.minX() + 80, bounds.maxY() - 60, 140, 40});
        }
        isoDurationButton_->setFrame({0, 0, 140, 40});
    }
}

void ExposureScreenVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // The bias ruler stays away until the bias moves off zero (or a drag brings it in): hidden,
    // shrunk and clear, the state it moves in from.
    adjusterContainerView_->setHidden(true);
    prepareBarsForAppearance();
    // ---- Quick guide: the first visit opens the exposure screen's guide (the histogram starts off) ----
    if (settings() && !settings_key::exposureScreenVisited.isSet(*settings())) {
        OnboardingButtonsAnimation::offerOnFirstVisit(*this, *settings(), settings_key::exposureScreenVisited, 2);
        // The key is looked up a second time because it was unset a moment ago: the stored
        // histogram is forgotten just when the offer has marked the visit. This has to happen
        // before viewDidAppear, which reads the histogram key to decide whether to restore the
        // display.
        if (settings_key::exposureScreenVisited.isSet(*settings())) settings_key::histogramVisible.remove(*settings());
    }
    // The screen owns the recognisers and they hold these closures, so a strong capture would form
    // a cycle and the screen would never be freed.
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    // With one touch at most, a two-finger pinch isn't also taken for a ruler drag.
    panGesture_->setMaximumNumberOfTouches(1);
    panGesture_->addTarget([weakSelf](ui::GestureRecognizer& recognizer) {
        if (const auto self = weakSelf.lock()) self->panGestureDetected(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    pinchGesture_->addTarget([weakSelf](ui::GestureRecognizer& recognizer) {
        if (const auto self = weakSelf.lock()) self->pinchDetected(static_cast<ui::PinchGestureRecognizer&>(recognizer));
    });
    longPressGesture_->addTarget([weakSelf](ui::GestureRecognizer& recognizer) {
        if (const auto self = weakSelf.lock()) self->longPressDetected(static_cast<ui::LongPressGestureRecognizer&>(recognizer));
    });
    tapGesture_->addTarget([weakSelf](ui::GestureRecognizer& recognizer) {
        if (const auto self = weakSelf.lock()) self->tapToExposeTapped(static_cast<ui::TapGestureRecognizer&>(recognizer));
    });
    const auto gestureOwner = std::static_pointer_cast<ui::GestureRecognizerDelegate>(std::static_pointer_cast<ExposureScreenVC>(sharedThis()));
    for (const std::shared_ptr<ui::GestureRecognizer>& recognizer :
         {std::static_pointer_cast<ui::GestureRecognizer>(panGesture_), std::static_pointer_cast<ui::GestureRecognizer>(pinchGesture_),
          std::static_pointer_cast<ui::GestureRecognizer>(longPressGesture_), std::static_pointer_cast<ui::GestureRecognizer>(tapGesture_)}) {
        recognizer->setDelegate(gestureOwner);
        containerView_->addGestureRecognizer(recognizer);
    }
    const auto owner = std::static_pointer_cast<PreviewScreenButtonDelegate>(std::static_pointer_cast<ExposureScreenVC>(sharedThis()));
    for (const auto& button : {isoDurationButton_, lockUnlockButton_, highlightAlertButton_, histogramButton_})
        if (button) button->delegate = owner;
}

void ExposureScreenVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Arms prepareForRemoval again, which otherwise returns at once after its first run. The pinch
    // and the status updates it switched off are turned back on with it.
    removalPrepared_ = false;
    pinchGesture_->setEnabled(true);
    setCanTakeStatusUpdates(true);
    // Comes before the aids are restored and the bars shown, so the bias range, ruler and mode
    // colours are already right when the bars move in.
    updateFromDevice(false);
    // The clipping preview, when remembered, comes back in place of the histogram.
    restoreHighlightAlert();
    // The histogram gives way to a restored clipping preview. A display kept from an earlier
    // appearance isn't made a second time; showBarsAnimated brings that one back to full size.
    if (!highlightAlertVisible_ && !histogramView_ && settings() && settings_key::histogramVisible.isSet(*settings())) restoreHistogram();
    // Has to follow the restore above, because it picks up histogramView_ now and animates that
    // display in together with the bars.
    showBarsAnimated();
    // What a screen reader says for the first screen over the preview.
    view()->setAccessibilityLabel("Default Screen");
}

// Puts the views in the state they move in from. The column is prepared in every case, as its
// arrival is left to moveBiasAdjusterIn; the offset bar and the buttons just when their entrance
// is to be animated.
void ExposureScreenVC::prepareBarsForAppearance() {
    adjusterContainerView_->setTransform(gfx::AffineTransform::scaling(0.8, 0.8));
    adjusterContainerView_->setAlpha(0);
    if (!animateBarsIn_) return;
    adjusterBarContainerView2_->setTransform(gfx::AffineTransform::translation(0, -8));
    adjusterBarContainerView2_->setAlpha(0);
    // The scale stops at 0.01 because a scale of exactly 0 can't be inverted and doesn't animate
    // properly.
    for (const auto& each : std::vector<std::shared_ptr<ui::View>>{centerStackView_, lockUnlockButton_, highlightAlertButton_, histogramButton_})
        if (each) each->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
}

// Brings in the offset bar, the buttons and the histogram. The column isn't among them:
// updateControls decides from the bias and the mode whether it appears.
void ExposureScreenVC::showBarsAnimated() {
    const std::vector<std::shared_ptr<ui::View>> buttons = [this] {
        std::vector<std::shared_ptr<ui::View>> out;
        for (const auto& each : std::vector<std::shared_ptr<ui::View>>{centerStackView_, lockUnlockButton_, histogramButton_, highlightAlertButton_})
            if (each) out.push_back(each);
        return out;
    }();
    for (const auto& each : buttons) each->setHidden(false);
    // Shown at once the first time (nothing was shrunk); every later appearance animates in.
    if (!animateBarsIn_) {
        // From here on prepareForRemoval also shrinks the bars, and the next appearance takes the
        // animated path that restores them.
        animateBarsIn_ = true;
        return;
    }
    const auto topBar = adjusterBarContainerView2_;
    const auto display = histogramView_;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.5, 0, 0.8, 20, exposure_screen_vc::Options::beginFromCurrentState | exposure_screen_vc::Options::curveEaseOut,
                      [topBar, buttons, display] {
                          topBar->setTransform({});
                          topBar->setAlpha(1);
                          for (const auto& each : buttons) each->setTransform({});
                          if (display) {
                              display->setTransform({});
                              display->setAlpha(1);
                          }
                      },
                      [weakSelf](bool) {
                          // The activity is donated once the bars have settled, and not at all if
                          // the screen has gone by then.
                          const auto self = weakSelf.lock();
                          if (!self || !self->isInWindow()) return;
                          manual_screens::donateActivity(*self->view(), "exposureScreen", "Exposure Screen",
                                                         {"exposure", "iso", "duration", "histogram", "highlight", "shadow", "lock", "ev"});
                      });
}

// Takes the parent as delegate if it has the right type. A delegate that is still alive is kept,
// and a parent of another type changes nothing.
void ExposureScreenVC::adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) {
    if (!delegate_.expired()) return;
    if (auto served = std::dynamic_pointer_cast<ExposureScreenVCDelegate>(parent)) delegate_ = served;
}

// ---- The ruler and the device --------------------------------------------------------------------

void ExposureScreenVC::setRulerY(double y) {
    // Inside an animation block the layer takes its end position at once and just the drawing lags
    // behind. The refresh that follows therefore already works with the final bias, also when the
    // move is animated.
    const auto position = adjusterView_->layer()->position();
    adjusterView_->layer()->setPosition({position.x, y});
    rulerPositionChanged();
}

// A glide passes in shownY, the height at which the ruler is drawn at that moment, because the
// layer's own position already holds the glide's target. Without it the layer's position is used.
void ExposureScreenVC::rulerPositionChanged(std::optional<double> shownY) {
    const double y = shownY.value_or(adjusterView_->layer()->position().y);
    exposureBias_ = RulerScale::biasForPosition(y, columnHeight(), biasMin_, biasMax_);
    // Set during a drag and a crown turn, while the device is locked for the call below. Moves
    // that merely reflect the camera's state must not come through here, or they would be written
    // back to it.
    if (listenToScroll_) {
        if (const auto owner = delegate_.lock()) owner->setExposureTargetBiasWhileLocked(exposureBias_);
    }
    // The number is shown without its sign, which has a label of its own: a bias of -1.5 gives
    // "1.5" here and "-" in preLabel_.
    setText(mainLabel_, foundation::CFormat::format("%.1f", std::abs(static_cast<double>(exposureBias_))), mainLabelAttributes_);
    // The format call writes a point, which is swapped for the user's separator, so "1.5" becomes
    // "1,5" where a comma is used.
    if (DurationText::localeSeparator() != ".") {
        auto text = textOf(mainLabel_);
        if (const auto at = text.find('.'); at != std::string::npos) text.replace(at, 1, DurationText::localeSeparator());
        setText(mainLabel_, text, mainLabelAttributes_);
    }
    const std::string sign = exposureBias_ > 0 ? "+" : exposureBias_ < 0 ? "-" : " ";
    // Acting just on a change of sign lets the turning effect run once per crossing of zero
    // instead of on every step of the drag.
    if (sign != preLabelChar_) {
        preLabelChar_ = sign;
        // The effect is kept for a finger on the screen; a ruler moved by code changes the sign
        // without it.
        if (panGesture_->numberOfTouches() > 0) {
            auto cube = layers::Transition::make(layers::TransitionType::cube,
                                                 sign == "-" ? layers::TransitionSubtype::fromTop : layers::TransitionSubtype::fromBottom);
            cube->duration = 0.2;
            preLabel_->add(cube);
        }
        setText(preLabel_, sign, mainLabelAttributes_);
    }
    adjusterView_->drawLines();
}

// Brings the whole screen in line with the camera. Without a delegate nothing changes. Without a
// device the bias and the offset are shown as 0, and the read-outs and mode colours stay as they
// were.
void ExposureScreenVC::updateFromDevice(bool animated) {
    const auto owner = delegate_.lock();
    if (!owner) return;
    owner->configureExposureScreenControls(*this);
    const auto device = owner->currentVideoDevice();
    if (device) {
        // The ruler spans at most ±8 EV, evenly either side of its middle.
        biasMax_ = std::min(device->maxExposureTargetBias(), 8.0f);
        biasMin_ = -biasMax_;
    }
    exposureBias_ = device ? device->exposureTargetBias() : 0;
    // A bias that is not a number or infinite would carry through positionForBias into the layer's
    // position, so it counts as 0.
    if (!std::isfinite(exposureBias_)) exposureBias_ = 0;
    const double y = positionForBias(exposureBias_);
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    if (animated) {
        ui::View::animate(0.2, 0,
                          exposure_screen_vc::Options::allowUserInteraction | exposure_screen_vc::Options::beginFromCurrentState,
                          [weakSelf, y] { if (const auto self = weakSelf.lock()) self->setRulerY(y); },
                          [weakSelf](bool) {
                              if (const auto self = weakSelf.lock(); self && self->isInWindow()) selectionHaptic();
                          });
    } else {
        setRulerY(y);
    }
    // Runs before the check for a device, so a missing one clears the offset bar.
    updateOffsetIndicator(device ? device->exposureTargetOffset() : 0, animated);
    if (!device) return;
    if (isoDurationButton_) {
        updateISOLabel(device->ISO());
        updateDurationLabel(device->exposureDuration().seconds());
    }
    // Comes last because updateControls looks at exposureBias_, settled above, to decide whether
    // the column should move in.
    updateControls(device->exposureMode());
}

// Limits the offset to 8 stops either way and rounds it to tenths; one that isn't finite counts as
// 0. The bar stands for 16 stops: on a width of 220 an offset of 2 gives 220 / 16 * 10 = 137.5,
// with the centre at 110.
void ExposureScreenVC::updateOffsetIndicator(float offset, bool willAnimate) {
    const double value = std::isfinite(offset) ? std::round(std::clamp(static_cast<double>(offset), -8.0, 8.0) * 10) / 10 : 0;
    exposureOffset_ = static_cast<float>(value);
    const double width = adjusterBarContainerView2_->bounds().width();
    adjusterBar2Width_ = width;
    manual_screens::moveOffsetFill(indicatorFill2Layer_, [this, width, value] { setOffsetFillFrame(width / 16 * (value + 8), width / 2); },
                                   willAnimate);
}

// Draws the fill from the centre towards position and leaves a gap of 3 points beside the centre.
// With position 137.5 and centre 110 it starts at 113 and is 24.5 wide; with 82.5 it runs from
// 82.5 to 107. An offset of 0.2 on that bar lies just 2.75 points out, inside the gap, so the
// width is held at 0 instead of going negative.
void ExposureScreenVC::setOffsetFillFrame(double position, double centre) {
    if (position > centre) {
        indicatorFill2Layer_->setFrame({centre + 3, 0, std::max(0.0, position - centre - 3), 2});
    } else if (position < centre) {
        indicatorFill2Layer_->setFrame({position, 0, std::max(0.0, centre - 3 - position), 2});
    } else {
        indicatorFill2Layer_->setFrame({centre, 0, 0, 2});
    }
}

// ---- Modes and read-outs --------------------------------------------------------------------------

void ExposureScreenVC::updateControls(capture::ExposureMode mode) {
    // Stored before anything else, since readOutValueAttributes and readOutUnitAttributes, used
    // further down, choose their colours by it.
    exposureMode_ = mode;
    const bool custom = mode == capture::ExposureMode::custom;
    const bool locked = mode == capture::ExposureMode::locked;
    isTopBarVisible_ = custom;
    if (isNotchPhone()) {
        // The strip's read-out shows custom exposure by its colour; it is only ever un-highlighted.
        if (!custom) setStripHighlight(PreviewButtonType::isoDurationButton, false);
    } else {
        setButtonHighlight(isoDurationButton_, custom);
        // previewScreenButtonPressed treats these two types alike and goes by exposureMode_, so
        // the type set here doesn't decide what a press will do.
        lockUnlockButton_->buttonType = (custom || locked) ? PreviewButtonType::expososureLockButton : PreviewButtonType::exposureAutoButton;
        lockUnlockButton_->updateIcon();
    }
    const auto valueColour = (custom || locked) ? orange() : named("White", gfx::Color::white());
    const auto unitColour = (custom || locked) ? orange().withAlphaComponent(0.6) : PreviewCaption::subtitle();
    preLabelAttributes_.foregroundColor = valueColour;
    mainLabelAttributes_.foregroundColor = valueColour;
    postLabelAttributes_.foregroundColor = unitColour;
    // The colour is part of the styled text, so changing the attributes alone would show nothing;
    // the same text is set again with them. Empty labels are left empty.
    if (!textOf(preLabel_).empty()) setText(preLabel_, textOf(preLabel_), preLabelAttributes_);
    if (!textOf(mainLabel_).empty()) setText(mainLabel_, textOf(mainLabel_), mainLabelAttributes_);
    if (!textOf(postLabel_).empty()) setText(postLabel_, textOf(postLabel_), postLabelAttributes_);
    indicator_->setBackgroundColor(named("Red", gfx::Color(1, 0, 0, 1)));
    centerAdjusterDot_->setBackgroundColor(valueColour);
    adjusterView_->setTintColor(valueColour);
    adjusterView_->drawLines();
    // Has to come after the three colour changes above, because the read-outs' attributes are
    // copied from the ruler labels'.
    applyReadOutAttributes();
    const auto bar = adjusterBarContainerView2_;
    // In custom mode the column leaves and the offset bar is brought to full view, even if
    // prepareBarsForAppearance had moved it away. The early return leaves the metering points
    // untouched.
    if (custom) {
        moveBiasAdjusterOut();
        bar->setHidden(false);
        ui::View::animate(0.5, 0, 0.7, 1.0,
                          exposure_screen_vc::Options::beginFromCurrentState | exposure_screen_vc::Options::curveEaseOut, [bar] {
            bar->setTransform({});
            bar->setAlpha(1);
        });
        return;
    }
    // A bias other than 0 brings the column in if it is hidden, or keeps it there under a finger.
    // A bias of 0 doesn't hide it here: swipingEnded and the two resets take care of that.
    if (exposureBias_ != 0 && (adjusterContainerView_->isHidden() || panGesture_->numberOfTouches() > 0)) moveBiasAdjusterIn();
    if (!tapToExposeLayers_) return;
    const auto& points = *tapToExposeLayers_;
    if (mode == capture::ExposureMode::autoExpose || mode == capture::ExposureMode::continuousAutoExposure) {
        // Back to automatic with no point waiting for its lock: the points have had their day.
        if (std::none_of(points.begin(), points.end(), [](const auto& point) { return point->isLocking; })) fadeOutTapToExposeLayers();
    } else if (locked) {
        // The camera has locked at the exposure of the first point that asked: kept for its slot.
        for (std::size_t index = 0; index < points.size(); ++index) {
            if (!points[index]->isLocking) continue;
            points[index]->isLocking = false;
            // Slots count from 1, so the point at index 0 is stored in slot 1.
            if (const auto owner = delegate_.lock()) owner->storeBracketExposure(static_cast<int>(index) + 1);
            // One lock answers one point. Others that are still locking wait for a later report of
            // the locked mode.
            break;
        }
    }
}

// The value is remembered even if there is no button to show it, as on a notch phone.
void ExposureScreenVC::updateISOLabel(float iso) {
    isoLabelValue_ = iso;
    if (isoDurationButton_ && isoDurationButton_->label1)
        setText(isoDurationButton_->label1, foundation::CFormat::format("%0.0f", static_cast<double>(iso)), readOutValueAttributes());
}

void ExposureScreenVC::updateDurationLabel(double duration) {
    durationLabelValue_ = duration;
    if (isoDurationButton_ && isoDurationButton_->label2)
        setText(isoDurationButton_->label2, formattedDuration(duration), readOutValueAttributes());
}

// In custom mode the button behind the read-out is highlighted, so the text turns black to stand
// out from it. In the other modes it takes the colour of the ruler's value, which is orange while
// locked.
gfx::TextAttributes ExposureScreenVC::readOutValueAttributes() const {
    auto attributes = mainLabelAttributes_;
    if (isoDurationButton_ && exposureMode_ == capture::ExposureMode::custom) attributes.foregroundColor = gfx::Color::fromWhite(0, 1);
    return attributes;
}

gfx::TextAttributes ExposureScreenVC::readOutUnitAttributes() const {
    auto attributes = postLabelAttributes_;
    // Dark enough on either appearance's orange to read at 4.5:1 or more (about 5.6:1).
    if (isoDurationButton_ && exposureMode_ == capture::ExposureMode::custom) attributes.foregroundColor = gfx::Color::fromWhite(0, 0.7);
    return attributes;
}

// Sets the texts the labels already hold once more, since the new colours show no other way.
void ExposureScreenVC::applyReadOutAttributes() {
    if (!isoDurationButton_) return;
    const auto value = readOutValueAttributes();
    const auto unit = readOutUnitAttributes();
    for (const auto& label : {isoDurationButton_->label1, isoDurationButton_->label2}) setText(label, textOf(label), value);
    for (const auto& label : {isoDurationButton_->unitLabel1, isoDurationButton_->unitLabel2}) setText(label, textOf(label), unit);
}

std::string ExposureScreenVC::formattedDuration(double seconds) {
    return DurationText::format(seconds, "K", DurationText::localeSeparator());
}

// ---- Gestures --------------------------------------------------------------------------------------

void ExposureScreenVC::panGestureDetected(ui::PanGestureRecognizer& pan) {
    switch (pan.state()) {
        case ui::GestureRecognizer::State::began:
            // The pan's kind is fixed here, for all of its events: a pan that begins on a bracket
            // point moves the point, any other the ruler.
            if (pointAt(pan.location(view().get()))) {
                panIsRuler_ = false;
                pointPanBegan(pan);
            } else {
                panIsRuler_ = true;
                rulerPanBegan(pan);
            }
            break;
        case ui::GestureRecognizer::State::changed:
            if (panIsRuler_) {
                rulerPanChanged(pan);
            } else {
                pointPanChanged(pan);
            }
            break;
        case ui::GestureRecognizer::State::ended:
        // A cancelled pan is wound up like a finished one. That is how the device lock is released
        // when cancelAdjustment switches the recogniser off in the middle of a drag.
        case ui::GestureRecognizer::State::cancelled:
            if (panIsRuler_) {
                rulerPanEnded(pan);
            } else {
                pointPanEnded();
            }
            // The button animation started in rulerPanBegan reads this flag when it ends, and
            // leaves the buttons unhidden if the drag is already over.
            panIsRuler_ = false;
            break;
        default: break;
    }
}

void ExposureScreenVC::rulerPanBegan(ui::PanGestureRecognizer& pan) {
    // A flick still gliding hands over to the new drag where it stands.
    if (flickAnimator_) {
        // The member is emptied before the animator is stopped. The glide's callbacks test it and
        // return when it is null, so they can't finish a drag that has been handed over.
        const auto animator = std::exchange(flickAnimator_, nullptr);
        animator->stopAnimation(true);
        // The glide kept the earlier drag's lock. It is given back before the new drag takes its
        // own below, so that locks and unlocks stay paired.
        if (dragLocked_) finishDrag();
    }
    listenToScroll_ = true;
    // A timer left from the previous drag would bring the buttons back, or hide the column, in the
    // middle of this one.
    if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
    // Called before the swell further down, because both set the column's transform and the later
    // one is meant to win.
    moveBiasAdjusterIn();
    if (!isNotchPhone()) {
        const std::vector<std::shared_ptr<ui::View>> controls = {centerStackView_, lockUnlockButton_, highlightAlertButton_, histogramButton_};
        const auto self = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
        ui::View::animate(0.2, 0,
                          exposure_screen_vc::Options::curveEaseIn | exposure_screen_vc::Options::beginFromCurrentState,
                          [controls] {
                              for (const auto& each : controls) each->layer()->setTransform(layers::Transform3D::scaling(0.01, 0.01, 1));
                          },
                          [controls, self](bool) {
                              // A drag shorter than the 0.2 seconds of the shrinking has already
                              // ended here, so the buttons are not hidden.
                              if (!self->isInWindow() || !self->panIsRuler_) return;
                              for (const auto& each : controls) each->setHidden(true);
                          });
    }
    // The lock is held for the whole drag because each ruler move is sent with the delegate's
    // while-locked call. dragLocked_ records that finishDrag owes an unlock.
    if (const auto owner = delegate_.lock()) owner->exposureScreenLockDevice();
    dragLocked_ = true;
    // The bracket's metering points give way to the ruler.
    fadeOutTapToExposeLayers();
    // rulerPanChanged works with the difference between events, so the first one needs this
    // starting point.
    lastPanGestureTranslation_ = pan.translation(view().get());
    const auto container = adjusterContainerView_;
    const auto labels = labelContainerView_;
    const auto mark = indicator_;
    // The column swells while held; older systems swell it a little less on their own spring.
    const bool newerSpring = ui::Device::current()->isSystemVersionAtLeast(17);
    const double swell = newerSpring ? 1.15 : 1.1;
    const auto expand = [container, labels, mark, swell] {
        container->setTransform(gfx::AffineTransform::translation(1, 0).concatenating(gfx::AffineTransform::scaling(swell, swell)));
        labels->setTransform(layers::Transform3D::translation(2, 0, 0));
        // The mark grows to the left: -11 + 8 and -13 + 10 both put its right edge at -3.
        mark->setFrame({-13, 23, 10, 2});
    };
    if (newerSpring) {
        ui::View::animateSpring(0.5, 0.4, 3, 0, exposure_screen_vc::Options::curveEaseIn | exposure_screen_vc::Options::beginFromCurrentState, expand);
    } else {
        ui::View::animate(0.5, 0, 0.8, 10, exposure_screen_vc::Options::curveEaseOut | exposure_screen_vc::Options::beginFromCurrentState, expand);
    }
    // Set before the redraw below, so the lines are drawn with the flag already on.
    adjusterView_->doExpand = true;
    const auto ruler = adjusterView_;
    ui::View::animate(0.2, [ruler] { ruler->drawLines(); });
}

// Moves the ruler by the distance since the last event, in three cases: past an end it drags with
// resistance, close to the middle it catches at zero, and elsewhere it follows the finger.
void ExposureScreenVC::rulerPanChanged(ui::PanGestureRecognizer& pan) {
    const auto t = pan.translation(view().get());
    const double dy = t.y - lastPanGestureTranslation_.y;
    lastPanGestureTranslation_ = t;
    const double h = columnHeight();
    const double current = adjusterView_->layer()->position().y;
    const double j = current + dy;
    if (j < RulerScale::top(h) || j > RulerScale::bottom(h)) {
        // Beyond the ends the ruler shows less than the full distance the finger has gone.
        const double shown = RulerScale::rubberBanded(j, h);
        setRulerY(shown);
        // Carries the part that wasn't shown into the next event. If j is 310 and 303 is shown, 7
        // points are held back; when the finger then moves 1 more, dy is 8 and j becomes 303 + 8 =
        // 311, just as far as the finger has gone. Without this the resistance would pile up with
        // every event.
        lastPanGestureTranslation_.y = t.y - (j - shown);
        return;
    }
    // The finger's sideways distance goes into this step as well, while the test for the ends
    // above uses the plain vertical one.
    const double target = current + RulerScale::fineAdjusted(dy, t.x);
    const double middle = adjusterContainerView_->bounds().midY();
    // The middle is a bias of 0, and it catches the ruler within 4 points on either side.
    if (target > middle - 4 && target < middle + 4) {
        if (isSnapping_) {
            // Counts events, not time. While caught, the ruler is put back on the middle for 40
            // events; the next one lets go without moving it, and the one after that can move it
            // again.
            if (snappedScrollTimerCounter_ > 39) {
                isSnapping_ = false;
                snappedScrollTimerCounter_ = 0;
            } else {
                ++snappedScrollTimerCounter_;
                setRulerY(middle);
            }
            return;
        }
        const double v = pan.velocity(view().get()).y;
        // Catches the ruler just when it is heading for the middle: downwards, with a positive
        // velocity, from above it, or upwards from below it. A ruler leaving the middle isn't
        // pulled back, which is what lets a drag get away after the release above.
        if ((v > 0 && target < middle) || (v < 0 && target > middle)) {
            isSnapping_ = true;
            const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
            ui::View::animate(0.1, [weakSelf, middle] { if (const auto self = weakSelf.lock()) self->setRulerY(middle); });
            softImpact();
            return;
        }
        isSnapping_ = false;
    }
    setRulerY(target);
}

// May be called more than once. dragLocked_ makes sure one lock gets one unlock, while the sending
// of ruler moves stops in any case.
void ExposureScreenVC::finishDrag() {
    listenToScroll_ = false;
    if (!dragLocked_) return;
    dragLocked_ = false;
    if (const auto owner = delegate_.lock()) owner->exposureScreenUnlockDevice();
}

// Ends a drag in one of four ways: a throw glides on, a ruler past an end returns to it, with
// standard presets on it snaps to a preset value, and otherwise it stays put. Each way leads to
// finishDrag, the glide's at its end. After that the column shrinks back and a timer is set to
// bring the buttons in.
void ExposureScreenVC::rulerPanEnded(ui::PanGestureRecognizer& pan) {
    const double v = pan.velocity(view().get()).y;
    // A catch at zero and its count belong to this drag and must not affect the next one.
    isSnapping_ = false;
    snappedScrollTimerCounter_ = 0;
    adjusterView_->doExpand = false;
    const double h = columnHeight();
    const double current = adjusterView_->layer()->position().y;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    if (RulerScale::isFlick(v)) {
        // A flick: the ruler glides to the nearest half stop in the direction thrown.
        const double target = RulerScale::biasFlick(current, v, h, biasMin_, biasMax_).target;
        const bool atEnd = target <= RulerScale::top(h) || target >= RulerScale::bottom(h);
        // The lock and listenToScroll_ outlast this method here. They are kept until the
        // completion below, which sends the final value first and calls finishDrag second.
        glideRuler(
            [weakSelf, target] {
                if (const auto self = weakSelf.lock()) {
                    // The position is set directly and not through setRulerY, which would show the
                    // target value, and send it, before the glide had begun.
                    const auto position = self->adjusterView_->layer()->position();
                    self->adjusterView_->layer()->setPosition({position.x, target});
                }
            },
            true, target - current, v,
            [weakSelf, atEnd] {
                const auto self = weakSelf.lock();
                // An empty flickAnimator_ means a new drag or prepareForRemoval has stopped the
                // glide and dealt with its lock.
                if (!self || !self->flickAnimator_) return;
                self->flickAnimator_.reset();
                // The device takes the value the ruler settled on, then the drag's lock goes.
                self->rulerPositionChanged();
                self->finishDrag();
                if (self->isInWindow() && atEnd) softImpact();
            },
            // The labels follow the glide.
            [weakSelf] {
                const auto self = weakSelf.lock();
                if (!self || !self->isInWindow() || !self->flickAnimator_) return;
                // The presentation layer gives the position being drawn at this moment, while the
                // layer itself already stands at the target.
                if (const auto shown = self->adjusterView_->layer()->presentation()) {
                    const bool listening = self->listenToScroll_;
                    // The glide shows the value; the device is told once the ruler has settled.
                    self->listenToScroll_ = false;
                    self->rulerPositionChanged(shown->position().y);
                    self->listenToScroll_ = listening;
                }
            },
            &flickAnimator_);
    } else if (current < RulerScale::top(h) || current > RulerScale::bottom(h)) {
        const double end = current < RulerScale::top(h) ? RulerScale::top(h) : RulerScale::bottom(h);
        ui::View::animate(0.2, 0,
                          (current < RulerScale::top(h) ? exposure_screen_vc::Options::curveEaseOut : exposure_screen_vc::Options::curveEaseIn) | exposure_screen_vc::Options::allowUserInteraction |
                              exposure_screen_vc::Options::beginFromCurrentState,
                          [weakSelf, end] { if (const auto self = weakSelf.lock()) self->setRulerY(end); });
        // The animation block above has already run, with listening still on, so the end value
        // reached the device before the lock is released here.
        finishDrag();
    } else if (settings() && settings_key::standardPresets.read(*settings())) {
        // Released first on this path. The snapped value goes out through setExposureTargetBias
        // instead of the while-locked call, and the ruler's move below is no longer sent as well.
        finishDrag();
        const float snapped = RulerScale::snappedBias(exposureBias_, biasMin_, biasMax_);
        if (const auto owner = delegate_.lock()) owner->setExposureTargetBias(snapped);
        exposureBias_ = snapped;
        const double y = positionForBias(snapped);
        ui::View::animate(0.2, 0,
                          exposure_screen_vc::Options::allowUserInteraction | exposure_screen_vc::Options::beginFromCurrentState,
                          [weakSelf, y] { if (const auto self = weakSelf.lock()) self->setRulerY(y); },
                          [weakSelf](bool) {
                              if (const auto self = weakSelf.lock(); self && self->isInWindow()) selectionHaptic();
                          });
    } else {
        const auto ruler = adjusterView_;
        ui::View::animate(0.5, 0,
                          exposure_screen_vc::Options::curveEaseOut | exposure_screen_vc::Options::allowUserInteraction | exposure_screen_vc::Options::beginFromCurrentState,
                          [ruler] { ruler->drawLines(); });
        finishDrag();
    }
    const auto container = adjusterContainerView_;
    const auto labels = labelContainerView_;
    const auto mark = indicator_;
    // Takes back the swell, the label shift and the longer mark that rulerPanBegan put on.
    const auto settle = [container, labels, mark] {
        container->setTransform({});
        labels->setTransform(layers::Transform3D::identity());
        mark->setFrame({-11, 23, 8, 2});
    };
    if (ui::Device::current()->isSystemVersionAtLeast(17)) {
        ui::View::animateSpring(0.7, 0.5, 0.5, 0, exposure_screen_vc::Options::curveEaseIn | exposure_screen_vc::Options::beginFromCurrentState, settle);
    } else {
        ui::View::animate(1.0, 0, 0.7, 20, exposure_screen_vc::Options::curveEaseOut | exposure_screen_vc::Options::beginFromCurrentState, settle);
    }
    // Restarts the wait, so swipingEnded runs 0.75 seconds after the latest drag. A new drag begun
    // within that time cancels it, and the buttons stay away in between.
    if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
    swipeEndedTimer_ = dispatch::Timer::scheduledTimer(0.75, false, [weakSelf](dispatch::Timer&) {
        if (const auto self = weakSelf.lock()) self->swipingEnded();
    });
}

// Puts the column away if the bias ended at 0 and leaves it standing otherwise, then brings back
// the buttons that the drag had hidden.
void ExposureScreenVC::swipingEnded() {
    if (!isInWindow()) return;
    if (exposureBias_ == 0) moveBiasAdjusterOut();
    if (isNotchPhone()) return;
    const std::vector<std::shared_ptr<ui::View>> controls = {centerStackView_, lockUnlockButton_, highlightAlertButton_, histogramButton_};
    // Unhidden before the animation, as a hidden view would show nothing of its growth.
    for (const auto& each : controls) each->setHidden(false);
    const auto alert = highlightAlertButton_;
    const bool showAlert = shouldDisplayHighlightAlertButton_;
    ui::View::animate(0.2, 0,
                      exposure_screen_vc::Options::curveEaseOut | exposure_screen_vc::Options::beginFromCurrentState, [controls, alert, showAlert] {
        for (const auto& each : controls) {
            each->layer()->setTransform(layers::Transform3D::identity());
            each->setAlpha(1);
        }
        // Comes after the loop, which has just set every button to full alpha: the clipping button
        // may have to stay invisible.
        alert->setAlpha(showAlert ? 1 : 0);
    });
}

void ExposureScreenVC::moveBiasAdjusterIn() {
    foundation::logDebug("moveBiasAdjusterIn");
    // A column already in view needs nothing. Under a finger the method carries on all the same,
    // since a fade-out may be under way and has to be turned round.
    if (!adjusterContainerView_->isHidden() && adjusterContainerView_->alpha() > 0 && panGesture_->numberOfTouches() == 0) return;
    verticalAdjusterVisible_ = true;
    // The fade starts from the hidden state, so the column must be unhidden first or the animation
    // would not be seen.
    adjusterContainerView_->setHidden(false);
    const auto container = adjusterContainerView_;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.3, 0,
                      exposure_screen_vc::Options::curveEaseOut | exposure_screen_vc::Options::beginFromCurrentState,
                      [container] {
                          container->setTransform({});
                          container->setAlpha(1);
                      },
                      [weakSelf](bool) {
                          if (const auto self = weakSelf.lock(); self && self->isInWindow()) selectionHaptic();
                      });
}

// Fades the column out and hides it at the end. With a finger on the ruler, or with the column
// already hidden, nothing happens.
void ExposureScreenVC::moveBiasAdjusterOut() {
    foundation::logDebug("moveBiasAdjusterOut");
    if (panGesture_->numberOfTouches() > 0) return;
    if (adjusterContainerView_->isHidden()) {
        foundation::logDebug("DOUBLE CHECK 2");
        return;
    }
    verticalAdjusterVisible_ = false;
    const auto container = adjusterContainerView_;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.3, 0,
                      exposure_screen_vc::Options::curveEaseIn | exposure_screen_vc::Options::beginFromCurrentState,
                      [container] {
                          container->setTransform(gfx::AffineTransform::scaling(0.8, 0.8));
                          container->setAlpha(0);
                      },
                      [weakSelf](bool) {
                          const auto self = weakSelf.lock();
                          if (!self || !self->isInWindow()) return;
                          // A finger may have come down during the fade. In that case the column
                          // is brought back instead of being hidden under the drag.
                          if (self->panGesture_->numberOfTouches() == 0) {
                              self->adjusterContainerView_->setHidden(true);
                              selectionHaptic();
                          } else {
                              self->moveBiasAdjusterIn();
                          }
                      });
}

// Returns the ruler to 0 and then hides the column. Unlike a long press, it doesn't ask the
// delegate to reset the exposure.
void ExposureScreenVC::resetBias(bool /*withFeedback*/) {
    exposureBias_ = 0;
    const double y = columnHeight() / 2;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.2, 0, exposure_screen_vc::Options::curveEaseOut, [weakSelf,
                      y] { if (const auto self = weakSelf.lock()) self->setRulerY(y); },
                      [weakSelf](bool) {
                          if (const auto self = weakSelf.lock(); self && self->isInWindow()) self->moveBiasAdjusterOut();
                      });
}

// Handles a turn of the crown as a small drag complete in itself: lock, one animated move to a
// target worked out within the ruler's limits, unlock.
void ExposureScreenVC::adjustBias(double crownDelta) {
    const double h = columnHeight();
    bool pastEnd = false;
    const double target = crownTarget(adjusterView_->center().y, crownDelta, RulerScale::top(h), RulerScale::bottom(h), pastEnd);
    const auto owner = delegate_.lock();
    if (owner) owner->exposureScreenLockDevice();
    listenToScroll_ = true;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.2, 0,
                      exposure_screen_vc::Options::allowUserInteraction | exposure_screen_vc::Options::beginFromCurrentState,
                      [weakSelf, target] { if (const auto self = weakSelf.lock()) self->setRulerY(target); });
    // The animation block has run by now and sent the new bias, so listening lasted for that one
    // move. Just as with a drag, the unlock comes after the value has been sent.
    listenToScroll_ = false;
    if (owner) owner->exposureScreenUnlockDevice();
}

void ExposureScreenVC::cancelAdjustment(bool closingOverlay) {
    // Cleared first, so that ruler moves made while the cancelled pan winds up are not sent to the
    // device.
    listenToScroll_ = false;
    for (const std::shared_ptr<ui::GestureRecognizer>& recognizer :
         {std::static_pointer_cast<ui::GestureRecognizer>(panGesture_), std::static_pointer_cast<ui::GestureRecognizer>(pinchGesture_)}) {
        const bool enabled = recognizer->isEnabled();
        // Switching a recogniser off cancels the touch it is following. It then gets back the
        // state it had, so a pinch that prepareForRemoval disabled stays disabled.
        recognizer->setEnabled(false);
        recognizer->setEnabled(enabled);
    }
    fadeOutTapToExposeLayers();
    if (!closingOverlay || !highlightAlertVisible_) return;
    // Turns the clipping aid off without removing its stored key, unlike hideHighlightAlert, so
    // the next viewDidAppear restores it.
    highlightAlertVisible_ = false;
    if (const auto owner = delegate_.lock()) owner->setExposureHighlightShadowPreview(false);
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::highlightShadowButton, false);
    } else {
        setButtonHighlight(highlightAlertButton_, false);
    }
}

void ExposureScreenVC::longPressDetected(ui::LongPressGestureRecognizer& press) {
    // A long press goes on reporting while the finger moves and when it lifts. Acting at the start
    // alone gives one reset, or one metering, per press.
    if (press.state() != ui::GestureRecognizer::State::began) return;
    // On a bracket point: meter there again. Anywhere else: the bias goes back to 0.
    if (const auto point = pointAt(press.location(view().get()))) {
        point->isDragging = false;
        point->pulseTouchRing();
        selectionHaptic();
        meterAtPoint(*point);
        return;
    }
    // The animated setRulerY works the bias out again from y, and half the column's height is
    // where 0 lies. The device is reset by the delegate call further down, not by the ruler's
    // move.
    exposureBias_ = 0;
    const double y = columnHeight() / 2;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.2, 0, exposure_screen_vc::Options::curveEaseOut, [weakSelf,
                      y] { if (const auto self = weakSelf.lock()) self->setRulerY(y); },
                      [weakSelf](bool) {
                          if (const auto self = weakSelf.lock(); self && self->isInWindow()) self->moveBiasAdjusterOut();
                      });
    ui::NotificationFeedbackGenerator generator;
    app::hapticSuccess(generator);
    if (const auto owner = delegate_.lock()) owner->resetExposure();
    showResetPulse(press.location(view().get()));
    manual_screens::donateActivity(*view(), "resetExposure", "Reset Exposure");
}

void ExposureScreenVC::showResetPulse(gfx::Point point) { showFadingPulse(*view(), point); }

// ---- Buttons, histogram and clipping aid ---------------------------------------------------------

void ExposureScreenVC::setStripHighlight(PreviewButtonType type, bool highlighted) {
    // Without a delegate, a strip or a button of this type there is nothing to highlight.
    const auto owner = delegate_.lock();
    const auto strip = owner ? owner->manualControlStrip() : nullptr;
    const auto button = strip ? strip->button(type) : nullptr;
    if (!button) return;
    button->isHighlighted = highlighted;
    // A button with value labels gets the flag but not the highlighted background; on the way back
    // it does get its normal background.
    if (highlighted && button->label1) return;
    ui::View::animate(0.2, 0,
                      exposure_screen_vc::Options::beginFromCurrentState | exposure_screen_vc::Options::curveEaseOut, [button, highlighted] {
        if (highlighted) {
            button->setHighlightedBackground();
        } else {
            button->setNormalBackground();
        }
    });
}

void ExposureScreenVC::setButtonHighlight(const std::shared_ptr<PreviewScreenButton>& button, bool highlighted) {
    highlightButton(button, highlighted);
}

void ExposureScreenVC::previewScreenButtonPressed(PreviewButtonType type) {
    switch (type) {
        case PreviewButtonType::exposureAutoButton:
        case PreviewButtonType::expososureLockButton: {
            const auto owner = delegate_.lock();
            if (!owner) return;
            const bool automatic = exposureMode_ == capture::ExposureMode::autoExpose ||
                                   exposureMode_ == capture::ExposureMode::continuousAutoExposure;
            // From automatic exposure a press locks. From locked or custom it goes back to
            // continuous automatic.
            owner->exposureScreenSetExposureMode(automatic ? capture::ExposureMode::locked
                                                           : capture::ExposureMode::continuousAutoExposure);
            return;
        }
        case PreviewButtonType::expososureHistogramButton:
            // The histogram and the clipping preview take turns: opening one closes the other,
            // here and in the next case.
            if (histogramVisible_) {
                hideHistogram();
            } else {
                showHistogram();
                if (highlightAlertVisible_) hideHighlightAlert();
            }
            return;
        case PreviewButtonType::highlightShadowButton:
            if (highlightAlertVisible_) {
                hideHighlightAlert();
            } else {
                showHighlightAlert();
                if (histogramVisible_) hideHistogram();
            }
            return;
        case PreviewButtonType::isoDurationButton:
            // Puts this screen away before the next one opens: bars out, drag lock released and
            // the camera's aids switched off.
            prepareForRemoval();
            if (const auto owner = delegate_.lock()) owner->exposureScreenOpenIsoDurationScreen();
            return;
        default: return;
    }
}

void ExposureScreenVC::showHistogram() {
    // Blocks the button until the opening animation is over, so a second press can't start closing
    // a display that is still growing.
    if (histogramButton_) histogramButton_->setUserInteractionEnabled(false);
    histogramVisible_ = true;
    // The key's presence means that the histogram is on, and its value is the kind shown. A
    // display opened by the user starts with kind 1.
    if (settings()) settings_key::histogramVisible.write(*settings(), 1);
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::expososureHistogramButton, true);
    } else {
        setButtonHighlight(histogramButton_, true);
    }
    // A display still fading out from hideHistogram is taken away at once. That method's
    // completion notices it is no longer the current one and leaves the new display alone.
    if (histogramView_) histogramView_->removeFromSuperview();
    const double midX = view()->bounds().midX();
    // On a phone the display is 220 points wide, like the offset bar, and starts below it: the bar
    // ends at y 8, the display begins at 20.
    const gfx::Rect frame = isPhone() ? gfx::Rect{midX - 110, 20, 220, 48} : gfx::Rect{midX - 160, 40, 320, 72};
    auto display = std::make_shared<HistogramDisplay>(frame);
    const auto owner = delegate_.lock();
    // Made anew for each display and kept here, because pauseHistogramTimer and
    // resumeHistogramTimer pass their calls on to it.
    histogramDelegate_ = owner ? owner->makeExposureHistogramDelegate() : nullptr;
    display->delegate = std::static_pointer_cast<HistogramDisplayDelegate>(std::static_pointer_cast<ExposureScreenVC>(sharedThis()));
    display->animationCurve = layers::MediaTimingFunction::easeOut();
    display->setAccessibilityLabel("Histogram");
    histogramView_ = display;
    view()->addSubview(display);
    // Asked for after histogramView_ is set, since showHistogramFrame drops any frame that comes
    // while there is no display.
    if (owner) owner->setExposureHistogramVisible(true);
    // Nearly no width at full height, so the display opens sideways from its middle.
    display->setTransform(gfx::AffineTransform::scaling(0.01, 1));
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.2, 0,
                      exposure_screen_vc::Options::curveEaseIn | exposure_screen_vc::Options::beginFromCurrentState, [display] { display->setTransform({}); },
                      [weakSelf, display](bool) {
                          const auto self = weakSelf.lock();
                          if (!self || !self->isInWindow()) return;
                          // The eased curve served the opening; from here on the curves change at
                          // an even pace.
                          display->animationCurve = layers::MediaTimingFunction::linear();
                          display->curvePush = 1;
                          if (self->histogramButton_) self->histogramButton_->setUserInteractionEnabled(true);
                          self->showHistogramTipIfDue();
                      });
}

void ExposureScreenVC::restoreHistogram() {
    // Does the work of showHistogram without writing the key, which would overwrite the stored
    // kind with 1, and without an opening animation of its own.
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::expososureHistogramButton, true);
    } else {
        setButtonHighlight(histogramButton_, true);
    }
    histogramVisible_ = true;
    const double midX = view()->bounds().midX();
    const gfx::Rect frame = isPhone() ? gfx::Rect{midX - 110, 20, 220, 48} : gfx::Rect{midX - 160, 40, 320, 72};
    auto display = std::make_shared<HistogramDisplay>(frame);
    const auto owner = delegate_.lock();
    histogramDelegate_ = owner ? owner->makeExposureHistogramDelegate() : nullptr;
    display->delegate = std::static_pointer_cast<HistogramDisplayDelegate>(std::static_pointer_cast<ExposureScreenVC>(sharedThis()));
    display->setAccessibilityLabel("Histogram");
    histogramView_ = display;
    view()->addSubview(display);
    // The kind the user last chose: 2 is the luminance curve.
    if (settings() && settings_key::histogramVisible.stored(*settings()) == 2) display->type = HistogramDisplay::Type::luminance;
    display->curvePush = 1;
    if (owner) owner->setExposureHistogramVisible(true);
    // It comes in with the bars.
    if (animateBarsIn_) {
        display->setTransform(gfx::AffineTransform::scaling(0.9, 0.9));
        display->setAlpha(0);
    }
}

// Closes in two steps, curves first and display second, and clears the stored key once the fade is
// over. With no display to fade, the flag, the key and the button are put right at once.
void ExposureScreenVC::hideHistogram() {
    if (histogramButton_) histogramButton_->setUserInteractionEnabled(false);
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::expososureHistogramButton, false);
    } else {
        setButtonHighlight(histogramButton_, false);
    }
    if (const auto owner = delegate_.lock()) owner->setExposureHistogramVisible(false);
    const auto display = histogramView_;
    if (!display) {
        histogramVisible_ = false;
        if (settings()) settings_key::histogramVisible.remove(*settings());
        if (histogramButton_) histogramButton_->setUserInteractionEnabled(true);
        return;
    }
    // The curves sink to the bottom edge, then the display fades. It takes no more taps meanwhile:
    // a change of its kind would store itself after the key is gone.
    display->setUserInteractionEnabled(false);
    // Half a point short of the bottom edge: on a phone, with a display 48 points high, this is
    // 47.5.
    display->curvePush = display->bounds().size.height - 0.5;
    display->histogramTimerDuration = 0.2;
    display->updateHistogram();
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    // The delay of 0.3 seconds is longer than the 0.2 given to the curves, so they have sunk
    // before the fade begins.
    ui::View::animate(0.2, 0.3,
                      exposure_screen_vc::Options::curveEaseIn | exposure_screen_vc::Options::beginFromCurrentState, [display] { display->setAlpha(0); },
                      [weakSelf, display](bool) {
                          // A switch of kind still under way tells no one any more.
                          display->delegate.reset();
                          const auto self = weakSelf.lock();
                          if (!self) return;
                          // Only the display faded here goes: one shown meanwhile stays. The close
                          // holds even when the screen has been left meanwhile.
                          const bool current = self->histogramView_ == display;
                          if (current && self->settings()) settings_key::histogramVisible.remove(*self->settings());
                          if (!self->isInWindow()) return;
                          if (const auto owner = self->delegate_.lock()) owner->setExposureHistogramVisible(false);
                          display->removeFromSuperview();
                          // A display opened during the fade now owns the flag, the pointer and
                          // the button, so they are left to it.
                          if (!current) return;
                          self->histogramVisible_ = false;
                          self->histogramView_.reset();
                          if (self->histogramButton_) self->histogramButton_->setUserInteractionEnabled(true);
                      });
}

void ExposureScreenVC::pauseHistogramTimer() {
    if (histogramDelegate_) histogramDelegate_->pauseHistogramTimer();
}

void ExposureScreenVC::resumeHistogramTimer() {
    if (histogramDelegate_) histogramDelegate_->resumeHistogramTimer();
}

// Stores the kind in the same key that marks the histogram as on, so one entry holds both facts
// and restoreHistogram can bring back the chosen curve.
void ExposureScreenVC::histogramTypeChanged(int type) {
    if (settings()) settings_key::histogramVisible.write(*settings(), type);
}

void ExposureScreenVC::restoreHighlightAlert() {
    // Present, whatever its value.
    if (!settings() || !settings_key::highlightShadowAlertVisible.isSet(*settings())) return;
    highlightAlertVisible_ = true;
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::highlightShadowButton, true);
    } else {
        setButtonHighlight(highlightAlertButton_, true);
    }
    if (const auto camera = delegate_.lock()) camera->setExposureHighlightShadowPreview(true);
}

void ExposureScreenVC::showHighlightAlert() {
    highlightAlertVisible_ = true;
    if (settings()) settings_key::highlightShadowAlertVisible.write(*settings(), true);
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::highlightShadowButton, true);
    } else {
        setButtonHighlight(highlightAlertButton_, true);
    }
    if (const auto camera = delegate_.lock()) camera->setExposureHighlightShadowPreview(true);
}

void ExposureScreenVC::hideHighlightAlert() {
    // The key is removed and not set to false, because restoreHighlightAlert goes by its presence
    // and would take a stored false for on.
    if (settings()) settings_key::highlightShadowAlertVisible.remove(*settings());
    highlightAlertVisible_ = false;
    if (const auto camera = delegate_.lock()) camera->setExposureHighlightShadowPreview(false);
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::highlightShadowButton, false);
    } else {
        setButtonHighlight(highlightAlertButton_, false);
    }
}

// Runs once per appearance, as viewDidAppear clears the flag. It may be called from the ISO and
// duration button as well as when the screen is taken away.
void ExposureScreenVC::prepareForRemoval() {
    if (removalPrepared_) return;
    removalPrepared_ = true;
    setCanTakeStatusUpdates(false);
    if (flickAnimator_) {
        // As in rulerPanBegan, the member is emptied first so that the glide's callbacks do
        // nothing. The lock they would have released is given back by finishDrag below.
        const auto animator = std::exchange(flickAnimator_, nullptr);
        animator->stopAnimation(true);
    }
    finishDrag();
    if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
    pinchGesture_->setEnabled(false);
    // The screen goes back to the state it appears from, the histogram shrinking away with it.
    const auto bias = adjusterContainerView_;
    // With the flag still off the bars are left where they are, because showBarsAnimated would
    // return early and not bring them back.
    const auto topBar = animateBarsIn_ ? adjusterBarContainerView2_ : nullptr;
    std::vector<std::shared_ptr<ui::View>> buttons;
    if (animateBarsIn_)
        for (const auto& each : std::vector<std::shared_ptr<ui::View>>{centerStackView_, lockUnlockButton_, highlightAlertButton_, histogramButton_})
            if (each) buttons.push_back(each);
    const auto display = histogramView_;
    ui::View::animate(0.2, 0,
                      exposure_screen_vc::Options::curveEaseIn | exposure_screen_vc::Options::beginFromCurrentState, [bias, topBar, buttons, display] {
        if (bias) {
            bias->setTransform(gfx::AffineTransform::scaling(0.8, 0.8));
            bias->setAlpha(0);
        }
        if (topBar) {
            topBar->setTransform(gfx::AffineTransform::translation(0, -8));
            topBar->setAlpha(0);
        }
        for (const auto& button : buttons) button->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
        if (display) {
            display->setTransform(gfx::AffineTransform::scaling(0.9, 0.9));
            display->setAlpha(0);
        }
    });
    fadeOutTapToExposeLayers();
    const auto camera = delegate_.lock();
    // Switches off the camera's side of both aids. The display, the flags and the stored keys are
    // kept, for they record what the user had turned on.
    if (histogramView_ && camera) camera->setExposureHistogramVisible(false);
    if (highlightAlertVisible_ && camera) camera->setExposureHighlightShadowPreview(false);
}

// ---- Quick guide ----------------------------------------------------------------------------------

std::vector<std::shared_ptr<ui::View>> ExposureScreenVC::onboardingButtons() const {
    // On a notch phone the list still has four entries, all of them null.
    return {lockUnlockButton_, highlightAlertButton_, histogramButton_, centerStackView_};
}

void ExposureScreenVC::controlsBackAfterGuide() {
    // The same call that updateFromDevice begins with, so the delegate sets the controls up after
    // the guide just as it does on appearance.
    if (const auto owner = delegate_.lock()) owner->configureExposureScreenControls(*this);
}
