#include "camera_screen/ControlCenterPopup.h"

#include "artwork/ControlCenterButtonIcons.h"
#include "common/OrientationMapping.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Path.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

#include <cmath>
#include <numbers>

namespace {

bool isPhone() { return ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::phone; }

double screenScale() { return ui::Screen::main() ? ui::Screen::main()->scale() : 1.0; }

ui::InterfaceOrientation firstSceneOrientation() {
    const auto app = ui::Application::shared();
    const auto windows = app->windows();
    return !windows.empty() && windows.front() ? windows.front()->interfaceOrientation() : app->interfaceOrientation();
}

// The turn of a row (or of a tablet's whole popup) that keeps it upright, or none for an
// orientation that is none of the four: the turn the interface made from portrait, so that what is
// made in landscape stands as what was turned there alongside the interface does.
std::optional<double> orientationAngle(ui::InterfaceOrientation orientation) {
    return orientation_mapping::screenAngle(orientation);
}

// Hides a wheel's own selection band: only the popup's band shows.
void hideBuiltInBand(ui::PickerView& picker) {
    const auto& sublayers = picker.layer()->sublayers();
    if (sublayers.size() > 1) sublayers[1]->setOpacity(0);
}

constexpr double kPanelWidth = 120;
constexpr double kPanelHeight = 180;
constexpr double kTorchPanelWidth = 156;
constexpr double kBandWidth = 104;
constexpr double kTorchBandWidth = 140;
constexpr double kTorchPickerOffset = 54;

}  // namespace

// ---- Row views ------------------------------------------------------------------------------------

MainPickerView::MainPickerView(const gfx::Rect& frame) : ui::View(frame) { setOpaque(false); }

void MainPickerView::draw(const gfx::Rect& rect) {
    const auto ctx = gfx::currentContext();
    if (!ctx || rect.isEmpty()) return;
    ctx->saveGState();
    drawMainPickerViewIcon(buttonType, rect);
    ctx->restoreGState();
}

FlashPickerView::FlashPickerView(const gfx::Rect& frame) : ui::View(frame) { setOpaque(false); }

std::optional<gfx::Rect> FlashPickerView::barRect(int flashBrightness, const gfx::Rect& bounds) {
    if (flashBrightness < 1 || flashBrightness > 10) return std::nullopt;
    // The bar of level 10 starts 12 points left of the middle (not 11) and is 22 wide.
    const double offset = flashBrightness == 10 ? -12 : -(flashBrightness + 1);
    const double width = 2.0 * (flashBrightness + 1);
    return gfx::Rect{bounds.midX() + offset, bounds.midY() - 2, width, 4};
}

void FlashPickerView::draw(const gfx::Rect& /*rect*/) {
    const auto ctx = gfx::currentContext();
    const auto bar = barRect(flashBrightness, bounds());
    if (!ctx || !bar) return;
    ctx->setFillColor(gfx::Color::white());
    ctx->fillPath(gfx::Path::roundedRect(*bar, 1));
}

// ---- Construction ---------------------------------------------------------------------------------

ControlCenterPopup::ControlCenterPopup(std::vector<ControlCenterButtonType> types, int selectedIndex, int id,
                                       bool torch, gfx::Point origin, double height)
    : mainPicker(ui::PickerView::make()),
      pickerBlurView(ui::VisualEffectView::make()),
      selectorLayer(std::make_shared<layers::Layer>()),
      buttonTypeArray(std::move(types)),
      selectorHeight(height),
      originLocation(origin),
      buttonID(id),
      selectedButtonIndex(selectedIndex),
      dismissTapGesture(std::make_shared<ui::TapGestureRecognizer>()),
      hasTorch(torch) {
    if (buttonID != 1) return;
    pickerBlurView->setClipsToBounds(true);
    pickerBlurView->layer()->setCornerCurve(layers::CornerCurve::continuous);
    pickerBlurView->layer()->setCornerRadius(isPhone() ? 16 : 13);
    pickerBlurView->setEffect(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::systemThinMaterialDark));
    pickerBlurView->layer()->setBorderWidth(0.5);
    pickerBlurView->layer()->setBorderColor(gfx::Color::fromWhite(1, 0.1));
    selectorLayer->setContentsScale(screenScale());
    selectorLayer->setBackgroundColor(gfx::Color::fromWhite(1, 0.1));
    selectorLayer->setBorderWidth(0.5);
    selectorLayer->setBorderColor(gfx::Color::fromWhite(1, 0.1));
    selectorLayer->setCornerCurve(layers::CornerCurve::continuous);
    selectorLayer->setCornerRadius(10);
    pickerBlurView->contentView()->layer()->insertSublayer(selectorLayer, 0);
    pickerBlurView->contentView()->addSubview(mainPicker);
}

ControlCenterPopup::~ControlCenterPopup() {
    mainPicker->setDelegate(nullptr);
    mainPicker->setDataSource(nullptr);
    if (torchPicker) {
        torchPicker->setDelegate(nullptr);
        torchPicker->setDataSource(nullptr);
    }
}

std::shared_ptr<ControlCenterPopup> ControlCenterPopup::sharedThis() {
    return std::static_pointer_cast<ControlCenterPopup>(ui::ViewController::sharedThis());
}

float ControlCenterPopup::torchLevelForRow(int row) {
    if (row <= 0) return 0.05f;
    return static_cast<float>(std::min(row, 9) + 1) / 10.0f;
}

std::optional<int> ControlCenterPopup::torchRowForLevel(float level) {
    if (!(level > 0)) return std::nullopt;
    const int row = static_cast<int>(std::lround(level * 10.0f)) - 1;
    return std::clamp(row, 0, 9);
}

// ---- View ----------------------------------------------------------------------------------------

void ControlCenterPopup::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    root->setMultipleTouchEnabled(false);

    if (buttonID != 1) {
        mainPicker->setDelegate(nullptr);
        mainPicker->setDataSource(nullptr);
        mainPicker->removeFromSuperview();
        selectorLayer->removeFromSuperlayer();
        pickerBlurView->setEffect(nullptr);
        pickerBlurView->removeFromSuperview();
        return;
    }
    const auto self = sharedThis();
    mainPicker->setDataSource(self);
    mainPicker->setDelegate(self);
    mainPicker->reloadAllComponents();
    mainPicker->selectRow(selectedButtonIndex, 0, false);

    if (!isPhone()) originLocation = {root->bounds().size.width - 57, root->bounds().midY() - 146};
    const auto [ox, oy] = originLocation;
    const double h = selectorHeight;
    const bool torchCurrent = hasTorch && selectedButtonIndex == static_cast<int>(buttonTypeArray.size()) - 1;
    root->addSubview(pickerBlurView);
    pickerBlurView->setFrame(torchCurrent ? gfx::Rect{ox - 78, oy - 90, kTorchPanelWidth, kPanelHeight}
                                          : gfx::Rect{ox - 60, oy - 90, kPanelWidth, kPanelHeight});
    mainPicker->setFrame({0, 0, kPanelWidth, kPanelHeight});
    selectorLayer->setFrame({8, (kPanelHeight - h) / 2, torchCurrent ? kTorchBandWidth : kBandWidth, h});
    if (hasTorch) {
        torchPicker = ui::PickerView::make();
        torchPicker->setDataSource(self);
        torchPicker->setDelegate(self);
        pickerBlurView->contentView()->addSubview(torchPicker);
        if (torchCurrent) {
            torchPicker->setFrame({kTorchPickerOffset, 0, kPanelWidth, kPanelHeight});
            isTorchVisible = true;
        } else {
            torchPicker->setFrame({0, 0, kPanelWidth, kPanelHeight});
            torchPicker->setAlpha(0);
        }
        torchPicker->reloadAllComponents();
    }
    pickerBlurView->setTransform(gfx::AffineTransform::scaling(0.4, 0.4));

    std::weak_ptr<ControlCenterPopup> weak = self;
    dismissTapGesture->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (const auto popup = weak.lock()) popup->dismissTapGestureTapped(recognizer);
    });
    dismissTapGesture->setDelegate(self);
    dismissTapGesture->setNumberOfTapsRequired(1);
    dismissTapGesture->setNumberOfTouchesRequired(1);
    dismissTapGesture->setCancelsTouchesInView(false);
    dismissTapGesture->setDelaysTouchesBegan(false);
    dismissTapGesture->setDelaysTouchesEnded(false);
    root->addGestureRecognizer(dismissTapGesture);
}

void ControlCenterPopup::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (hasTorch && torchPicker) {
        // With the torch off no row stands for its level: the wheel keeps its first row unmarked.
        float level = 0;
        if (const auto owner = delegate.lock()) level = owner->controlCenterPopupGetTorchLevel();
        if (const auto row = torchRowForLevel(level)) torchPicker->selectRow(*row, 0, false);
    }
    if (isPhone()) return;
    const auto angle = orientationAngle(firstSceneOrientation());
    if (!angle) return;
    const auto root = view();
    auto size = root->bounds().size;
    if (std::abs(std::abs(*angle) - std::numbers::pi / 2) < 1e-9) std::swap(size.width, size.height);
    root->setTransform(gfx::AffineTransform::rotation(*angle));
    root->setBounds({0, 0, size.width, size.height});
}

void ControlCenterPopup::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (buttonID != 1) {
        showCameraInfo();
        return;
    }
    hideBuiltInBand(*mainPicker);
    if (torchPicker) hideBuiltInBand(*torchPicker);
    const auto self = sharedThis();
    ui::ViewAnimation::Parameters spring;
    spring.duration = 0.5;
    spring.springDampingRatio = 0.7;
    spring.springInitialVelocity = -1.0;
    spring.options = ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState;
    ui::ViewAnimation::run(spring, [self] {
        const auto root = self->view();
        root->setBackgroundColor(gfx::Color::fromWhite(0, isPhone() ? 0.6 : 0.9));
        self->pickerBlurView->setTransform(gfx::AffineTransform::identity());
        const auto frame = self->pickerBlurView->frame();
        if (isPhone())
            self->pickerBlurView->setCenter({frame.size.width / 2 + 18, self->pickerBlurView->center().y});
        else
            self->pickerBlurView->setCenter({self->originLocation.x - 58, self->originLocation.y});
    }, {});
}

void ControlCenterPopup::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    if (torchPicker) {
        torchPicker->removeFromSuperview();
        torchPicker.reset();
    }
    buttonArray.clear();
    buttonTypeArray.clear();
}

void ControlCenterPopup::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    if (!coordinator) return;
    const auto turn = coordinator->targetTransform();
    const double angle = std::atan2(turn.b, turn.a);
    const auto self = sharedThis();
    const std::weak_ptr<ControlCenterPopup> weak = self;
    if (isPhone()) {
        if (buttonArray.empty()) return;
        const double base =
            buttonArray.front()->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
        // A hair past the turn, so the rows take the short way round as the interface does.
        const double target = angle + 0.0001 + base;
        coordinator->animate(
            [weak, target](ui::TransitionCoordinator&) {
                const auto popup = weak.lock();
                if (!popup) return;
                for (const auto& row : popup->buttonArray)
                    if (row->buttonType != ControlCenterButtonType::none)
                        row->layer()->setValueForKeyPath(layers::AnimationValue(target), "transform.rotation.z");
            },
            [weak](ui::TransitionCoordinator&) {
                const auto popup = weak.lock();
                if (!popup || popup->buttonArray.empty()) return;
                const auto shown = popup->viewIfLoaded();
                if (!shown || !shown->window()) return;
                // Settled: the rows stand at an exact quarter turn.
                auto upright = popup->buttonArray.front()->transform();
                for (double* v : {&upright.a, &upright.b, &upright.c, &upright.d}) *v = std::round(*v);
                for (const auto& row : popup->buttonArray)
                    if (row->buttonType != ControlCenterButtonType::none) row->setTransform(upright);
            });
        return;
    }
    coordinator->animate([weak, angle](ui::TransitionCoordinator&) {
        const auto popup = weak.lock();
        if (!popup) return;
        const auto root = popup->view();
        const double current = root->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
        root->setTransform(gfx::AffineTransform::rotation(current + angle));
        const auto screen = ui::Screen::main()->bounds().size;
        root->setBounds({0, 0, screen.width, screen.height});
        const auto bounds = root->bounds();
        if (const auto panel = popup->cameraInfoBlurView) {
            const auto panelSize = panel->bounds().size;
            panel->setFrame({bounds.size.width - panelSize.width - 20, bounds.midY() - panelSize.height / 2,
                             panelSize.width, panelSize.height});
        } else if (popup->pickerBlurView && popup->pickerBlurView->window()) {
            popup->originLocation = {bounds.size.width - 57, bounds.midY() - 146};
            popup->pickerBlurView->setCenter({bounds.size.width - 115, bounds.midY() - 146});
        }
        root->layoutIfNeeded();
    });
}

void ControlCenterPopup::collapseToOrigin() {
    view()->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    const double scale = isPhone() ? 0.3 : 0.5;
    pickerBlurView->setTransform(gfx::AffineTransform::scaling(scale, scale));
    pickerBlurView->setCenter(originLocation);
}

// ---- Wheels ---------------------------------------------------------------------------------------

int ControlCenterPopup::numberOfRowsInComponent(ui::PickerView& picker, int /*component*/) {
    if (&picker == mainPicker.get()) return static_cast<int>(buttonTypeArray.size());
    return 10;
}

double ControlCenterPopup::widthForComponent(ui::PickerView& picker, int /*component*/) {
    return &picker == mainPicker.get() ? selectorHeight : 0.6 * selectorHeight;
}

double ControlCenterPopup::rowHeightForComponent(ui::PickerView& /*picker*/, int /*component*/) {
    return selectorHeight;
}

std::shared_ptr<ui::View> ControlCenterPopup::viewForRow(ui::PickerView& picker, int row, int /*component*/,
                                                         const std::shared_ptr<ui::View>& reusing) {
    if (reusing) return reusing;
    const double h = selectorHeight;
    if (&picker != mainPicker.get()) {
        const auto bar = std::make_shared<FlashPickerView>(gfx::Rect{0, 0, 0.6 * h, h});
        bar->flashBrightness = row + 1;
        return bar;
    }
    const auto rowView = std::make_shared<MainPickerView>(gfx::Rect{0, 0, h, h});
    if (row >= 0 && row < static_cast<int>(buttonTypeArray.size())) rowView->buttonType = buttonTypeArray[row];
    if (isPhone()) {
        if (const auto angle = orientationAngle(firstSceneOrientation()))
            rowView->setTransform(gfx::AffineTransform::rotation(*angle));
    }
    buttonArray.push_back(rowView);
    return rowView;
}

void ControlCenterPopup::didSelectRow(ui::PickerView& picker, int row, int /*component*/) {
    if (&picker != mainPicker.get()) {
        if (const auto owner = delegate.lock()) owner->controlCenterPopupSetTorchLevel(torchLevelForRow(row));
        return;
    }
    if (row < 0 || row >= static_cast<int>(buttonTypeArray.size())) return;
    if (hasTorch && row == static_cast<int>(buttonTypeArray.size()) - 1) {
        torchRowChosen();
        return;
    }
    if (!hasTorch) isDualResVisible = false;
    if (const auto owner = delegate.lock()) owner->controlCenterPopupDidSelect(buttonTypeArray[row], buttonID);
}

void ControlCenterPopup::torchRowChosen() {
    if (isTorchVisible || !torchPicker) return;
    if (const auto owner = delegate.lock())
        owner->controlCenterPopupDidSelect(ControlCenterButtonType::flashModeButtonTorch, buttonID);
    isTorchVisible = true;
    torchPicker->selectRow(4, 0, false);
    const auto self = sharedThis();
    const auto animator = ui::PropertyAnimator::make(0.3, ui::ViewAnimationOptions::curveEaseOut, [self] {
        auto frame = self->pickerBlurView->frame();
        frame.size.width = kTorchPanelWidth;
        self->pickerBlurView->setFrame(frame);
        self->torchPicker->setCenter({self->mainPicker->center().x + kTorchPickerOffset, self->torchPicker->center().y});
        auto band = self->selectorLayer->frame();
        band.size.width = kTorchBandWidth;
        self->selectorLayer->setFrame(band);
    });
    animator->addAnimations([self] { self->torchPicker->setAlpha(1); }, 0.3);
    animator->startAnimation();
    if (const auto owner = delegate.lock()) owner->controlCenterPopupSetTorchLevel(0.5f);
}

void ControlCenterPopup::dismissTapGestureTapped(ui::GestureRecognizer& recognizer) {
    if (cameraInfoBlurView) return;
    const auto location = recognizer.location(view().get());
    if (pickerBlurView->frame().contains(location)) return;
    isDualResVisible = false;
    if (const auto owner = delegate.lock()) owner->removeControlCenterPopup(true);
}

bool ControlCenterPopup::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    if (cameraInfoPanGesture && &recognizer == cameraInfoPanGesture.get())
        return firstSceneOrientation() == ui::InterfaceOrientation::portrait;
    return true;
}
