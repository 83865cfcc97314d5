/*
 * Drives a blurred wheel panel, or the camera-information panel, through one pass of the
 * view-controller hooks. The constructor builds the flash panel, loadView wires and places it at
 * reduced scale, viewWillAppear marks the torch row and turns a tablet's root view, and
 * viewDidAppear starts the opening animation. After that the wheel callbacks turn a row index into
 * a button type or a torch level and pass it to the weakly held delegate, which is also asked to
 * remove the popup. The panel's size, position and band depend on buttonTypeArray_,
 * originLocation_ and isTorchVisible_, so the opening, turning and collapsing code must agree on
 * them. viewDidDisappear empties the row data, so an instance does not serve a second showing.
 */
#include "camera_screen/ControlCenterPopup.h"

#include "artwork/ControlCenterButtonIcons.h"
#include "common/CurrentDevice.h"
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

namespace control_center_popup {

// The turn of a row (or of a tablet's whole popup) that keeps it upright, or none for an
// orientation that is none of the four: the turn the interface made from portrait, so that what is
// made in landscape stands as what was turned there alongside the interface does.
std::optional<double> orientationAngle(ui::InterfaceOrientation orientation) {
    return orientation_mapping::screenAngle(orientation);
}

// Hides a wheel's own selection band: only the popup's band shows.
void hideBuiltInBand(ui::PickerView& picker) {
    // The size check comes first because indexing a layer with fewer than two sublayers would read
    // past the end; such a wheel is left as it is.
    const auto& sublayers = picker.layer()->sublayers();
    if (sublayers.size() > 1) sublayers[1]->setOpacity(0);
}

// The sizes belong together. Both torch widths are 36 points more than the plain ones, so the
// band, which starts at x 8, keeps 8 points free on each side: 120 - 104 = 16 and 156 - 140 = 16.
// Change a panel width and its band width together.
constexpr double kPanelWidth = 120;
constexpr double kPanelHeight = 180;
constexpr double kTorchPanelWidth = 156;
constexpr double kBandWidth = 104;
constexpr double kTorchBandWidth = 140;
constexpr double kTorchPickerOffset = 54;

}  // namespace control_center_popup

// ---- Row views ------------------------------------------------------------------------------------

MainPickerView::MainPickerView(const gfx::Rect& frame, ControlCenterButtonType buttonType)
    : ui::View(frame), buttonType_(buttonType) {
    // Not opaque, so that the selection band and the blur behind the wheel show through around the
    // icon.
    setOpaque(false);
}

void MainPickerView::draw(const gfx::Rect& rect) {
    const auto ctx = gfx::currentContext();
    if (!ctx || rect.isEmpty()) return;
    // The state is saved and restored so that any colour, clip or transform the icon drawing sets
    // ends with this row.
    ctx->saveGState();
    drawMainPickerViewIcon(buttonType_, rect);
    ctx->restoreGState();
}

FlashPickerView::FlashPickerView(const gfx::Rect& frame, int flashBrightness)
    : ui::View(frame), flashBrightness_(flashBrightness) {
    setOpaque(false);
}

std::optional<gfx::Rect> FlashPickerView::barRect(int flashBrightness, const gfx::Rect& bounds) {
    if (flashBrightness < 1 || flashBrightness > 10) return std::nullopt;
    // The bar of level 10 starts 12 points left of the middle (not 11) and is 22 wide.
    const double offset = flashBrightness == 10 ? -12 : -(flashBrightness + 1);
    // Twice the distance from the left end to the middle, so levels 1 to 9 are centred: level 3
    // starts 4 points left of the middle and is 8 wide. Level 10 runs from 12 left to 10 right.
    const double width = 2.0 * (flashBrightness + 1);
    return gfx::Rect{bounds.midX() + offset, bounds.midY() - 2, width, 4};
}

void FlashPickerView::draw(const gfx::Rect& /*rect*/) {
    // The bar is placed from the whole bounds, not from the rectangle passed in, so redrawing part
    // of the row cannot shift it. A level outside 1 to 10 leaves the row empty.
    const auto ctx = gfx::currentContext();
    const auto bar = barRect(flashBrightness_, bounds());
    if (!ctx || !bar) return;
    ctx->setFillColor(gfx::Color::white());
    ctx->fillPath(gfx::Path::roundedRect(*bar, 1));
}

// ---- Construction ---------------------------------------------------------------------------------

ControlCenterPopup::ControlCenterPopup(std::vector<ControlCenterButtonType> types, int selectedIndex, int id,
                                       bool torch, gfx::Point origin, double height)
    : mainPicker_(ui::PickerView::make()),
      pickerBlurView_(ui::VisualEffectView::make()),
      selectorLayer_(std::make_shared<layers::Layer>()),
      buttonTypeArray_(std::move(types)),
      selectorHeight_(height),
      originLocation_(origin),
      buttonID_(id),
      selectedButtonIndex_(selectedIndex),
      dismissTapGesture_(std::make_shared<ui::TapGestureRecognizer>()),
      hasTorch_(torch) {
    // The wheel, panel and band objects exist for both kinds, which lets loadView and the
    // destructor use them without null checks; only the flash popup styles and assembles them.
    if (buttonID_ != 1) return;
    pickerBlurView_->setClipsToBounds(true);
    pickerBlurView_->layer()->setCornerCurve(layers::CornerCurve::continuous);
    pickerBlurView_->layer()->setCornerRadius(app::isPhone() ? 16 : 13);
    pickerBlurView_->setEffect(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::systemThinMaterialDark));
    pickerBlurView_->layer()->setBorderWidth(0.5);
    pickerBlurView_->layer()->setBorderColor(gfx::Color::fromWhite(1, 0.1));
    selectorLayer_->setContentsScale(app::screenScale());
    selectorLayer_->setBackgroundColor(gfx::Color::fromWhite(1, 0.1));
    selectorLayer_->setBorderWidth(0.5);
    selectorLayer_->setBorderColor(gfx::Color::fromWhite(1, 0.1));
    selectorLayer_->setCornerCurve(layers::CornerCurve::continuous);
    selectorLayer_->setCornerRadius(10);
    // The band goes in at index 0 and the wheel is added after it, so the band lies behind the row
    // icons.
    pickerBlurView_->contentView()->layer()->insertSublayer(selectorLayer_, 0);
    pickerBlurView_->contentView()->addSubview(mainPicker_);
}

ControlCenterPopup::~ControlCenterPopup() {
    // The wheels are shared objects and mainPicker() hands one out, so a wheel may outlive the
    // popup; it is detached here so that it no longer refers to it.
    mainPicker_->setDelegate(nullptr);
    mainPicker_->setDataSource(nullptr);
    if (torchPicker_) {
        torchPicker_->setDelegate(nullptr);
        torchPicker_->setDataSource(nullptr);
    }
}

std::shared_ptr<ControlCenterPopup> ControlCenterPopup::sharedThis() {
    return std::static_pointer_cast<ControlCenterPopup>(ui::ViewController::sharedThis());
}

float ControlCenterPopup::torchLevelForRow(int row) {
    // Row 0 would give 0.1 by the formula below but sends 0.05 as the dimmest step. Rows past 9
    // count as row 9, so the result stays within 0.05 to 1.0.
    if (row <= 0) return 0.05f;
    return static_cast<float>(std::min(row, 9) + 1) / 10.0f;
}

std::optional<int> ControlCenterPopup::torchRowForLevel(float level) {
    // Written as a negated comparison so that a NaN level also yields no row.
    if (!(level > 0)) return std::nullopt;
    // Rounding undoes torchLevelForRow: 0.5 becomes 5 and then row 4. The clamp covers the ends: a
    // faint 0.02 rounds to 0, gives -1 and is raised to row 0, and levels above 1 stay on row 9.
    const int row = static_cast<int>(std::lround(level * 10.0f)) - 1;
    return std::clamp(row, 0, 9);
}

// ---- View ----------------------------------------------------------------------------------------

void ControlCenterPopup::loadView() {
    ui::ViewController::loadView();
    const auto root = view();
    root->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    root->setMultipleTouchEnabled(false);

    // The lens kind takes the flash parts out and returns before any wiring, so it gets no dismiss
    // tap; its panel is made later, from viewDidAppear.
    if (buttonID_ != 1) {
        mainPicker_->setDelegate(nullptr);
        mainPicker_->setDataSource(nullptr);
        mainPicker_->removeFromSuperview();
        selectorLayer_->removeFromSuperlayer();
        pickerBlurView_->setEffect(nullptr);
        pickerBlurView_->removeFromSuperview();
        return;
    }
    const auto self = sharedThis();
    // The data source and delegate must be in place before the reload, which asks them for the
    // rows, and the selection follows once the wheel knows its rows.
    mainPicker_->setDataSource(self);
    mainPicker_->setDelegate(self);
    mainPicker_->reloadAllComponents();
    mainPicker_->selectRow(selectedButtonIndex_, 0, false);

    // A tablet ignores the origin passed to the constructor and uses a fixed place near the right
    // edge: in bounds of 1000 by 800 it is (943, 254). viewWillTransition repeats these numbers
    // for the new bounds.
    if (!app::isPhone()) originLocation_ = {root->bounds().size.width - 57, root->bounds().midY() - 146};
    const auto [ox, oy] = originLocation_;
    const double h = selectorHeight_;
    // With a torch, the last entry of buttonTypeArray_ is taken to be the torch row; didSelectRow
    // relies on the same order.
    const bool torchCurrent = hasTorch_ && selectedButtonIndex_ == static_cast<int>(buttonTypeArray_.size()) - 1;
    root->addSubview(pickerBlurView_);
    // The offsets are half the panel's size (78 of 156, 60 of 120, 90 of 180), so either panel
    // starts centred on the origin.
    pickerBlurView_->setFrame(torchCurrent ? gfx::Rect{ox - 78, oy - 90,
                                                       control_center_popup::kTorchPanelWidth,
                                                       control_center_popup::kPanelHeight}
                                          : gfx::Rect{ox - 60, oy - 90,
                                                      control_center_popup::kPanelWidth,
                                                      control_center_popup::kPanelHeight});
    mainPicker_->setFrame({0, 0, control_center_popup::kPanelWidth,
                           control_center_popup::kPanelHeight});
    // Centres the band vertically: with a row height of 44 it starts at (180 - 44) / 2 = 68.
    selectorLayer_->setFrame({8, (control_center_popup::kPanelHeight - h) / 2,
                              torchCurrent ? control_center_popup::kTorchBandWidth : control_center_popup::kBandWidth, h});
    if (hasTorch_) {
        torchPicker_ = ui::PickerView::make();
        torchPicker_->setDataSource(self);
        torchPicker_->setDelegate(self);
        pickerBlurView_->contentView()->addSubview(torchPicker_);
        if (torchCurrent) {
            torchPicker_->setFrame({control_center_popup::kTorchPickerOffset, 0,
                                    control_center_popup::kPanelWidth,
                                    control_center_popup::kPanelHeight});
            // The torch wheel is already open, so torchRowChosen must not open it again and reset
            // the level to 0.5.
            isTorchVisible_ = true;
        } else {
            torchPicker_->setFrame({0, 0, control_center_popup::kPanelWidth,
                                    control_center_popup::kPanelHeight});
            // Until the torch row is chosen, the second wheel waits transparent on top of the main
            // one, at the same place, and torchRowChosen slides it out from there.
            torchPicker_->setAlpha(0);
        }
        torchPicker_->reloadAllComponents();
    }
    // Scaling keeps the centre, so the plain panel starts as 48 by 72 points around the origin.
    // viewDidAppear animates it back to full size.
    pickerBlurView_->setTransform(gfx::AffineTransform::scaling(0.4, 0.4));

    // The popup owns the recognizer and the recognizer owns this closure; a strong pointer here
    // would form a cycle and the popup would never be freed.
    std::weak_ptr<ControlCenterPopup> weak = self;
    dismissTapGesture_->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (const auto popup = weak.lock()) popup->dismissTapGestureTapped(recognizer);
    });
    dismissTapGesture_->setDelegate(self);
    dismissTapGesture_->setNumberOfTapsRequired(1);
    dismissTapGesture_->setNumberOfTouchesRequired(1);
    // The recognizer sits on the root view, above the wheels in the hierarchy, so it must neither
    // cancel nor delay touches or the wheels could not be used normally.
    dismissTapGesture_->setCancelsTouchesInView(false);
    dismissTapGesture_->setDelaysTouchesBegan(false);
    dismissTapGesture_->setDelaysTouchesEnded(false);
    root->addGestureRecognizer(dismissTapGesture_);
}

void ControlCenterPopup::viewWillAppear(bool animated) {
    ui::ViewController::viewWillAppear(animated);
    if (hasTorch_ && torchPicker_) {
        // With the torch off no row stands for its level: the wheel keeps its first row unmarked.
        float level = 0;
        // If the delegate is gone the level stays 0, and no row is selected.
        if (const auto owner = delegate_.lock()) level = owner->controlCenterPopupGetTorchLevel();
        if (const auto row = torchRowForLevel(level)) torchPicker_->selectRow(*row, 0, false);
    }
    // On a phone the root stays as it is and viewForRow turns the single rows; on a tablet the
    // whole root is turned here.
    if (app::isPhone()) return;
    const auto angle = control_center_popup::orientationAngle(orientation_mapping::firstWindowOrientation());
    if (!angle) return;
    const auto root = view();
    auto size = root->bounds().size;
    // After a quarter turn the view's own width runs along the old height, so the sides are
    // swapped to keep covering the same area: 1000 by 800 becomes 800 by 1000. The tolerance
    // absorbs rounding in the angle; no turn or a half turn keeps the size.
    if (std::abs(std::abs(*angle) - std::numbers::pi / 2) < 1e-9) std::swap(size.width, size.height);
    root->setTransform(gfx::AffineTransform::rotation(*angle));
    root->setBounds({0, 0, size.width, size.height});
}

void ControlCenterPopup::viewDidAppear(bool animated) {
    ui::ViewController::viewDidAppear(animated);
    if (buttonID_ != 1) {
        showCameraInfo();
        return;
    }
    control_center_popup::hideBuiltInBand(*mainPicker_);
    if (torchPicker_) control_center_popup::hideBuiltInBand(*torchPicker_);
    const auto self = sharedThis();
    ui::ViewAnimation::Parameters spring;
    spring.duration = 0.5;
    spring.springDampingRatio = 0.7;
    spring.springInitialVelocity = -1.0;
    spring.options = ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState;
    // The closure holds the popup strongly, so it stays alive for as long as the animation keeps
    // the closure.
    ui::ViewAnimation::run(spring, [self] {
        const auto root = self->view();
        root->setBackgroundColor(gfx::Color::fromWhite(0, app::isPhone() ? 0.6 : 0.9));
        // The transform is reset before the frame is read; otherwise the width used for the
        // phone's centre below would be the shrunken one.
        self->pickerBlurView_->setTransform(gfx::AffineTransform::identity());
        const auto frame = self->pickerBlurView_->frame();
        // On a phone the panel ends with its left edge 18 points in, whatever its width: the
        // centre is at 78 for 120 wide and 96 for 156. On a tablet the centre ends 58 points left
        // of the origin.
        if (app::isPhone())
            self->pickerBlurView_->setCenter({frame.size.width / 2 + 18, self->pickerBlurView_->center().y});
        else
            self->pickerBlurView_->setCenter({self->originLocation_.x - 58, self->originLocation_.y});
    }, {});
}

void ControlCenterPopup::viewDidDisappear(bool animated) {
    ui::ViewController::viewDidDisappear(animated);
    if (torchPicker_) {
        torchPicker_->removeFromSuperview();
        torchPicker_.reset();
    }
    // With the lists empty, a late call from the main wheel finds no rows, and the range check in
    // didSelectRow drops a late selection.
    buttonArray_.clear();
    buttonTypeArray_.clear();
}

void ControlCenterPopup::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::ViewController::viewWillTransition(size, coordinator);
    if (!coordinator) return;
    const auto turn = coordinator->targetTransform();
    // For a rotation the matrix holds the cosine in a and the sine in b, so atan2 gives back the
    // signed angle: a = 0, b = 1 is a quarter turn of pi / 2.
    const double angle = std::atan2(turn.b, turn.a);
    const auto self = sharedThis();
    const std::weak_ptr<ControlCenterPopup> weak = self;
    if (app::isPhone()) {
        // Without row views there is nothing to turn, and front() below needs at least one. The
        // first row's angle stands for them all.
        if (buttonArray_.empty()) return;
        const double base =
            buttonArray_.front()->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
        // A hair past the turn, so the rows take the short way round as the interface does.
        const double target = angle + 0.0001 + base;
        // The target is worked out once, before the animation, and is an absolute angle, so every
        // turned row ends at the same one. The closures hold the popup weakly, as it may be
        // removed during the turn.
        coordinator->animate(
            [weak, target](ui::TransitionCoordinator&) {
                const auto popup = weak.lock();
                if (!popup) return;
                for (const auto& row : popup->buttonArray_)
                    if (row->buttonType() != ControlCenterButtonType::none)
                        row->layer()->setValueForKeyPath(layers::AnimationValue(target), "transform.rotation.z");
            },
            [weak](ui::TransitionCoordinator&) {
                const auto popup = weak.lock();
                if (!popup || popup->buttonArray_.empty()) return;
                const auto shown = popup->viewIfLoaded();
                if (!shown || !shown->window()) return;
                // Settled: the rows stand at an exact quarter turn.
                auto upright = popup->buttonArray_.front()->transform();
                // Rounding removes the extra 0.0001: for a quarter turn a cosine of about -0.0001
                // becomes 0 and the sine becomes 1. This works only because the settled angles are
                // multiples of a quarter turn.
                for (double* v : {&upright.a, &upright.b, &upright.c, &upright.d}) *v = std::round(*v);
                for (const auto& row : popup->buttonArray_)
                    if (row->buttonType() != ControlCenterButtonType::none) row->setTransform(upright);
            });
        return;
    }
    coordinator->animate([weak, angle](ui::TransitionCoordinator&) {
        const auto popup = weak.lock();
        if (!popup) return;
        const auto root = popup->view();
        // The turn is added to the rotation the root already has from viewWillAppear or an earlier
        // turn; setting the angle alone would lose that.
        const double current = root->layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
        root->setTransform(gfx::AffineTransform::rotation(current + angle));
        const auto screen = ui::Screen::main()->bounds().size;
        root->setBounds({0, 0, screen.width, screen.height});
        const auto bounds = root->bounds();
        if (const auto panel = popup->cameraInfoBlurView_) {
            const auto panelSize = panel->bounds().size;
            panel->setFrame({bounds.size.width - panelSize.width - 20, bounds.midY() - panelSize.height / 2,
                             panelSize.width, panelSize.height});
        } else if (popup->pickerBlurView_ && popup->pickerBlurView_->window()) {
            // The origin moves too, so that collapseToOrigin later shrinks towards the new place.
            // The centre, 115 from the right edge, is the origin's 57 plus the 58 that
            // viewDidAppear uses.
            popup->originLocation_ = {bounds.size.width - 57, bounds.midY() - 146};
            popup->pickerBlurView_->setCenter({bounds.size.width - 115, bounds.midY() - 146});
        }
        // Laying out inside the animation closure lets the subviews' moves run alongside the turn
        // instead of jumping afterwards.
        root->layoutIfNeeded();
    });
}

void ControlCenterPopup::collapseToOrigin() {
    // Sets only the end values, undoing the dimming, scale and centre of viewDidAppear; the
    // caller's animation supplies the movement, and without one the panel would jump.
    view()->setBackgroundColor(gfx::Color::fromWhite(0, 0));
    const double scale = app::isPhone() ? 0.3 : 0.5;
    pickerBlurView_->setTransform(gfx::AffineTransform::scaling(scale, scale));
    pickerBlurView_->setCenter(originLocation_);
}

// ---- Wheels ---------------------------------------------------------------------------------------

int ControlCenterPopup::numberOfRowsInComponent(ui::PickerView& picker, int /*component*/) {
    if (&picker == mainPicker_.get()) return static_cast<int>(buttonTypeArray_.size());
    // Ten rows, 0 to 9, match the range of torchLevelForRow and the bar levels 1 to 10.
    return 10;
}

double ControlCenterPopup::widthForComponent(ui::PickerView& picker, int /*component*/) {
    // These widths must match the row views made in viewForRow: square for the main wheel, 0.6 of
    // the height for the torch wheel.
    return &picker == mainPicker_.get() ? selectorHeight_ : 0.6 * selectorHeight_;
}

double ControlCenterPopup::rowHeightForComponent(ui::PickerView& /*picker*/, int /*component*/) {
    // The selection band has this height too, so it frames exactly one row.
    return selectorHeight_;
}

std::shared_ptr<ui::View> ControlCenterPopup::viewForRow(ui::PickerView& picker, int row, int /*component*/,
                                                         const std::shared_ptr<ui::View>& reusing) {
    if (reusing) return reusing;
    const double h = selectorHeight_;
    if (&picker != mainPicker_.get()) {
        // Bar levels count from 1, so row 0 draws level 1 and row 9 draws level 10.
        return std::make_shared<FlashPickerView>(gfx::Rect{0, 0, 0.6 * h, h}, row + 1);
    }
    const bool known = row >= 0 && row < static_cast<int>(buttonTypeArray_.size());
    const auto rowView = std::make_shared<MainPickerView>(gfx::Rect{0, 0, h, h},
                                                          known ? buttonTypeArray_[row] : ControlCenterButtonType::none);
    if (app::isPhone()) {
        if (const auto angle = control_center_popup::orientationAngle(orientation_mapping::firstWindowOrientation()))
            rowView->setTransform(gfx::AffineTransform::rotation(*angle));
    }
    // Kept so that viewWillTransition can turn the rows. Views are added in the order they are
    // made, so an index here need not be a wheel row.
    buttonArray_.push_back(rowView);
    return rowView;
}

void ControlCenterPopup::didSelectRow(ui::PickerView& picker, int row, int /*component*/) {
    // A torch row only changes the level; the mode was already reported when the torch wheel
    // opened.
    if (&picker != mainPicker_.get()) {
        if (const auto owner = delegate_.lock()) owner->controlCenterPopupSetTorchLevel(torchLevelForRow(row));
        return;
    }
    if (row < 0 || row >= static_cast<int>(buttonTypeArray_.size())) return;
    if (hasTorch_ && row == static_cast<int>(buttonTypeArray_.size()) - 1) {
        torchRowChosen();
        return;
    }
    if (!hasTorch_) isDualResVisible_ = false;
    if (const auto owner = delegate_.lock()) owner->controlCenterPopupDidSelect(buttonTypeArray_[row], buttonID_);
}

void ControlCenterPopup::torchRowChosen() {
    // Landing on the torch row again does nothing while its wheel is open, so the level the user
    // has set is kept. The wheel is also null after viewDidDisappear.
    if (isTorchVisible_ || !torchPicker_) return;
    if (const auto owner = delegate_.lock())
        owner->controlCenterPopupDidSelect(ControlCenterButtonType::flashModeButtonTorch, buttonID_);
    isTorchVisible_ = true;
    // Row 4 stands for (4 + 1) / 10 = 0.5, the level sent at the end of this method; change the
    // two together.
    torchPicker_->selectRow(4, 0, false);
    const auto self = sharedThis();
    const auto animator = ui::PropertyAnimator::make(0.3, ui::ViewAnimationOptions::curveEaseOut, [self] {
        // Only the width changes, so the left edge stays put and the panel grows 36 points to the
        // right.
        auto frame = self->pickerBlurView_->frame();
        frame.size.width = control_center_popup::kTorchPanelWidth;
        self->pickerBlurView_->setFrame(frame);
        // The main wheel's centre is at x 60, so this gives 114, the same place as the frame at x
        // 54 that loadView uses when the torch is current from the start.
        self->torchPicker_->setCenter({self->mainPicker_->center().x + control_center_popup::kTorchPickerOffset, self->torchPicker_->center().y});
        auto band = self->selectorLayer_->frame();
        band.size.width = control_center_popup::kTorchBandWidth;
        self->selectorLayer_->setFrame(band);
    });
    animator->addAnimations([self] { self->torchPicker_->setAlpha(1); }, 0.3);
    animator->startAnimation();
    if (const auto owner = delegate_.lock()) owner->controlCenterPopupSetTorchLevel(0.5f);
}

void ControlCenterPopup::dismissTapGestureTapped(ui::GestureRecognizer& recognizer) {
    // While the camera-information panel exists, a tap never dismisses the popup from here.
    if (cameraInfoBlurView_) return;
    const auto location = recognizer.location(view().get());
    // The panel is a direct subview of the root, so its frame and the tap location share one
    // coordinate system. Taps inside it are left to the wheels.
    if (pickerBlurView_->frame().contains(location)) return;
    isDualResVisible_ = false;
    // The popup does not remove itself; it asks the delegate, and without one it stays.
    if (const auto owner = delegate_.lock()) owner->removeControlCenterPopup(true);
}

bool ControlCenterPopup::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    // The camera-information panel can be dragged only in portrait. Other recognizers, the dismiss
    // tap among them, may begin in any orientation.
    if (cameraInfoPanGesture_ && &recognizer == cameraInfoPanGesture_.get())
        return orientation_mapping::firstWindowOrientation() == ui::InterfaceOrientation::portrait;
    return true;
}
