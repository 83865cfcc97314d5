#include "manual_screens/WhiteBalanceScreenVC.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/Font+Features.h"
#include "common/SettingsKey.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/OnboardingButtonsAnimation.h"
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

namespace {

using Options = ui::ViewAnimationOptions;
constexpr double kFlickSpeed = 100;
constexpr double kSnapBand = 8;
constexpr int kSnapHoldUpdates = 29;
constexpr double kPickerTurn = 3 * std::numbers::pi / 2;

gfx::AffineTransform pickerTransform(double scale) {
    return gfx::AffineTransform::scaling(scale, scale).concatenating(gfx::AffineTransform::rotation(kPickerTurn));
}

}  // namespace

std::optional<WhiteBalanceScreenVC::WhiteBalancePreset> WhiteBalanceScreenVC::presetFromRaw(int raw) {
    if (raw < 0 || raw > 5) return std::nullopt;
    return static_cast<WhiteBalancePreset>(raw);
}

int WhiteBalanceScreenVC::presetRow(float t) {
    if (t <= 3600) return 0;
    if (t <= 4600) return 1;
    if (t <= 5600) return 2;
    if (t <= 6500) return 3;
    return 4;
}

float WhiteBalanceScreenVC::temperature(double y, double h) {
    if (h <= 0) return 2000;
    const double t = std::round((0.5 * y + 0.25 * h) / h * 8000 + 2000);
    return static_cast<float>(std::clamp(t, 2000.0, 10000.0));
}

float WhiteBalanceScreenVC::tintValue(double x, double w) {
    if (w <= 0) return 0;
    const float b = std::round(static_cast<float>((0.5 * x + 0.25 * w) / w * 300 - 150));
    // Never a negative zero: the label reads "0".
    return -std::clamp(b, -150.0f, 150.0f) + 0.0f;
}

double WhiteBalanceScreenVC::temperatureCentre(float t, double h) { return 2 * ((t - 2000.0) / 8000.0 * h - 0.25 * h); }

double WhiteBalanceScreenVC::tintCentre(float value, double w) { return 2 * ((150.0 - value) / 300.0 * w - 0.25 * w); }

WhiteBalanceScreenVC::WhiteBalanceScreenVC(bool notchPhone)
    : ManualScreenVC(notchPhone, false),
      containerView(ui::View::make()),
      adjusterContainerView(ui::View::make()),
      adjusterView(TemperatureRulerBar::make()),
      indicator(layers::Layer::make()),
      labelContainerView(layers::Layer::make()),
      mainLabel(layers::TextLayer::make()),
      postLabel(layers::TextLayer::make()),
      centerAdjusterDot(layers::Layer::make()),
      adjusterContainerView2(ui::View::make()),
      adjusterView2(TintRulerBar::make()),
      indicator2(layers::Layer::make()),
      labelContainerView2(layers::Layer::make()),
      mainLabel2(layers::TextLayer::make()),
      mainTapGesture(std::make_shared<ui::TapGestureRecognizer>()),
      panGesture(std::make_shared<ui::PanGestureRecognizer>()),
      longPressGesture(std::make_shared<ui::LongPressGestureRecognizer>()),
      pinchGesture(std::make_shared<ui::PinchGestureRecognizer>()) {
    // The screen's own buttons and picker (on a notched phone the control strip has them).
    if (isNotchPhone()) return;
    horizontalPickerButton = makeButton(PreviewButtonType::whiteBalancePresetsButton);
    horizontalPicker = ui::PickerView::make();
    lockUnlockButton = makeButton(PreviewButtonType::focusAutoButton);
    wbManualButton = makeButton(PreviewButtonType::whiteBalanceManualButton);
    histogramButton = makeButton(PreviewButtonType::whiteBalanceHistogramButton);
}

WhiteBalanceScreenVC::~WhiteBalanceScreenVC() = default;

double WhiteBalanceScreenVC::containerHeight() const { return adjusterContainerView->bounds().size.height; }
double WhiteBalanceScreenVC::containerWidth() const { return adjusterContainerView2->bounds().size.width; }

std::vector<std::shared_ptr<ui::View>> WhiteBalanceScreenVC::buttons() const {
    std::vector<std::shared_ptr<ui::View>> all;
    for (const auto& button : {histogramButton, wbManualButton, lockUnlockButton, horizontalPickerButton})
        if (button) all.push_back(button);
    return all;
}

void WhiteBalanceScreenVC::adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) {
    if (!delegate.expired()) return;
    if (auto served = std::dynamic_pointer_cast<WhiteBalanceScreenVCDelegate>(parent)) delegate = served;
}

// ---- Structure and layout -------------------------------------------------------------------------

void WhiteBalanceScreenVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setClipsToBounds(true);
    containerView->setBackgroundColor(gfx::Color::clear());
    root->addSubview(containerView);
    const double scale = ui::Screen::main()->scale();
    for (const auto& [container, ruler, box] :
         {std::tuple{adjusterContainerView, std::static_pointer_cast<ui::View>(adjusterView), labelContainerView},
          std::tuple{adjusterContainerView2, std::static_pointer_cast<ui::View>(adjusterView2), labelContainerView2}}) {
        container->setClipsToBounds(false);
        container->setBackgroundColor(gfx::Color::clear());
        // A drag anywhere, the rulers included, reaches the screen's pan.
        container->setUserInteractionEnabled(false);
        root->addSubview(container);
        container->addSubview(ruler);
        container->layer()->addSublayer(box);
    }
    for (const auto& mark : {indicator, indicator2}) {
        mark->setMasksToBounds(false);
        mark->setBorderWidth(0.4);
        mark->setBorderColor(gfx::Color::fromWhite(0, 0.5));
    }
    indicator->setFrame({-11, 23, 8, 2});
    labelContainerView->addSublayer(indicator);
    for (const auto& label : {mainLabel, postLabel}) {
        label->setAlignmentMode(layers::TextLayerAlignment::left);
        label->setContentsScale(scale);
        labelContainerView->addSublayer(label);
    }
    indicator2->setFrame({19, -11, 2, 8});
    labelContainerView2->addSublayer(indicator2);
    mainLabel2->setAlignmentMode(layers::TextLayerAlignment::center);
    mainLabel2->setContentsScale(scale);
    labelContainerView2->addSublayer(mainLabel2);

    if (!isNotchPhone()) {
        const auto delegateSelf = std::static_pointer_cast<PreviewScreenButtonDelegate>(self());
        for (const auto& button : {horizontalPickerButton, lockUnlockButton, wbManualButton, histogramButton})
            button->delegate = delegateSelf;
        horizontalPicker->setDelegate(std::static_pointer_cast<ui::PickerViewDelegate>(self()));
        horizontalPicker->setDataSource(std::static_pointer_cast<ui::PickerViewDataSource>(self()));
        horizontalPicker->setBackgroundColor(gfx::Color::clear());
        root->addSubview(horizontalPickerButton);
        root->addSubview(horizontalPicker);
        root->addSubview(lockUnlockButton);
        root->addSubview(wbManualButton);
        root->addSubview(histogramButton);
    }

    const bool phone = isPhone();
    const double s = phone ? std::min(ui::Screen::main()->bounds().size.width,
                                      ui::Screen::main()->bounds().size.height) - 100
                           : 400;
    const double tintWidth = phone ? 160 : 320;
    adjusterView->setFrame({0, 0, 10, 2 * s});
    adjusterView2->setFrame({0, 0, 2 * tintWidth, 10});
    adjusterContainerView->setBounds({0, 0, 8, s});
    adjusterContainerView2->setBounds({0, 0, tintWidth, 8});
    adjusterContainerView->layer()->setMask(fadeMask({0, 0, 80, s}, true));
    adjusterContainerView2->layer()->setMask(fadeMask({0, -8, tintWidth, 80}, false));
    labelContainerView->setFrame({11, (s - 48) / 2, 60, 48});
    labelContainerView2->setFrame({tintWidth / 2 - 20, 11, 40, 16});
    // The dot at tint 0 rides on the tint ruler, in the middle of its length.
    centerAdjusterDot->setFrame({tintWidth - 1.5, -6, 3, 3});
    centerAdjusterDot->setCornerRadius(1.5);
    centerAdjusterDot->setBackgroundColor(gfx::Color::white());
    centerAdjusterDot->setContentsScale(scale);
    centerAdjusterDot->setBorderWidth(0.2);
    centerAdjusterDot->setBorderColor(gfx::Color::fromWhite(0, 0.8));
    adjusterView2->layer()->addSublayer(centerAdjusterDot);
    const double labelX = phone ? 2 : 4;
    mainLabel->setFrame({labelX, 15, 60, 18});
    postLabel->setFrame({labelX, 30, phone ? 52.0 : 56.0, 14});
    mainLabel2->setFrame({0, 0, 42, 20});
    horizontalPickerButtonWidth = phone ? 80 : 120;

    for (auto* attributes : {&mainLabelAttributes, &postLabelAttributes, &tintLabelAttributes}) {
        attributes->foregroundColor = gfx::Color::white();
        attributes->strokeColor = gfx::Color::fromWhite(0, 1);
    }
    mainLabelAttributes.strokeWidth = -0.8;
    mainLabelAttributes.kern = -0.8;
    postLabelAttributes.strokeWidth = -0.5;
    postLabelAttributes.kern = -0.2;
    tintLabelAttributes.strokeWidth = -0.8;
    tintLabelAttributes.kern = -0.6;
    applyFonts();
    postLabel->setAttributedString(gfx::AttributedString("kelvin", postLabelAttributes));
    if (horizontalPicker) horizontalPicker->setHidden(true);
    for (const auto& button : {histogramButton, lockUnlockButton}) {
        if (!button) continue;
        ui::View::animate(0.2, [button] { button->setNormalBackground(); });
    }
}

void WhiteBalanceScreenVC::applyFonts() {
    const bool large = largeText(traitCollection());
    const double mainSize = large ? 19 : 16;
    const double postSize = large ? 15 : 14;
    auto frame = mainLabel->frame();
    frame.origin.y = large ? 13 : 15;
    mainLabel->setFrame(frame);
    mainLabelAttributes.font = app::withMonospacedDigits(screenFont(mainSize));
    postLabelAttributes.font = app::withSmallCaps(screenFont(postSize));
    tintLabelAttributes.font = app::withMonospacedDigitsAndSmallCaps(screenFont(mainSize));
}

void WhiteBalanceScreenVC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::ViewController::traitCollectionDidChange(previous);
    if (!viewIfLoaded()) return;
    if (!previous || previous->preferredContentSizeCategory != traitCollection().preferredContentSizeCategory) {
        applyFonts();
        setLabelTexts();
    }
}

void WhiteBalanceScreenVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto root = viewIfLoaded();
    if (!root) return;
    const auto b = root->bounds();
    containerView->setFrame(b);
    // The gray card covers the screen, turned or not.
    if (manualWBVC) {
        if (const auto card = manualWBVC->viewIfLoaded(); card && card->superview() == root) card->setFrame(b);
    }
    const bool phone = isPhone();
    const double inset = phone ? 8 : 20;
    // Placed by their centres: the containers are scaled during a drag.
    adjusterContainerView->setCenter({b.minX() + inset + 4, b.midY()});
    adjusterContainerView2->setCenter({b.midX(), b.minY() + inset + 4});
    if (histogramView) {
        const double w = b.size.width;
        histogramView->setCenter(phone ? gfx::Point{w / 2, 40 + 24} : gfx::Point{w / 2, 80 + 36});
    }
    if (isNotchPhone() || !lockUnlockButton) return;
    gfx::Rect lock, card, histogram, preset;
    if (phone) {
        lock = {b.maxX() - 44, b.maxY() - 44, 40, 40};
        card = {lock.minX(), lock.minY() - 48, 40, 40};
        histogram = {card.minX(), card.minY() - 48, 40, 40};
        preset = {b.midX() - horizontalPickerButtonWidth / 2, b.maxY() - 44, horizontalPickerButtonWidth, 40};
    } else {
        lock = {b.minX() + 20, b.maxY() - 60, 40, 40};
        card = {lock.minX(), b.minY() + 20, 40, 40};
        histogram = {card.maxX() + 20, card.minY(), 40, 40};
        preset = {lock.maxX() + 20, b.maxY() - 60, horizontalPickerButtonWidth, 40};
    }
    for (const auto& [button, frame] : {std::pair{lockUnlockButton, lock}, std::pair{wbManualButton, card},
                                        std::pair{histogramButton, histogram}, std::pair{horizontalPickerButton, preset}}) {
        button->setBounds({0, 0, frame.size.width, frame.size.height});
        button->setCenter({frame.midX(), frame.midY()});
    }
    horizontalPicker->setBounds({0, 0, 40, phone ? 160.0 : 240.0});
    horizontalPicker->setCenter({preset.midX(), preset.midY()});
}

// ---- Life cycle ----------------------------------------------------------------------------------

void WhiteBalanceScreenVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    hideControls(true);
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    panGesture->addTarget([weakSelf](ui::GestureRecognizer& r) {
        if (const auto screen = weakSelf.lock()) screen->panGestureDetected(static_cast<ui::PanGestureRecognizer&>(r));
    });
    panGesture->setMinimumNumberOfTouches(1);
    panGesture->setMaximumNumberOfTouches(1);
    longPressGesture->addTarget([weakSelf](ui::GestureRecognizer& r) {
        if (const auto screen = weakSelf.lock())
            screen->longPressGestureDetected(static_cast<ui::LongPressGestureRecognizer&>(r));
    });
    pinchGesture->addTarget([weakSelf](ui::GestureRecognizer& r) {
        if (const auto screen = weakSelf.lock()) screen->pinchGestureDetected(static_cast<ui::PinchGestureRecognizer&>(r));
    });
    mainTapGesture->setCancelsTouchesInView(false);
    mainTapGesture->setDelaysTouchesEnded(false);
    const auto delegateSelf = std::static_pointer_cast<ui::GestureRecognizerDelegate>(self());
    for (const auto& recognizer : std::initializer_list<std::shared_ptr<ui::GestureRecognizer>>{
             mainTapGesture, panGesture, longPressGesture, pinchGesture}) {
        recognizer->setDelegate(delegateSelf);
        containerView->addGestureRecognizer(recognizer);
    }
    // ---- Quick guide: the first visit opens the screen's guide and forgets a histogram choice ----
    if (settings() && !settings()->object(settings_key::wbScreenVisited)) settings()->removeObject(settings_key::histogramVisibleWB);
    if (settings()) OnboardingButtonsAnimation::offerOnFirstVisit(*this, *settings(), settings_key::wbScreenVisited, 4);
}

void WhiteBalanceScreenVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    removalPrepared_ = false;
    if (!observing_) {
        const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
        adjusterViewObservation_ = adjusterView->layer()->addObserver([weakSelf](layers::Layer& layer, std::string_view key) {
            if (key != "position") return;
            if (const auto screen = weakSelf.lock()) screen->temperatureRulerMoved(layer);
        });
        adjusterView2Observation_ = adjusterView2->layer()->addObserver([weakSelf](layers::Layer& layer, std::string_view key) {
            if (key != "position") return;
            if (const auto screen = weakSelf.lock()) screen->tintRulerMoved(layer);
        });
        observing_ = true;
    }
    const auto storedRow = settings() ? settings()->intValue(settings_key::whiteBalancePresetNumber) : std::nullopt;
    if (storedRow && *storedRow >= 0 && *storedRow <= 4) {
        restorePresetPicker(static_cast<int>(*storedRow));
    } else if (horizontalPicker && !storedRow) {
        // Without a stored row the picker rests on daylight; a stored row outside 0...4 selects none.
        horizontalPicker->reloadAllComponents();
        horizontalPicker->selectRow(2, 0, false);
    }
    if (settings() && settings()->object(settings_key::histogramVisibleWB)) showHistogram(true, static_cast<int>(settings()->intValue(settings_key::histogramVisibleWB).value_or(1)));
    setCanTakeStatusUpdates(true);
    updateFromDevice(false);
    showControls();
    if (horizontalPicker) {
        horizontalPicker->reloadAllComponents();
        horizontalPicker->selectionBand()->setOpacity(0);
    }
    view()->setAccessibilityLabel("White Balance Screen");
}

void WhiteBalanceScreenVC::hideControls(bool includingGrayCardButton) {
    for (const auto& container : {adjusterContainerView, adjusterContainerView2}) {
        container->setTransform(gfx::AffineTransform::scaling(0.8, 0.8));
        container->setAlpha(0);
    }
    for (const auto& button : {histogramButton, lockUnlockButton, horizontalPickerButton})
        if (button) button->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
    if (includingGrayCardButton && wbManualButton) wbManualButton->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
    if (horizontalPicker) horizontalPicker->setTransform(pickerTransform(0.01));
    if (histogramView) histogramView->setAlpha(0);
}

void WhiteBalanceScreenVC::showControls() {
    if (horizontalPicker) horizontalPicker->setHidden(!isHorizontalPickerVisible);
    for (const auto& button : buttons()) button->setHidden(false);
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.5, 0, 0.8, 20, Options::beginFromCurrentState | Options::curveEaseOut,
        [weakSelf] {
            const auto screen = weakSelf.lock();
            if (!screen) return;
            for (const auto& container : {screen->adjusterContainerView, screen->adjusterContainerView2}) {
                container->setTransform(gfx::AffineTransform::identity());
                container->setAlpha(1);
            }
            for (const auto& button : screen->buttons()) button->setTransform(gfx::AffineTransform::identity());
            if (screen->horizontalPicker) screen->horizontalPicker->setTransform(pickerTransform(1));
            if (screen->isHistogramVisible && screen->histogramView) {
                screen->histogramView->setTransform(gfx::AffineTransform::identity());
                screen->histogramView->setAlpha(1);
            }
        },
        [weakSelf](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            screen->pinchGesture->setEnabled(true);
            screen->donateActivity();
        });
}

void WhiteBalanceScreenVC::donateActivity() {
    manual_screens::donateActivity(*view(), "whiteBalanceScreen", "White Balance Screen",
                                   {"whitebalance", "tint", "temperature", "kelvin", "gray", "shade", "tungsten", "lock", "auto"});
}

void WhiteBalanceScreenVC::prepareForRemoval(bool animated) {
    if (removalPrepared_) return;
    removalPrepared_ = true;
    setCanTakeStatusUpdates(false);
    if (swipeEndedTimer) swipeEndedTimer->invalidate();
    pinchGesture->setEnabled(false);
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.2, 0, Options::beginFromCurrentState | Options::curveEaseIn,
        [weakSelf, animated] {
            const auto screen = weakSelf.lock();
            if (!screen) return;
            screen->hideControls(animated);
            if (screen->isHistogramVisible && screen->histogramView) {
                screen->histogramView->setTransform(gfx::AffineTransform::scaling(0.9, 0.9));
                screen->histogramView->setAlpha(0);
            }
        },
        [weakSelf, animated](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            const auto hide = [weakSelf] {
                const auto inner = weakSelf.lock();
                if (!inner) return;
                for (const auto& button : inner->buttons()) button->setHidden(true);
                if (inner->horizontalPicker) inner->horizontalPicker->setHidden(true);
            };
            if (animated || !screen->wbManualButton) {
                hide();
                return;
            }
            const auto card = screen->wbManualButton;
            ui::View::animate(
                0.2, 0, Options::beginFromCurrentState | Options::curveEaseOut,
                [card] { card->setTransform(gfx::AffineTransform::scaling(0.01, 0.01)); }, [hide](bool) { hide(); });
        });
    const auto camera = delegate.lock();
    if (const auto grayCard = std::exchange(manualWBVC, nullptr)) {
        if (camera) camera->removeManualWhiteBalanceOverlay();
        grayCard->delegate.reset();
        grayCard->willMove(nullptr);
        if (const auto shown = grayCard->viewIfLoaded()) shown->removeFromSuperview();
        grayCard->removeFromParent();
    }
    if (isHistogramVisible && camera) camera->setWhiteBalanceHistogramVisible(false, 0);
    if (observing_) {
        adjusterView->layer()->removeObserver(adjusterViewObservation_);
        adjusterView2->layer()->removeObserver(adjusterView2Observation_);
        observing_ = false;
    }
}

// ---- Rulers ---------------------------------------------------------------------------------------

void WhiteBalanceScreenVC::setTemperatureText(float t) {
    mainLabel->setAttributedString(gfx::AttributedString(foundation::CFormat::format("%0.0f", t), mainLabelAttributes));
}

void WhiteBalanceScreenVC::setTintText() {
    const int whole = static_cast<int>(tint);
    if (whole == 0) {
        mainLabel2->setAttributedString(gfx::AttributedString("0", mainLabelAttributes));
        return;
    }
    const std::string text = whole > 0 ? foundation::CFormat::format("r%d", whole) : foundation::CFormat::format("g%d", -whole);
    // The letter in small capitals, the number in the main style.
    gfx::AttributedString string(text, mainLabelAttributes);
    string.addAttributes(tintLabelAttributes, {0, 1});
    mainLabel2->setAttributedString(string);
}

void WhiteBalanceScreenVC::setLabelTexts() {
    setTemperatureText(wb);
    postLabel->setAttributedString(gfx::AttributedString("kelvin", postLabelAttributes));
    setTintText();
}

void WhiteBalanceScreenVC::showTintLabel() {
    isTintLabelInvisible = false;
    mainLabel2->removeAnimation("tintLabel");
    const auto scale = layers::BasicAnimation::make("transform.scale");
    scale->fromValue = 0.01;
    scale->toValue = 1.0;
    const auto fade = layers::BasicAnimation::make("opacity");
    fade->fromValue = 0.0;
    fade->toValue = 1.0;
    const auto group = layers::AnimationGroup::make();
    group->animations = {scale, fade};
    group->duration = 0.2;
    group->timingFunction = layers::MediaTimingFunction::easeOut();
    mainLabel2->add(group, "tintLabel");
}

void WhiteBalanceScreenVC::hideTintLabel() {
    isTintLabelInvisible = true;
    mainLabel2->removeAnimation("tintLabel");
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
    group->fillMode = layers::FillMode::forwards;
    group->isRemovedOnCompletion = false;
    mainLabel2->add(group, "tintLabel");
}

void WhiteBalanceScreenVC::temperatureRulerMoved(const layers::Layer& layer) {
    wb = temperature(layer.position().y, containerHeight());
    if (listenToScroll) {
        if (const auto camera = delegate.lock()) camera->setWhiteBalanceWhileLocked(wb, tint);
    }
    setTemperatureText(wb);
    adjusterView->drawLines();
}

void WhiteBalanceScreenVC::tintRulerMoved(const layers::Layer& layer) {
    tint = tintValue(layer.position().x, containerWidth());
    if (listenToScroll) {
        if (const auto camera = delegate.lock()) camera->setWhiteBalanceWhileLocked(wb, tint);
    }
    setTintText();
    if (tint != 0) {
        if (isTintLabelInvisible) showTintLabel();
    } else if (!isTintLabelInvisible) {
        hideTintLabel();
    }
    adjusterView2->drawLines();
}

void WhiteBalanceScreenVC::setAdjusterPositions(bool animated, bool confirmation, float t, float value) {
    // Device reports never move a ruler the user is dragging.
    if (!confirmation && listenToScroll) return;
    wb = t;
    tint = value;
    const double y = temperatureCentre(t, containerHeight());
    const double x = tintCentre(value, containerWidth());
    const auto ruler = adjusterView;
    const auto ruler2 = adjusterView2;
    const auto move = [ruler, ruler2, x, y] {
        ruler->setCenter({ruler->center().x, y});
        ruler2->setCenter({x, ruler2->center().y});
    };
    if (!animated) {
        move();
        return;
    }
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(0.2, 0, Options::allowUserInteraction | Options::beginFromCurrentState, move,
                      [weakSelf, confirmation, t](bool) {
                          const auto screen = weakSelf.lock();
                          if (!screen || !screen->isInWindow() || !confirmation) return;
                          screen->setTemperatureText(t);
                          ui::SelectionFeedbackGenerator generator;
                          app::hapticSelection(generator);
                      });
}

void WhiteBalanceScreenVC::updateFromDevice(bool animated) {
    const auto camera = delegate.lock();
    if (!camera) return;
    camera->configureWhiteBalanceScreenControls(*this);
    setAdjusterPositions(animated, true, camera->currentWhiteBalanceTemperature(), camera->currentWhiteBalanceTint());
    if (const auto device = camera->screensVideoDevice()) updateControls(device->whiteBalanceMode());
}

void WhiteBalanceScreenVC::expandRuler(bool vertical, double s) {
    if (vertical) {
        adjusterContainerView->setTransform(
            gfx::AffineTransform::scaling(s, s).concatenating(gfx::AffineTransform::translation(1, 0)));
        labelContainerView->setTransform(layers::Transform3D::translation(2, 0, 0));
        indicator->setTransform(layers::Transform3D::translation(-2, 0, 0));
        indicator->setBounds({0, 0, 12, 2});
    } else {
        adjusterContainerView2->setTransform(
            gfx::AffineTransform::scaling(s, s).concatenating(gfx::AffineTransform::translation(0, 1)));
        labelContainerView2->setTransform(layers::Transform3D::translation(0, 2, 0));
        indicator2->setTransform(layers::Transform3D::translation(0, -2, 0));
        indicator2->setFrame({19, -13, 2, 12});
    }
}

void WhiteBalanceScreenVC::collapseRulers() {
    adjusterContainerView->setTransform(gfx::AffineTransform::identity());
    adjusterContainerView2->setTransform(gfx::AffineTransform::identity());
    labelContainerView->setTransform(layers::Transform3D());
    labelContainerView2->setTransform(layers::Transform3D());
    indicator->setTransform(layers::Transform3D());
    indicator2->setTransform(layers::Transform3D());
    indicator->setBounds({0, 0, 8, 2});
    indicator2->setFrame({19, -11, 2, 8});
}

void WhiteBalanceScreenVC::panGestureDetected(ui::PanGestureRecognizer& recognizer) {
    const auto root = view();
    const auto camera = delegate.lock();
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::began: {
            initialPanGestureValue = adjusterView->center().y;
            lastPanGestureTranslation = recognizer.translation(root.get());
            listenToScroll = true;
            if (swipeEndedTimer) swipeEndedTimer->invalidate();
            if (!isNotchPhone()) {
                ui::View::animate(
                    0.2, 0, Options::beginFromCurrentState | Options::curveEaseIn,
                    [weakSelf] {
                        const auto screen = weakSelf.lock();
                        if (!screen) return;
                        for (const auto& button : screen->buttons()) button->setTransform(gfx::AffineTransform::scaling(0.01, 0.01));
                        if (screen->horizontalPicker) screen->horizontalPicker->setTransform(pickerTransform(0.01));
                    },
                    [weakSelf](bool) {
                        const auto screen = weakSelf.lock();
                        if (!screen || !screen->isInWindow()) return;
                        for (const auto& button : screen->buttons()) button->setHidden(true);
                        if (screen->horizontalPicker) screen->horizontalPicker->setHidden(true);
                    });
            }
            if (camera) camera->whiteBalanceScreenLockDevice();
            const auto v = recognizer.velocity(root.get());
            isPanningVertical = std::fabs(v.y) >= std::fabs(v.x);
            const bool vertical = isPanningVertical;
            if (ui::Device::current()->isSystemVersionAtLeast(17)) {
                ui::View::animateSpring(0.5, 0.4, 3, 0, Options::beginFromCurrentState | Options::curveEaseIn, [weakSelf, vertical] {
                    if (const auto screen = weakSelf.lock()) screen->expandRuler(vertical, 1.15);
                });
            } else {
                ui::View::animate(0.5, 0, 0.8, 20, Options::beginFromCurrentState | Options::curveEaseOut, [weakSelf, vertical] {
                    if (const auto screen = weakSelf.lock()) screen->expandRuler(vertical, 1.1);
                });
            }
            const std::shared_ptr<RulerBar> ruler =
                vertical ? std::static_pointer_cast<RulerBar>(adjusterView) : std::static_pointer_cast<RulerBar>(adjusterView2);
            ruler->doExpand = true;
            ui::View::animate(0.2, [ruler] { ruler->drawLines(); });
            if (isNotchPhone()) {
                if (camera) {
                    if (const auto strip = camera->screensControlStrip()) strip->hideHorizontalPicker();
                }
            } else if (isHorizontalPickerVisible) {
                closePresetPicker();
            }
            if (settings()) settings()->removeObject(settings_key::whiteBalancePresetNumber);
            return;
        }
        case ui::GestureRecognizer::State::changed: {
            const auto t = recognizer.translation(root.get());
            const gfx::Point last = lastPanGestureTranslation.value_or(t);
            lastPanGestureTranslation = t;
            const bool vertical = isPanningVertical;
            const double length = vertical ? containerHeight() : containerWidth();
            const double low = -0.5 * length, high = 1.5 * length;
            const double c = vertical ? adjusterView->center().y : adjusterView2->center().x;
            double step = vertical ? t.y - last.y : t.x - last.x;
            double e = c + step;
            double next = e;
            if (e < low || e > high) {
                next = rubberBand(e, low, high);
                // The band's share comes off the stored translation: the excess keeps adding up.
                if (vertical) {
                    lastPanGestureTranslation->y -= e - next;
                } else {
                    lastPanGestureTranslation->x -= e - next;
                }
            } else {
                const double across = vertical ? t.x : t.y;
                if (across > 40) {
                    const double fine = 0.02 * across;
                    step /= fine * fine;
                    e = c + step;
                }
                next = e;
                if (!vertical) {
                    const double m = containerWidth() / 2;
                    if (e > m - kSnapBand && e < m + kSnapBand) {
                        if (isSnapping) {
                            if (snappedScrollTimerCounter <= kSnapHoldUpdates) {
                                ++snappedScrollTimerCounter;
                                next = m;
                            } else {
                                isSnapping = false;
                                snappedScrollTimerCounter = 0;
                            }
                        } else {
                            const double v = recognizer.velocity(root.get()).x;
                            if ((v > 0 && e < m) || (v < 0 && e > m)) {
                                isSnapping = true;
                                const auto ruler2 = adjusterView2;
                                ui::View::animate(0.1, [ruler2, m] { ruler2->setCenter({m, ruler2->center().y}); });
                                softImpact();
                                return;
                            }
                            isSnapping = false;
                        }
                    }
                }
            }
            if (vertical) {
                adjusterView->setCenter({adjusterView->center().x, next});
            } else {
                adjusterView2->setCenter({next, adjusterView2->center().y});
            }
            return;
        }
        case ui::GestureRecognizer::State::ended:
        case ui::GestureRecognizer::State::cancelled: {
            const bool vertical = isPanningVertical;
            const auto velocity = recognizer.velocity(root.get());
            const double v = vertical ? velocity.y : velocity.x;
            const std::shared_ptr<RulerBar> ruler =
                vertical ? std::static_pointer_cast<RulerBar>(adjusterView) : std::static_pointer_cast<RulerBar>(adjusterView2);
            ruler->doExpand = false;
            const double length = vertical ? containerHeight() : containerWidth();
            const double low = -0.5 * length, high = 1.5 * length;
            const double c = vertical ? adjusterView->center().y : adjusterView2->center().x;
            bool unlocked = false;
            if (v < -kFlickSpeed || v > kFlickSpeed) {
                flick(vertical, v);
                unlocked = true;
            } else if (c < low || c > high) {
                const double end = c < low ? low : high;
                const auto curve = c < low ? Options::curveEaseOut : Options::curveEaseIn;
                ui::View::animate(0.2, 0, Options::allowUserInteraction | Options::beginFromCurrentState | curve, [ruler, vertical, end] {
                    ruler->setCenter(vertical ? gfx::Point{ruler->center().x, end} : gfx::Point{end, ruler->center().y});
                });
            } else if (vertical && settings() && settings()->boolValue(settings_key::standardPresets).value_or(false)) {
                listenToScroll = false;
                if (camera) camera->whiteBalanceScreenUnlockDevice();
                wb = static_cast<float>(std::round(wb * 0.01) / 0.01);
                setAdjusterPositions(true, true, wb, tint);
                if (camera) camera->setWhiteBalance(wb, tint);
                unlocked = true;
            } else {
                ui::View::animate(0.5, 0, Options::allowUserInteraction | Options::beginFromCurrentState | Options::curveEaseOut,
                                  [ruler] { ruler->drawLines(); });
            }
            if (!unlocked) {
                listenToScroll = false;
                if (camera) camera->whiteBalanceScreenUnlockDevice();
            }
            if (ui::Device::current()->isSystemVersionAtLeast(17)) {
                ui::View::animateSpring(0.7, 0.5, 0.5, 0, Options::beginFromCurrentState | Options::curveEaseIn, [weakSelf] {
                    if (const auto screen = weakSelf.lock()) screen->collapseRulers();
                });
            } else {
                ui::View::animate(1.0, 0, vertical ? 0.7 : 0.8, 20, Options::beginFromCurrentState | Options::curveEaseOut, [weakSelf] {
                    if (const auto screen = weakSelf.lock()) screen->collapseRulers();
                });
            }
            // The end of a drag lets go of the hold at tint 0, so the next drag moves freely.
            snapping = false;
            isSnapping = false;
            snappedScrollTimerCounter = 0;
            if (swipeEndedTimer) swipeEndedTimer->invalidate();
            swipeEndedTimer = dispatch::Timer::scheduledTimer(0.75, false, [weakSelf](dispatch::Timer&) {
                if (const auto screen = weakSelf.lock()) screen->swipingEnded();
            });
            return;
        }
        default: return;
    }
}

void WhiteBalanceScreenVC::followPresentation(bool vertical) {
    if (!isInWindow()) return;
    if (vertical) {
        if (const auto presentation = adjusterView->layer()->presentation()) temperatureRulerMoved(*presentation);
    } else if (const auto presentation = adjusterView2->layer()->presentation()) {
        tintRulerMoved(*presentation);
    }
}

// A release faster than 100 pt/s carries the ruler on by 0.3 s of its speed (a temperature lands
// on a multiple of 100 K); the device gets the final values and is unlocked when it stops.
void WhiteBalanceScreenVC::flick(bool vertical, double v) {
    const double length = vertical ? containerHeight() : containerWidth();
    const double low = -0.5 * length, high = 1.5 * length;
    const double c = vertical ? adjusterView->center().y : adjusterView2->center().x;
    double target = c + 0.3 * v;
    float targetTemperature = wb;
    if (vertical) {
        targetTemperature = static_cast<float>(std::clamp(std::round(std::round(temperature(target, length)) / 100.0) * 100.0, 2000.0, 10000.0));
        target = temperatureCentre(targetTemperature, length);
    }
    target = std::clamp(target, low, high);
    const std::shared_ptr<RulerBar> ruler =
        vertical ? std::static_pointer_cast<RulerBar>(adjusterView) : std::static_pointer_cast<RulerBar>(adjusterView2);
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    const std::weak_ptr<WhiteBalanceScreenVCDelegate> weakCamera = delegate;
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
                if (vertical) screen->wb = targetTemperature;
                if (shown && vertical) screen->setTemperatureText(targetTemperature);
                screen->listenToScroll = false;
                // The device takes the ruler's final values, whatever the last sample sent.
                if (camera) camera->setWhiteBalanceWhileLocked(screen->wb, screen->tint);
            }
            // The drag's lock is given back even when the screen has gone meanwhile.
            if (camera) camera->whiteBalanceScreenUnlockDevice();
            if (shown && (target <= low || target >= high)) softImpact();
        },
        [weakSelf, vertical] {
            if (const auto screen = weakSelf.lock()) screen->followPresentation(vertical);
        });
}

void WhiteBalanceScreenVC::swipingEnded() {
    if (!isInWindow() || isNotchPhone()) return;
    for (const auto& button : buttons()) button->setHidden(false);
    if (horizontalPicker) horizontalPicker->setHidden(!isHorizontalPickerVisible);
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(0.2, 0, Options::beginFromCurrentState | Options::curveEaseOut, [weakSelf] {
        const auto screen = weakSelf.lock();
        if (!screen) return;
        for (const auto& button : screen->buttons()) button->setTransform(gfx::AffineTransform::identity());
        if (screen->horizontalPicker) screen->horizontalPicker->setTransform(pickerTransform(1));
    });
}

void WhiteBalanceScreenVC::adjustTemperature(double crownDelta) {
    const double h = containerHeight();
    const double low = -0.5 * h, high = 1.5 * h;
    bool hitEdge = false;
    const double next = crownTarget(adjusterView->center().y, crownDelta, low, high, hitEdge);
    const auto camera = delegate.lock();
    if (hitEdge && camera) camera->whiteBalanceScreenCrownDidHitEdge();
    if (camera) camera->whiteBalanceScreenLockDevice();
    listenToScroll = true;
    moveRuler(adjusterView, next);
    listenToScroll = false;
    if (camera) camera->whiteBalanceScreenUnlockDevice();
}

// ---- Buttons, presets, lock and reset -----------------------------------------------------------

std::shared_ptr<ControlStripView> WhiteBalanceScreenVC::controlStrip() const {
    const auto camera = delegate.lock();
    return camera ? camera->screensControlStrip() : nullptr;
}

std::shared_ptr<PreviewScreenButton> WhiteBalanceScreenVC::ownButton(PreviewButtonType type) const {
    switch (type) {
        case PreviewButtonType::whiteBalanceManualButton: return wbManualButton;
        case PreviewButtonType::whiteBalanceHistogramButton: return histogramButton;
        case PreviewButtonType::whiteBalancePresetsButton: return horizontalPickerButton;
        default: return nullptr;
    }
}

void WhiteBalanceScreenVC::previewScreenButtonPressed(PreviewButtonType type) {
    const auto camera = delegate.lock();
    switch (type) {
        case PreviewButtonType::exposureAutoButton:
        case PreviewButtonType::expososureLockButton: {
            if (!camera) return;
            const auto device = camera->screensVideoDevice();
            const bool locked = device && device->whiteBalanceMode() == capture::WhiteBalanceMode::locked;
            camera->setWhiteBalanceMode(locked ? 2 : 0);
            return;
        }
        case PreviewButtonType::whiteBalancePresetsButton: openPresetPicker(); return;
        case PreviewButtonType::whiteBalanceManualButton: openGrayCard(); return;
        case PreviewButtonType::whiteBalanceHistogramButton:
            if (isHistogramVisible) {
                hideHistogram();
            } else {
                showHistogram(false, 1);
            }
            return;
        default: return;
    }
}

int WhiteBalanceScreenVC::numberOfRowsInComponent(ui::PickerView&, int) { return 5; }
double WhiteBalanceScreenVC::widthForComponent(ui::PickerView&, int) { return 40; }
double WhiteBalanceScreenVC::rowHeightForComponent(ui::PickerView&, int) { return 40; }

std::shared_ptr<ui::View> WhiteBalanceScreenVC::viewForRow(ui::PickerView&, int row, int,
                                                           const std::shared_ptr<ui::View>& reusing) {
    if (reusing) return reusing;
    auto button = PreviewScreenButton::make({0, 0, 40, 40});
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
    const int row = picker.selectedRowInComponent(0);
    if (row < 0 || row > 4) return;
    if (const auto camera = delegate.lock()) camera->setWhiteBalanceTemperature(kPresetTemperatures[static_cast<std::size_t>(row)]);
    if (settings()) settings()->set(foundation::Value(static_cast<std::int64_t>(row)), settings_key::whiteBalancePresetNumber);
}

void WhiteBalanceScreenVC::openPresetPicker() {
    if (!horizontalPicker || !horizontalPickerButton) return;
    horizontalPickerButton->setUserInteractionEnabled(false);
    isHorizontalPickerVisible = true;
    horizontalPicker->setAlpha(0);
    horizontalPicker->setHidden(false);
    horizontalPicker->setUserInteractionEnabled(false);
    const int row = presetRow(wb);
    horizontalPicker->reloadAllComponents();
    horizontalPicker->selectRow(row, 0, false);
    if (const auto camera = delegate.lock()) camera->setWhiteBalanceTemperature(kPresetTemperatures[static_cast<std::size_t>(row)]);
    if (settings()) settings()->set(foundation::Value(static_cast<std::int64_t>(row)), settings_key::whiteBalancePresetNumber);
    horizontalPickerButtonWidth = isPhone() ? 160 : 212;
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.3, 0, 0.7, 0, Options::curveEaseOut,
        [weakSelf] {
            const auto screen = weakSelf.lock();
            if (!screen) return;
            screen->horizontalPicker->setAlpha(1);
            screen->viewDidLayoutSubviews();
        },
        [weakSelf](bool) {
            const auto screen = weakSelf.lock();
            if (screen && screen->isInWindow() && screen->horizontalPicker) screen->horizontalPicker->setUserInteractionEnabled(true);
        });
    horizontalPickerButton->buttonType = PreviewButtonType::none;
    horizontalPickerButton->setNeedsDisplay();
}

void WhiteBalanceScreenVC::restorePresetPicker(int row) {
    if (!horizontalPicker || !horizontalPickerButton) return;
    horizontalPickerButton->setUserInteractionEnabled(false);
    isHorizontalPickerVisible = true;
    horizontalPicker->setHidden(false);
    horizontalPicker->setAlpha(1);
    horizontalPicker->reloadAllComponents();
    horizontalPicker->selectRow(row, 0, false);
    horizontalPickerButtonWidth = isPhone() ? 152 : 212;
    viewDidLayoutSubviews();
    horizontalPickerButton->buttonType = PreviewButtonType::none;
    horizontalPickerButton->setNeedsDisplay();
    setButtonHighlighted(PreviewButtonType::whiteBalancePresetsButton, false);
}

void WhiteBalanceScreenVC::closePresetPicker() {
    if (!horizontalPicker || !horizontalPickerButton) return;
    isHorizontalPickerVisible = false;
    horizontalPickerButton->setUserInteractionEnabled(false);
    horizontalPickerButtonWidth = isPhone() ? 80 : 120;
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.3, 0, 0.7, 0, Options::curveEaseIn,
        [weakSelf] {
            const auto screen = weakSelf.lock();
            if (!screen) return;
            screen->horizontalPicker->setAlpha(0);
            screen->viewDidLayoutSubviews();
        },
        [weakSelf](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            // A picker opened again meanwhile stays.
            if (!screen->isHorizontalPickerVisible) {
                screen->horizontalPicker->setHidden(true);
                screen->horizontalPicker->setUserInteractionEnabled(false);
            }
            screen->horizontalPickerButton->setUserInteractionEnabled(true);
        });
    horizontalPickerButton->buttonType = PreviewButtonType::whiteBalancePresetsButton;
    const auto fade = layers::Transition::make("fade");
    fade->duration = 0.3;
    horizontalPickerButton->layer()->add(fade, "");
    horizontalPickerButton->setNeedsDisplay();
    setButtonHighlighted(PreviewButtonType::whiteBalancePresetsButton, false);
}

void WhiteBalanceScreenVC::updateControls(capture::WhiteBalanceMode mode) {
    whiteBalanceMode = mode;
    const bool locked = mode == capture::WhiteBalanceMode::locked;
    if (isNotchPhone()) {
        setButtonHighlighted(PreviewButtonType::whiteBalanceManualButton, false);
    } else {
        setButtonHighlighted(PreviewButtonType::whiteBalanceManualButton, false);
        setButtonHighlighted(PreviewButtonType::whiteBalancePresetsButton, false);
    }
    if (lockUnlockButton) {
        lockUnlockButton->buttonType = locked ? PreviewButtonType::expososureLockButton : PreviewButtonType::exposureAutoButton;
        lockUnlockButton->layer()->add(layers::Transition::make("fade"), "");
        lockUnlockButton->setNeedsDisplay();
    }
    if (!locked && settings()) settings()->removeObject(settings_key::whiteBalancePresetNumber);
    const gfx::Color colour = asset(locked ? "Orange" : "White");
    adjusterView->setTintColor(colour);
    adjusterView2->setTintColor(colour);
    adjusterView->drawLines();
    adjusterView2->drawLines();
    indicator->setBackgroundColor(asset("Red"));
    indicator2->setBackgroundColor(asset("Red"));
    centerAdjusterDot->setBackgroundColor(colour);
    mainLabelAttributes.foregroundColor = colour;
    postLabelAttributes.foregroundColor = locked ? asset("Orange").withAlphaComponent(0.6) : asset("Subtitle");
    tintLabelAttributes.foregroundColor = colour;
    setLabelTexts();
    if (!locked) {
        if (isNotchPhone()) {
            if (const auto camera = delegate.lock()) {
                if (const auto strip = camera->screensControlStrip()) strip->hideHorizontalPicker();
            }
        } else if (isHorizontalPickerVisible) {
            closePresetPicker();
        }
    }
}

void WhiteBalanceScreenVC::longPressGestureDetected(ui::LongPressGestureRecognizer& recognizer) {
    if (recognizer.state() != ui::GestureRecognizer::State::began) return;
    const auto camera = delegate.lock();
    if (camera) camera->setWhiteBalanceMode(2);
    if (isNotchPhone()) {
        if (camera) {
            if (const auto strip = camera->screensControlStrip()) strip->hideHorizontalPicker();
        }
    } else if (isHorizontalPickerVisible) {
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
    if (const auto camera = delegate.lock()) camera->showCustomWhiteBalanceUnsupportedAlert(kRestrictionMessage);
}

// ---- Histogram ------------------------------------------------------------------------------------

void WhiteBalanceScreenVC::showHistogram(bool restoring, int storedType) {
    if (histogramButton) histogramButton->setUserInteractionEnabled(false);
    setButtonHighlighted(PreviewButtonType::whiteBalanceHistogramButton, true);
    isHistogramVisible = true;
    const double w = view()->bounds().size.width;
    const gfx::Rect frame = isPhone() ? gfx::Rect{w / 2 - 110, 40, 220, 48} : gfx::Rect{w / 2 - 160, 80, 320, 72};
    if (histogramView) histogramView->removeFromSuperview();
    histogramView = std::make_shared<HistogramDisplay>(frame);
    histogramView->delegate = std::static_pointer_cast<HistogramDisplayDelegate>(self());
    if (restoring && storedType == 2) histogramView->type = HistogramDisplay::Type::luminance;
    view()->addSubview(histogramView);
    if (const auto camera = delegate.lock()) camera->setWhiteBalanceHistogramVisible(true, histogramView->histogramTimerDuration);
    const auto histogram = histogramView;
    if (restoring) {
        histogram->curvePush = 1;
        histogram->setTransform(gfx::AffineTransform::scaling(0.95, 0.95));
        histogram->setAlpha(0);
        if (histogramButton) histogramButton->setUserInteractionEnabled(true);
        return;
    }
    histogram->setTransform(gfx::AffineTransform::scaling(0.01, 1));
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.2, 0, Options::beginFromCurrentState | Options::curveEaseIn,
        [histogram] { histogram->setTransform(gfx::AffineTransform::identity()); },
        [weakSelf, histogram](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            histogram->curvePush = 1;
            if (screen->histogramButton) screen->histogramButton->setUserInteractionEnabled(true);
            if (screen->settings()) screen->settings()->set(foundation::Value(std::int64_t{1}), settings_key::histogramVisibleWB);
        });
}

void WhiteBalanceScreenVC::hideHistogram() {
    if (histogramButton) histogramButton->setUserInteractionEnabled(false);
    setButtonHighlighted(PreviewButtonType::whiteBalanceHistogramButton, false);
    const auto camera = delegate.lock();
    if (camera) camera->setWhiteBalanceHistogramVisible(false, 0);
    const auto histogram = histogramView;
    if (histogram) {
        histogram->curvePush = histogram->bounds().size.height - 0.5;
        histogram->histogramTimerDuration = 0.2;
        histogram->updateHistogram();
    }
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.2, 0.3, Options::beginFromCurrentState | Options::curveEaseIn,
        [histogram] {
            if (histogram) histogram->setAlpha(0);
        },
        [weakSelf, histogram](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow()) return;
            if (const auto owner = screen->delegate.lock()) owner->setWhiteBalanceHistogramVisible(false, 0);
            screen->isHistogramVisible = false;
            if (histogram) histogram->removeFromSuperview();
            if (screen->histogramView == histogram) screen->histogramView.reset();
            if (screen->settings()) screen->settings()->removeObject(settings_key::histogramVisibleWB);
            if (screen->histogramButton) screen->histogramButton->setUserInteractionEnabled(true);
        });
}

void WhiteBalanceScreenVC::pauseHistogramTimer() {
    if (const auto camera = delegate.lock(); camera && isHistogramVisible) camera->setWhiteBalanceHistogramVisible(false, 0);
}

void WhiteBalanceScreenVC::resumeHistogramTimer() {
    if (const auto camera = delegate.lock()) camera->startWhiteBalanceHistogramTimer();
}

void WhiteBalanceScreenVC::histogramTypeChanged(int type) {
    if (settings()) settings()->set(foundation::Value(static_cast<std::int64_t>(type)), settings_key::histogramVisibleWB);
}

// ---- Gray card ------------------------------------------------------------------------------------

void WhiteBalanceScreenVC::openGrayCard() {
    if (manualWBVC) return;
    const auto camera = delegate.lock();
    if (isHistogramVisible) {
        if (camera) camera->setWhiteBalanceHistogramVisible(false, 0);
        if (histogramView) histogramView->setHidden(true);
    }
    setCanTakeStatusUpdates(false);
    if (swipeEndedTimer) swipeEndedTimer->invalidate();
    pinchGesture->setEnabled(false);
    const std::weak_ptr<WhiteBalanceScreenVC> weakSelf = self();
    ui::View::animate(
        0.2, 0, Options::beginFromCurrentState | Options::curveEaseIn,
        [weakSelf] {
            if (const auto screen = weakSelf.lock()) screen->hideControls(false);
        },
        [weakSelf](bool) {
            const auto screen = weakSelf.lock();
            if (!screen || !screen->isInWindow() || !screen->wbManualButton) return;
            const auto card = screen->wbManualButton;
            ui::View::animate(
                0.2, 0, Options::beginFromCurrentState | Options::curveEaseOut,
                [card] { card->setTransform(gfx::AffineTransform::scaling(0.01, 0.01)); },
                [weakSelf](bool) {
                    const auto inner = weakSelf.lock();
                    if (!inner || !inner->isInWindow()) return;
                    for (const auto& button : inner->buttons()) button->setHidden(true);
                    if (inner->horizontalPicker) inner->horizontalPicker->setHidden(true);
                });
        });
    auto grayCard = std::make_shared<ManualWBScreenVC>(isNotchPhone());
    grayCard->delegate = std::static_pointer_cast<ManualWBScreenVCDelegate>(self());
    manualWBVC = grayCard;
    addChild(grayCard);
    view()->addSubview(grayCard->view());
    grayCard->didMove(sharedThis());
    grayCard->view()->setFrame(view()->bounds());
    if (camera) camera->presentManualWhiteBalanceOverlay();
    const std::weak_ptr<ManualWBScreenVC> weakCard = grayCard;
    ui::View::animate(
        0.3, 0.2, Options::beginFromCurrentState | Options::curveEaseOut,
        [weakCard] {
            if (const auto card = weakCard.lock()) card->animateControlsIn();
        },
        [weakCard](bool) {
            if (const auto card = weakCard.lock()) card->didAnimateControlsIn();
        });
    setCanTakeStatusUpdates(true);
}

void WhiteBalanceScreenVC::manualWBScreenDidSet() {
    if (const auto camera = delegate.lock()) camera->setGrayWorldWhiteBalance();
}

void WhiteBalanceScreenVC::manualWBScreenWillClose() {
    if (const auto camera = delegate.lock()) camera->removeManualWhiteBalanceOverlay();
}

void WhiteBalanceScreenVC::manualWBScreenDidCancel() {
    showControls();
    if (isHistogramVisible) {
        if (const auto camera = delegate.lock()) camera->setWhiteBalanceHistogramVisible(true, defaultHistogramTimerDuration());
        if (histogramView) histogramView->setHidden(false);
    }
    const auto grayCard = std::exchange(manualWBVC, nullptr);
    if (!grayCard) return;
    grayCard->delegate.reset();
    grayCard->willMove(nullptr);
    if (const auto shown = grayCard->viewIfLoaded()) shown->removeFromSuperview();
    grayCard->removeFromParent();
}

void WhiteBalanceScreenVC::closeManualWBScreen() {
    if (manualWBVC) manualWBVC->close();
    if (const auto camera = delegate.lock())
        setAdjusterPositions(false, false, camera->currentWhiteBalanceTemperature(), camera->currentWhiteBalanceTint());
    if (isNotchPhone()) {
        if (const auto camera = delegate.lock()) {
            if (const auto strip = camera->screensControlStrip()) strip->hideHorizontalPicker();
        }
    } else if (isHorizontalPickerVisible) {
        closePresetPicker();
    }
}

// ---- Zoom -----------------------------------------------------------------------------------------

void WhiteBalanceScreenVC::pinchGestureDetected(ui::PinchGestureRecognizer& recognizer) {
    const auto camera = delegate.lock();
    if (!camera) return;
    const ShootingMode mode = camera->screensShootingModeNumber();
    if (file_format::isBayerRaw(camera->screensFileFormatNumber()) || mode == ShootingMode::depth ||
        mode == ShootingMode::dualPhoto)
        return;
    const std::weak_ptr<WhiteBalanceScreenVCDelegate> weakCamera = camera;
    ZoomPinch::Camera zoom;
    zoom.began = [weakCamera] {
        if (const auto c = weakCamera.lock()) c->whiteBalanceScreenZoomBegan();
    };
    zoom.setZoomFactor = [weakCamera](double factor) {
        if (const auto c = weakCamera.lock()) c->whiteBalanceScreenSetZoomFactor(factor);
    };
    zoom.ended = [weakCamera] {
        if (const auto c = weakCamera.lock()) c->whiteBalanceScreenZoomEnded();
    };
    if (recognizer.state() == ui::GestureRecognizer::State::changed) zoom.device = camera->screensVideoDevice();
    zoomPinch.update(recognizer, view(), zoom, screenFont(52), asset("Orange"));
}

// ---- Quick guide ----------------------------------------------------------------------------------

std::vector<std::shared_ptr<ui::View>> WhiteBalanceScreenVC::onboardingButtons() const {
    return {horizontalPickerButton, wbManualButton, lockUnlockButton, histogramButton};
}

void WhiteBalanceScreenVC::controlsBackAfterGuide() {
    if (const auto camera = delegate.lock()) camera->configureWhiteBalanceScreenControls(*this);
}
