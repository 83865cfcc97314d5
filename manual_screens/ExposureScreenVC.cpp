#include "manual_screens/ExposureScreenVC.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/Font+Features.h"
#include "common/SettingsKey.h"
#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/AdjuterBar.h"
#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "manual_screens/DurationText.h"
#include "manual_screens/OnboardingButtonsAnimation.h"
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
#include "preview/HistogramDisplay.h"
#include "preview/TapToFocusLayer.h"

#include <algorithm>
#include <cmath>

namespace {

using Options = ui::ViewAnimationOptions;


}  // namespace

ExposureScreenVC::ExposureScreenVC(bool notchPhone, bool barsAnimateIn)
    : ManualScreenVC(notchPhone, true),
      animateBarsIn(barsAnimateIn),
      containerView(ui::View::make()),
      adjusterContainerView(ui::View::make()),
      adjusterView(std::make_shared<BiasRulerBar>()),
      centerAdjusterDot(std::make_shared<layers::Layer>()),
      labelContainerView(std::make_shared<layers::Layer>()),
      indicator(std::make_shared<layers::Layer>()),
      preLabel(layers::TextLayer::make()),
      mainLabel(layers::TextLayer::make()),
      postLabel(layers::TextLayer::make()),
      adjusterBarContainerView2(std::make_shared<AdjuterBar>(1, true)),
      indicatorFill2Layer(std::make_shared<layers::Layer>()),
      panGesture(std::make_shared<ui::PanGestureRecognizer>()),
      pinchGesture(std::make_shared<ui::PinchGestureRecognizer>()),
      longPressGesture(std::make_shared<ui::LongPressGestureRecognizer>()),
      tapGesture(std::make_shared<ui::TapGestureRecognizer>()) {
    adjusterContainerView->addSubview(adjusterView);
    adjusterBarContainerView2->layer()->addSublayer(indicatorFill2Layer);
    if (!isNotchPhone()) {
        centerStackView = ui::View::make();
        isoDurationButton = makeButton(PreviewButtonType::isoDurationButton);
        lockUnlockButton = makeButton(PreviewButtonType::focusAutoButton);
        highlightAlertButton = makeButton(PreviewButtonType::highlightShadowButton);
        histogramButton = makeButton(PreviewButtonType::expososureHistogramButton);
        for (const auto& button : {isoDurationButton, lockUnlockButton, highlightAlertButton, histogramButton})
            button->setNormalBackground();
    }
}

ExposureScreenVC::~ExposureScreenVC() {
    if (flickAnimator_) flickAnimator_->stopAnimation(true);
    if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
}

double ExposureScreenVC::columnHeight() const { return adjusterContainerView->bounds().height(); }

double ExposureScreenVC::positionForBias(double bias) const {
    return RulerScale::positionForBias(bias, columnHeight(), biasMin, biasMax);
}

// ---- View tree -----------------------------------------------------------------------------------

void ExposureScreenVC::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setClipsToBounds(true);
    root->setAccessibilityLabel("Exposure Screen");
    containerView->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    root->addSubview(containerView);
    adjusterContainerView->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    adjusterContainerView->setClipsToBounds(false);
    adjusterContainerView->setAccessibilityLabel("Exposure Bias Ruler");
    root->addSubview(adjusterContainerView);
    adjusterContainerView->layer()->addSublayer(labelContainerView);
    indicator->setMasksToBounds(false);
    indicator->setBorderWidth(0.4);
    indicator->setBorderColor(gfx::Color::fromWhite(0, 0.5));
    indicator->setFrame({-11, 23, 8, 2});
    indicator->setBackgroundColor(named("Red", gfx::Color(1, 0, 0, 1)));
    labelContainerView->addSublayer(indicator);
    adjusterBarContainerView2->setAccessibilityLabel("Exposure Offset Bar");
    root->addSubview(adjusterBarContainerView2);
    indicatorFill2Layer->setBackgroundColor(gfx::Color::white());
    indicatorFill2Layer->setCornerRadius(1);
    const double scale = ui::Screen::main()->scale();
    for (const auto& text : {preLabel, mainLabel, postLabel}) {
        text->setAlignmentMode(layers::TextLayerAlignment::left);
        text->setContentsScale(scale);
        labelContainerView->addSublayer(text);
    }
    centerAdjusterDot->setCornerRadius(1.5);
    centerAdjusterDot->setBackgroundColor(gfx::Color::white());
    centerAdjusterDot->setContentsScale(scale);
    centerAdjusterDot->setBorderWidth(0.2);
    centerAdjusterDot->setBorderColor(gfx::Color::fromWhite(0, 0.8));
    adjusterView->layer()->addSublayer(centerAdjusterDot);
    if (!isNotchPhone()) {
        root->addSubview(centerStackView);
        centerStackView->addSubview(isoDurationButton);
        for (const auto& button : {lockUnlockButton, highlightAlertButton, histogramButton}) root->addSubview(button);
        isoDurationButton->setUpValueLabels(140, 40);
    }
    applyTextStyle();
    setText(postLabel, "ev", postLabelAttributes);
    setText(preLabel, " ", preLabelAttributes);
    if (isoDurationButton) {
        setText(isoDurationButton->unitLabel1, "iso", postLabelAttributes);
        setText(isoDurationButton->unitLabel2, "sec", postLabelAttributes);
    }
}

void ExposureScreenVC::applyTextStyle() {
    const auto category = view()->traitCollection().preferredContentSizeCategory;
    const bool larger = category > ui::ContentSizeCategory::extraLarge;
    const double valueSize = larger ? 19 : 16;
    const double unitSize = larger ? 15 : 14;
    preLabelAttributes.font = screenFont(valueSize);
    preLabelAttributes.foregroundColor = gfx::Color::white();
    preLabelAttributes.strokeColor = gfx::Color::fromWhite(0, 1);
    preLabelAttributes.strokeWidth = -1.0;
    preLabelAttributes.kern = -0.8;
    mainLabelAttributes.font = app::withMonospacedDigits(screenFont(valueSize));
    mainLabelAttributes.foregroundColor = gfx::Color::white();
    mainLabelAttributes.strokeColor = gfx::Color::fromWhite(0, 1);
    mainLabelAttributes.strokeWidth = -0.8;
    mainLabelAttributes.kern = -0.8;
    postLabelAttributes.font = app::withSmallCaps(screenFont(unitSize));
    postLabelAttributes.foregroundColor = gfx::Color::white();
    postLabelAttributes.strokeColor = gfx::Color::fromWhite(0, 1);
    postLabelAttributes.strokeWidth = -0.5;
    const double x = isPhone() ? 10.5 : 13.5;
    mainLabel->setFrame({x, larger ? 13.0 : 15.0, 28, 18});
    postLabel->setFrame({x, 30, 24, 14});
    preLabel->setFrame({isPhone() ? 0.0 : 2.0, larger ? 11.5 : 14.5, 12, 18});
    preLabel->setFontSize(larger ? 20 : 16);
}

void ExposureScreenVC::viewDidLayoutSubviews() {
    ui::ViewController::viewDidLayoutSubviews();
    const auto root = viewIfLoaded();
    if (!root) return;
    const auto bounds = root->bounds();
    containerView->setFrame(bounds);
    const bool phone = isPhone();
    const auto screenSize = ui::Screen::main()->bounds().size;
    const double s = phone ? std::min(screenSize.width, screenSize.height) - 100 : 400;
    const double oldHeight = columnHeight();
    if (phone) {
        adjusterContainerView->setBounds({0, 0, 8, s});
        adjusterContainerView->setCenter({bounds.minX() + 8 + 4, bounds.midY()});
        adjusterBarContainerView2->setFrame({bounds.midX() - 110, bounds.minY() + 6, 220, 2});
    } else {
        adjusterContainerView->setBounds({0, 0, 2, 400});
        adjusterContainerView->setCenter({bounds.minX() + 20 + 1, bounds.midY()});
        adjusterBarContainerView2->setFrame({bounds.midX() - 160, bounds.minY() + 20, 320, 2});
    }
    if (!layoutDone_ || oldHeight != s) {
        layoutDone_ = true;
        // The ruler is twice the column's height; the dot marks its middle, the label the column's.
        adjusterView->setFrame({0, 0, 10, 2 * s});
        adjusterView->layoutIfNeeded();
        centerAdjusterDot->setFrame({-6, s - 1.5, 3, 3});
        labelContainerView->setFrame({11, (s - 48) / 2, 60, 48});
        auto mask = std::make_shared<layers::GradientLayer>();
        mask->setFrame({-8, 0, 88, s});
        mask->setColors({gfx::Color::fromWhite(1, 0), gfx::Color::white(), gfx::Color::white(), gfx::Color::fromWhite(1, 0)});
        mask->setLocations({0, 0.2, 0.8, 1.0});
        mask->setStartPoint({0.5, 0});
        mask->setEndPoint({0.5, 1});
        adjusterContainerView->layer()->setMask(mask);
        setRulerY(positionForBias(exposureBias));
    }
    if (!isNotchPhone()) {
        if (phone) {
            lockUnlockButton->setFrame({bounds.maxX() - 44, bounds.maxY() - 44, 40, 40});
            highlightAlertButton->setFrame({bounds.maxX() - 44, bounds.maxY() - 92, 40, 40});
            histogramButton->setFrame({bounds.maxX() - 44, bounds.maxY() - 140, 40, 40});
            centerStackView->setFrame({bounds.midX() - 70, bounds.maxY() - 44, 140, 40});
        } else {
            lockUnlockButton->setFrame({bounds.minX() + 20, bounds.maxY() - 60, 40, 40});
            highlightAlertButton->setFrame({bounds.minX() + 20, bounds.minY() + 20, 40, 40});
            histogramButton->setFrame({bounds.minX() + 80, bounds.minY() + 20, 40, 40});
            centerStackView->setFrame({bounds.minX() + 80, bounds.maxY() - 60, 140, 40});
        }
        isoDurationButton->setFrame({0, 0, 140, 40});
    }
}

void ExposureScreenVC::viewDidLoad() {
    ui::ViewController::viewDidLoad();
    // ---- Quick guide: the first visit opens the exposure screen's guide (the histogram starts off) ----
    if (settings() && !settings()->object(settings_key::exposureScreenVisited)) {
        OnboardingButtonsAnimation::offerOnFirstVisit(*this, *settings(), settings_key::exposureScreenVisited, 2);
        if (settings()->object(settings_key::exposureScreenVisited)) settings()->removeObject(settings_key::histogramVisible);
    }
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    panGesture->setMaximumNumberOfTouches(1);
    panGesture->addTarget([weakSelf](ui::GestureRecognizer& recognizer) {
        if (const auto self = weakSelf.lock()) self->panGestureDetected(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    pinchGesture->addTarget([weakSelf](ui::GestureRecognizer& recognizer) {
        if (const auto self = weakSelf.lock()) self->pinchDetected(static_cast<ui::PinchGestureRecognizer&>(recognizer));
    });
    longPressGesture->addTarget([weakSelf](ui::GestureRecognizer& recognizer) {
        if (const auto self = weakSelf.lock()) self->longPressDetected(static_cast<ui::LongPressGestureRecognizer&>(recognizer));
    });
    tapGesture->addTarget([weakSelf](ui::GestureRecognizer& recognizer) {
        if (const auto self = weakSelf.lock()) self->tapToExposeTapped(static_cast<ui::TapGestureRecognizer&>(recognizer));
    });
    const auto gestureOwner = std::static_pointer_cast<ui::GestureRecognizerDelegate>(std::static_pointer_cast<ExposureScreenVC>(sharedThis()));
    for (const std::shared_ptr<ui::GestureRecognizer>& recognizer :
         {std::static_pointer_cast<ui::GestureRecognizer>(panGesture), std::static_pointer_cast<ui::GestureRecognizer>(pinchGesture),
          std::static_pointer_cast<ui::GestureRecognizer>(longPressGesture), std::static_pointer_cast<ui::GestureRecognizer>(tapGesture)}) {
        recognizer->setDelegate(gestureOwner);
        containerView->addGestureRecognizer(recognizer);
    }
    const auto owner = std::static_pointer_cast<PreviewScreenButtonDelegate>(std::static_pointer_cast<ExposureScreenVC>(sharedThis()));
    for (const auto& button : {isoDurationButton, lockUnlockButton, highlightAlertButton, histogramButton})
        if (button) button->delegate = owner;
}

void ExposureScreenVC::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    removalPrepared_ = false;
    pinchGesture->setEnabled(true);
    setCanTakeStatusUpdates(true);
    updateFromDevice(false);
    // The clipping preview, when remembered, comes back in place of the histogram.
    restoreHighlightAlert();
    if (!highlightAlertVisible && !histogramView && settings() && settings()->object(settings_key::histogramVisible)) showHistogram();
    if (!isInWindow()) return;
    manual_screens::donateActivity(*view(), "exposureScreen", "Exposure Screen");
}

void ExposureScreenVC::adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) {
    if (!delegate.expired()) return;
    if (auto served = std::dynamic_pointer_cast<ExposureScreenVCDelegate>(parent)) delegate = served;
}

// ---- The ruler and the device --------------------------------------------------------------------

void ExposureScreenVC::setRulerY(double y) {
    const auto position = adjusterView->layer()->position();
    adjusterView->layer()->setPosition({position.x, y});
    rulerPositionChanged();
}

void ExposureScreenVC::rulerPositionChanged(std::optional<double> shownY) {
    const double y = shownY.value_or(adjusterView->layer()->position().y);
    exposureBias = RulerScale::biasForPosition(y, columnHeight(), biasMin, biasMax);
    if (listenToScroll) {
        if (const auto owner = delegate.lock()) owner->setExposureTargetBiasWhileLocked(exposureBias);
    }
    setText(mainLabel, foundation::CFormat::format("%.1f", std::abs(static_cast<double>(exposureBias))), mainLabelAttributes);
    if (DurationText::localeSeparator() != ".") {
        auto text = textOf(mainLabel);
        if (const auto at = text.find('.'); at != std::string::npos) text.replace(at, 1, DurationText::localeSeparator());
        setText(mainLabel, text, mainLabelAttributes);
    }
    const std::string sign = exposureBias > 0 ? "+" : exposureBias < 0 ? "-" : " ";
    if (sign != preLabelChar) {
        preLabelChar = sign;
        if (panGesture->numberOfTouches() > 0) {
            auto cube = layers::Transition::make(layers::TransitionType::cube,
                                                 sign == "-" ? layers::TransitionSubtype::fromTop : layers::TransitionSubtype::fromBottom);
            cube->duration = 0.2;
            preLabel->add(cube);
        }
        setText(preLabel, sign, mainLabelAttributes);
    }
    adjusterView->drawLines();
}

void ExposureScreenVC::updateFromDevice(bool animated) {
    const auto owner = delegate.lock();
    if (!owner) return;
    owner->configureExposureScreenControls(*this);
    const auto device = owner->currentVideoDevice();
    if (device) {
        biasMin = device->minExposureTargetBias();
        biasMax = device->maxExposureTargetBias();
    }
    exposureBias = device ? device->exposureTargetBias() : 0;
    if (!std::isfinite(exposureBias)) exposureBias = 0;
    const double y = positionForBias(exposureBias);
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    if (animated) {
        ui::View::animate(0.2, 0, Options::allowUserInteraction | Options::beginFromCurrentState,
                          [weakSelf, y] { if (const auto self = weakSelf.lock()) self->setRulerY(y); },
                          [weakSelf](bool) {
                              if (const auto self = weakSelf.lock(); self && self->isInWindow()) selectionHaptic();
                          });
    } else {
        setRulerY(y);
    }
    updateOffsetIndicator(device ? device->exposureTargetOffset() : 0, animated);
    if (!device) return;
    if (isoDurationButton) {
        updateISOLabel(device->ISO());
        updateDurationLabel(device->exposureDuration().seconds());
    }
    updateControls(device->exposureMode());
}

void ExposureScreenVC::updateOffsetIndicator(float offset, bool willAnimate) {
    const double value = std::isfinite(offset) ? std::round(std::clamp(static_cast<double>(offset), -8.0, 8.0) * 10) / 10 : 0;
    exposureOffset = static_cast<float>(value);
    const double width = adjusterBarContainerView2->bounds().width();
    adjusterBar2Width = width;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(willAnimate ? 0.2 : 0, 0, Options::beginFromCurrentState, [weakSelf, width, value] {
        if (const auto self = weakSelf.lock()) self->setOffsetFillFrame(width / 16 * (value + 8), width / 2);
    });
}

void ExposureScreenVC::setOffsetFillFrame(double position, double centre) {
    if (position > centre) {
        indicatorFill2Layer->setFrame({centre + 3, 0, std::max(0.0, position - centre - 3), 2});
    } else if (position < centre) {
        indicatorFill2Layer->setFrame({position, 0, std::max(0.0, centre - 3 - position), 2});
    } else {
        indicatorFill2Layer->setFrame({centre, 0, 0, 2});
    }
}

// ---- Modes and read-outs --------------------------------------------------------------------------

void ExposureScreenVC::updateControls(capture::ExposureMode mode) {
    exposureMode = mode;
    const bool custom = mode == capture::ExposureMode::custom;
    const bool locked = mode == capture::ExposureMode::locked;
    isTopBarVisible = custom;
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::isoDurationButton, custom);
    } else {
        setButtonHighlight(isoDurationButton, custom);
        lockUnlockButton->buttonType = (custom || locked) ? PreviewButtonType::expososureLockButton : PreviewButtonType::exposureAutoButton;
        lockUnlockButton->updateIcon();
    }
    const auto valueColour = (custom || locked) ? orange() : named("White", gfx::Color::white());
    const auto unitColour = (custom || locked) ? orange().withAlphaComponent(0.6) : named("Subtitle", gfx::Color::fromWhite(0.6, 1));
    preLabelAttributes.foregroundColor = valueColour;
    mainLabelAttributes.foregroundColor = valueColour;
    postLabelAttributes.foregroundColor = unitColour;
    if (!textOf(preLabel).empty()) setText(preLabel, textOf(preLabel), preLabelAttributes);
    if (!textOf(mainLabel).empty()) setText(mainLabel, textOf(mainLabel), mainLabelAttributes);
    if (!textOf(postLabel).empty()) setText(postLabel, textOf(postLabel), postLabelAttributes);
    centerAdjusterDot->setBackgroundColor(valueColour);
    adjusterView->setTintColor(valueColour);
    adjusterView->drawLines();
    if (isoDurationButton) {
        for (const auto& label : {isoDurationButton->label1, isoDurationButton->label2}) setText(label, textOf(label), mainLabelAttributes);
        for (const auto& label : {isoDurationButton->unitLabel1, isoDurationButton->unitLabel2}) setText(label, textOf(label), postLabelAttributes);
    }
    const auto bar = adjusterBarContainerView2;
    if (custom) {
        moveBiasAdjusterOut();
        bar->setHidden(false);
        ui::View::animate(0.5, 0, 0.7, 1.0, Options::beginFromCurrentState | Options::curveEaseOut, [bar] {
            bar->setTransform({});
            bar->setAlpha(1);
        });
        return;
    }
    if (exposureBias != 0 && (adjusterContainerView->isHidden() || panGesture->numberOfTouches() > 0)) moveBiasAdjusterIn();
    if (!tapToExposeLayers) return;
    const auto& points = *tapToExposeLayers;
    if (mode == capture::ExposureMode::autoExpose || mode == capture::ExposureMode::continuousAutoExposure) {
        // Back to automatic with no point waiting for its lock: the points have had their day.
        if (std::none_of(points.begin(), points.end(), [](const auto& point) { return point->isLocking; })) fadeOutTapToExposeLayers();
    } else if (locked) {
        // The camera has locked at the exposure of the first point that asked: kept for its slot.
        for (std::size_t index = 0; index < points.size(); ++index) {
            if (!points[index]->isLocking) continue;
            points[index]->isLocking = false;
            if (const auto owner = delegate.lock()) owner->storeBracketExposure(static_cast<int>(index) + 1);
            break;
        }
    }
}

void ExposureScreenVC::updateISOLabel(float iso) {
    isoLabelValue = iso;
    if (isoDurationButton && isoDurationButton->label1)
        setText(isoDurationButton->label1, foundation::CFormat::format("%0.0f", static_cast<double>(iso)), mainLabelAttributes);
}

void ExposureScreenVC::updateDurationLabel(double duration) {
    durationLabelValue = duration;
    if (isoDurationButton && isoDurationButton->label2)
        setText(isoDurationButton->label2, formattedDuration(duration), mainLabelAttributes);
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
        case ui::GestureRecognizer::State::cancelled:
            if (panIsRuler_) {
                rulerPanEnded(pan);
            } else {
                pointPanEnded();
            }
            panIsRuler_ = false;
            break;
        default: break;
    }
}

void ExposureScreenVC::rulerPanBegan(ui::PanGestureRecognizer& pan) {
    // A flick still gliding hands over to the new drag where it stands.
    if (flickAnimator_) {
        const auto animator = std::exchange(flickAnimator_, nullptr);
        animator->stopAnimation(true);
        if (dragLocked_) finishDrag();
    }
    listenToScroll = true;
    if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
    moveBiasAdjusterIn();
    if (!isNotchPhone()) {
        const std::vector<std::shared_ptr<ui::View>> controls = {centerStackView, lockUnlockButton, highlightAlertButton, histogramButton};
        const auto self = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
        ui::View::animate(0.2, 0, Options::curveEaseIn | Options::beginFromCurrentState,
                          [controls] {
                              for (const auto& each : controls) each->layer()->setTransform(layers::Transform3D::scaling(0.01, 0.01, 1));
                          },
                          [controls, self](bool) {
                              if (!self->isInWindow() || !self->panIsRuler_) return;
                              for (const auto& each : controls) each->setHidden(true);
                          });
    }
    if (const auto owner = delegate.lock()) owner->exposureScreenLockDevice();
    dragLocked_ = true;
    lastPanGestureTranslation_ = pan.translation(view().get());
    const auto container = adjusterContainerView;
    const auto labels = labelContainerView;
    const auto mark = indicator;
    ui::View::animateSpring(0.5, 0.4, 3, 0, Options::curveEaseIn | Options::beginFromCurrentState, [container, labels, mark] {
        container->setTransform(gfx::AffineTransform::translation(1, 0).concatenating(gfx::AffineTransform::scaling(1.15, 1.15)));
        labels->setTransform(layers::Transform3D::translation(2, 0, 0));
        mark->setFrame({-13, 23, 10, 2});
    });
    adjusterView->doExpand = true;
    const auto ruler = adjusterView;
    ui::View::animate(0.2, [ruler] { ruler->drawLines(); });
}

void ExposureScreenVC::rulerPanChanged(ui::PanGestureRecognizer& pan) {
    const auto t = pan.translation(view().get());
    const double dy = t.y - lastPanGestureTranslation_.y;
    lastPanGestureTranslation_ = t;
    const double h = columnHeight();
    const double current = adjusterView->layer()->position().y;
    const double j = current + dy;
    if (j < RulerScale::top(h) || j > RulerScale::bottom(h)) {
        const double shown = RulerScale::rubberBanded(j, h);
        setRulerY(shown);
        lastPanGestureTranslation_.y = t.y - (j - shown);
        return;
    }
    const double target = current + RulerScale::fineAdjusted(dy, t.x);
    const double middle = adjusterContainerView->bounds().midY();
    if (target > middle - 4 && target < middle + 4) {
        if (isSnapping_) {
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

void ExposureScreenVC::finishDrag() {
    listenToScroll = false;
    if (!dragLocked_) return;
    dragLocked_ = false;
    if (const auto owner = delegate.lock()) owner->exposureScreenUnlockDevice();
}

void ExposureScreenVC::rulerPanEnded(ui::PanGestureRecognizer& pan) {
    const double v = pan.velocity(view().get()).y;
    isSnapping_ = false;
    snappedScrollTimerCounter_ = 0;
    adjusterView->doExpand = false;
    const double h = columnHeight();
    const double current = adjusterView->layer()->position().y;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    if (RulerScale::isFlick(v)) {
        // A flick: the ruler glides to the nearest half stop in the direction thrown.
        const double target = RulerScale::biasFlick(current, v, h, biasMin, biasMax).target;
        const bool atEnd = target <= RulerScale::top(h) || target >= RulerScale::bottom(h);
        glideRuler(
            [weakSelf, target] {
                if (const auto self = weakSelf.lock()) {
                    const auto position = self->adjusterView->layer()->position();
                    self->adjusterView->layer()->setPosition({position.x, target});
                }
            },
            true, target - current, v,
            [weakSelf, atEnd] {
                const auto self = weakSelf.lock();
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
                if (const auto shown = self->adjusterView->layer()->presentation()) {
                    const bool listening = self->listenToScroll;
                    // The glide shows the value; the device is told once the ruler has settled.
                    self->listenToScroll = false;
                    self->rulerPositionChanged(shown->position().y);
                    self->listenToScroll = listening;
                }
            },
            &flickAnimator_);
    } else if (current < RulerScale::top(h) || current > RulerScale::bottom(h)) {
        const double end = current < RulerScale::top(h) ? RulerScale::top(h) : RulerScale::bottom(h);
        ui::View::animate(0.2, 0,
                          (current < RulerScale::top(h) ? Options::curveEaseOut : Options::curveEaseIn) | Options::allowUserInteraction |
                              Options::beginFromCurrentState,
                          [weakSelf, end] { if (const auto self = weakSelf.lock()) self->setRulerY(end); });
        finishDrag();
    } else if (settings() && settings()->boolValue(settings_key::standardPresets).value_or(false)) {
        finishDrag();
        const float snapped = RulerScale::snappedBias(exposureBias, biasMin, biasMax);
        if (const auto owner = delegate.lock()) owner->setExposureTargetBias(snapped);
        exposureBias = snapped;
        const double y = positionForBias(snapped);
        ui::View::animate(0.2, 0, Options::allowUserInteraction | Options::beginFromCurrentState,
                          [weakSelf, y] { if (const auto self = weakSelf.lock()) self->setRulerY(y); },
                          [weakSelf](bool) {
                              if (const auto self = weakSelf.lock(); self && self->isInWindow()) selectionHaptic();
                          });
    } else {
        const auto ruler = adjusterView;
        ui::View::animate(0.5, 0, Options::curveEaseOut | Options::allowUserInteraction | Options::beginFromCurrentState,
                          [ruler] { ruler->drawLines(); });
        finishDrag();
    }
    const auto container = adjusterContainerView;
    const auto labels = labelContainerView;
    const auto mark = indicator;
    ui::View::animateSpring(0.7, 0.5, 0.5, 0, Options::curveEaseIn | Options::beginFromCurrentState, [container, labels, mark] {
        container->setTransform({});
        labels->setTransform(layers::Transform3D::identity());
        mark->setFrame({-11, 23, 8, 2});
    });
    if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
    swipeEndedTimer_ = dispatch::Timer::scheduledTimer(0.75, false, [weakSelf](dispatch::Timer&) {
        if (const auto self = weakSelf.lock()) self->swipingEnded();
    });
}

void ExposureScreenVC::swipingEnded() {
    if (!isInWindow()) return;
    if (exposureBias == 0) moveBiasAdjusterOut();
    if (isNotchPhone()) return;
    const std::vector<std::shared_ptr<ui::View>> controls = {centerStackView, lockUnlockButton, highlightAlertButton, histogramButton};
    for (const auto& each : controls) each->setHidden(false);
    const auto alert = highlightAlertButton;
    const bool showAlert = shouldDisplayHighlightAlertButton;
    ui::View::animate(0.2, 0, Options::curveEaseOut | Options::beginFromCurrentState, [controls, alert, showAlert] {
        for (const auto& each : controls) {
            each->layer()->setTransform(layers::Transform3D::identity());
            each->setAlpha(1);
        }
        alert->setAlpha(showAlert ? 1 : 0);
    });
}

void ExposureScreenVC::moveBiasAdjusterIn() {
    foundation::logDebug("moveBiasAdjusterIn");
    if (!adjusterContainerView->isHidden() && adjusterContainerView->alpha() > 0 && panGesture->numberOfTouches() == 0) return;
    verticalAdjusterVisible = true;
    adjusterContainerView->setHidden(false);
    const auto container = adjusterContainerView;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.3, 0, Options::curveEaseOut | Options::beginFromCurrentState,
                      [container] {
                          container->setTransform({});
                          container->setAlpha(1);
                      },
                      [weakSelf](bool) {
                          if (const auto self = weakSelf.lock(); self && self->isInWindow()) selectionHaptic();
                      });
}

void ExposureScreenVC::moveBiasAdjusterOut() {
    foundation::logDebug("moveBiasAdjusterOut");
    if (panGesture->numberOfTouches() > 0) return;
    if (adjusterContainerView->isHidden()) {
        foundation::logDebug("DOUBLE CHECK 2");
        return;
    }
    verticalAdjusterVisible = false;
    const auto container = adjusterContainerView;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.3, 0, Options::curveEaseIn | Options::beginFromCurrentState,
                      [container] {
                          container->setTransform(gfx::AffineTransform::scaling(0.8, 0.8));
                          container->setAlpha(0);
                      },
                      [weakSelf](bool) {
                          const auto self = weakSelf.lock();
                          if (!self || !self->isInWindow()) return;
                          if (self->panGesture->numberOfTouches() == 0) {
                              self->adjusterContainerView->setHidden(true);
                              selectionHaptic();
                          } else {
                              self->moveBiasAdjusterIn();
                          }
                      });
}

void ExposureScreenVC::resetBias(bool /*withFeedback*/) {
    exposureBias = 0;
    const double y = columnHeight() / 2;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.2, 0, Options::curveEaseOut, [weakSelf, y] { if (const auto self = weakSelf.lock()) self->setRulerY(y); },
                      [weakSelf](bool) {
                          if (const auto self = weakSelf.lock(); self && self->isInWindow()) self->moveBiasAdjusterOut();
                      });
}

void ExposureScreenVC::adjustBias(double crownDelta) {
    const double h = columnHeight();
    bool pastEnd = false;
    const double target = crownTarget(adjusterView->center().y, crownDelta, RulerScale::top(h), RulerScale::bottom(h), pastEnd);
    const auto owner = delegate.lock();
    if (owner) owner->exposureScreenLockDevice();
    moveBiasAdjusterIn();
    listenToScroll = true;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.2, 0, Options::allowUserInteraction | Options::beginFromCurrentState,
                      [weakSelf, target] { if (const auto self = weakSelf.lock()) self->setRulerY(target); });
    listenToScroll = false;
    if (owner) owner->exposureScreenUnlockDevice();
}

void ExposureScreenVC::cancelAdjustment(bool closingOverlay) {
    listenToScroll = false;
    for (const std::shared_ptr<ui::GestureRecognizer>& recognizer :
         {std::static_pointer_cast<ui::GestureRecognizer>(panGesture), std::static_pointer_cast<ui::GestureRecognizer>(pinchGesture)}) {
        const bool enabled = recognizer->isEnabled();
        recognizer->setEnabled(false);
        recognizer->setEnabled(enabled);
    }
    fadeOutTapToExposeLayers();
    if (!closingOverlay || !highlightAlertVisible) return;
    highlightAlertVisible = false;
    if (const auto owner = delegate.lock()) owner->setExposureHighlightShadowPreview(false);
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::highlightShadowButton, false);
    } else {
        setButtonHighlight(highlightAlertButton, false);
    }
}

void ExposureScreenVC::longPressDetected(ui::LongPressGestureRecognizer& press) {
    if (press.state() != ui::GestureRecognizer::State::began) return;
    // On a bracket point: meter there again. Anywhere else: the bias goes back to 0.
    if (const auto point = pointAt(press.location(view().get()))) {
        point->isDragging = false;
        point->pulseTouchRing();
        selectionHaptic();
        meterAtPoint(*point);
        return;
    }
    exposureBias = 0;
    const double y = columnHeight() / 2;
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.2, 0, Options::curveEaseOut, [weakSelf, y] { if (const auto self = weakSelf.lock()) self->setRulerY(y); },
                      [weakSelf](bool) {
                          if (const auto self = weakSelf.lock(); self && self->isInWindow()) self->moveBiasAdjusterOut();
                      });
    ui::NotificationFeedbackGenerator generator;
    app::hapticSuccess(generator);
    if (const auto owner = delegate.lock()) owner->resetExposure();
    showResetPulse(press.location(view().get()));
    manual_screens::donateActivity(*view(), "resetExposure", "Reset Exposure");
}

void ExposureScreenVC::showResetPulse(gfx::Point point) { showFadingPulse(*view(), point); }

// ---- Buttons, histogram and clipping aid ---------------------------------------------------------

void ExposureScreenVC::setStripHighlight(PreviewButtonType type, bool highlighted) {
    const auto owner = delegate.lock();
    const auto strip = owner ? owner->manualControlStrip() : nullptr;
    const auto button = strip ? strip->button(type) : nullptr;
    if (!button) return;
    button->isHighlighted = highlighted;
    if (highlighted && button->label1) return;
    ui::View::animate(0.2, 0, Options::beginFromCurrentState | Options::curveEaseOut, [button, highlighted] {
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
            const auto owner = delegate.lock();
            if (!owner) return;
            const bool automatic = exposureMode == capture::ExposureMode::autoExpose ||
                                   exposureMode == capture::ExposureMode::continuousAutoExposure;
            owner->exposureScreenSetExposureMode(automatic ? 0 : 2);
            return;
        }
        case PreviewButtonType::expososureHistogramButton:
            if (histogramVisible) {
                hideHistogram();
            } else {
                showHistogram();
                if (highlightAlertVisible) hideHighlightAlert();
            }
            return;
        case PreviewButtonType::highlightShadowButton:
            if (highlightAlertVisible) {
                hideHighlightAlert();
            } else {
                showHighlightAlert();
                if (histogramVisible) hideHistogram();
            }
            return;
        case PreviewButtonType::isoDurationButton:
            prepareForRemoval();
            if (const auto owner = delegate.lock()) owner->exposureScreenOpenIsoDurationScreen();
            return;
        default: return;
    }
}

void ExposureScreenVC::showHistogram() {
    if (histogramButton) histogramButton->setUserInteractionEnabled(false);
    histogramVisible = true;
    if (settings() && !settings()->object(settings_key::histogramVisible)) settings()->set(foundation::Value(1), settings_key::histogramVisible);
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::expososureHistogramButton, true);
    } else {
        setButtonHighlight(histogramButton, true);
    }
    if (histogramView) histogramView->removeFromSuperview();
    const double midX = view()->bounds().midX();
    const gfx::Rect frame = isPhone() ? gfx::Rect{midX - 110, 20, 220, 48} : gfx::Rect{midX - 160, 40, 320, 72};
    auto display = std::make_shared<HistogramDisplay>(frame);
    const auto owner = delegate.lock();
    histogramDelegate = owner ? owner->makeExposureHistogramDelegate() : nullptr;
    display->delegate = histogramDelegate;
    if (settings() && settings()->intValue(settings_key::histogramVisible) == 2) display->type = HistogramDisplay::Type::luminance;
    display->animationCurve = layers::MediaTimingFunction::easeOut();
    display->setAccessibilityLabel("Histogram");
    histogramView = display;
    view()->addSubview(display);
    if (owner) owner->setExposureHistogramVisible(true);
    display->setTransform(gfx::AffineTransform::scaling(0.01, 1));
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.2, 0, Options::curveEaseIn | Options::beginFromCurrentState, [display] { display->setTransform({}); },
                      [weakSelf, display](bool) {
                          const auto self = weakSelf.lock();
                          if (!self || !self->isInWindow()) return;
                          display->animationCurve = layers::MediaTimingFunction::linear();
                          display->curvePush = 1;
                          if (self->histogramButton) self->histogramButton->setUserInteractionEnabled(true);
                          self->showHistogramTipIfDue();
                      });
}

void ExposureScreenVC::hideHistogram() {
    if (histogramButton) histogramButton->setUserInteractionEnabled(false);
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::expososureHistogramButton, false);
    } else {
        setButtonHighlight(histogramButton, false);
    }
    if (const auto owner = delegate.lock()) owner->setExposureHistogramVisible(false);
    const auto display = histogramView;
    if (!display) {
        histogramVisible = false;
        if (settings()) settings()->removeObject(settings_key::histogramVisible);
        if (histogramButton) histogramButton->setUserInteractionEnabled(true);
        return;
    }
    // The curves sink to the bottom edge, then the display fades. It takes no more taps meanwhile:
    // a change of its kind would store itself after the key is gone.
    display->setUserInteractionEnabled(false);
    display->curvePush = display->bounds().size.height - 0.5;
    display->histogramTimerDuration = 0.2;
    display->updateHistogram();
    const std::weak_ptr<ExposureScreenVC> weakSelf = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
    ui::View::animate(0.2, 0.3, Options::curveEaseIn | Options::beginFromCurrentState, [display] { display->setAlpha(0); },
                      [weakSelf, display](bool) {
                          // A switch of kind still under way tells no one any more.
                          display->delegate.reset();
                          const auto self = weakSelf.lock();
                          if (!self) return;
                          // Only the display faded here goes: one shown meanwhile stays. The close
                          // holds even when the screen has been left meanwhile.
                          const bool current = self->histogramView == display;
                          if (current && self->settings()) self->settings()->removeObject(settings_key::histogramVisible);
                          if (!self->isInWindow()) return;
                          if (const auto owner = self->delegate.lock()) owner->setExposureHistogramVisible(false);
                          display->removeFromSuperview();
                          if (!current) return;
                          self->histogramVisible = false;
                          self->histogramView.reset();
                          if (self->histogramButton) self->histogramButton->setUserInteractionEnabled(true);
                      });
}

void ExposureScreenVC::restoreHighlightAlert() {
    // Present, whatever its value.
    if (!settings() || !settings()->object(settings_key::highlightShadowAlertVisible)) return;
    highlightAlertVisible = true;
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::highlightShadowButton, true);
    } else {
        setButtonHighlight(highlightAlertButton, true);
    }
    if (const auto camera = delegate.lock()) camera->setExposureHighlightShadowPreview(true);
}

void ExposureScreenVC::showHighlightAlert() {
    highlightAlertVisible = true;
    if (settings()) settings()->set(foundation::Value(true), settings_key::highlightShadowAlertVisible);
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::highlightShadowButton, true);
    } else {
        setButtonHighlight(highlightAlertButton, true);
    }
    if (const auto camera = delegate.lock()) camera->setExposureHighlightShadowPreview(true);
}

void ExposureScreenVC::hideHighlightAlert() {
    if (settings()) settings()->removeObject(settings_key::highlightShadowAlertVisible);
    highlightAlertVisible = false;
    if (const auto camera = delegate.lock()) camera->setExposureHighlightShadowPreview(false);
    if (isNotchPhone()) {
        setStripHighlight(PreviewButtonType::highlightShadowButton, false);
    } else {
        setButtonHighlight(highlightAlertButton, false);
    }
}

void ExposureScreenVC::prepareForRemoval() {
    if (removalPrepared_) return;
    removalPrepared_ = true;
    setCanTakeStatusUpdates(false);
    if (flickAnimator_) {
        const auto animator = std::exchange(flickAnimator_, nullptr);
        animator->stopAnimation(true);
    }
    finishDrag();
    if (swipeEndedTimer_) swipeEndedTimer_->invalidate();
    pinchGesture->setEnabled(false);
    // The screen goes back to the state it appears from, the histogram shrinking away with it.
    const auto bias = adjusterContainerView;
    const auto topBar = animateBarsIn ? adjusterBarContainerView2 : nullptr;
    std::vector<std::shared_ptr<ui::View>> buttons;
    if (animateBarsIn)
        for (const auto& each : std::vector<std::shared_ptr<ui::View>>{centerStackView, lockUnlockButton, highlightAlertButton, histogramButton})
            if (each) buttons.push_back(each);
    const auto display = histogramView;
    ui::View::animate(0.2, 0, Options::curveEaseIn | Options::beginFromCurrentState, [bias, topBar, buttons, display] {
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
    const auto camera = delegate.lock();
    if (histogramView && camera) camera->setExposureHistogramVisible(false);
    if (highlightAlertVisible && camera) camera->setExposureHighlightShadowPreview(false);
}

// ---- Quick guide ----------------------------------------------------------------------------------

std::vector<std::shared_ptr<ui::View>> ExposureScreenVC::onboardingButtons() const {
    return {lockUnlockButton, highlightAlertButton, histogramButton, centerStackView};
}
