/*
 * Runs the white-balance screen: two sliding rulers for temperature and tint, a preset wheel, a
 * lock button, a histogram and a gray card. A ruler's position is the source of the values:
 * observers on the two ruler layers turn each move into wb_ or tint_, refresh the labels and,
 * while listenToScroll_ is set, send both values to the camera delegate. A drag must lock the
 * device before it moves a ruler and unlock it when the motion ends. Values from the device come
 * the other way, through setAdjusterPositions() and updateControls(). viewDidAppear() installs the
 * observers and prepareForRemoval() takes them off.
 */
#include "manual_screens/WhiteBalanceScreenVC.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/Font+Features.h"
#include "common/SettingsKey.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/OnboardingButtonsAnimation.h"
#include "manual_screens/PreviewCaption.h"
#include "manual_screens/RestrictionPan.h"
#include "manual_screens/ScreenActivity.h"
#include "manual_screens/ScreenPulse.h"
#include "manual_screens/StripButtons.h"
#include "manual_screens/TemperatureRulerBar.h"
#include "manual_screens/TintRulerBar.h"
#include "manual_screens/ZoomPinch.h"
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
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/TextLayer.h"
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
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace white_balance_screen_vc {

using Options = ui::ViewAnimationOptions;
// In points per second. The release has to be faster than this, in either direction, to count as a
// flick; exactly 100 does not.
constexpr double kFlickSpeed = 100;
// Half the width of the zone around tint 0, in points of ruler travel: the ruler can catch while
// its centre is less than 8 points from the middle.
constexpr double kSnapBand = 8;
// The counter is compared with <= and starts at 0, so the values 0 to 29 hold the ruler for 30
// drag updates and the next one lets it go.
constexpr int kSnapHoldUpdates = 29;
// The preset plate widens and narrows on a heavily damped spring: it never overshoots its width.
constexpr double kPickerDamping = 7;
// Three quarters of a turn lays the upright wheel on its side. With the further quarter turn that
// viewForRow() gives the row buttons, it adds up to a full turn.
constexpr double kPickerTurn = 3 * std::numbers::pi / 2;

// Setting a view's transform replaces the one before. The picker therefore takes its scale and its
// turn in one piece; a plain scaling would stand the wheel upright again.
gfx::AffineTransform pickerTransform(double scale) {
    return gfx::AffineTransform::scaling(scale, scale).concatenating(gfx::AffineTransform::rotation(kPickerTurn));
}

}  // namespace white_balance_screen_vc

// Numbers outside 0...5 give no preset, so a stray stored number is never cast to the enumeration.
std::optional<WhiteBalanceScreenVC::WhiteBalancePreset> WhiteBalanceScreenVC::presetFromRaw(int raw) {
    if (raw < 0 || raw > 5) return std::nullopt;
    return static_cast<WhiteBalancePreset>(raw);
}

// Each limit belongs to the row below it: 3600 K gives row 0, 3601 K row 1 and 5000 K row 2. Above
// 6500 K everything falls into row 4, so the result is a valid index for the five rows.
int WhiteBalanceScreenVC::presetRow(float t) {
    if (t <= 3600) return 0;
    if (t <= 4600) return 1;
    if (t <= 5600) return 2;
    if (t <= 6500) return 3;
    return 4;
}

// Turns the centre of the ruler into kelvin. With a column of 400 points, a centre at -200 gives
// 2000 K, at 200 gives 6000 K and at 600 gives 10000 K. The result is a whole number, and
// positions past an end read as that end. A column without height returns 2000 instead of dividing
// by zero.
float WhiteBalanceScreenVC::temperature(double y, double h) {
    if (h <= 0) return 2000;
    const double t = std::round((0.5 * y + 0.25 * h) / h * 8000 + 2000);
    return static_cast<float>(std::clamp(t, 2000.0, 10000.0));
}

// Works like temperature(), along the width and with the sign turned round: at a width of 160, a
// centre at -80 gives +150, at 80 gives 0 and at 240 gives -150. The value is rounded and limited
// before the sign changes. A width of zero returns 0.
float WhiteBalanceScreenVC::tintValue(double x, double w) {
    if (w <= 0) return 0;
    const float b = std::round(static_cast<float>((0.5 * x + 0.25 * w) / w * 300 - 150));
    // Never a negative zero: the label reads "0".
    return -std::clamp(b, -150.0f, 150.0f) + 0.0f;
}

// The inverse of temperature(): 6000 K in a 400-point column gives 2 * (200 - 100) = 200. Nothing
// is limited here, so a value outside 2000...10000 K lands beyond the ends of the travel.
double WhiteBalanceScreenVC::temperatureCentre(float t, double h) { return 2 * ((t - 2000.0) / 8000.0 * h - 0.25 * h); }

// The inverse of tintValue(): at a width of 160, tint 150 gives -80 and tint 0 gives 80, the
// middle of the container. It does not limit its input either.
double WhiteBalanceScreenVC::tintCentre(float value, double w) { return 2 * ((150.0 - value) / 300.0 * w - 0.25 * w); }

WhiteBalanceScreenVC::WhiteBalanceScreenVC(bool notchPhone)
    : ManualScreenVC(notchPhone, false),
      containerView_(ui::View::make()),
      adjusterContainerView_(ui::View::make()),
      adjusterView_(TemperatureRulerBar::make()),
      indicator_(layers::Layer::make()),
      labelContainerView_(layers::Layer::make()),
      mainLabel_(layers::TextLayer::make()),
      postLabel_(layers::TextLayer::make()),
      centerAdjusterDot_(layers::Layer::make()),
      adjusterContainerView2_(ui::View::make()),
      adjusterView2_(TintRulerBar::make()),
      indicator2_(layers::Layer::make()),
      labelContainerView2_(layers::Layer::make()),
      mainLabel2_(layers::TextLayer::make()),
      mainTapGesture_(std::make_shared<ui::TapGestureRecognizer>()),
      panGesture_(std::make_shared<ui::PanGestureRecognizer>()),
      longPressGesture_(std::make_shared<ui::LongPressGestureRecognizer>()),
      pinchGesture_(std::make_shared<ui::PinchGestureRecognizer>()) {
    // The screen's own buttons and picker (on a notched phone the control strip has them).
    if (isNotchPhone()) return;
    // On a notched phone the constructor has returned by now and these five members stay null.
    // Code that runs on both kinds of device has to test them before use.
    horizontalPickerButton_ = makeButton(PreviewButtonType::whiteBalancePresetsButton);
    horizontalPicker_ = ui::PickerView::make();
    lockUnlockButton_ = makeButton(PreviewButtonType::focusAutoButton);
    wbManualButton_ = makeButton(PreviewButtonType::whiteBalanceManualButton);
    histogramButton_ = makeButton(PreviewButtonType::whiteBalanceHistogramButton);
}

WhiteBalanceScreenVC::~WhiteBalanceScreenVC() = default;

// One pan recognizer serves both rulers, so switching it off stops tint drags as well as
// temperature drags.
void WhiteBalanceScreenVC::setTemperatureDragsEnabled(bool enabled) {
    if (panGesture_) panGesture_->setEnabled(enabled);
}

void WhiteBalanceScreenVC::setPresetButtonsAvailable(bool available) {
    setButtonAvailable(horizontalPickerButton_, available);
    setButtonAvailable(wbManualButton_, available);
}

void WhiteBalanceScreenVC::setLockButtonAvailable(bool available) { setButtonAvailable(lockUnlockButton_, available); }

void WhiteBalanceScreenVC::closeGrayCard() {
    // Asks the card to close but keeps the reference. manualWBVC_ is cleared in
    // manualWBScreenDidCancel() or prepareForRemoval().
    if (manualWBVC_) manualWBVC_->close();
}

void WhiteBalanceScreenVC::setGrayCardTakesTouches(bool takes) {
    if (manualWBVC_) manualWBVC_->view()->setUserInteractionEnabled(takes);
}

void WhiteBalanceScreenVC::showHistogramFrame(std::shared_ptr<imaging::Image> frame) {
    // Frames that arrive while no display exists are dropped.
    if (histogramView_) histogramView_->setImageRef(std::move(frame));
}

std::vector<std::shared_ptr<ui::GestureRecognizer>> WhiteBalanceScreenVC::adjustingGestures() const {
    return {panGesture_, pinchGesture_};
}

// Both lengths come from the bounds, which a transform does not change. The frame would grow while
// expandRuler() enlarges a container, and the same ruler position would then stand for another
// value.
double WhiteBalanceScreenVC::containerHeight() const { return adjusterContainerView_->bounds().size.height; }
double WhiteBalanceScreenVC::containerWidth() const { return adjusterContainerView2_->bounds().size.width; }

// Leaves out the buttons that do not exist. On a notched phone the list is empty, and the loops
// over it do nothing.
std::vector<std::shared_ptr<ui::View>> WhiteBalanceScreenVC::buttons() const {
    std::vector<std::shared_ptr<ui::View>> all;
    for (const auto& button : {histogramButton_, wbManualButton_, lockUnlockButton_, horizontalPickerButton_})
        if (button) all.push_back(button);
    return all;
}

void WhiteBalanceScreenVC::adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) {
    // The first delegate is kept for as long as it lives. A new parent is considered when that one
    // has gone, and a parent that does not implement the delegate's interface changes nothing.
    if (!delegate_.expired()) return;
    if (auto served = std::dynamic_pointer_cast<WhiteBalanceScreenVCDelegate>(parent)) delegate_ = served;
}

// ---- Structure and layout -------------------------------------------------------------------------

void WhiteBalanceScreenVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setClipsToBounds(true);
    root->setInsetsLayoutMarginsFromSafeArea(false);
    containerView_->setBackgroundColor(gfx::Color::clear());
    root->addSubview(containerView_);
    const double scale = ui::Screen::main()->scale();
    // Both rulers are built alike: a container holds the long ruler view and, added after it and
    // so drawn above it, the layer box with the number and the red mark.
    for (const auto& [container, ruler, box] :
         {std::tuple{adjusterContainerView_, std::static_pointer_cast<ui::View>(adjusterView_), labelContainerView_},
          std::tuple{adjusterContainerView2_, std::static_pointer_cast<ui::View>(adjusterView2_), labelContainerView2_}}) {
        // The label boxes start 11 points in, beyond the 8-point thickness of the containers, so
        // clipping would cut them off. What shows is limited by the fade masks instead, which are
        // 80 points across.
        container->setClipsToBounds(false);
        container->setBackgroundColor(gfx::Color::clear());
        // A drag anywhere, the rulers included, reaches the screen's pan.
        container->setUserInteractionEnabled(false);
        root->addSubview(container);
        container->addSubview(ruler);
        container->layer()->addSublayer(box);
    }
    for (const auto& mark : {indicator_, indicator2_}) {
        mark->setMasksToBounds(false);
        mark->setBorderWidth(0.4);
        mark->setBorderColor(gfx::Color::fromWhite(0, 0.5));
    }
    // In the coordinates of the label box, which starts at 11: the mark therefore covers 0 to 8 in
    // the container, right across the ruler. Its height from 23 to 25 is the middle of the
    // 48-point box and so of the column.
    indicator_->setFrame({-11, 23, 8, 2});
    labelContainerView_->addSublayer(indicator_);
    for (const auto& label : {mainLabel_, postLabel_}) {
        label->setAlignmentMode(layers::TextLayerAlignment::left);
        label->setContentsScale(scale);
        labelContainerView_->addSublayer(label);
    }
    PreviewCaption::addShadow(*postLabel_);
    // The same arrangement for the tint: 19 to 21 is the middle of the 40-point box, and -11 takes
    // the mark back over the ruler.
    indicator2_->setFrame({19, -11, 2, 8});
    labelContainerView2_->addSublayer(indicator2_);
    mainLabel2_->setAlignmentMode(layers::TextLayerAlignment::center);
    mainLabel2_->setContentsScale(scale);
    labelContainerView2_->addSublayer(mainLabel2_);

    if (!isNotchPhone()) {
        const auto delegateSelf = std::static_pointer_cast<PreviewScreenButtonDelegate>(self());
        for (const auto& button : {horizontalPickerButton_, lockUnlockButton_, wbManualButton_, histogramButton_})
            button->delegate = delegateSelf;
        horizontalPicker_->setDelegate(std::static_pointer_cast<ui::PickerViewDelegate>(self()));
        horizontalPicker_->setDataSource(std::static_pointer_cast<ui::PickerViewDataSource>(self()));
        horizontalPicker_->setBackgroundColor(gfx::Color::clear());
        root->addSubview(horizontalPickerButton_);
        // Added after its button, so the wheel lies on top of the button, which serves as its
        // plate.
        root->addSubview(horizontalPicker_);
        root->addSubview(lockUnlockButton_);
        root->addSubview(wbManualButton_);
        root->addSubview(histogramButton_);
    }

    const bool phone = isPhone();
    // On a phone the column is 100 points shorter than the short side of the screen, for example
    // 290 on a screen 390 wide. Taking the smaller side makes the length the same in portrait and
    // landscape.
    const double s = phone ? std::min(ui::Screen::main()->bounds().size.width,
                                      ui::Screen::main()->bounds().size.height) - 100
                           : 400;
    const double tintWidth = phone ? 160 : 320;
    // Each ruler is twice as long as its container. At the low end of the travel, with the centre
    // at -0.5 s, the ruler reaches from -1.5 s to 0.5 s, so its last line stands exactly at the
    // mark in the middle.
    adjusterView_->setFrame({0, 0, 10, 2 * s});
    adjusterView2_->setFrame({0, 0, 2 * tintWidth, 10});
    // The containers get their size here and their place in viewDidLayoutSubviews(), which sets
    // the centres and never the size.
    adjusterContainerView_->setBounds({0, 0, 8, s});
    adjusterContainerView2_->setBounds({0, 0, tintWidth, 8});
    // The masks are far wider than the 8-point containers because they have to let the labels
    // beside the rulers through. The tint mask also starts 8 points above the container; otherwise
    // the dot, which sits at -6, would be cut away.
    adjusterContainerView_->layer()->setMask(fadeMask({0, 0, 80, s}, true));
    adjusterContainerView2_->layer()->setMask(fadeMask({0, -8, tintWidth, 80}, false));
    labelContainerView_->setFrame({11, (s - 48) / 2, 60, 48});
    labelContainerView2_->setFrame({tintWidth / 2 - 20, 11, 40, 16});
    // The dot at tint 0 rides on the tint ruler, in the middle of its length.
    centerAdjusterDot_->setFrame({tintWidth - 1.5, -6, 3, 3});
    centerAdjusterDot_->setCornerRadius(1.5);
    centerAdjusterDot_->setBackgroundColor(gfx::Color::white());
    centerAdjusterDot_->setContentsScale(scale);
    centerAdjusterDot_->setBorderWidth(0.2);
    centerAdjusterDot_->setBorderColor(gfx::Color::fromWhite(0, 0.8));
    adjusterView2_->layer()->addSublayer(centerAdjusterDot_);
    const double labelX = phone ? 2 : 4;
    mainLabel_->setFrame({labelX, 15, 60, 18});
    postLabel_->setFrame({labelX, 30, phone ? 52.0 : 56.0, 14});
    mainLabel2_->setFrame({0, 0, 42, 20});
    // The width of the closed plate. closePresetPicker() returns to the same 80 or 120 points.
    horizontalPickerButtonWidth_ = phone ? 80 : 120;

    for (auto* attributes : {&mainLabelAttributes_, &postLabelAttributes_, &tintLabelAttributes_}) {
        attributes->foregroundColor = gfx::Color::white();
        attributes->strokeColor = gfx::Color::fromWhite(0, 1);
    }
    mainLabelAttributes_.strokeWidth = -0.8;
    mainLabelAttributes_.kern = -0.8;
    postLabelAttributes_.strokeWidth = -0.5;
    postLabelAttributes_.kern = -0.2;
    tintLabelAttributes_.strokeWidth = -0.8;
    tintLabelAttributes_.kern = -0.6;
    // Has to run before the first string is made, because the string is built from the attributes
    // as they are at that moment.
    applyFonts();
    postLabel_->setAttributedString(gfx::AttributedString("kelvin", postLabelAttributes_));
    // The wheel stays out of sight until openPresetPicker() or restorePresetPicker() shows it.
    if (horizontalPicker_) horizontalPicker_->setHidden(true);
    for (const auto& button : {histogramButton_, lockUnlockButton_}) {
        if (!button) continue;
        ui::View::animate(0.2, [button] { button->setNormalBackground(); });
    }
}

// Changes the attributes but not the texts on screen; a caller with labels already showing has to
// follow it with setLabelTexts(), as traitCollectionDidChange() does. With large text the number's
// frame starts 2 points higher, to go with the bigger font.
void WhiteBalanceScreenVC::applyFonts() {
    const bool large = largeText(traitCollection());
    const double mainSize = large ? 19 : 16;
    const double postSize = large ? 15 : 14;
    auto frame = mainLabel_->frame();
    frame.origin.y = large ? 13 : 15;
    mainLabel_->setFrame(frame);
    mainLabelAttributes_.font = app::withMonospacedDigits(screenFont(mainSize));
    postLabelAttributes_.font = app::withSmallCaps(screenFont(postSize));
    tintLabelAttributes_.font = app::withMonospacedDigitsAndSmallCaps(screenFont(mainSize));
}

void WhiteBalanceScreenVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    // Before the view is loaded there is nothing to refresh: loadView() picks the fonts for the
    // traits of its own time.
    if (!viewIfLoaded()) return;
    if (!previous || previous->preferredContentSizeCategory != traitCollection().preferredContentSizeCategory) {
        applyFonts();
        setLabelTexts();
    }
    if (!previous || previous->accessibilityContrast != traitCollection().accessibilityContrast) postLabel_->setNeedsDisplay();
}

// Places the views for the current bounds. openPresetPicker() and closePresetPicker() also call it
// directly inside their animation blocks, so that the new plate width is animated; it must
// therefore stay free of effects that may not be repeated.
void WhiteBalanceScreenVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto root = viewIfLoaded();
    if (!root) return;
    const auto b = root->bounds();
    containerView_->setFrame(b);
    // The gray card covers the screen, turned or not.
    if (manualWBVC_) {
        if (const auto card = manualWBVC_->viewIfLoaded(); card && card->superview() == root) card->setFrame(b);
    }
    const bool phone = isPhone();
    // The 4 points added to the inset below are half the thickness of a container, so its outer
    // edge, and not its centre, stands at the inset.
    const double inset = phone ? 8 : 20;
    // Placed by their centres: the containers are scaled during a drag.
    adjusterContainerView_->setCenter({b.minX() + inset + 4, b.midY()});
    adjusterContainerView2_->setCenter({b.midX(), b.minY() + inset + 4});
    if (histogramView_) {
        const double w = b.size.width;
        // These centres match the frames that showHistogram() gives a new display: 40 + 48 / 2 on
        // a phone and 80 + 72 / 2 elsewhere. Change both places together.
        histogramView_->setCenter(phone ? gfx::Point{w / 2, 40 + 24} : gfx::Point{w / 2, 80 + 36});
    }
    if (isNotchPhone() || !lockUnlockButton_) return;
    gfx::Rect lock, card, histogram, preset;
    if (phone) {
        // A phone stacks the three square buttons upwards from the bottom right corner: 4 points
        // from the edges and 48 apart, which is 40 for the button and 8 for the gap. The preset
        // plate is centred at the bottom.
        lock = {b.maxX() - 44, b.maxY() - 44, 40, 40};
        card = {lock.minX(), lock.minY() - 48, 40, 40};
        histogram = {card.minX(), card.minY() - 48, 40, 40};
        preset = {b.midX() - horizontalPickerButtonWidth_ / 2, b.maxY() - 44, horizontalPickerButtonWidth_, 40};
    } else {
        // On a larger screen the lock button stands at the bottom left with the preset plate
        // beside it, and the gray card at the top left with the histogram button beside it, with
        // 20 points around and between them.
        lock = {b.minX() + 20, b.maxY() - 60, 40, 40};
        card = {lock.minX(), b.minY() + 20, 40, 40};
        histogram = {card.maxX() + 20, card.minY(), 40, 40};
        preset = {lock.maxX() + 20, b.maxY() - 60, horizontalPickerButtonWidth_, 40};
    }
    for (const auto& [button, frame] : {std::pair{lockUnlockButton_, lock}, std::pair{wbManualButton_, card},
                                        std::pair{histogramButton_, histogram}, std::pair{horizontalPickerButton_, preset}}) {
        // Bounds and centre instead of the frame: a button may be scaled down to 0.01 at this
        // moment, and a frame set under a transform would give it the wrong size once the scale
        // returns to 1.
        button->setBounds({0, 0, frame.size.width, frame.size.height});
        button->setCenter({frame.midX(), frame.midY()});
    }
    // The wheel lies on its side, so its height of 160 or 240 appears as width and its 40 points
    // of width as height. It shares the centre of its plate.
    horizontalPicker_->setBounds({0, 0, 40, phone ? 160.0 : 240.0});
    horizontalPicker_->setCenter({preset.midX(), preset.midY()});
}

// ---- Life cycle ----------------------------------------------------------------------------------

void WhiteBalanceScreenVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // Shrinks everything before the screen is first seen; showControls() brings it back from
    // viewDidAppear().
    hideControls(true);
    // The recognizers belong to the screen, so their handlers hold it weakly. A strong reference
    // would form a cycle and keep the screen alive.
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    panGesture_->addTarget([weakSelf](ui::GestureRecognizer& r) {
        if (const auto screen = weakSelf.lock()) screen->panGestureDetected(static_cast<ui::PanGestureRecognizer&>(r));
    });
    // Limited to one finger, which leaves two-finger movements to the pinch.
    panGesture_->setMinimumNumberOfTouches(1);
    panGesture_->setMaximumNumberOfTouches(1);
    longPressGesture_->addTarget([weakSelf](ui::GestureRecognizer& r) {
        if (const auto screen = weakSelf.lock())
            screen->longPressGestureDetected(static_cast<ui::LongPressGestureRecognizer&>(r));
    });
    pinchGesture_->addTarget([weakSelf](ui::GestureRecognizer& r) {
        if (const auto screen = weakSelf.lock()) screen->pinchGestureDetected(static_cast<ui::PinchGestureRecognizer&>(r));
    });
    // The tap must not take touches away from the views below or hold back their end.
    mainTapGesture_->setCancelsTouchesInView(false);
    mainTapGesture_->setDelaysTouchesEnded(false);
    const auto delegateSelf = std::static_pointer_cast<ui::GestureRecognizerDelegate>(self());
    for (const auto& recognizer : std::initializer_list<std::shared_ptr<ui::GestureRecognizer>>{
             mainTapGesture_, panGesture_, longPressGesture_, pinchGesture_}) {
        recognizer->setDelegate(delegateSelf);
        // The recognizers sit on the view that was added first. The buttons and the wheel are its
        // siblings above it, so touches on them start no drag, while the ruler containers take no
        // touches and let theirs through.
        containerView_->addGestureRecognizer(recognizer);
    }
    // ---- Quick guide: the first visit opens the screen's guide and forgets a histogram choice ----
    if (settings() && !settings_key::wbScreenVisited.isSet(*settings())) settings_key::histogramVisibleWB.remove(*settings());
    if (settings()) OnboardingButtonsAnimation::offerOnFirstVisit(*this, *settings(), settings_key::wbScreenVisited, 4);
}

// The order matters: the observers come first, so that placing the rulers from the device already
// updates the values and labels. The stored preset wheel and histogram are then set up still
// shrunk or transparent, and showControls() animates everything in at the end.
void WhiteBalanceScreenVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    // Allows prepareForRemoval() to do its work again for a screen that is shown a second time.
    removalPrepared_ = false;
    if (!observing_) {
        const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
        // Setting a view's centre changes the position of its layer, so this one observer sees
        // drags, snaps and device updates alike. observing_ keeps a second appearance from
        // registering it twice.
        adjusterViewObservation_ = adjusterView_->layer()->addObserver([weakSelf](layers::Layer& layer, std::string_view key) {
            if (key != "position") return;
            if (const auto screen = weakSelf.lock()) screen->temperatureRulerMoved(layer);
        });
        adjusterView2Observation_ = adjusterView2_->layer()->addObserver([weakSelf](layers::Layer& layer, std::string_view key) {
            if (key != "position") return;
            if (const auto screen = weakSelf.lock()) screen->tintRulerMoved(layer);
        });
        observing_ = true;
    }
    const auto storedRow = settings() ? settings_key::whiteBalancePresetNumber.stored(*settings()) : std::nullopt;
    // The range is tested on the stored number before it is narrowed to int and used as a row.
    if (storedRow && *storedRow >= 0 && *storedRow <= 4) {
        restorePresetPicker(static_cast<int>(*storedRow));
    } else if (horizontalPicker_ && !storedRow) {
        // Without a stored row the picker rests on daylight; a stored row outside 0...4 selects none.
        horizontalPicker_->reloadAllComponents();
        horizontalPicker_->selectRow(2, 0, false);
    }
    // On a first visit viewDidLoad() has removed this setting, so no histogram opens.
    if (settings() && settings_key::histogramVisibleWB.isSet(*settings())) showHistogram(true, settings_key::histogramVisibleWB.read(*settings()));
    setCanTakeStatusUpdates(true);
    // If the device turns out not to be locked, updateControls() forgets the stored preset and
    // closes the wheel that was restored a few lines above.
    updateFromDevice(false);
    showControls();
    if (horizontalPicker_) {
        horizontalPicker_->reloadAllComponents();
        horizontalPicker_->selectionBand()->setOpacity(0);
    }
    view()->setAccessibilityLabel("White Balance Screen");
}

// Shrinks or fades the controls without setting them hidden; callers do that when their animation
// has finished. Passing false leaves the gray-card button at its size, so that it can go in a
// second step. The scale is 0.01 because a scale of 0 could not be inverted.
void WhiteBalanceScreenVC::hideControls(bool includingGrayCardButton) {
    for (const auto& container : {adjusterContainerView_, adjusterContainerView2_}) {
        container->setTransform(gfx::AffineTransform::scaling(0.8, 0.8));
        container->setAlpha(0);
    }
    for (const auto& button : {histogramButton_, lockUnlockButton_, horizontalPickerButton_})
        if (button) button->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
    if (includingGrayCardButton && wbManualButton_) wbManualButton_->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
    if (horizontalPicker_) horizontalPicker_->setTransform(white_balance_screen_vc::pickerTransform(0.01));
    if (histogramView_) histogramView_->setAlpha(0);
}

void WhiteBalanceScreenVC::showControls() {
    // The views have to be visible again before the animation starts; a hidden view would show
    // nothing of its growth. The wheel comes back only if it was open.
    if (horizontalPicker_) horizontalPicker_->setHidden(!isHorizontalPickerVisible_);
    for (const auto& button : buttons()) button->setHidden(false);
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.5, 0, 0.8, 20, white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseOut,
        [weakSelf] {
            const auto screen = weakSelf.lock();
            if (!screen) return;
            for (const auto& container : {screen->adjusterContainerView_, screen->adjusterContainerView2_}) {
                container->setTransform(gfx::AffineTransform::identity());
                container->setAlpha(1);
            }
            for (const auto& button : screen->buttons()) button->setTransform(gfx::AffineTransform::identity());
            if (screen->horizontalPicker_) screen->horizontalPicker_->setTransform(white_balance_screen_vc::pickerTransform(1));
            if (screen->isHistogramVisible_ && screen->histogramView_) {
                screen->histogramView_->setTransform(gfx::AffineTransform::identity());
                screen->histogramView_->setAlpha(1);
            }
        },
        [weakSelf](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            // prepareForRemoval() and openGrayCard() switch the pinch off, and it returns here
            // once the controls are in place. If the screen has left its window meanwhile, it
            // stays off.
            screen->pinchGesture_->setEnabled(true);
            screen->donateActivity();
        });
}

void WhiteBalanceScreenVC::donateActivity() {
    // Written with its namespace, because the member function of the same name hides the free one.
    manual_screens::donateActivity(*view(), "whiteBalanceScreen", "White Balance Screen",
                                   {"whitebalance", "tint", "temperature", "kelvin", "gray", "shade", "tungsten", "lock", "auto"});
}

// Takes the screen apart for good: it stops the timer and the pinch, animates the controls away,
// removes an open gray card, ends the histogram feed and drops the observers. removalPrepared_
// makes a second call do nothing until the screen appears again.
void WhiteBalanceScreenVC::prepareForRemoval(bool animated) {
    if (removalPrepared_) return;
    removalPrepared_ = true;
    setCanTakeStatusUpdates(false);
    // Without this a timer from the last drag could bring the buttons back while they are being
    // removed.
    if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
    pinchGesture_->setEnabled(false);
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.2, 0, white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseIn,
        [weakSelf, animated] {
            const auto screen = weakSelf.lock();
            if (!screen) return;
            // The flag doubles as the choice for the gray-card button. With true it shrinks
            // together with the others; with false it stays for now and shrinks in the second
            // animation below.
            screen->hideControls(animated);
            if (screen->isHistogramVisible_ && screen->histogramView_) {
                screen->histogramView_->setTransform(gfx::AffineTransform::scaling(0.9, 0.9));
                screen->histogramView_->setAlpha(0);
            }
        },
        [weakSelf, animated](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            // Shared by both ways to the end: called at once when the card button has already
            // shrunk or does not exist, and after the second animation otherwise.
            const auto hide = [weakSelf] {
                const auto inner = weakSelf.lock();
                if (!inner) return;
                for (const auto& button : inner->buttons()) button->setHidden(true);
                if (inner->horizontalPicker_) inner->horizontalPicker_->setHidden(true);
            };
            if (animated || !screen->wbManualButton_) {
                hide();
                return;
            }
            const auto card = screen->wbManualButton_;
            ui::View::animate(
                0.2, 0, white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseOut,
                [card] { card->setTransform(gfx::AffineTransform::scaling(0.01, 0.01)); }, [hide](bool) { hide(); });
        });
    const auto camera = delegate_.lock();
    // manualWBVC_ is emptied first and the card's delegate next, so nothing the card does while it
    // is being removed can call back into this screen. The view then leaves between
    // willMove(nullptr) and removeFromParent(), the order view controller containment asks for.
    if (const auto grayCard = std::exchange(manualWBVC_, nullptr)) {
        if (camera) camera->removeManualWhiteBalanceOverlay();
        grayCard->delegate.reset();
        grayCard->willMove(nullptr);
        if (const auto shown = grayCard->viewIfLoaded()) shown->removeFromSuperview();
        grayCard->removeFromParent();
    }
    // Stops the feed but leaves the stored histogram setting alone, so the next visit can restore
    // the display.
    if (isHistogramVisible_ && camera) camera->setWhiteBalanceHistogramVisible(false, 0);
    if (observing_) {
        adjusterView_->layer()->removeObserver(adjusterViewObservation_);
        adjusterView2_->layer()->removeObserver(adjusterView2Observation_);
        // Cleared so that viewDidAppear() registers the observers anew. Until then, moving a ruler
        // changes neither the values nor the labels.
        observing_ = false;
    }
}

// ---- Rulers ---------------------------------------------------------------------------------------

void WhiteBalanceScreenVC::setTemperatureText(float t) {
    mainLabel_->setAttributedString(gfx::AttributedString(foundation::CFormat::format("%0.0f", t), mainLabelAttributes_));
}

// Positive tints read r and negative ones g, followed by the size without a sign: 12 gives r12 and
// -7 gives g7. The cast cuts off decimals, so a device value such as -0.6 shows as 0.
void WhiteBalanceScreenVC::setTintText(bool letterOnly) {
    const int whole = static_cast<int>(tint_);
    const std::string text = whole > 0   ? foundation::CFormat::format("r%d", whole)
                             : whole < 0 ? foundation::CFormat::format("g%d", -whole)
                                         : std::string("0");
    if (!letterOnly) {
        // As the ruler moves: the whole tint in its own style, 0 in the number's.
        mainLabel2_->setAttributedString(gfx::AttributedString(text, whole == 0 ? mainLabelAttributes_ : tintLabelAttributes_));
        return;
    }
    // A new look (mode or text size): the number's style, the first character in the tint's.
    gfx::AttributedString string(text, mainLabelAttributes_);
    // The text has at least one character in all three cases, so this range is always valid.
    string.addAttributes(tintLabelAttributes_, {0, 1});
    mainLabel2_->setAttributedString(string);
}

// Rebuilds all three texts with the current attributes. Call it after a change of colour or font,
// since a string already set keeps its old look.
void WhiteBalanceScreenVC::setLabelTexts() {
    setTemperatureText(wb_);
    postLabel_->setAttributedString(gfx::AttributedString("kelvin", postLabelAttributes_));
    setTintText(true);
}

void WhiteBalanceScreenVC::showTintLabel() {
    // The flag changes when the animation starts, not when it ends. tintRulerMoved() runs many
    // times during a drag and would otherwise restart the animation on each move.
    isTintLabelInvisible_ = false;
    mainLabel2_->removeAnimation("tintLabel");
    // Grows from nothing to the label's own size and opacity, and stays applied like the hiding
    // does, so that the two always replace one another.
    const auto scale = layers::BasicAnimation::make("transform.scale");
    scale->fromValue = 0.01;
    scale->toValue = 1.0;
    const auto fade = layers::BasicAnimation::make("opacity");
    fade->fromValue = 0.0;
    // The animations change what is drawn, not the layer's own opacity, so this reads the full
    // value even while the label is hidden.
    fade->toValue = static_cast<double>(mainLabel2_->opacity());
    const auto group = layers::AnimationGroup::make();
    group->animations = {scale, fade};
    group->duration = 0.2;
    group->timingFunction = layers::MediaTimingFunction::easeOut();
    group->fillMode = layers::FillMode::forwards;
    group->isRemovedOnCompletion = false;
    mainLabel2_->add(group, "tintLabel");
}

void WhiteBalanceScreenVC::hideTintLabel() {
    isTintLabelInvisible_ = true;
    mainLabel2_->removeAnimation("tintLabel");
    const auto scale = layers::BasicAnimation::make("transform.scale");
    scale->fromValue = 1.0;
    scale->toValue = 0.1;
    const auto fade = layers::BasicAnimation::make("opacity");
    fade->fromValue = 1.0;
    fade->toValue = 0.0;
    const auto group = layers::AnimationGroup::make();
    group->animations = {scale, fade};
    group->duration = 0.2;
    group->timingFunction = layers::MediaTimingFunction::easeIn();
    // The layer itself stays opaque and at full size. If the finished animation did not remain in
    // force, the label would jump back into view after 0.2 s.
    group->fillMode = layers::FillMode::forwards;
    group->isRemovedOnCompletion = false;
    mainLabel2_->add(group, "tintLabel");
}

// Runs for each change of the ruler's position. The layer may be the ruler's own, from the
// observer, or the copy that shows the state on screen, from followPresentation(), so the position
// has to come from the argument.
void WhiteBalanceScreenVC::temperatureRulerMoved(const layers::Layer& layer) {
    wb_ = temperature(layer.position().y, containerHeight());
    // The value goes to the camera while the user's own movement is in progress. Without this
    // test, a ruler placed from a device report would send the value straight back to the device.
    if (listenToScroll_) {
        if (const auto camera = delegate_.lock()) camera->setWhiteBalanceWhileLocked(wb_, tint_);
    }
    setTemperatureText(wb_);
    adjusterView_->drawLines();
}

void WhiteBalanceScreenVC::tintRulerMoved(const layers::Layer& layer) {
    tint_ = tintValue(layer.position().x, containerWidth());
    if (listenToScroll_) {
        if (const auto camera = delegate_.lock()) camera->setWhiteBalanceWhileLocked(wb_, tint_);
    }
    setTintText(false);
    // The label is shown or hidden at the moment the tint leaves or reaches 0, and the flag
    // filters out all moves in between. Going from r3 to r4 starts no animation; going from r1 to
    // 0 hides the label once.
    if (tint_ != 0) {
        if (isTintLabelInvisible_) showTintLabel();
    } else if (!isTintLabelInvisible_) {
        hideTintLabel();
    }
    adjusterView2_->drawLines();
}

// Places both rulers for given values. With confirmation the call goes through even during a drag,
// and an animated move ends with the exact temperature in the label and a light haptic tick.
// Without it, the call is ignored while listenToScroll_ is set.
void WhiteBalanceScreenVC::setAdjusterPositions(bool animated, bool confirmation, float t, float value) {
    // Device reports never move a ruler the user is dragging.
    if (!confirmation && listenToScroll_) return;
    // Kept directly as well, because the observers may not be installed yet. Once they are, moving
    // the rulers below computes both values again from the positions, as whole numbers within
    // range: 5230.4 K ends up as 5230.
    wb_ = t;
    tint_ = value;
    const double y = temperatureCentre(t, containerHeight());
    const double x = tintCentre(value, containerWidth());
    const auto ruler = adjusterView_;
    const auto ruler2 = adjusterView2_;
    const auto move = [ruler, ruler2, x, y] {
        ruler->setCenter({ruler->center().x, y});
        ruler2->setCenter({x, ruler2->center().y});
    };
    if (!animated) {
        move();
        return;
    }
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(0.2, 0,
                      white_balance_screen_vc::Options::allowUserInteraction | white_balance_screen_vc::Options::beginFromCurrentState, move,
                      [weakSelf, confirmation, t](bool) {
                          const auto screen = weakSelf.lock();
                          if (!screen || !screen->isInWindow() || !confirmation) return;
                          screen->setTemperatureText(t);
                          ui::SelectionFeedbackGenerator generator;
                          app::hapticSelection(generator);
                      });
}

// Brings the whole screen in line with the camera. The controls are configured first, then the
// rulers are placed, and the colours follow the device's mode last. Without a camera nothing
// changes, and without a device the mode-dependent look stays as it was.
void WhiteBalanceScreenVC::updateFromDevice(bool animated) {
    const auto camera = delegate_.lock();
    if (!camera) return;
    camera->configureWhiteBalanceScreenControls(*this);
    setAdjusterPositions(animated, true, camera->currentWhiteBalanceTemperature(), camera->currentWhiteBalanceTint());
    if (const auto device = camera->screensVideoDevice()) updateControls(device->whiteBalanceMode());
}

// The enlarged look during a drag. At 1.15 an 8-point container grows by 0.6 points on each side;
// the shift of 1 point inwards keeps its outer edge from moving towards the edge of the screen.
void WhiteBalanceScreenVC::expandRuler(bool vertical, double s) {
    if (vertical) {
        adjusterContainerView_->setTransform(
            gfx::AffineTransform::scaling(s, s).concatenating(gfx::AffineTransform::translation(1, 0)));
        labelContainerView_->setTransform(layers::Transform3D::translation(2, 0, 0));
        // The opposite shift cancels that of the label box, so the mark stays over the ruler while
        // the number moves away from it.
        indicator_->setTransform(layers::Transform3D::translation(-2, 0, 0));
        indicator_->setBounds({0, 0, 12, 2});
    } else {
        adjusterContainerView2_->setTransform(
            gfx::AffineTransform::scaling(s, s).concatenating(gfx::AffineTransform::translation(0, 1)));
        labelContainerView2_->setTransform(layers::Transform3D::translation(0, 2, 0));
        indicator2_->setTransform(layers::Transform3D::translation(0, -2, 0));
        // Set after the transform, because the frame of a layer is worked out through its
        // transform.
        indicator2_->setFrame({19, -13, 2, 12});
    }
}

// Resets both rulers, whichever one was enlarged, so the caller needs no axis. As in
// expandRuler(), the transforms go first and the frame of the tint mark last.
void WhiteBalanceScreenVC::collapseRulers() {
    adjusterContainerView_->setTransform(gfx::AffineTransform::identity());
    adjusterContainerView2_->setTransform(gfx::AffineTransform::identity());
    labelContainerView_->setTransform(layers::Transform3D());
    labelContainerView2_->setTransform(layers::Transform3D());
    indicator_->setTransform(layers::Transform3D());
    indicator2_->setTransform(layers::Transform3D());
    indicator_->setBounds({0, 0, 8, 2});
    indicator2_->setFrame({19, -11, 2, 8});
}

// Carries one drag from start to finish. The start locks the device, opens the way to the camera
// with listenToScroll_ and settles which ruler moves. Each change only moves that ruler; the
// observers do the rest. The end chooses between a flick, a return from past the end, a snap to
// 100 K and simply stopping, and sees to it that the lock is given back.
void WhiteBalanceScreenVC::panGestureDetected(ui::PanGestureRecognizer& recognizer) {
    const auto root = view();
    const auto camera = delegate_.lock();
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::began: {
            initialPanGestureValue_ = adjusterView_->center().y;
            // Movement made before the recognizer fired is already in this value, so the first
            // step counts from here and the ruler does not jump.
            lastPanGestureTranslation_ = recognizer.translation(root.get());
            listenToScroll_ = true;
            // A timer left over from the previous drag would bring the buttons back in the middle
            // of this one.
            if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
            if (!isNotchPhone()) {
                ui::View::animate(
                    0.2, 0, white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseIn,
                    [weakSelf] {
                        const auto screen = weakSelf.lock();
                        if (!screen) return;
                        for (const auto& button : screen->buttons()) button->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
                        if (screen->horizontalPicker_) screen->horizontalPicker_->setTransform(white_balance_screen_vc::pickerTransform(0.01));
                    },
                    [weakSelf](bool) {
                        const auto screen = weakSelf.lock();
                        if (!screen || !screen->isInWindow()) return;
                        for (const auto& button : screen->buttons()) button->setHidden(true);
                        if (screen->horizontalPicker_) screen->horizontalPicker_->setHidden(true);
                    });
            }
            // Has to come before the first move, since the observers use
            // setWhiteBalanceWhileLocked().
            if (camera) camera->whiteBalanceScreenLockDevice();
            const auto v = recognizer.velocity(root.get());
            // The axis is chosen once, from the speed at the start, and stays for the whole drag.
            // A speed of (30, -80) takes the temperature ruler; equal speeds do too.
            isPanningVertical_ = std::fabs(v.y) >= std::fabs(v.x);
            const bool vertical = isPanningVertical_;
            if (ui::Device::current()->isSystemVersionAtLeast(17)) {
                ui::View::animateSpring(0.5, 0.4, 3, 0,
                                        white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseIn, [weakSelf, vertical] {
                    if (const auto screen = weakSelf.lock()) screen->expandRuler(vertical, 1.15);
                });
            } else {
                ui::View::animate(0.5, 0, 0.8, 20,
                                  white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseOut, [weakSelf, vertical] {
                    if (const auto screen = weakSelf.lock()) screen->expandRuler(vertical, 1.1);
                });
            }
            const std::shared_ptr<RulerBar> ruler =
                vertical ? std::static_pointer_cast<RulerBar>(adjusterView_) : std::static_pointer_cast<RulerBar>(adjusterView2_);
            ruler->doExpand = true;
            ui::View::animate(0.2, [ruler] { ruler->drawLines(); });
            if (isNotchPhone()) {
                if (camera) {
                    if (const auto strip = camera->screensControlStrip()) strip->hideHorizontalPicker();
                }
            } else if (isHorizontalPickerVisible_) {
                closePresetPicker();
            }
            // A value set by hand is no longer a preset. With the stored row gone, the wheel is
            // not reopened on the next visit.
            if (settings()) settings_key::whiteBalancePresetNumber.remove(*settings());
            return;
        }
        case ui::GestureRecognizer::State::changed: {
            const auto t = recognizer.translation(root.get());
            // Without a stored translation the step comes out as 0, so the ruler stays where it is
            // for that update.
            const gfx::Point last = lastPanGestureTranslation_.value_or(t);
            lastPanGestureTranslation_ = t;
            const bool vertical = isPanningVertical_;
            const double length = vertical ? containerHeight() : containerWidth();
            // The ends of the travel. For a column of 290 points they are -145 and 435.
            const double low = -0.5 * length, high = 1.5 * length;
            const double c = vertical ? adjusterView_->center().y : adjusterView2_->center().x;
            double step = vertical ? t.y - last.y : t.x - last.x;
            double e = c + step;
            double next = e;
            if (e < low || e > high) {
                next = rubberBand(e, low, high);
                // The band's share comes off the stored translation: the excess keeps adding up.
                if (vertical) {
                    // Say the drag aims at 445 and the band shows 438. The 7 points held back are
                    // taken off here, so the next step contains them again: 3 more points of
                    // finger travel aim at 448, not at 441.
                    lastPanGestureTranslation_->y -= e - next;
                } else {
                    lastPanGestureTranslation_->x -= e - next;
                }
            } else {
                const double across = vertical ? t.x : t.y;
                // Fine control: the further the finger has moved right on the temperature ruler,
                // or down on the tint ruler, the slower the ruler follows. At 100 points across,
                // fine is 2 and a step of 10 becomes 2.5.
                if (across > 40) {
                    const double fine = 0.02 * across;
                    step /= fine * fine;
                    e = c + step;
                }
                next = e;
                if (!vertical) {
                    // The middle of the container is where tintCentre() puts tint 0.
                    const double m = containerWidth() / 2;
                    if (e > m - white_balance_screen_vc::kSnapBand && e < m + white_balance_screen_vc::kSnapBand) {
                        if (isSnapping_) {
                            // While held, the ruler stays at the middle and the finger's movement
                            // is used up, because the stored translation has moved on. On release
                            // it goes on from the middle by the current step. A single step of 8
                            // points or more leaves the band and moves the ruler at once.
                            if (snappedScrollTimerCounter_ <= white_balance_screen_vc::kSnapHoldUpdates) {
                                ++snappedScrollTimerCounter_;
                                next = m;
                            } else {
                                isSnapping_ = false;
                                snappedScrollTimerCounter_ = 0;
                            }
                        } else {
                            const double v = recognizer.velocity(root.get()).x;
                            // The ruler catches when it moves towards the middle. On the way out
                            // it is left alone, so it is not caught again right after the hold has
                            // let it go.
                            if ((v > 0 && e < m) || (v < 0 && e > m)) {
                                isSnapping_ = true;
                                const auto ruler2 = adjusterView2_;
                                ui::View::animate(0.1, [ruler2, m] { ruler2->setCenter({m, ruler2->center().y}); });
                                softImpact();
                                // Leaves before the common code below, which would set the ruler
                                // to the uncorrected position and spoil the move to the middle.
                                return;
                            }
                            isSnapping_ = false;
                        }
                    }
                }
            }
            // Setting the centre is all that is needed: the observer reads the new position,
            // updates the label and sends the values to the locked device.
            if (vertical) {
                adjusterView_->setCenter({adjusterView_->center().x, next});
            } else {
                adjusterView2_->setCenter({next, adjusterView2_->center().y});
            }
            return;
        }
        // A cancelled drag ends like a finished one. Otherwise the device would stay locked and
        // listenToScroll_ would keep device reports away from the rulers.
        case ui::GestureRecognizer::State::ended:
        case ui::GestureRecognizer::State::cancelled: {
            const bool vertical = isPanningVertical_;
            const auto velocity = recognizer.velocity(root.get());
            const double v = vertical ? velocity.y : velocity.x;
            const std::shared_ptr<RulerBar> ruler =
                vertical ? std::static_pointer_cast<RulerBar>(adjusterView_) : std::static_pointer_cast<RulerBar>(adjusterView2_);
            ruler->doExpand = false;
            const double length = vertical ? containerHeight() : containerWidth();
            const double low = -0.5 * length, high = 1.5 * length;
            const double c = vertical ? adjusterView_->center().y : adjusterView2_->center().x;
            bool unlocked = false;
            if (v < -white_balance_screen_vc::kFlickSpeed || v > white_balance_screen_vc::kFlickSpeed) {
                flick(vertical, v);
                // Means that the common unlocking below is not needed. After a flick the device is
                // in fact still locked: the ruler keeps sending values as it glides, and flick()
                // gives the lock back when it stops.
                unlocked = true;
            } else if (c < low || c > high) {
                // A ruler let go past an end slides back to that end.
                const double end = c < low ? low : high;
                const auto curve = c < low ? white_balance_screen_vc::Options::curveEaseOut : white_balance_screen_vc::Options::curveEaseIn;
                ui::View::animate(0.2, 0,
                                  white_balance_screen_vc::Options::allowUserInteraction | white_balance_screen_vc::Options::beginFromCurrentState | curve, [ruler, vertical, end] {
                    ruler->setCenter(vertical ? gfx::Point{ruler->center().x, end} : gfx::Point{end, ruler->center().y});
                });
            } else if (vertical && settings() && settings_key::standardPresets.read(*settings())) {
                // Closed before the ruler is moved to the rounded value; otherwise the observer
                // would send values for a locked device after the lock has been given back. The
                // final pair then goes out once, through setWhiteBalance().
                listenToScroll_ = false;
                if (camera) camera->whiteBalanceScreenUnlockDevice();
                // Rounds to the nearest 100 K: 5240 becomes 52.4, then 52, then 5200.
                wb_ = static_cast<float>(std::round(wb_ * 0.01) / 0.01);
                setAdjusterPositions(true, true, wb_, tint_);
                if (camera) camera->setWhiteBalance(wb_, tint_);
                unlocked = true;
            } else {
                // A slow release of the tint ruler, or of the temperature ruler without standard
                // presets, keeps its value. The lines are merely redrawn in their normal form.
                ui::View::animate(0.5, 0,
                                  white_balance_screen_vc::Options::allowUserInteraction | white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseOut,
                                  [ruler] { ruler->drawLines(); });
            }
            if (!unlocked) {
                // The same two steps for the branches that have not done them: the flag first, so
                // that no later move is sent to an unlocked device.
                listenToScroll_ = false;
                if (camera) camera->whiteBalanceScreenUnlockDevice();
            }
            if (ui::Device::current()->isSystemVersionAtLeast(17)) {
                ui::View::animateSpring(0.7, 0.5, 0.5, 0,
                                        white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseIn, [weakSelf] {
                    if (const auto screen = weakSelf.lock()) screen->collapseRulers();
                });
            } else {
                ui::View::animate(1.0, 0, vertical ? 0.7 : 0.8, 20,
                                  white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseOut, [weakSelf] {
                    if (const auto screen = weakSelf.lock()) screen->collapseRulers();
                });
            }
            // The end of a drag lets go of the hold at tint 0, so the next drag moves freely.
            snapping_ = false;
            isSnapping_ = false;
            snappedScrollTimerCounter_ = 0;
            if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
            // The buttons wait 0.75 s. A new drag within that time cancels the timer, so they do
            // not flicker between quick successive swipes.
            swipeEndedTimer_ = dispatch::Timer::scheduledTimer(0.75, false, [weakSelf](dispatch::Timer&) {
                if (const auto screen = weakSelf.lock()) screen->swipingEnded();
            });
            return;
        }
        default: return;
    }
}

// During an animation the layer itself already has its final position, while the presentation copy
// has the one on screen. Reading the copy makes the label, the lines and the camera follow what
// the user sees.
void WhiteBalanceScreenVC::followPresentation(bool vertical) {
    if (!isInWindow()) return;
    if (vertical) {
        if (const auto presentation = adjusterView_->layer()->presentation()) temperatureRulerMoved(*presentation);
    } else if (const auto presentation = adjusterView2_->layer()->presentation()) {
        tintRulerMoved(*presentation);
    }
}

// A release faster than 100 pt/s carries the ruler on by 0.3 s of its speed (a temperature lands
// on a multiple of 100 K); the device gets the final values and is unlocked when it stops.
void WhiteBalanceScreenVC::flick(bool vertical, double v) {
    const double length = vertical ? containerHeight() : containerWidth();
    const double low = -0.5 * length, high = 1.5 * length;
    const double c = vertical ? adjusterView_->center().y : adjusterView2_->center().x;
    // A speed of 500 points per second adds 150 points to the current position.
    double target = c + 0.3 * v;
    float targetTemperature = wb_;
    if (vertical) {
        // temperature() already limits a target beyond the ends. The result goes to the nearest
        // multiple of 100, so 5237 becomes 5200, and the target is then worked out again from it
        // so that ruler and value agree.
        targetTemperature = static_cast<float>(std::clamp(std::round(std::round(temperature(target, length)) / 100.0) * 100.0, 2000.0, 10000.0));
        target = temperatureCentre(targetTemperature, length);
    }
    // Matters for the tint: its target comes straight from the speed and can lie far outside,
    // whereas a temperature target is already within the travel.
    target = std::clamp(target, low, high);
    const std::shared_ptr<RulerBar> ruler =
        vertical ? std::static_pointer_cast<RulerBar>(adjusterView_) : std::static_pointer_cast<RulerBar>(adjusterView2_);
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    const std::weak_ptr<WhiteBalanceScreenVCDelegate> weakCamera = delegate_;
    glideRuler(
        [ruler, vertical, target] {
            ruler->setCenter(vertical ? gfx::Point{ruler->center().x, target} : gfx::Point{target, ruler->center().y});
        },
        vertical, target - c, v,
        [weakSelf, weakCamera, vertical, target, targetTemperature, low, high] {
            const auto screen = weakSelf.lock();
            const auto camera = weakCamera.lock();
            const bool shown = screen && screen->isInWindow();
            if (screen) {
                // The samples taken on the way may have left another number in wb_, so the chosen
                // multiple of 100 is put back before the last values are sent.
                if (vertical) screen->wb_ = targetTemperature;
                if (shown && vertical) screen->setTemperatureText(targetTemperature);
                // Cleared only now, since the values have to reach the camera for the whole glide.
                // From here on device reports may move the rulers again.
                screen->listenToScroll_ = false;
                // The device takes the ruler's final values, whatever the last sample sent.
                if (camera) camera->setWhiteBalanceWhileLocked(screen->wb_, screen->tint_);
            }
            // The drag's lock is given back even when the screen has gone meanwhile.
            if (camera) camera->whiteBalanceScreenUnlockDevice();
            // A soft bump tells the user that the ruler has run to one of its ends.
            if (shown && (target <= low || target >= high)) softImpact();
        },
        [weakSelf, vertical] {
            if (const auto screen = weakSelf.lock()) screen->followPresentation(vertical);
        });
}

void WhiteBalanceScreenVC::swipingEnded() {
    // A notched phone has no buttons of its own to bring back.
    if (!isInWindow() || isNotchPhone()) return;
    // Made visible first, still at 0.01 of their size, so that the animation below can be seen.
    // The wheel returns only if it is open.
    for (const auto& button : buttons()) button->setHidden(false);
    if (horizontalPicker_) horizontalPicker_->setHidden(!isHorizontalPickerVisible_);
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(0.2, 0,
                      white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseOut, [weakSelf] {
        const auto screen = weakSelf.lock();
        if (!screen) return;
        for (const auto& button : screen->buttons()) button->setTransform(gfx::AffineTransform::identity());
        if (screen->horizontalPicker_) screen->horizontalPicker_->setTransform(white_balance_screen_vc::pickerTransform(1));
    });
}

// The crown moves the temperature ruler, over the same column length that drags use.
void WhiteBalanceScreenVC::adjustTemperature(double crownDelta) { stepRulerWithCrown(adjusterView_, crownDelta, containerHeight(), listenToScroll_); }

void WhiteBalanceScreenVC::crownDidHitEdge() {
    if (const auto camera = delegate_.lock()) camera->whiteBalanceScreenCrownDidHitEdge();
}

void WhiteBalanceScreenVC::lockDeviceForRuler(bool locked) {
    const auto camera = delegate_.lock();
    if (!camera) return;
    if (locked) {
        camera->whiteBalanceScreenLockDevice();
    } else {
        camera->whiteBalanceScreenUnlockDevice();
    }
}

// ---- Buttons, presets, lock and reset -----------------------------------------------------------

std::shared_ptr<ControlStripView> WhiteBalanceScreenVC::controlStrip() const {
    const auto camera = delegate_.lock();
    return camera ? camera->screensControlStrip() : nullptr;
}

std::shared_ptr<PreviewScreenButton> WhiteBalanceScreenVC::ownButton(PreviewButtonType type) const {
    // The lock button has no case here: its kind changes with the mode, and updateControls()
    // restyles it directly.
    switch (type) {
        case PreviewButtonType::whiteBalanceManualButton: return wbManualButton_;
        case PreviewButtonType::whiteBalanceHistogramButton: return histogramButton_;
        case PreviewButtonType::whiteBalancePresetsButton: return horizontalPickerButton_;
        default: return nullptr;
    }
}

void WhiteBalanceScreenVC::previewScreenButtonPressed(PreviewButtonType type) {
    const auto camera = delegate_.lock();
    switch (type) {
        // Both looks of the lock button lead here. The device's present mode decides, not the
        // symbol on the button: locked goes to continuous automatic, anything else to locked. If
        // there is no device, the request is to lock.
        case PreviewButtonType::exposureAutoButton:
        case PreviewButtonType::expososureLockButton: {
            if (!camera) return;
            const auto device = camera->screensVideoDevice();
            const bool locked = device && device->whiteBalanceMode() == capture::WhiteBalanceMode::locked;
            camera->setWhiteBalanceMode(locked ? capture::WhiteBalanceMode::continuousAutoWhiteBalance
                                                : capture::WhiteBalanceMode::locked);
            return;
        }
        case PreviewButtonType::whiteBalancePresetsButton: openPresetPicker(); return;
        case PreviewButtonType::whiteBalanceManualButton: openGrayCard(); return;
        case PreviewButtonType::whiteBalanceHistogramButton:
            if (isHistogramVisible_) {
                hideHistogram();
            } else {
                // The 1 has no effect here, because the stored kind is looked at only when a
                // display is restored.
                showHistogram(false, 1);
            }
            return;
        default: return;
    }
}

// Five rows, matching the indexes 0...4 that presetRow() returns and didSelectRow() accepts.
int WhiteBalanceScreenVC::numberOfRowsInComponent(ui::PickerView&, int) { return 5; }
double WhiteBalanceScreenVC::widthForComponent(ui::PickerView&, int) { return 40; }
double WhiteBalanceScreenVC::rowHeightForComponent(ui::PickerView&, int) { return 40; }

std::shared_ptr<ui::View> WhiteBalanceScreenVC::viewForRow(ui::PickerView&, int row, int,
                                                           const std::shared_ptr<ui::View>& reusing) {
    if (reusing) return reusing;
    auto button = PreviewScreenButton::make({0, 0, 40, 40});
    // Listed in the order of the rows. It has to agree with presetRow() and kPresetTemperatures,
    // or a symbol would set the temperature of another preset.
    const auto kinds = {PreviewButtonType::whiteBalanceTungstenButton, PreviewButtonType::whiteBalanceFlourescentButton,
                        PreviewButtonType::whiteBalanceDaylightButton, PreviewButtonType::whiteBalanceCloudyButton,
                        PreviewButtonType::whiteBalanceShadeButton};
    button->buttonType = *(kinds.begin() + std::clamp(row, 0, 4));
    button->setUp();
    button->setBackgroundColor(gfx::Color(0, 0, 0, 0));
    // The picker is turned a quarter back, so its rows stand upright.
    button->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 2));
    // The row's own taps go to the wheel, which turns to it.
    button->setUserInteractionEnabled(false);
    return button;
}

void WhiteBalanceScreenVC::didSelectRow(ui::PickerView& picker, int, int) {
    // The row is read from the wheel, and the test below rejects a result outside the table before
    // it is used as an index.
    const int row = picker.selectedRowInComponent(0);
    if (row < 0 || row > 4) return;
    if (const auto camera = delegate_.lock()) camera->setWhiteBalanceTemperature(kPresetTemperatures[static_cast<std::size_t>(row)]);
    if (settings()) settings_key::whiteBalancePresetNumber.write(*settings(), static_cast<std::int64_t>(row));
}

// Opening the wheel also applies a preset: the row that fits the current temperature is selected,
// sent to the camera and stored. Opened at 5000 K, for instance, it starts on row 2 and sets that
// row's temperature.
void WhiteBalanceScreenVC::openPresetPicker() {
    if (!horizontalPicker_ || !horizontalPickerButton_) return;
    // The button turns into the plate under the wheel and must not react to touches until
    // closePresetPicker() has finished.
    horizontalPickerButton_->setUserInteractionEnabled(false);
    isHorizontalPickerVisible_ = true;
    horizontalPicker_->setAlpha(0);
    horizontalPicker_->setHidden(false);
    horizontalPicker_->setUserInteractionEnabled(false);
    const int row = presetRow(wb_);
    horizontalPicker_->reloadAllComponents();
    horizontalPicker_->selectRow(row, 0, false);
    if (const auto camera = delegate_.lock()) camera->setWhiteBalanceTemperature(kPresetTemperatures[static_cast<std::size_t>(row)]);
    if (settings()) settings_key::whiteBalancePresetNumber.write(*settings(), static_cast<std::int64_t>(row));
    // Takes effect in viewDidLayoutSubviews(), which the animation block below calls, so the plate
    // widens smoothly.
    horizontalPickerButtonWidth_ = isPhone() ? 160 : 212;
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.3, 0, white_balance_screen_vc::kPickerDamping, 0, white_balance_screen_vc::Options::curveEaseOut,
        [weakSelf] {
            const auto screen = weakSelf.lock();
            if (!screen) return;
            screen->horizontalPicker_->setAlpha(1);
            screen->viewDidLayoutSubviews();
        },
        [weakSelf](bool) {
            const auto screen = weakSelf.lock();
            // The wheel accepts touches only once it is fully open.
            if (screen && screen->isInWindow() && screen->horizontalPicker_) screen->horizontalPicker_->setUserInteractionEnabled(true);
        });
    horizontalPickerButton_->buttonType = PreviewButtonType::none;
    horizontalPickerButton_->setNeedsDisplay();
}

// Shows the wheel as it was left. Unlike openPresetPicker() it neither animates nor sets a
// temperature nor writes the setting, because the row comes from the settings. The scale set by
// hideControls() stays until showControls() enlarges the wheel.
void WhiteBalanceScreenVC::restorePresetPicker(int row) {
    if (!horizontalPicker_ || !horizontalPickerButton_) return;
    horizontalPickerButton_->setUserInteractionEnabled(false);
    isHorizontalPickerVisible_ = true;
    horizontalPicker_->setHidden(false);
    horizontalPicker_->setAlpha(1);
    horizontalPicker_->reloadAllComponents();
    horizontalPicker_->selectRow(row, 0, false);
    horizontalPickerButtonWidth_ = isPhone() ? 152 : 212;
    viewDidLayoutSubviews();
    horizontalPickerButton_->buttonType = PreviewButtonType::none;
    horizontalPickerButton_->setNeedsDisplay();
    setButtonHighlighted(PreviewButtonType::whiteBalancePresetsButton, false);
}

void WhiteBalanceScreenVC::closePresetPicker() {
    if (!horizontalPicker_ || !horizontalPickerButton_) return;
    // Set before the animation, since the completion below uses it to tell whether the wheel has
    // been opened again.
    isHorizontalPickerVisible_ = false;
    horizontalPickerButton_->setUserInteractionEnabled(false);
    horizontalPickerButtonWidth_ = isPhone() ? 80 : 120;
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.3, 0, white_balance_screen_vc::kPickerDamping, 0, white_balance_screen_vc::Options::curveEaseIn,
        [weakSelf] {
            const auto screen = weakSelf.lock();
            if (!screen) return;
            screen->horizontalPicker_->setAlpha(0);
            screen->viewDidLayoutSubviews();
        },
        [weakSelf](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            // A picker opened again meanwhile stays.
            if (!screen->isHorizontalPickerVisible_) {
                screen->horizontalPicker_->setHidden(true);
                screen->horizontalPicker_->setUserInteractionEnabled(false);
            }
            screen->horizontalPickerButton_->setUserInteractionEnabled(true);
        });
    horizontalPickerButton_->buttonType = PreviewButtonType::whiteBalancePresetsButton;
    // The fade covers the redraw in which the plate turns back into the preset button.
    const auto fade = layers::Transition::make("fade");
    fade->duration = 0.3;
    horizontalPickerButton_->layer()->add(fade, "");
    horizontalPickerButton_->setNeedsDisplay();
    setButtonHighlighted(PreviewButtonType::whiteBalancePresetsButton, false);
}

// Fits the look of the screen to the device's mode. Locked means orange rulers and numbers. Any
// other mode means white ones, no stored preset and a closed wheel, because a preset is a fixed
// value that an automatic mode does not keep.
void WhiteBalanceScreenVC::updateControls(capture::WhiteBalanceMode mode) {
    whiteBalanceMode_ = mode;
    const bool locked = mode == capture::WhiteBalanceMode::locked;
    if (isNotchPhone()) {
        setButtonHighlighted(PreviewButtonType::whiteBalanceManualButton, false);
    } else {
        setButtonHighlighted(PreviewButtonType::whiteBalanceManualButton, false);
        setButtonHighlighted(PreviewButtonType::whiteBalancePresetsButton, false);
    }
    if (lockUnlockButton_) {
        // The button shows the present state. previewScreenButtonPressed() treats both kinds
        // alike, so the change of symbol does not alter what a press does.
        lockUnlockButton_->buttonType = locked ? PreviewButtonType::expososureLockButton : PreviewButtonType::exposureAutoButton;
        lockUnlockButton_->layer()->add(layers::Transition::make("fade"), "");
        lockUnlockButton_->setNeedsDisplay();
    }
    if (!locked && settings()) settings_key::whiteBalancePresetNumber.remove(*settings());
    const gfx::Color colour = locked ? orange() : asset("White");
    // The colour has to be set before the lines are drawn again below.
    adjusterView_->setTintColor(colour);
    adjusterView2_->setTintColor(colour);
    adjusterView_->drawLines();
    adjusterView2_->drawLines();
    indicator_->setBackgroundColor(asset("Red"));
    indicator2_->setBackgroundColor(asset("Red"));
    centerAdjusterDot_->setBackgroundColor(colour);
    mainLabelAttributes_.foregroundColor = colour;
    postLabelAttributes_.foregroundColor = locked ? orange().withAlphaComponent(0.6) : PreviewCaption::subtitle();
    tintLabelAttributes_.foregroundColor = colour;
    // Comes after the three colours above, since the texts are built from these attributes.
    setLabelTexts();
    if (!locked) {
        if (isNotchPhone()) {
            if (const auto camera = delegate_.lock()) {
                if (const auto strip = camera->screensControlStrip()) strip->hideHorizontalPicker();
            }
        } else if (isHorizontalPickerVisible_) {
            // The test of the flag keeps a wheel that a drag or a long press has already closed
            // from being closed twice.
            closePresetPicker();
        }
    }
}

void WhiteBalanceScreenVC::longPressGestureDetected(ui::LongPressGestureRecognizer& recognizer) {
    // A long press goes on reporting changes and its end. Acting at the beginning alone resets the
    // balance once per press.
    if (recognizer.state() != ui::GestureRecognizer::State::began) return;
    const auto camera = delegate_.lock();
    // The reset goes to continuous automatic balance. The wheel is closed right below, without
    // waiting for the device to report its new mode.
    if (camera) camera->setWhiteBalanceMode(capture::WhiteBalanceMode::continuousAutoWhiteBalance);
    if (isNotchPhone()) {
        if (camera) {
            if (const auto strip = camera->screensControlStrip()) strip->hideHorizontalPicker();
        }
    } else if (isHorizontalPickerVisible_) {
        closePresetPicker();
    }
    ui::NotificationFeedbackGenerator generator;
    app::hapticSuccess(generator);
    showPulse(recognizer.location(view().get()));
    manual_screens::donateActivity(*view(), "resetWhiteBalance", "Reset White Balance");
}

void WhiteBalanceScreenVC::restrictedWithoutAction() {
    ui::NotificationFeedbackGenerator generator;
    app::hapticWarning(generator);
    if (const auto camera = delegate_.lock()) camera->showCustomWhiteBalanceUnsupportedAlert(kRestrictionMessage);
}

// ---- Histogram ------------------------------------------------------------------------------------

void WhiteBalanceScreenVC::showHistogram(bool restoring, int storedType) {
    // Keeps a second press from switching the display while it is still opening.
    if (histogramButton_) histogramButton_->setUserInteractionEnabled(false);
    setButtonHighlighted(PreviewButtonType::whiteBalanceHistogramButton, true);
    isHistogramVisible_ = true;
    const double w = view()->bounds().size.width;
    const gfx::Rect frame = isPhone() ? gfx::Rect{w / 2 - 110, 40, 220, 48} : gfx::Rect{w / 2 - 160, 80, 320, 72};
    // A display from an earlier appearance is taken out first, so that two never lie on top of
    // each other.
    if (histogramView_) histogramView_->removeFromSuperview();
    histogramView_ = std::make_shared<HistogramDisplay>(frame);
    histogramView_->delegate = std::static_pointer_cast<HistogramDisplayDelegate>(self());
    // Kind 2 is luminance; any other stored number keeps the kind a new display starts with.
    if (restoring && storedType == 2) histogramView_->type = HistogramDisplay::Type::luminance;
    view()->addSubview(histogramView_);
    // The camera gets the interval from the new display itself, so the feed runs at the rate the
    // display was made for.
    if (const auto camera = delegate_.lock()) camera->setWhiteBalanceHistogramVisible(true, histogramView_->histogramTimerDuration);
    const auto histogram = histogramView_;
    if (restoring) {
        histogram->curvePush = 1;
        histogram->setTransform(gfx::AffineTransform::scaling(0.95, 0.95));
        histogram->setAlpha(0);
        if (histogramButton_) histogramButton_->setUserInteractionEnabled(true);
        return;
    }
    histogram->setTransform(gfx::AffineTransform::scaling(0.01, 1));
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.2, 0, white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseIn,
        [histogram] { histogram->setTransform(gfx::AffineTransform::identity()); },
        [weakSelf, histogram](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            histogram->curvePush = 1;
            if (screen->histogramButton_) screen->histogramButton_->setUserInteractionEnabled(true);
            // Written at the end, so a screen that goes away during the opening leaves no stored
            // choice.
            if (screen->settings()) settings_key::histogramVisibleWB.write(*screen->settings(), std::int64_t{1});
        });
}

// Closes in steps: the feed stops, the display draws itself once more with the new curvePush, and
// after 0.3 s it fades. isHistogramVisible_ remains true until the fade is over, and the button is
// blocked for the same time, so no press can meet the half-closed state.
void WhiteBalanceScreenVC::hideHistogram() {
    if (histogramButton_) histogramButton_->setUserInteractionEnabled(false);
    setButtonHighlighted(PreviewButtonType::whiteBalanceHistogramButton, false);
    const auto camera = delegate_.lock();
    if (camera) camera->setWhiteBalanceHistogramVisible(false, 0);
    const auto histogram = histogramView_;
    if (histogram) {
        histogram->curvePush = histogram->bounds().size.height - 0.5;
        histogram->histogramTimerDuration = 0.2;
        // With the feed stopped no further frame would trigger a redraw, so it is asked for here.
        histogram->updateHistogram();
    }
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.2, 0.3, white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseIn,
        [histogram] {
            if (histogram) histogram->setAlpha(0);
        },
        [weakSelf, histogram](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            // Repeated for the case that something has started the feed again during the fade.
            if (const auto owner = screen->delegate_.lock()) owner->setWhiteBalanceHistogramVisible(false, 0);
            screen->isHistogramVisible_ = false;
            if (histogram) histogram->removeFromSuperview();
            // Compared first, so that a display created in the meantime is not thrown away with
            // the old one.
            if (screen->histogramView_ == histogram) screen->histogramView_.reset();
            if (screen->settings()) settings_key::histogramVisibleWB.remove(*screen->settings());
            if (screen->histogramButton_) screen->histogramButton_->setUserInteractionEnabled(true);
        });
}

// The display switching its kind holds the feed, which resumeHistogramTimer restarts.
void WhiteBalanceScreenVC::pauseHistogramTimer() {
    if (const auto camera = delegate_.lock()) camera->pauseWhiteBalanceHistogramTimer();
}

void WhiteBalanceScreenVC::resumeHistogramTimer() {
    if (const auto camera = delegate_.lock()) camera->startWhiteBalanceHistogramTimer();
}

void WhiteBalanceScreenVC::histogramTypeChanged(int type) {
    // viewDidAppear() reads this number on the next visit and passes it to showHistogram(), where
    // 2 brings back luminance.
    if (settings()) settings_key::histogramVisibleWB.write(*settings(), static_cast<std::int64_t>(type));
}

// ---- Gray card ------------------------------------------------------------------------------------

void WhiteBalanceScreenVC::openGrayCard() {
    // A card that is already open stays; a second one would leave the first without an owner here.
    if (manualWBVC_) return;
    const auto camera = delegate_.lock();
    if (isHistogramVisible_) {
        // Held, not switched off: the feed restarts when the gray card closes.
        if (camera) camera->pauseWhiteBalanceHistogramTimer();
        if (histogramView_) histogramView_->setHidden(true);
    }
    // Status updates are held back while the card is being built and allowed again on the last
    // line of this method.
    setCanTakeStatusUpdates(false);
    if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
    pinchGesture_->setEnabled(false);
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.2, 0, white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseIn,
        [weakSelf] {
            // Leaves the gray-card button standing. It shrinks in the second step below, and only
            // then are all buttons hidden.
            if (const auto screen = weakSelf.lock()) screen->hideControls(false);
        },
        [weakSelf](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow() || !screen->wbManualButton_) return;
            const auto card = screen->wbManualButton_;
            ui::View::animate(
                0.2, 0, white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseOut,
                [card] { card->setTransform(gfx::AffineTransform::scaling(0.01, 0.01)); },
                [weakSelf](bool) {
                    const auto inner = weakSelf.lock();
                    if (!inner || !inner->isInWindow()) return;
                    for (const auto& button : inner->buttons()) button->setHidden(true);
                    if (inner->horizontalPicker_) inner->horizontalPicker_->setHidden(true);
                });
        });
    auto grayCard = std::make_shared<ManualWBScreenVC>(isNotchPhone());
    grayCard->delegate = std::static_pointer_cast<ManualWBScreenVCDelegate>(self());
    // Stored before the card becomes a child, so code that runs while the card is being added
    // already finds it, the layout of this screen included.
    manualWBVC_ = grayCard;
    // Containment order: addChild() first, then the card's view, then didMove().
    addChild(grayCard);
    view()->addSubview(grayCard->view());
    grayCard->didMove(sharedThis());
    grayCard->view()->setFrame(view()->bounds());
    if (camera) camera->presentManualWhiteBalanceOverlay();
    const std::weak_ptr<ManualWBScreenVC> weakCard = grayCard;
    // The delay of 0.2 s equals the length of the first animation above, so the card's controls
    // come in when this screen's have gone.
    ui::View::animate(
        0.3, 0.2, white_balance_screen_vc::Options::beginFromCurrentState | white_balance_screen_vc::Options::curveEaseOut,
        [weakCard] {
            if (const auto card = weakCard.lock()) card->animateControlsIn();
        },
        [weakCard](bool) {
            if (const auto card = weakCard.lock()) card->didAnimateControlsIn();
        });
    setCanTakeStatusUpdates(true);
}

void WhiteBalanceScreenVC::manualWBScreenDidSet() {
    if (const auto camera = delegate_.lock()) camera->setGrayWorldWhiteBalance();
}

void WhiteBalanceScreenVC::manualWBScreenWillClose() {
    if (const auto camera = delegate_.lock()) camera->removeManualWhiteBalanceOverlay();
}

void WhiteBalanceScreenVC::manualWBScreenDidCancel() {
    // Also switches the pinch back on, at the end of its animation.
    showControls();
    if (isHistogramVisible_) {
        // openGrayCard() merely paused the feed and hid the display, so isHistogramVisible_ is
        // still true and both can be taken up again.
        if (const auto camera = delegate_.lock()) camera->setWhiteBalanceHistogramVisible(true, defaultHistogramTimerDuration());
        if (histogramView_) histogramView_->setHidden(false);
    }
    // Emptied first, as in prepareForRemoval(), so that openGrayCard() can make a new card and the
    // old one can no longer reach this screen.
    const auto grayCard = std::exchange(manualWBVC_, nullptr);
    if (!grayCard) return;
    grayCard->delegate.reset();
    grayCard->willMove(nullptr);
    if (const auto shown = grayCard->viewIfLoaded()) shown->removeFromSuperview();
    grayCard->removeFromParent();
}

// After asking the card to close, puts the rulers on the values the device now has, without
// animation or haptic. As this is no confirmation, a ruler being dragged is left alone. The preset
// wheel closes too, since the new balance need not match its row.
void WhiteBalanceScreenVC::closeManualWBScreen() {
    if (manualWBVC_) manualWBVC_->close();
    if (const auto camera = delegate_.lock())
        setAdjusterPositions(false, false, camera->currentWhiteBalanceTemperature(), camera->currentWhiteBalanceTint());
    if (isNotchPhone()) {
        if (const auto camera = delegate_.lock()) {
            if (const auto strip = camera->screensControlStrip()) strip->hideHorizontalPicker();
        }
    } else if (isHorizontalPickerVisible_) {
        closePresetPicker();
    }
}

// ---- Zoom -----------------------------------------------------------------------------------------

void WhiteBalanceScreenVC::pinchGestureDetected(ui::PinchGestureRecognizer& recognizer) {
    const auto camera = delegate_.lock();
    // Whether a pinch may zoom depends on the file format and the shooting mode. If not, the
    // gesture is dropped before any zoom call is made.
    if (!camera || !pinchZooms(camera->screensFileFormatNumber(), camera->screensShootingModeNumber())) return;
    auto zoom = zoomThrough(camera, &WhiteBalanceScreenVCDelegate::whiteBalanceScreenZoomBegan, &WhiteBalanceScreenVCDelegate::whiteBalanceScreenSetZoomFactor, &WhiteBalanceScreenVCDelegate::whiteBalanceScreenZoomEnded);
    // The device is needed for the changes alone; the beginning and the end go without it.
    if (recognizer.state() == ui::GestureRecognizer::State::changed) zoom.device = camera->screensVideoDevice();
    // zoomPinch_ belongs to the screen, so what it records lasts from one report of the gesture to
    // the next.
    updateZoomPinch(zoomPinch_, recognizer, zoom);
}

// ---- Quick guide ----------------------------------------------------------------------------------

std::vector<std::shared_ptr<ui::View>> WhiteBalanceScreenVC::onboardingButtons() const {
    // Unlike buttons(), this list keeps the nulls of a notched phone. It always has four entries
    // in the same order, and whoever uses it has to allow for empty ones.
    return {horizontalPickerButton_, wbManualButton_, lockUnlockButton_, histogramButton_};
}

std::vector<std::shared_ptr<ui::View>> WhiteBalanceScreenVC::onboardingFadedViews() const {
    // An open preset picker fades with the plate under it.
    if (isHorizontalPickerVisible_ && horizontalPicker_) return {horizontalPicker_};
    return {};
}

void WhiteBalanceScreenVC::controlsBackAfterGuide() {
    if (const auto camera = delegate_.lock()) camera->configureWhiteBalanceScreenControls(*this);
}
