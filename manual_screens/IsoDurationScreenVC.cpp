/*
 * Runs the screen on which two vertical rulers set ISO and exposure duration. A drag, a glide or
 * the crown moves a ruler; its position handler turns the position into a value, shifts the other
 * value to compensate if that one is automatic, updates the labels and, while listening, sends
 * both values to the camera through the delegate. In the other direction updateFromDevice,
 * moveIsoRuler and moveDurationRuler place the rulers from camera values. The marks isISOAuto_ and
 * isDurationAuto_ decide which value follows which, and both rulers share one device lock, taken
 * by the first drag and released by the last.
 */
#include "manual_screens/IsoDurationScreenVC.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "common/Font+Features.h"
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/AdjuterBar.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/DurationText.h"
#include "manual_screens/OnboardingButtonsAnimation.h"
#include "manual_screens/PreviewCaption.h"
#include "common/OrientationMapping.h"
#include "common/SettingsKey.h"
#include "manual_screens/RestrictionPan.h"
#include "manual_screens/DurationRulerBar.h"
#include "manual_screens/ISORulerBar.h"
#include "manual_screens/RulerScale.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/CFormat.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/TextLayer.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "preview/HistogramDisplay.h"

#include <algorithm>
#include <cmath>

namespace iso_duration_screen_vc {

using Options = ui::ViewAnimationOptions;

// Falls back to plain white when the named colour cannot be found, so drawing code gets a usable
// colour either way.
gfx::Color white() { return gfx::Color::named("White").value_or(gfx::Color::white()); }
gfx::Color subtitle() { return PreviewCaption::subtitle(); }
gfx::Color red() { return gfx::Color::named("Red").value_or(gfx::Color(1, 0, 0, 1)); }

// Rounds to a whole number for display only: 99.6 reads "100" while iso_ keeps its fraction.
std::string isoText(float iso_) { return foundation::CFormat::format("%0.0f", static_cast<double>(iso_)); }

// Works on the layer's position, the same quantity the position handlers read back, and leaves x
// alone. It runs no handler: a caller that wants value, label and camera to follow uses setRulerY
// instead.
void moveY(const std::shared_ptr<ui::View>& view, double y) {
    const auto position = view->layer()->position();
    view->layer()->setPosition({position.x, y});
}

bool deviceIsNotchedPhone() {
    return app::isPhone() && ui::Device::current()->isNotched();
}

}  // namespace iso_duration_screen_vc

IsoDurationScreenVC::IsoDurationScreenVC() : IsoDurationScreenVC(iso_duration_screen_vc::deviceIsNotchedPhone()) {}

// The rulers and gestures are created here, but ranges and values come later from
// updateFromDevice. Until then the duration range test in viewDidLayoutSubviews keeps the rulers
// from being placed by value.
IsoDurationScreenVC::IsoDurationScreenVC(bool notchPhone)
    : ManualScreenVC(notchPhone, true),
      leftContainerView_(ui::View::make()),
      rightContainerView_(ui::View::make()),
      adjusterContainerView1_(ui::View::make()),
      adjusterView1_(std::make_shared<ISORulerBar>()),
      adjusterContainerView2_(ui::View::make()),
      adjusterView2_(std::make_shared<DurationRulerBar>()),
      indicator1_(std::make_shared<layers::Layer>()),
      indicator2_(std::make_shared<layers::Layer>()),
      labelContainerView1_(std::make_shared<layers::Layer>()),
      labelContainerView2_(std::make_shared<layers::Layer>()),
      mainLabel1_(layers::TextLayer::make()),
      postLabel1_(layers::TextLayer::make()),
      mainLabel2_(layers::TextLayer::make()),
      postLabel2_(layers::TextLayer::make()),
      horizontalBarContainerView_(std::make_shared<AdjuterBar>(1, true)),
      indicatorFill2Layer_(std::make_shared<layers::Layer>()),
      isoPanGesture_(std::make_shared<ui::PanGestureRecognizer>()),
      durationPanGesture_(std::make_shared<ui::PanGestureRecognizer>()),
      mainTapGesture_(std::make_shared<ui::TapGestureRecognizer>()),
      isoLongPressGesture_(std::make_shared<ui::LongPressGestureRecognizer>()),
      durationLongPressGesture_(std::make_shared<ui::LongPressGestureRecognizer>()) {
    adjusterContainerView1_->addSubview(adjusterView1_);
    adjusterContainerView2_->addSubview(adjusterView2_);
    horizontalBarContainerView_->layer()->addSublayer(indicatorFill2Layer_);
    // A notched phone shows these three controls in the controller's strip, so the button pointers
    // stay null there. Code that touches them has to test for null or go through setToggle.
    if (!isNotchPhone()) {
        isoAutoLockButton_ = makeButton(PreviewButtonType::isoAutoButton);
        durationAutoLockButton_ = makeButton(PreviewButtonType::durationAutoButton);
        allAutoButton_ = makeButton(PreviewButtonType::exposureAutoButton);
        for (const auto& button : {isoAutoLockButton_, durationAutoLockButton_, allAutoButton_}) button->setNormalBackground();
    }
    // The remembered marks are restored before any device state is read. updateControls may still
    // overrule them once the camera's real mode is known.
    if (settings()) {
        isISOAuto_ = settings_key::isISOAuto.read(*settings());
        isDurationAuto_ = settings_key::isDurationAuto.read(*settings());
    }
}

// Disabling a pan also ends a drag in progress. previewScreenButtonPressed and cancelAdjustment
// change the same flags, so the last caller decides whether the rulers can be dragged.
void IsoDurationScreenVC::setRulerDragsEnabled(bool enabled) {
    if (isoPanGesture_) isoPanGesture_->setEnabled(enabled);
    if (durationPanGesture_) durationPanGesture_->setEnabled(enabled);
}

void IsoDurationScreenVC::setLockButtonsAvailable(bool custom) {
    setButtonAvailable(isoAutoLockButton_, custom);
    setButtonAvailable(durationAutoLockButton_, custom);
    // The all-auto button is made available here but not unavailable: a camera without custom
    // exposure loses the two value toggles, while this button is left as it was.
    if (custom) setButtonAvailable(allAutoButton_, true);
}

double IsoDurationScreenVC::rulerColumnHeight() const { return adjusterContainerView1_->bounds().height(); }

double IsoDurationScreenVC::offsetBarWidth() const { return horizontalBarContainerView_->bounds().width(); }

void IsoDurationScreenVC::showHistogramFrame(std::shared_ptr<imaging::Image> frame) {
    // Frames that arrive before the histogram exists, or after prepareForRemoval has dropped it,
    // are discarded.
    if (histogramView_) histogramView_->setImageRef(std::move(frame));
}

IsoDurationScreenVC::~IsoDurationScreenVC() {
    // Glides and timers are scheduled work that refers back to this screen through weak pointers.
    // Stopping them here ends that work together with the screen instead of leaving it to run for
    // nothing.
    for (const auto& flick : {isoFlick_, durationFlick_})
        if (flick) flick->stopAnimation(true);
    for (const auto& timer : {swipeEndedISOTimer_, swipeEndedDurationTimer_})
        if (timer) timer->invalidate();
}

double IsoDurationScreenVC::columnHeight() const { return adjusterContainerView1_->bounds().height(); }

// Needs no instance, which lets the glide's callbacks format a duration without going through the
// screen. The separator follows the locale.
std::string IsoDurationScreenVC::durationLabelText(double seconds) {
    return DurationText::format(seconds, "k", DurationText::localeSeparator());
}

// ---- View tree -----------------------------------------------------------------------------------

void IsoDurationScreenVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setClipsToBounds(true);
    root->setInsetsLayoutMarginsFromSafeArea(false);
    root->setAccessibilityLabel("ISO and Duration Screen");
    // Each half keeps a long press's pulse to itself.
    for (const auto& half : {leftContainerView_, rightContainerView_}) {
        half->setBackgroundColor(gfx::Color::fromWhite(0, 0));
        half->setClipsToBounds(true);
        root->addSubview(half);
    }
    adjusterContainerView1_->setAccessibilityLabel("ISO Ruler");
    adjusterContainerView2_->setAccessibilityLabel("Duration Ruler");
    const double scale = ui::Screen::main()->scale();
    const std::pair<std::shared_ptr<ui::View>, std::shared_ptr<layers::Layer>> columns[] = {{adjusterContainerView1_, labelContainerView1_},
                                                                                          {adjusterContainerView2_, labelContainerView2_}};
    for (const auto& [column, labels] : columns) {
        column->setBackgroundColor(gfx::Color::fromWhite(0, 0));
        // The columns lie above the two halves that own the pans and long presses. With
        // interaction off, a touch on a ruler falls through to the half beneath it.
        column->setUserInteractionEnabled(false);
        root->addSubview(column);
        column->layer()->addSublayer(labels);
    }
    for (const auto& mark : {indicator1_, indicator2_}) {
        mark->setMasksToBounds(false);
        mark->setBorderWidth(0.4);
        mark->setBorderColor(gfx::Color::fromWhite(0, 0.5));
        mark->setBackgroundColor(iso_duration_screen_vc::red());
    }
    // The mark must sit at the column's middle, where the value is read. It is centred at y 24 of
    // the 48 point label container, and the container starts at (s - 48) / 2: with s = 290 that is
    // 121 + 24 = 145, half of 290.
    indicator1_->setFrame({-11, 23, 8, 2});
    // The x offsets undo the container's own offset, 11 on the ISO side and -63 on the duration
    // side, so either mark covers the column from 0 to 8. Change one of the pair and the other
    // must follow.
    indicator2_->setFrame({63, 23, 8, 2});
    labelContainerView1_->addSublayer(indicator1_);
    labelContainerView2_->addSublayer(indicator2_);
    for (const auto& text : {mainLabel1_, postLabel1_}) labelContainerView1_->addSublayer(text);
    for (const auto& text : {mainLabel2_, postLabel2_}) labelContainerView2_->addSublayer(text);
    // Text layers do not take the screen's scale by themselves; without this the read-outs would
    // be drawn at scale 1 and look blurred on a dense screen.
    for (const auto& text : {mainLabel1_, postLabel1_, mainLabel2_, postLabel2_}) text->setContentsScale(scale);
    for (const auto& text : {mainLabel1_, postLabel1_}) text->setAlignmentMode(layers::TextLayerAlignment::left);
    for (const auto& text : {mainLabel2_, postLabel2_}) text->setAlignmentMode(layers::TextLayerAlignment::right);
    for (const auto& caption : {postLabel1_, postLabel2_}) PreviewCaption::addShadow(*caption);
    // The ISO read-out starts just right of its mark, the duration's ends just left of its own.
    if (isPhone()) {
        mainLabel1_->setFrame({2, 15, 60, 18});
        postLabel1_->setFrame({2, 30, 60, 14});
        mainLabel2_->setFrame({-2, 15, 60, 18});
        postLabel2_->setFrame({-2, 30, 60, 14});
    } else {
        mainLabel1_->setFrame({4, 15, 56, 18});
        postLabel1_->setFrame({4, 30, 56, 14});
        mainLabel2_->setFrame({0, 15, 56, 18});
        postLabel2_->setFrame({0, 30, 56, 14});
    }
    horizontalBarContainerView_->setAccessibilityLabel("Exposure Offset Bar");
    root->addSubview(horizontalBarContainerView_);
    indicatorFill2Layer_->setBackgroundColor(gfx::Color::white());
    indicatorFill2Layer_->setCornerRadius(1);
    // Fills a pair of attribute sets, value and unit. The labels are later rebuilt from these
    // members again and again, so a style set only on a label would be lost at the next update.
    const auto fonts = [](gfx::TextAttributes& value, gfx::TextAttributes& unit) {
        value.font = app::withMonospacedDigitsAndSmallCaps(screenFont(16));
        value.foregroundColor = gfx::Color::white();
        value.strokeColor = gfx::Color::fromWhite(0, 1);
        value.strokeWidth = -0.8;
        value.kern = -0.8;
        unit.font = app::withSmallCaps(screenFont(14));
        unit.foregroundColor = gfx::Color::white();
        unit.strokeColor = gfx::Color::fromWhite(0, 1);
        unit.strokeWidth = -0.3;
        unit.kern = 0.5;
    };
    fonts(mainLabel1Attributes_, postLabel1Attributes_);
    fonts(mainLabel2Attributes_, postLabel2Attributes_);
    // The unit words are written once, here. rebuildLabels later reads them back from the labels,
    // so clearing a unit label would lose its word for good.
    setText(postLabel1_, "iso", postLabel1Attributes_);
    setText(postLabel2_, "sec", postLabel2Attributes_);
    if (!isNotchPhone()) {
        for (const auto& button : {isoAutoLockButton_, durationAutoLockButton_, allAutoButton_}) root->addSubview(button);
    }
    // Comes last because it rewrites y, fonts and strings of labels whose frames, attributes and
    // unit texts must exist by then. The 16 and 14 point fonts above hold only for the smaller
    // text sizes.
    applyTextSize();
}

void IsoDurationScreenVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto root = viewIfLoaded();
    if (!root) return;
    const auto bounds = root->bounds();
    leftContainerView_->setFrame({0, 0, bounds.width() / 2, bounds.height()});
    rightContainerView_->setFrame({bounds.width() / 2, 0, bounds.width() / 2, bounds.height()});
    const bool phone = isPhone();
    const auto screenSize = ui::Screen::main()->bounds().size;
    // On a phone the column is the screen's shorter side less 100 points, so a 390 by 844 screen
    // gives 290. Taking the shorter side keeps the height the same when the screen turns, and with
    // it the relation between ruler position and value.
    const double s = phone ? std::min(screenSize.width, screenSize.height) - 100 : 400;
    // Read before the column gets its new frame below; afterwards the old height would be gone and
    // the comparison would always find them equal.
    const double oldHeight = columnHeight();
    // On a tablet the control centre covers the right of the preview: the duration column keeps
    // clear of it.
    const double leftInset = phone ? 8 : 20;
    const double rightInset = phone ? 8 : 188;
    // These frames are set on each pass because they depend on the bounds, which change with a
    // turn. What depends on the column's height alone is kept in the block further down.
    adjusterContainerView1_->setFrame({bounds.minX() + leftInset, bounds.midY() - s / 2, 8, s});
    adjusterContainerView2_->setFrame({bounds.maxX() - rightInset - 8, bounds.midY() - s / 2, 8, s});
    horizontalBarContainerView_->setFrame(phone ? gfx::Rect{bounds.midX() - 110, bounds.minY() + 6, 220, 2}
                                               : gfx::Rect{bounds.midX() - 160, bounds.minY() + 20, 320, 2});
    // Setting a ruler's frame also resets its position, which encodes the value. Doing that only
    // on the first pass or for a new height leaves a ruler in place when something else triggers a
    // layout, even in the middle of a drag.
    if (!layoutDone_ || oldHeight != s) {
        layoutDone_ = true;
        // A ruler is twice as tall as its column and slides behind the middle mark; the mask below
        // hides what sticks out at the ends.
        adjusterView1_->setFrame({0, 0, 10, 2 * s});
        adjusterView2_->setFrame({-2, 0, 10, 2 * s});
        adjusterView1_->layoutIfNeeded();
        adjusterView2_->layoutIfNeeded();
        // The ISO read-out lies right of its column, from 11 to 71, and the duration's left of its
        // own, from -63 to -3. Both point towards the middle of the screen.
        labelContainerView1_->setFrame({11, (s - 48) / 2, 60, 48});
        labelContainerView2_->setFrame({-63, (s - 48) / 2, 60, 48});
        // Each ruler fades out towards its column's ends, the read-outs beside it included.
        for (const auto& [column, x] : {std::pair{adjusterContainerView1_, 0.0}, std::pair{adjusterContainerView2_, -72.0}}) {
            // The mask has to cover the read-out as well as the ruler, or the text would be cut
            // away: it spans 0 to 80 for ISO and -72 to 8 for duration. The colours are opaque
            // from 20 to 80 per cent, which is 80 to 320 points of a 400 point column.
            auto mask = std::make_shared<layers::GradientLayer>();
            mask->setFrame({x, 0, 80, s});
            mask->setColors({gfx::Color::fromWhite(1, 0), gfx::Color::white(), gfx::Color::white(), gfx::Color::fromWhite(1, 0)});
            mask->setLocations({0, 0.2, 0.8, 1.0});
            mask->setStartPoint({0.5, 0});
            mask->setEndPoint({0.5, 1});
            column->layer()->setMask(mask);
        }
        // updateFromDevice fills the ISO and the duration range together, so testing one tells
        // whether both are known. Before that the rulers wait, and updateFromDevice places them
        // itself.
        if (durationMax_ > durationMin_) {
            iso_duration_screen_vc::moveY(adjusterView1_, RulerScale::positionForValue(iso_, s,
                isoMin_, isoMax_));
            iso_duration_screen_vc::moveY(adjusterView2_, RulerScale::positionForValue(duration_, s,
                durationMin_, durationMax_));
        }
    }
    if (!isNotchPhone()) {
        // The two toggles are wide enough for their padlock beside the value's picture; on a
        // phone they flank the all-auto button at the bottom centre, on a tablet the ISO one and
        // the all-auto button sit at the bottom left and the duration one clear of the control
        // centre.
        const double toggleWidth = 72, side = 40;
        // On a phone 390 points wide the all-auto button runs from 175 to 215, the ISO toggle from
        // 95 to 167 and the duration toggle from 223 to 295. gestureRecognizerShouldBegin builds
        // its no-tap row from the two toggles' frames, so it follows changes made here.
        if (phone) {
            const double y = bounds.maxY() - 4 - side;
            const gfx::Rect all{bounds.midX() - side / 2, y, side, side};
            allAutoButton_->setFrame(all);
            isoAutoLockButton_->setFrame({all.minX() - 8 - toggleWidth, y, toggleWidth, side});
            durationAutoLockButton_->setFrame({all.maxX() + 8, y, toggleWidth, side});
        } else {
            // On a tablet, counted from the left edge, the ISO toggle takes 20 to 92 and the
            // all-auto button 112 to 152. The duration toggle ends 180 points short of the right
            // edge.
            const double y = bounds.maxY() - 20 - side;
            isoAutoLockButton_->setFrame({bounds.minX() + 20, y, toggleWidth, side});
            allAutoButton_->setFrame({bounds.minX() + 20 + toggleWidth + 20, y, side, side});
            durationAutoLockButton_->setFrame({bounds.maxX() - 180 - toggleWidth, y, toggleWidth, side});
        }
    }
}

void IsoDurationScreenVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    if (settings() && !settings_key::isoScreenVisited.isSet(*settings())) {
        OnboardingButtonsAnimation::offerOnFirstVisit(*this, *settings(), settings_key::isoScreenVisited, 3);
        // The visited key becomes set only if the guide was really offered. In that case a
        // remembered histogram is forgotten, and viewDidAppear does not put one up on this first
        // visit.
        if (settings_key::isoScreenVisited.isSet(*settings())) settings_key::histogramVisible.remove(*settings());
    }
    // The recognizers belong to this screen and keep their handlers, so a strong pointer in a
    // handler would form a cycle and the screen would never be destroyed.
    const std::weak_ptr<IsoDurationScreenVC> weakSelf = std::static_pointer_cast<IsoDurationScreenVC>(sharedThis());
    // The pans are attached to the halves they serve.
    for (const auto& [pan, isoSide] : {std::pair{isoPanGesture_, true}, std::pair{durationPanGesture_, false}}) {
        // One finger per pan; since each half has its own pan, two fingers can still drag both
        // rulers at the same time.
        pan->setMaximumNumberOfTouches(1);
        // A structured binding cannot be captured by name before C++20, hence the copy into iso.
        pan->addTarget([weakSelf, iso = isoSide](ui::GestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) self->panDetected(static_cast<ui::PanGestureRecognizer&>(recognizer), iso);
        });
        (isoSide ? leftContainerView_ : rightContainerView_)->addGestureRecognizer(pan);
    }
    for (const auto& [press, isoSide] : {std::pair{isoLongPressGesture_, true}, std::pair{durationLongPressGesture_, false}}) {
        press->addTarget([weakSelf, iso = isoSide](ui::GestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock())
                self->longPressDetected(static_cast<ui::LongPressGestureRecognizer&>(recognizer), iso);
        });
        (isoSide ? leftContainerView_ : rightContainerView_)->addGestureRecognizer(press);
    }
    mainTapGesture_->addTarget([weakSelf](ui::GestureRecognizer& recognizer) {
        if (const auto self = weakSelf.lock()) self->tapDetected(static_cast<ui::TapGestureRecognizer&>(recognizer));
    });
    // The tap belongs to the whole screen, not to a half, so a single recognizer serves both
    // sides. Its location is therefore read in the root view's coordinates.
    view()->addGestureRecognizer(mainTapGesture_);
    // The screen acts as delegate for all five recognizers. shouldReceiveTouch, the keep-out row
    // for taps and the simultaneous drags take effect only through this.
    const auto rules = std::static_pointer_cast<ui::GestureRecognizerDelegate>(std::static_pointer_cast<IsoDurationScreenVC>(sharedThis()));
    for (const std::shared_ptr<ui::GestureRecognizer>& recognizer :
         {std::static_pointer_cast<ui::GestureRecognizer>(mainTapGesture_), std::static_pointer_cast<ui::GestureRecognizer>(isoPanGesture_),
          std::static_pointer_cast<ui::GestureRecognizer>(durationPanGesture_), std::static_pointer_cast<ui::GestureRecognizer>(isoLongPressGesture_),
          std::static_pointer_cast<ui::GestureRecognizer>(durationLongPressGesture_)})
        recognizer->setDelegate(rules);
    // Applied before the screen is shown, so the bars do not flash at full size ahead of the entry
    // animation.
    prepareBarsForAppearance();
    const auto owner = std::static_pointer_cast<PreviewScreenButtonDelegate>(std::static_pointer_cast<IsoDurationScreenVC>(sharedThis()));
    // Through this delegate a press arrives at previewScreenButtonPressed. On a notched phone the
    // pointers are null and the loop does nothing.
    for (const auto& button : {isoAutoLockButton_, durationAutoLockButton_, allAutoButton_})
        if (button) button->delegate = owner;
}

void IsoDurationScreenVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Arms prepareForRemoval again, which runs once per appearance.
    removalPrepared_ = false;
    setCanTakeStatusUpdates(true);
    // Without animation, because the rulers should already stand at the camera's values when the
    // bars fade in below.
    updateFromDevice(false);
    // Present, whatever its value. The clipping preview wins over a remembered histogram.
    if (settings() && settings_key::highlightShadowAlertVisible.isSet(*settings())) {
        isHighlightAlertVisible_ = true;
        if (const auto camera = delegate_.lock()) camera->setIsoDurationHighlightShadowPreview(true);
    } else if (settings() && settings_key::histogramVisible.isSet(*settings()) && !histogramView_) {
        const double m = view()->bounds().midX();
        const bool phone = isPhone();
        auto display = std::make_shared<HistogramDisplay>(phone ? gfx::Rect{m - 110, 20, 220, 48} : gfx::Rect{m - 160, 40, 320, 72});
        // The stored number carries the kind as well as the presence: 2 means luminance, and
        // another stored value leaves the display's own default type.
        if (settings_key::histogramVisible.stored(*settings()) == 2) display->type = HistogramDisplay::Type::luminance;
        display->curvePush = 1;
        display->setAccessibilityLabel("Histogram");
        display->delegate = std::static_pointer_cast<HistogramDisplayDelegate>(std::static_pointer_cast<IsoDurationScreenVC>(sharedThis()));
        histogramView_ = display;
        view()->addSubview(display);
        // The controller has to know about the histogram before it can deliver frames for it; the
        // interval is the display's own. prepareForRemoval makes the matching call with false.
        if (const auto camera = delegate_.lock()) camera->setIsoDurationHistogramVisible(true, display->histogramTimerDuration);
        // The start state for showBars, which brings the histogram to full size and opacity. It
        // must be set before the animation starts, or there would be nothing to animate.
        display->setTransform(gfx::AffineTransform::scaling(0.9, 0.9));
        display->setAlpha(0);
    }
    const std::weak_ptr<IsoDurationScreenVC> weakSelf = std::static_pointer_cast<IsoDurationScreenVC>(sharedThis());
    ui::View::animate(0.5, 0, 0.8, 20,
                      iso_duration_screen_vc::Options::curveEaseOut | iso_duration_screen_vc::Options::beginFromCurrentState,
                      [weakSelf] { if (const auto self = weakSelf.lock()) self->showBars(); },
                      [weakSelf](bool) { if (const auto self = weakSelf.lock()) self->donateExposureScreenActivity(); });
    // What a screen reader says for the screen once it is shown.
    view()->setAccessibilityLabel("Exposure Screen");
}

void IsoDurationScreenVC::adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) {
    // The first controller that fits is kept for as long as it lives; a later parent takes over
    // only once that one is gone. A parent that does not implement the delegate interface leaves
    // delegate_ empty.
    if (!delegate_.expired()) return;
    if (auto served = std::dynamic_pointer_cast<IsoDurationScreenVCDelegate>(parent)) delegate_ = served;
}

// ---- Device state ----------------------------------------------------------------------------------

void IsoDurationScreenVC::updateFromDevice(bool animated) {
    const auto owner = delegate_.lock();
    if (!owner) return;
    // Done before the device is looked up, so the controls are configured even when there is no
    // current camera and the rest is skipped.
    owner->configureIsoDurationScreenControls(*this);
    const auto device = owner->currentVideoDevice();
    if (!device) return;
    if (const auto format = device->activeFormat()) {
        isoMin_ = static_cast<float>(format->minISO());
        isoMax_ = static_cast<float>(format->maxISO());
        // The ruler's short end is never longer than 1/8000 s: a format minimum of 1/5000 becomes
        // 1/8000, while one of 1/20000 stays as it is.
        durationMin_ = std::min(format->minExposureDuration(), 1.0 / 8000);
        durationMax_ = format->maxExposureDuration();
    }
    // A camera value outside the range, for example one left from another format, is pulled to the
    // nearest end so that it has a place on the ruler.
    iso_ = std::clamp(device->ISO(), isoMin_, isoMax_);
    duration_ = std::clamp(device->exposureDuration().seconds(), durationMin_, durationMax_);
    if (std::isnan(iso_)) iso_ = 100;
    if (std::isnan(duration_)) duration_ = 0.01666666667;
    const double h = columnHeight();
    const double isoY = RulerScale::positionForValue(iso_, h, isoMin_, isoMax_);
    const double durationY = RulerScale::positionForValue(duration_, h, durationMin_, durationMax_);
    const std::weak_ptr<IsoDurationScreenVC> weakSelf = std::static_pointer_cast<IsoDurationScreenVC>(sharedThis());
    const float isoNow = iso_;
    const double durationNow = duration_;
    ui::View::animate(animated ? 0.2 : 0, 0,
                      iso_duration_screen_vc::Options::allowUserInteraction | iso_duration_screen_vc::Options::beginFromCurrentState,
                      [weakSelf, isoY, durationY] {
                          const auto self = weakSelf.lock();
                          if (!self) return;
                          // The camera's own values: nothing is compensated or written here.
                          const bool isoAuto = self->isISOAuto_, durationAuto = self->isDurationAuto_;
                          // With both marks automatic the position handlers skip the branch that
                          // computes a value from the position and compensates the other one. They
                          // then only redraw ticks and labels from iso_ and duration_, which were
                          // set from the camera above.
                          self->isISOAuto_ = self->isDurationAuto_ = true;
                          self->setRulerY(true, isoY);
                          self->setRulerY(false, durationY);
                          // The real marks have to be restored before the block ends, because
                          // updateControls below reads them to choose colours and toggles.
                          self->isISOAuto_ = isoAuto;
                          self->isDurationAuto_ = durationAuto;
                      },
                      // The labels are the position handlers' by now: a drag begun during the
                      // move keeps the value it shows.
                      [weakSelf, isoNow, durationNow](bool) {
                          if (const auto self = weakSelf.lock()) {
                              // With both flags false nothing is written and no haptic plays.
                              self->isoRulerMoveFinished(false, false, isoNow);
                              self->durationRulerMoveFinished(false, false, durationNow);
                          }
                      });
    // Written before updateControls, which rebuilds the labels from the text they hold at that
    // moment and would otherwise recolour the old numbers.
    setText(mainLabel1_, iso_duration_screen_vc::isoText(iso_), mainLabel1Attributes_);
    setText(mainLabel2_, durationLabelText(duration_), mainLabel2Attributes_);
    // The camera's mode, not the remembered marks, has the last word on the display, and it may
    // change the marks as well.
    updateControls(device->exposureMode());
}

// The way to move a ruler with its consequences: first the position, then the handler that derives
// the value from it. Swapping the two would work out the value from the old position.
void IsoDurationScreenVC::setRulerY(bool isoSide, double y) {
    iso_duration_screen_vc::moveY(isoSide ? std::static_pointer_cast<ui::View>(adjusterView1_) : std::static_pointer_cast<ui::View>(adjusterView2_), y);
    if (isoSide) {
        isoRulerPositionChanged();
    } else {
        durationRulerPositionChanged();
    }
}

void IsoDurationScreenVC::moveIsoRuler(double y) {
    // Reports of the camera never move a ruler the user holds. A move runs the position handler,
    // as every move of a ruler does: the value label follows the camera.
    if (listenToISOScroll_ || isoPanGesture_->numberOfTouches() > 0) return;
    setRulerY(true, y);
}

void IsoDurationScreenVC::moveDurationRuler(double y) {
    // The same two conditions as for the ISO ruler, tested on this side alone: the camera may move
    // the duration ruler while the user drags ISO.
    if (listenToDurationScroll_ || durationPanGesture_->numberOfTouches() > 0) return;
    setRulerY(false, y);
}

// End of an animated move. The value is handed in instead of read from iso_, so the label shows
// what that particular move aimed at even if iso_ has changed since.
void IsoDurationScreenVC::isoRulerMoveFinished(bool showValue, bool haptic, float isoValue) {
    if (!isInWindow()) return;
    if (showValue) setText(mainLabel1_, iso_duration_screen_vc::isoText(isoValue),
                           mainLabel1Attributes_);
    if (haptic) selectionHaptic();
}

// The counterpart for duration. A partner that was merely compensated passes showValue as false
// and asks for the haptic only.
void IsoDurationScreenVC::durationRulerMoveFinished(bool showValue, bool haptic, double durationValue) {
    if (!isInWindow()) return;
    if (showValue) setText(mainLabel2_, durationLabelText(durationValue), mainLabel2Attributes_);
    if (haptic) selectionHaptic();
}

void IsoDurationScreenVC::isoRulerPositionChanged(std::optional<double> shownY) {
    // A glide passes the position seen on screen, because the layer's own position already holds
    // the glide's target. Other callers leave it out, and the layer's position counts.
    const double y = shownY.value_or(adjusterView1_->layer()->position().y);
    const double h = columnHeight();
    // An automatic ISO belongs to the camera, so its ruler position is not read back into iso_.
    // The range test also covers the time before updateFromDevice has filled the limits.
    if (!isISOAuto_ && isoMax_ > isoMin_) {
        const float old = iso_;
        iso_ = RulerScale::isoForPosition(y, h, isoMin_, isoMax_);
        if (isDurationAuto_) {
            // autoDuration_ runs on without the clamp and only duration_ is limited. Once the
            // duration is stuck at an end, dragging ISO back must first make up the excess before
            // the duration moves again, so the pair returns to where the drag began.
            autoDuration_ = RulerScale::compensated(autoDuration_, old, iso_);
            duration_ = std::clamp(autoDuration_, durationMin_, durationMax_);
            const double target = RulerScale::positionForValue(duration_, h, durationMin_, durationMax_);
            // The animation holds the ruler itself, so it does not depend on the screen staying
            // alive. It moves the partner with moveY, not setRulerY: running the partner's handler
            // here would work back towards this ruler.
            const auto ruler = adjusterView2_;
            ui::View::animate(0.1, 0,
                              iso_duration_screen_vc::Options::allowUserInteraction | iso_duration_screen_vc::Options::beginFromCurrentState, [ruler, target] {
                iso_duration_screen_vc::moveY(ruler, target);
                ruler->drawLines();
            });
            setText(mainLabel2_, durationLabelText(duration_), mainLabel2Attributes_);
        }
    }
    setText(mainLabel1_, iso_duration_screen_vc::isoText(iso_), mainLabel1Attributes_);
    // Both values are sent together, the compensated one included. Outside a drag, glide or crown
    // step the flag is off, and moving the ruler merely changes the display.
    if (listenToISOScroll_) {
        if (const auto owner = delegate_.lock()) owner->setCustomExposureWhileLocked(iso_, duration_);
    }
    adjusterView1_->drawLines();
}

// Mirror image of the ISO handler: the position gives the duration, and an automatic ISO is
// compensated through its own unclamped reference, autoIso_.
void IsoDurationScreenVC::durationRulerPositionChanged(std::optional<double> shownY) {
    const double y = shownY.value_or(adjusterView2_->layer()->position().y);
    const double h = columnHeight();
    if (!isDurationAuto_ && durationMax_ > durationMin_) {
        const double old = duration_;
        duration_ = RulerScale::durationForPosition(y, h, durationMin_, durationMax_);
        if (isISOAuto_) {
            autoIso_ = static_cast<float>(RulerScale::compensated(autoIso_, old, duration_));
            iso_ = std::clamp(autoIso_, isoMin_, isoMax_);
            const double target = RulerScale::positionForValue(iso_, h, isoMin_, isoMax_);
            const auto ruler = adjusterView1_;
            ui::View::animate(0.1, 0,
                              iso_duration_screen_vc::Options::allowUserInteraction | iso_duration_screen_vc::Options::beginFromCurrentState, [ruler, target] {
                iso_duration_screen_vc::moveY(ruler, target);
                ruler->drawLines();
            });
            setText(mainLabel1_, iso_duration_screen_vc::isoText(iso_), mainLabel1Attributes_);
        }
        // This sits inside the manual branch: as long as the duration is automatic, a moved ruler
        // refreshes its label and ticks but sends nothing to the camera.
        if (listenToDurationScroll_) {
            if (const auto owner = delegate_.lock()) owner->setCustomExposureWhileLocked(iso_, duration_);
        }
    }
    setText(mainLabel2_, durationLabelText(duration_), mainLabel2Attributes_);
    adjusterView2_->drawLines();
}

// Draws the fill between the bar's centre and the given position, leaving a 3 point gap at the
// centre. With centre 110, position 150 gives x 113 and width 37, and position 70 gives x 70 and
// width 37. At 112 the width would be -1, so it is held at 0.
void IsoDurationScreenVC::setOffsetFillFrame(double position, double centre) {
    if (position > centre) {
        indicatorFill2Layer_->setFrame({centre + 3, 0, std::max(0.0, position - (centre + 3)), 2});
    } else if (position < centre) {
        indicatorFill2Layer_->setFrame({position, 0, std::max(0.0, (centre - 3) - position), 2});
    } else {
        indicatorFill2Layer_->setFrame({centre, 0, 0, 2});
    }
}

// ---- Mode display ---------------------------------------------------------------------------------

void IsoDurationScreenVC::setToggle(const std::shared_ptr<PreviewScreenButton>& button, int stripSlot, PreviewButtonType kind,
                                    int stripRaw) {
    // On a notched phone the raw number goes to a slot of the controller's strip and the button
    // argument is ignored. Slots 1, 2 and 3 stand for ISO, all-auto and duration throughout this
    // class.
    if (isNotchPhone()) {
        const auto owner = delegate_.lock();
        if (const auto strip = owner ? owner->manualControlStrip() : nullptr) strip->setIsoDurationButton(stripSlot, stripRaw);
        return;
    }
    // An unchanged kind returns early, so frequent camera reports do not redraw the icon each
    // time.
    if (!button || button->buttonType == kind) return;
    button->buttonType = kind;
    button->updateIcon();
}

// A colour or font changed in the attribute members is not visible until the labels are built anew
// from them. The texts are read back from the labels, so this can run at any time after loadView.
void IsoDurationScreenVC::rebuildLabels() {
    setText(mainLabel1_, textOf(mainLabel1_), mainLabel1Attributes_);
    setText(postLabel1_, textOf(postLabel1_), postLabel1Attributes_);
    setText(mainLabel2_, textOf(mainLabel2_), mainLabel2Attributes_);
    setText(postLabel2_, textOf(postLabel2_), postLabel2Attributes_);
}

// Brings toggles, colours, labels and ticks in line with an exposure mode; it does not change the
// camera. Locked and custom show each value by its own mark, while other modes show both as
// automatic. Callers set the marks first, because they are read here.
void IsoDurationScreenVC::updateControls(capture::ExposureMode mode) {
    exposureMode_ = mode;
    for (const auto& mark : {indicator1_, indicator2_}) mark->setBackgroundColor(iso_duration_screen_vc::red());
    // An automatic value sends kUnlock to the strip and a manual one kLock; kAuto is for the
    // all-auto slot under continuous exposure.
    constexpr int kUnlock = 164, kLock = 11, kAuto = 10;
    if (mode == capture::ExposureMode::locked || mode == capture::ExposureMode::custom) {
        // A camera that holds its exposure with neither value marked manual here (one left custom
        // or locked before a switch to another camera, whose automatic exposure cleared the marks,
        // or locked on another screen) holds both: both show manual, as the camera does.
        if (isISOAuto_ && isDurationAuto_ && delegate_.lock()) {
            isISOAuto_ = isDurationAuto_ = false;
            if (settings()) {
                settings_key::isISOAuto.write(*settings(), false);
                settings_key::isDurationAuto.write(*settings(), false);
            }
        }
        setToggle(isoAutoLockButton_, 1, isISOAuto_ ? PreviewButtonType::isoAutoButton : PreviewButtonType::isoLockButton,
                  isISOAuto_ ? kUnlock : kLock);
        adjusterView1_->setTintColor(isISOAuto_ ? iso_duration_screen_vc::white() : orange());
        mainLabel1Attributes_.foregroundColor = isISOAuto_ ? iso_duration_screen_vc::white() : orange();
        postLabel1Attributes_.foregroundColor = isISOAuto_ ? iso_duration_screen_vc::subtitle() : orange().withAlphaComponent(0.6);
        setToggle(durationAutoLockButton_, 3,
                  isDurationAuto_ ? PreviewButtonType::durationAutoButton : PreviewButtonType::durationLockButton,
                  isDurationAuto_ ? kUnlock : kLock);
        adjusterView2_->setTintColor(isDurationAuto_ ? iso_duration_screen_vc::white() : orange());
        mainLabel2Attributes_.foregroundColor = isDurationAuto_ ? iso_duration_screen_vc::white() : orange();
        postLabel2Attributes_.foregroundColor = isDurationAuto_ ? iso_duration_screen_vc::subtitle() : orange().withAlphaComponent(0.6);
        // The all-auto control shows the lock for both of these modes, even if one value is still
        // automatic: the camera as a whole is no longer exposing by itself.
        setToggle(allAutoButton_, 2, PreviewButtonType::expososureLockButton, kLock);
        // Order matters: the attributes and tints above must be final before labels and ticks are
        // drawn from them.
        rebuildLabels();
        adjusterView1_->drawLines();
        adjusterView2_->drawLines();
        return;
    }
    if (mode == capture::ExposureMode::continuousAutoExposure) {
        // Set before the display work. A camera exposing by itself overrides whatever was marked
        // manual here.
        isISOAuto_ = isDurationAuto_ = true;
        setToggle(allAutoButton_, 2, PreviewButtonType::exposureAutoButton, kAuto);
        setToggle(isoAutoLockButton_, 1, PreviewButtonType::isoAutoButton, kUnlock);
        setToggle(durationAutoLockButton_, 3, PreviewButtonType::durationAutoButton, kUnlock);
    }
    mainLabel1Attributes_.foregroundColor = mainLabel2Attributes_.foregroundColor = iso_duration_screen_vc::white();
    postLabel1Attributes_.foregroundColor = postLabel2Attributes_.foregroundColor = iso_duration_screen_vc::subtitle();
    rebuildLabels();
    adjusterView1_->setTintColor(iso_duration_screen_vc::white());
    adjusterView2_->setTintColor(iso_duration_screen_vc::white());
    adjusterView1_->drawLines();
    adjusterView2_->drawLines();
    if (settings()) {
        settings_key::isISOAuto.write(*settings(), true);
        settings_key::isDurationAuto.write(*settings(), true);
    }
}

// Shows one side as held by the user: its toggle shrinks away and its ruler, value and unit turn
// orange. The other side's colours are untouched.
void IsoDurationScreenVC::showAdjustingState(bool isoSide) {
    const auto button = isoSide ? isoAutoLockButton_ : durationAutoLockButton_;
    if (button) {
        // A strong pointer, so the screen lives at least until this short animation has completed.
        const auto self = std::static_pointer_cast<IsoDurationScreenVC>(sharedThis());
        ui::View::animate(0.3, 0,
                          iso_duration_screen_vc::Options::curveEaseIn | iso_duration_screen_vc::Options::beginFromCurrentState,
                          [button] { button->layer()->setTransform(layers::Transform3D::scaling(0.01, 0.01, 1)); },
                          [button, self](bool) {
                              // The button is hidden only after it has shrunk. The timer started
                              // in panEnded unhides it and scales it back.
                              if (self->isInWindow()) button->setHidden(true);
                          });
    }
    (isoSide ? indicator1_ : indicator2_)->setBackgroundColor(iso_duration_screen_vc::red());
    const auto ruler = isoSide ? std::static_pointer_cast<RulerBar>(adjusterView1_) : std::static_pointer_cast<RulerBar>(adjusterView2_);
    ruler->setTintColor(orange());
    auto& value = isoSide ? mainLabel1Attributes_ : mainLabel2Attributes_;
    auto& unit = isoSide ? postLabel1Attributes_ : postLabel2Attributes_;
    value.foregroundColor = orange();
    unit.foregroundColor = orange().withAlphaComponent(0.6);
    rebuildLabels();
    // The lock icon is set while the toggle is shrinking, so that it comes back showing the manual
    // state. On a notched phone button is null and the strip's slot changes instead; 11 equals
    // kLock in updateControls.
    setToggle(button, isoSide ? 1 : 3, isoSide ? PreviewButtonType::isoLockButton : PreviewButtonType::durationLockButton, 11);
}

// ---- Pans ------------------------------------------------------------------------------------------

void IsoDurationScreenVC::panDetected(ui::PanGestureRecognizer& pan, bool isoSide) {
    switch (pan.state()) {
        case ui::GestureRecognizer::State::began: panBegan(pan, isoSide); break;
        case ui::GestureRecognizer::State::changed: panChanged(pan, isoSide); break;
        case ui::GestureRecognizer::State::ended:
        // A cancelled drag takes the same way out as a finished one; otherwise the device lock and
        // the listening flag would stay on.
        case ui::GestureRecognizer::State::cancelled: panEnded(pan, isoSide); break;
        default: break;
    }
}

// Restarts compensation from the values now shown. Without it a new adjustment would go on from an
// unclamped reference left by an earlier one, and the partner would jump.
void IsoDurationScreenVC::seedReferences() {
    autoDuration_ = duration_;
    autoIso_ = iso_;
}

void IsoDurationScreenVC::panBegan(ui::PanGestureRecognizer& pan, bool isoSide) {
    auto& flick = isoSide ? isoFlick_ : durationFlick_;
    // Catching a ruler in mid-glide: the slot is emptied before the animator stops, so the glide's
    // callbacks find it empty and do nothing. endListening then gives back the glide's lock, which
    // is taken anew below.
    if (flick) {
        const auto animator = std::exchange(flick, nullptr);
        animator->stopAnimation(true);
        endListening(isoSide);
    }
    (isoSide ? lastISOPanGestureTranslation_ : lastDurationPanGestureTranslation_) = pan.translation(view().get());
    seedReferences();
    if (isoSide) {
        isISOAuto_ = false;
        listenToISOScroll_ = true;
        // A timer left from the previous drag would otherwise bring the toggle back while this
        // drag is still under way.
        if (swipeEndedISOTimer_) swipeEndedISOTimer_->invalidate();
    } else {
        isDurationAuto_ = false;
        listenToDurationScroll_ = true;
        if (swipeEndedDurationTimer_) swipeEndedDurationTimer_->invalidate();
    }
    showAdjustingState(isoSide);
    // Read before this side's own flag is set. With two fingers down, the second drag finds the
    // partner holding the device and must not lock it again; endListening releases it in the same
    // manner.
    const bool partnerLocked = isoSide ? isLockedForDuration_ : isLockedForISO_;
    (isoSide ? isLockedForISO_ : isLockedForDuration_) = true;
    if (!partnerLocked) {
        if (const auto owner = delegate_.lock()) owner->isoDurationScreenLockDevice();
    }
    if (settings()) (isoSide ? settings_key::isISOAuto : settings_key::isDurationAuto).write(*settings(), false);
    const auto column = isoSide ? adjusterContainerView1_ : adjusterContainerView2_;
    const auto labels = isoSide ? labelContainerView1_ : labelContainerView2_;
    const auto mark = isoSide ? indicator1_ : indicator2_;
    const double shift = isoSide ? 1 : -1;
    // The held column swells; older systems swell it a little less on their own spring.
    const bool newerSpring = ui::Device::current()->isSystemVersionAtLeast(17);
    const double swell = newerSpring ? 1.15 : 1.1;
    const auto grab = [column, labels, mark, shift, swell] {
        column->setTransform(gfx::AffineTransform::translation(shift, 0).concatenating(gfx::AffineTransform::scaling(swell, swell)));
        // The labels move 2 points towards the middle of the screen, out of the growing ruler's
        // way. The mark is a sublayer of theirs, so the opposite shift keeps it over the ruler
        // while it widens from 8 to 12 points.
        labels->setTransform(layers::Transform3D::translation(2 * shift, 0, 0));
        mark->setTransform(layers::Transform3D::translation(-2 * shift, 0, 0));
        mark->setBounds({0, 0, 12, 2});
    };
    if (newerSpring) {
        ui::View::animateSpring(0.5, 0.4, 3, 0, iso_duration_screen_vc::Options::curveEaseIn | iso_duration_screen_vc::Options::beginFromCurrentState, grab);
    } else {
        ui::View::animate(0.5, 0, 0.8, 10, iso_duration_screen_vc::Options::curveEaseOut | iso_duration_screen_vc::Options::beginFromCurrentState, grab);
    }
    const auto ruler = isoSide ? std::static_pointer_cast<RulerBar>(adjusterView1_) : std::static_pointer_cast<RulerBar>(adjusterView2_);
    // The flag changes how the ticks are drawn, so it has to be set before drawLines runs in the
    // animation.
    ruler->doExpand = true;
    ui::View::animate(0.2, [ruler] { ruler->drawLines(); });
    if (const auto owner = delegate_.lock()) owner->removeTapFocusShape();
    // Turned on again at the end of panEnded; lifting the finger after a drag therefore does not
    // count as a tap to expose.
    mainTapGesture_->setEnabled(false);
    // The manual value shows at once, in the colours of a manual value.
    if (const auto owner = delegate_.lock()) {
        const auto device = owner->currentVideoDevice();
        // Only the display changes here. The camera leaves its automatic mode when the first
        // values are sent, and waiting for its report would show the old colours meanwhile.
        if (device && device->exposureMode() == capture::ExposureMode::continuousAutoExposure) updateControls(capture::ExposureMode::custom);
    }
}

// Each event moves the ruler by the finger's travel since the last one and lets setRulerY do the
// rest: value, compensation, label and camera.
void IsoDurationScreenVC::panChanged(ui::PanGestureRecognizer& pan, bool isoSide) {
    const auto t = pan.translation(view().get());
    auto& last = isoSide ? lastISOPanGestureTranslation_ : lastDurationPanGestureTranslation_;
    const double dy = t.y - last.y;
    last = t;
    const double h = columnHeight();
    const auto ruler = isoSide ? std::static_pointer_cast<ui::View>(adjusterView1_) : std::static_pointer_cast<ui::View>(adjusterView2_);
    const double c = ruler->center().y;
    const double g = c + dy;
    // g is where the ruler would be if it followed the finger exactly. Beyond either end it is
    // drawn nearer than that, as if pulled on elastic.
    if (g < RulerScale::top(h) || g > RulerScale::bottom(h)) {
        const double shown = RulerScale::rubberBanded(g, h);
        setRulerY(isoSide, shown);
        // Saves the hidden part of the overshoot in the baseline. Say g is 340 and the ruler is
        // shown at 315: last is set 25 points back, so the next event starts with dy 25 and
        // reaches 340 again. Without it the overshoot would shrink from event to event.
        last = {t.x, t.y - (g - shown)};
        return;
    }
    // Positive towards the middle of the screen on both sides: rightwards for the ISO ruler at the
    // left, leftwards for the duration ruler at the right.
    const double sideways = isoSide ? t.x : -t.x;
    setRulerY(isoSide, c + RulerScale::fineAdjusted(dy, sideways));
}

void IsoDurationScreenVC::endListening(bool isoSide) {
    (isoSide ? listenToISOScroll_ : listenToDurationScroll_) = false;
    bool& mine = isoSide ? isLockedForISO_ : isLockedForDuration_;
    const bool partner = isoSide ? isLockedForDuration_ : isLockedForISO_;
    // Makes repeated calls harmless: prepareForRemoval calls this for both sides whether or not a
    // drag was going on, and the device is unlocked only if this side really held it.
    if (!mine) return;
    mine = false;
    // While the other ruler is still being dragged or gliding, the device stays locked for it, and
    // that side's own call releases it.
    if (!partner) {
        if (const auto owner = delegate_.lock()) owner->isoDurationScreenUnlockDevice();
    }
}

// Four ways to finish: a fling glides on, a ruler past its end springs back, the presets setting
// snaps to a standard value, and otherwise the ruler stays where it is. Only the fling keeps the
// lock beyond this method; the others release it here.
void IsoDurationScreenVC::panEnded(ui::PanGestureRecognizer& pan, bool isoSide) {
    const double h = columnHeight();
    const double v = pan.velocity(view().get()).y;
    const auto rulerBar = isoSide ? std::static_pointer_cast<RulerBar>(adjusterView1_) : std::static_pointer_cast<RulerBar>(adjusterView2_);
    rulerBar->doExpand = false;
    const double top = RulerScale::top(h), bottom = RulerScale::bottom(h);
    const double c = rulerBar->center().y;
    const std::weak_ptr<IsoDurationScreenVC> weakSelf = std::static_pointer_cast<IsoDurationScreenVC>(sharedThis());
    if (RulerScale::isFlick(v)) {
        // A fling glides to the nearest standard value in the direction thrown.
        const auto aim = isoSide ? RulerScale::isoFlick(c, v, h, isoMin_, isoMax_)
                                   : RulerScale::durationFlick(c, v, h, durationMin_, durationMax_);
        const double target = aim.target;
        const auto snapped = aim.snapped;
        const bool atEnd = target <= top || target >= bottom;
        glideRuler(
            [rulerBar, target] { iso_duration_screen_vc::moveY(rulerBar,
                target); }, true, target - c, v,
            [weakSelf, isoSide, atEnd, snapped] {
                const auto self = weakSelf.lock();
                if (!self) return;
                auto& flick = isoSide ? self->isoFlick_ : self->durationFlick_;
                // An empty slot means that the glide was caught by a new drag or stopped for
                // removal. Whoever emptied it has also taken care of the lock, so nothing may be
                // done here.
                if (!flick) return;
                flick.reset();
                // The device takes the value the ruler settled on, then the lock goes.
                if (isoSide) {
                    self->isoRulerPositionChanged();
                } else {
                    self->durationRulerPositionChanged();
                }
                // Must come after the handler above: once listening is off the settled value would
                // no longer be sent, and once unlocked the device could not take it through this
                // path.
                self->endListening(isoSide);
                if (!self->isInWindow()) return;
                if (atEnd) softImpact();
                const auto& held = isoSide ? self->isoPanGesture_ : self->durationPanGesture_;
                // Writes the standard value itself, since the one computed back from a position
                // may round differently. If a finger is on the ruler again, its value must not be
                // overwritten.
                if (held->numberOfTouches() > 0 || !snapped) return;
                if (isoSide) {
                    setText(self->mainLabel1_,
                            iso_duration_screen_vc::isoText(static_cast<float>(*snapped)),
                            self->mainLabel1Attributes_);
                } else {
                    setText(self->mainLabel2_, durationLabelText(*snapped), self->mainLabel2Attributes_);
                }
            },
            [weakSelf, isoSide] {
                const auto self = weakSelf.lock();
                if (!self || !self->isInWindow() || !(isoSide ? self->isoFlick_ : self->durationFlick_)) return;
                const auto ruler = isoSide ? std::static_pointer_cast<ui::View>(self->adjusterView1_)
                                           : std::static_pointer_cast<ui::View>(self->adjusterView2_);
                // The layer itself already stands at the target; its presentation copy gives the
                // position on screen at this moment. With none there is nothing to follow in this
                // step.
                const auto shown = ruler->layer()->presentation();
                if (!shown) return;
                // The value, its label and the camera follow the glide (the lock is held until it
                // lands); the camera takes the settled value at the end.
                if (isoSide) {
                    self->isoRulerPositionChanged(shown->position().y);
                } else {
                    self->durationRulerPositionChanged(shown->position().y);
                }
            },
            &(isoSide ? isoFlick_ : durationFlick_));
    } else if (c < top || c > bottom) {
        // Brings a ruler pulled past its end back to that end.
        const double end = c < top ? top : bottom;
        ui::View::animate(0.2, 0,
                          (c < top ? iso_duration_screen_vc::Options::curveEaseOut : iso_duration_screen_vc::Options::curveEaseIn) | iso_duration_screen_vc::Options::allowUserInteraction | iso_duration_screen_vc::Options::beginFromCurrentState,
                          [weakSelf, isoSide, end] { if (const auto self = weakSelf.lock()) self->setRulerY(isoSide, end); });
        // Follows the animate call because setRulerY must run while listening is still on; only
        // then is the end value itself sent to the camera. The block is taken to run within that
        // call.
        endListening(isoSide);
    } else if (settings() && settings_key::standardPresets.read(*settings())) {
        // Here the lock goes first. The ruler is moved with moveY, without its handler, and the
        // result is sent once at the bottom with setCustomExposure, the call for an unlocked
        // device.
        endListening(isoSide);
        const double h2 = h;
        if (isoSide) {
            const float old = iso_;
            // The nearest standard value may lie outside the camera's range, so the result is
            // clamped again. With a maximum of 3072, for instance, a choice of 3200 would become
            // 3072.
            iso_ = std::clamp(RulerScale::nearestStandardISO(iso_, isoMin_, isoMax_), isoMin_, isoMax_);
            const double y = RulerScale::positionForValue(iso_, h2, isoMin_, isoMax_);
            const float now = iso_;
            ui::View::animate(0.2, 0,
                              iso_duration_screen_vc::Options::allowUserInteraction | iso_duration_screen_vc::Options::beginFromCurrentState,
                              [weakSelf, y] { if (const auto self = weakSelf.lock()) iso_duration_screen_vc::moveY(self->adjusterView1_, y); },
                              [weakSelf, now](bool) { if (const auto self = weakSelf.lock()) self->isoRulerMoveFinished(true, true, now); });
            // The handlers do not run on this path, so the compensation they would do is repeated
            // here, measured from the value before the snap.
            if (isDurationAuto_) {
                autoDuration_ = RulerScale::compensated(autoDuration_, old, iso_);
                duration_ = std::clamp(autoDuration_, durationMin_, durationMax_);
                const double dy = RulerScale::positionForValue(duration_, h2, durationMin_, durationMax_);
                const double d = duration_;
                ui::View::animate(0.1, 0,
                                  iso_duration_screen_vc::Options::allowUserInteraction | iso_duration_screen_vc::Options::beginFromCurrentState,
                                  [weakSelf, dy] { if (const auto self = weakSelf.lock()) iso_duration_screen_vc::moveY(self->adjusterView2_, dy); },
                                  [weakSelf, d](bool) { if (const auto self = weakSelf.lock()) self->durationRulerMoveFinished(false, true, d); });
            }
        } else {
            const double old = duration_;
            duration_ = std::clamp(RulerScale::nearestStandardDuration(duration_, durationMin_, durationMax_), durationMin_, durationMax_);
            const double y = RulerScale::positionForValue(duration_, h2, durationMin_, durationMax_);
            const double now = duration_;
            ui::View::animate(0.2, 0,
                              iso_duration_screen_vc::Options::allowUserInteraction | iso_duration_screen_vc::Options::beginFromCurrentState,
                              [weakSelf, y] { if (const auto self = weakSelf.lock()) iso_duration_screen_vc::moveY(self->adjusterView2_, y); },
                              [weakSelf, now](bool) { if (const auto self = weakSelf.lock()) self->durationRulerMoveFinished(true, true, now); });
            // As above with the roles exchanged: the snap changed the duration, so an automatic
            // ISO follows through its unclamped reference.
            if (isISOAuto_) {
                autoIso_ = static_cast<float>(RulerScale::compensated(autoIso_, old, duration_));
                iso_ = std::clamp(autoIso_, isoMin_, isoMax_);
                const double iy = RulerScale::positionForValue(iso_, h2, isoMin_, isoMax_);
                const float i = iso_;
                ui::View::animate(0.1, 0,
                                  iso_duration_screen_vc::Options::allowUserInteraction | iso_duration_screen_vc::Options::beginFromCurrentState,
                                  [weakSelf, iy] { if (const auto self = weakSelf.lock()) iso_duration_screen_vc::moveY(self->adjusterView1_, iy); },
                                  [weakSelf, i](bool) { if (const auto self = weakSelf.lock()) self->isoRulerMoveFinished(false, true, i); });
            }
        }
        // Sent once for both sides, after the snap and the compensation, so the camera gets a
        // matching pair instead of two partial changes.
        if (const auto owner = delegate_.lock()) owner->setCustomExposure(iso_, duration_);
    } else {
        // Nothing is sent here, as the drag has already delivered its last value. The ticks only
        // return from their expanded form, doExpand having been cleared above.
        ui::View::animate(0.5, 0,
                          iso_duration_screen_vc::Options::curveEaseOut | iso_duration_screen_vc::Options::allowUserInteraction | iso_duration_screen_vc::Options::beginFromCurrentState,
                          [rulerBar] { rulerBar->drawLines(); });
        endListening(isoSide);
    }
    const auto column = isoSide ? adjusterContainerView1_ : adjusterContainerView2_;
    const auto labels = isoSide ? labelContainerView1_ : labelContainerView2_;
    const auto mark = isoSide ? indicator1_ : indicator2_;
    // Undoes what grab did in panBegan, the mark's width included. A property added there needs
    // its counterpart here.
    const auto release = [column, labels, mark] {
        column->setTransform({});
        labels->setTransform(layers::Transform3D::identity());
        mark->setTransform(layers::Transform3D::identity());
        mark->setBounds({0, 0, 8, 2});
    };
    if (ui::Device::current()->isSystemVersionAtLeast(17)) {
        ui::View::animateSpring(0.7, 0.5, 0.5, 0, iso_duration_screen_vc::Options::curveEaseIn | iso_duration_screen_vc::Options::beginFromCurrentState, release);
    } else {
        ui::View::animate(1.0, 0, 0.7, 20, iso_duration_screen_vc::Options::curveEaseOut | iso_duration_screen_vc::Options::beginFromCurrentState, release);
    }
    auto& timer = isoSide ? swipeEndedISOTimer_ : swipeEndedDurationTimer_;
    // One timer per side, so drags in quick succession do not stack up. The toggle returns 0.75
    // seconds after the last of them.
    if (timer) timer->invalidate();
    timer = dispatch::Timer::scheduledTimer(0.75, false, [weakSelf, isoSide](dispatch::Timer&) {
        const auto self = weakSelf.lock();
        if (!self || !self->isInWindow() || self->isNotchPhone()) return;
        const auto button = isoSide ? self->isoAutoLockButton_ : self->durationAutoLockButton_;
        if (!button) return;
        // Unhidden while still scaled down, then grown back to full size; the other way round the
        // growth would not be seen.
        button->setHidden(false);
        ui::View::animate(0.2, 0,
                          iso_duration_screen_vc::Options::curveEaseOut | iso_duration_screen_vc::Options::beginFromCurrentState,
                          [button] { button->layer()->setTransform(layers::Transform3D::identity()); });
    });
    // Balances the disabling in panBegan and is reached from all four endings above.
    mainTapGesture_->setEnabled(true);
}

// ---- Toggles, long presses, tap, crown ---------------------------------------------------------------

void IsoDurationScreenVC::previewScreenButtonPressed(PreviewButtonType type) {
    const auto owner = delegate_.lock();
    const auto device = owner ? owner->currentVideoDevice() : nullptr;
    // False without a device, so a press then takes the branch for a camera that is not exposing
    // by itself.
    const bool continuous = device && device->exposureMode() == capture::ExposureMode::continuousAutoExposure;
    // mine is a reference to the pressed side's mark and partner a copy of the other. The camera's
    // mode changes only when the pair leaves or reaches fully automatic; while one value stays
    // manual, custom exposure goes on and only the display is updated.
    const auto toggle = [&](bool& mine, bool partner, const SettingsKey<bool>& key) {
        if (mine) {
            mine = false;
            // A value made manual holds from where it is.
            seedReferences();
            if (continuous && owner) {
                owner->setExposureMode(capture::ExposureMode::custom);
            } else {
                updateControls(capture::ExposureMode::custom);
            }
        } else {
            mine = true;
            // Both values automatic again, so the camera can take over exposure altogether. If the
            // partner is manual, this value goes back to being compensated instead.
            if (partner && owner) {
                owner->setExposureMode(capture::ExposureMode::continuousAutoExposure);
            } else {
                updateControls(capture::ExposureMode::custom);
            }
        }
        // mine refers to the member and holds the new state by now, so the stored setting matches
        // it in either direction.
        if (settings()) key.write(*settings(), mine);
    };
    switch (type) {
        case PreviewButtonType::isoAutoButton:
        case PreviewButtonType::isoLockButton: toggle(isISOAuto_, isDurationAuto_, settings_key::isISOAuto); return;
        case PreviewButtonType::durationAutoButton:
        case PreviewButtonType::durationLockButton: toggle(isDurationAuto_, isISOAuto_, settings_key::isDurationAuto); return;
        case PreviewButtonType::exposureAutoButton:
        case PreviewButtonType::expososureLockButton:
            // From automatic this button locks the exposure as it stands and marks both values
            // manual. From any other state it hands both back to the camera, even if only one was
            // manual.
            if (continuous) {
                isISOAuto_ = isDurationAuto_ = false;
                seedReferences();
                if (owner) owner->setExposureMode(capture::ExposureMode::locked);
                if (settings()) {
                    settings_key::isDurationAuto.write(*settings(), false);
                    settings_key::isISOAuto.write(*settings(), false);
                }
            } else {
                // Disabling the pans ends a drag under way, so it cannot go on sending manual
                // values while the camera is asked for automatic exposure.
                isoPanGesture_->setEnabled(false);
                durationPanGesture_->setEnabled(false);
                isISOAuto_ = isDurationAuto_ = true;
                if (owner) owner->setExposureMode(capture::ExposureMode::continuousAutoExposure);
                if (settings()) {
                    settings_key::isDurationAuto.write(*settings(), true);
                    settings_key::isISOAuto.write(*settings(), true);
                }
                // Without a device, or with one that has no custom exposure, the pans stay off
                // until setRulerDragsEnabled or another press turns them on.
                if (device && device->isExposureModeSupported(capture::ExposureMode::custom)) {
                    isoPanGesture_->setEnabled(true);
                    durationPanGesture_->setEnabled(true);
                }
            }
            return;
        default: return;
    }
}

// A long press on a half returns that half's value to automatic. It never makes a value manual, so
// pressing on an automatic side leaves its mark as it was.
void IsoDurationScreenVC::longPressDetected(ui::LongPressGestureRecognizer& press, bool isoSide) {
    const auto state = press.state();
    if (state == ui::GestureRecognizer::State::ended || state == ui::GestureRecognizer::State::cancelled) {
        mainTapGesture_->setEnabled(true);
        return;
    }
    if (state != ui::GestureRecognizer::State::began) return;
    (isoSide ? isISOAuto_ : isDurationAuto_) = true;
    // The same finger's lifting would otherwise be able to count as a tap and set an exposure
    // point. The tap returns when the press ends or is cancelled.
    mainTapGesture_->setEnabled(false);
    const bool partner = isoSide ? isDurationAuto_ : isISOAuto_;
    const auto owner = delegate_.lock();
    // The same rule as in the toggles: continuous exposure only if both are now automatic,
    // otherwise custom exposure with this value following the other.
    if (partner && owner) {
        owner->setExposureMode(capture::ExposureMode::continuousAutoExposure);
    } else {
        updateControls(capture::ExposureMode::custom);
    }
    const auto half = isoSide ? leftContainerView_ : rightContainerView_;
    // The location is taken in the half's own coordinates because the pulse is drawn inside it;
    // the half clips, so the pulse does not spill onto the other side.
    const auto at = press.location(half.get());
    showFadingPulse(*half, at);
    ui::NotificationFeedbackGenerator generator;
    app::hapticSuccess(generator);
    if (settings()) (isoSide ? settings_key::isISOAuto : settings_key::isDurationAuto).write(*settings(), true);
}

void IsoDurationScreenVC::tapDetected(ui::TapGestureRecognizer& tap) {
    if (tap.state() != ui::GestureRecognizer::State::ended) return;
    const auto root = view();
    // The camera controller works in the preview's portrait frame; the screen may be turned.
    const auto point = orientation_mapping::pointInPreview(tap.location(root.get()), root->bounds().size,
                                                           orientation_mapping::currentInterfaceOrientation());
    if (const auto owner = delegate_.lock()) owner->isoDurationScreenTapToExpose(point);
    // The camera exposes once for the point and holds: both values are the camera's now, and its
    // reports move the rulers.
    isISOAuto_ = false;
    // Both marks are cleared in memory only. Nothing is written to the settings here, unlike for a
    // drag or a toggle.
    isDurationAuto_ = false;
}

// ---- Gesture rules -------------------------------------------------------------------------------

bool IsoDurationScreenVC::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    const auto root = view();
    // A tap that just misses a toggle should not set an exposure point. The row spans the ISO
    // toggle to the duration toggle with 12 points around: toggles from 95 to 295, 40 high, give a
    // row from 83 to 307, 64 high. On a notched phone there are no buttons to protect.
    if (&recognizer == mainTapGesture_.get()) {
        if (isNotchPhone() || !isoAutoLockButton_ || !durationAutoLockButton_) return true;
        const auto first = isoAutoLockButton_->frame();
        const auto last = durationAutoLockButton_->frame();
        const gfx::Rect row{first.minX() - 12, first.minY() - 12, last.maxX() - first.minX() + 24, first.height() + 24};
        return !row.contains(recognizer.location(root.get()));
    }
    // Both comparisons are strict, so a press exactly on the middle line starts neither side.
    if (&recognizer == isoLongPressGesture_.get()) return recognizer.location(root.get()).x < root->bounds().midX();
    if (&recognizer == durationLongPressGesture_.get()) return recognizer.location(root.get()).x > root->bounds().midX();
    return true;
}

bool IsoDurationScreenVC::shouldReceiveTouch(ui::GestureRecognizer&, const ui::Touch& touch) {
    const auto touched = touch.view();
    // Touches on the histogram or its subviews are left to the histogram itself; otherwise using
    // it would also drag a ruler or set an exposure point.
    return !(histogramView_ && touched && touched->isDescendantOf(histogramView_.get()));
}

// Needed for dragging both rulers at once, one finger each. The flags isLockedForISO_ and
// isLockedForDuration_ exist for that case.
bool IsoDurationScreenVC::shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) { return true; }

// One crown step, the duration ruler alone. It passes through the same handler as a drag, so an
// automatic ISO is compensated along the way.
void IsoDurationScreenVC::adjustDuration(double crownDelta) {
    const double h = columnHeight();
    bool hitEdge = false;
    const double target = crownTarget(adjusterView2_->center().y, crownDelta, RulerScale::top(h), RulerScale::bottom(h), hitEdge);
    const auto owner = delegate_.lock();
    if (hitEdge && owner) owner->isoDurationScreenCrownDidHitEdge();
    // The crown makes the duration manual first, as a drag does.
    if (isDurationAuto_) {
        isDurationAuto_ = false;
        // Only on the change from automatic to manual: later steps go on with the same unclamped
        // reference, so turning the crown back leads the ISO back as well.
        seedReferences();
        if (settings()) settings_key::isDurationAuto.write(*settings(), false);
    }
    // Lock, listen, move, stop listening, unlock: the value is sent by the handler inside the
    // animate call, so this works only in this order and because the block runs before animate
    // returns.
    if (owner) owner->isoDurationScreenLockDevice();
    listenToDurationScroll_ = true;
    const std::weak_ptr<IsoDurationScreenVC> weakSelf = std::static_pointer_cast<IsoDurationScreenVC>(sharedThis());
    ui::View::animate(0.2, 0,
                      iso_duration_screen_vc::Options::allowUserInteraction | iso_duration_screen_vc::Options::beginFromCurrentState,
                      [weakSelf, target] { if (const auto self = weakSelf.lock()) self->setRulerY(false, target); });
    listenToDurationScroll_ = false;
    if (owner) owner->isoDurationScreenUnlockDevice();
}

void IsoDurationScreenVC::cancelAdjustment(bool closingOverlay) {
    // Nothing more reaches the camera from a ruler, a glide still under way included.
    listenToISOScroll_ = false;
    listenToDurationScroll_ = false;
    // A drag in progress ends; rulers the camera cannot serve stay blocked.
    for (const auto& pan : {isoPanGesture_, durationPanGesture_}) {
        // The previous state is remembered and restored instead of simply switching the pan on, so
        // a pan that was off stays off.
        const bool enabled = pan->isEnabled();
        pan->setEnabled(false);
        pan->setEnabled(enabled);
    }
    if (closingOverlay && isHighlightAlertVisible_) {
        // Cleared so that prepareForRemoval does not switch the preview off a second time.
        isHighlightAlertVisible_ = false;
        if (const auto camera = delegate_.lock()) camera->setIsoDurationHighlightShadowPreview(false);
    }
}

void IsoDurationScreenVC::prepareForRemoval(bool /*animated*/) {
    // May be called more than once for the same departure; the flag lets only the first call
    // through until viewDidAppear clears it.
    if (removalPrepared_) return;
    removalPrepared_ = true;
    setCanTakeStatusUpdates(false);
    // A glide in flight stops; the device is let go.
    for (auto* flick : {&isoFlick_, &durationFlick_}) {
        // The slot is emptied before the animator stops, as in panBegan, so the glide's completion
        // does not send a final value.
        if (const auto animator = std::exchange(*flick, nullptr)) animator->stopAnimation(true);
    }
    // Both sides, whichever was active; a side that does not hold the device only has its
    // listening flag cleared.
    endListening(true);
    endListening(false);
    for (const auto& timer : {swipeEndedISOTimer_, swipeEndedDurationTimer_})
        if (timer) timer->invalidate();
    // The screen goes back to the state it appears from, the histogram shrinking away with it.
    const std::weak_ptr<IsoDurationScreenVC> weakSelf = std::static_pointer_cast<IsoDurationScreenVC>(sharedThis());
    ui::View::animate(0.2, 0, iso_duration_screen_vc::Options::curveEaseIn | iso_duration_screen_vc::Options::beginFromCurrentState,
                      [weakSelf] {
                          const auto self = weakSelf.lock();
                          if (!self) return;
                          // Shares its target state with viewDidLoad, so the bars leave the way
                          // they came. The histogram is handled separately because showBars
                          // restores it but prepareBarsForAppearance does not hide it.
                          self->prepareBarsForAppearance();
                          if (self->histogramView_) {
                              self->histogramView_->setTransform(gfx::AffineTransform::scaling(0.9, 0.9));
                              self->histogramView_->setAlpha(0);
                          }
                      },
                      [weakSelf](bool) {
                          const auto self = weakSelf.lock();
                          // The histogram is removed only after it has faded out. If the screen
                          // has left its window by then, it goes together with the view tree.
                          if (!self || !self->isInWindow() || !self->histogramView_) return;
                          self->histogramView_->removeFromSuperview();
                          self->histogramView_.reset();
                      });
    if (histogramView_) {
        // Sent at once and not after the fade, so the controller need not produce frames for a
        // histogram that is disappearing. histogramView_ is still set here, as the completion
        // above clears it.
        if (const auto camera = delegate_.lock()) camera->setIsoDurationHistogramVisible(false, histogramView_->histogramTimerDuration);
    }
    // Turned on by viewDidAppear; this is the matching switch-off, unless cancelAdjustment has
    // already done it.
    if (!isHighlightAlertVisible_) return;
    if (const auto camera = delegate_.lock()) camera->setIsoDurationHighlightShadowPreview(false);
}

// ---- Quick guide ----------------------------------------------------------------------------------

std::vector<std::shared_ptr<ui::View>> IsoDurationScreenVC::onboardingButtons() const {
    // The order is ISO, duration, all-auto. On a notched phone all three entries are null, so
    // whoever uses the list has to expect that.
    return {isoAutoLockButton_, durationAutoLockButton_, allAutoButton_};
}

void IsoDurationScreenVC::controlsBackAfterGuide() {
    // The guide may leave the controls in a different state; the controller sets them up again
    // with the same call that starts updateFromDevice.
    if (const auto owner = delegate_.lock()) owner->configureIsoDurationScreenControls(*this);
}

// ---- The histogram's side -------------------------------------------------------------------------

void IsoDurationScreenVC::pauseHistogramTimer() {
    // The timer belongs to the controller; the histogram reaches it only through this screen.
    if (const auto owner = delegate_.lock()) owner->pauseIsoDurationHistogramTimer();
}

void IsoDurationScreenVC::resumeHistogramTimer() {
    if (const auto owner = delegate_.lock()) owner->startIsoDurationHistogramTimer();
    if (settings()) {
        const bool luminance = histogramView_ && histogramView_->type == HistogramDisplay::Type::luminance;
        // Writing the key also records that a histogram is wanted: viewDidAppear shows one
        // whenever the key is present. The value is 2 for luminance and 1 for anything else, as
        // read back there.
        settings_key::histogramVisible.write(*settings(), luminance ? 2 : 1);
    }
}

void IsoDurationScreenVC::histogramTypeChanged(int type) {
    // The display's own number is stored unchanged, so it has to agree with the rule that 2 is
    // luminance when viewDidAppear restores it.
    if (settings()) settings_key::histogramVisible.write(*settings(), type);
}
