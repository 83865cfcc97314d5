/*
 * Shows the available cameras as rows of a one-column wheel and reports the chosen one to a weakly
 * held owner. buttonTypeArray_ is the source of the rows: rebuildStandardList() or
 * updateCameraList() fills it, reloadWheel() makes the wheel read it again through the data source
 * methods, and selectRowOf() moves to a row. After the list changes, the reload must come before
 * the selection, or the wheel would still work with the old rows. selectedButtonIndex_ mirrors the
 * wheel's row, and choices leave through switchCamera().
 */
#include "camera_screen/CameraPicker.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "artwork/ControlCenterButtonIcons.h"
#include "common/OrientationMapping.h"
#include "platform/capture/Device.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/Context.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Device.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NotificationFeedbackGenerator.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <optional>
#include <string>

namespace camera_picker {

// The turn that keeps a new row upright on a phone, as the rows already made are turned; none for
// an orientation that is none of the four.
std::optional<double> rowAngle() {
    // An angle of 0 is still a value, so viewForRow() applies its scale on other devices; an empty
    // result leaves the new row untransformed.
    if (!app::isPhone()) return 0.0;
    const auto app = ui::Application::shared();
    const auto windows = app->windows();
    const auto orientation =
        !windows.empty() && windows.front() ? windows.front()->interfaceOrientation() : app->interfaceOrientation();
    return orientation_mapping::screenAngle(orientation);
}

}  // namespace camera_picker

// Maps a device type to the icon type that also identifies its row. Only the wide-angle type
// depends on the position; a type that matches nothing gives none, which updateCameraList() does
// not look for in the list.
ControlCenterButtonType lensType(const std::string& deviceType, capture::DevicePosition position) {
    using T = ControlCenterButtonType;
    using D = capture::DeviceType;
    if (deviceType == D::builtInWideAngleCamera().rawValue())
        return position == capture::DevicePosition::back ? T::cameraChangeButtonWideSmall : T::cameraChangeButtonFront;
    if (deviceType == D::builtInTrueDepthCamera().rawValue()) return T::cameraChangeButtonFront;
    if (deviceType == "builtInSecondTelePhoto") return T::cameraChangeButtonSecondTeleSmall;
    if (deviceType == D::builtInTelephotoCamera().rawValue()) return T::cameraChangeButtonTeleSmall;
    if (deviceType == D::builtInUltraWideCamera().rawValue()) return T::cameraChangeButtonUltraWideSmall;
    if (deviceType == D::builtInDualWideCamera().rawValue()) return T::cameraChangeButtonDualWideSmall;
    if (deviceType == D::builtInDualCamera().rawValue()) return T::cameraChangeButtonDualSmall;
    if (deviceType == D::builtInTripleCamera().rawValue()) return T::cameraChangeButtonTriple;
    return T::none;
}

// ---- Row view ------------------------------------------------------------------------------------------

CameraPickerView::CameraPickerView(const gfx::Rect& frame, ControlCenterButtonType buttonType)
    : ui::View(frame), buttonType_(buttonType) {
    setOpaque(false);
}

void CameraPickerView::draw(const gfx::Rect& rect) {
    const auto ctx = gfx::currentContext();
    if (!ctx || rect.isEmpty()) return;
    // The routines leave their transform and colours behind: the save and restore contain them.
    ctx->saveGState();
    // The icon is laid out in the full bounds and not in `rect`, so redrawing a part does not move
    // or resize it.
    drawCameraPickerViewIcon(buttonType_, bounds());
    ctx->restoreGState();
}

// ---- Picker ----------------------------------------------------------------------------------------------

CameraPicker::CameraPicker(bool secondTelephoto)
    : ui::View(gfx::Rect{}),
      cameraPicker_(ui::PickerView::make()),
      selectorHeight_(app::isPhone() ? 44 : 40),
      longPressGesture_(std::make_shared<ui::LongPressGestureRecognizer>()),
      longPressGesture2_(std::make_shared<ui::LongPressGestureRecognizer>()),
      isSecondTelephotoAvailable_(secondTelephoto) {
    setMultipleTouchEnabled(false);
    setBackgroundColor(gfx::Color::fromWhite(0, 0));
    setOpaque(false);
    setClipsToBounds(true);
    setInsetsLayoutMarginsFromSafeArea(false);
    setPreservesSuperviewLayoutMargins(false);
    // The list is ready before the wheel first asks for rows, but connecting the wheel waits for
    // didMoveToSuperview(), since no shared pointer to this object exists during construction.
    rebuildStandardList();
    cameraPicker_->setExclusiveTouch(true);
}

CameraPicker::~CameraPicker() {
    // Disconnects the wheel in case something else still holds it after the picker is gone.
    cameraPicker_->setDelegate(nullptr);
    cameraPicker_->setDataSource(nullptr);
}

void CameraPicker::didMoveToSuperview() {
    // This method is also called on removal, when there is nothing to connect.
    if (!superview()) return;
    // The wheel joins once the picker is owned, when it can be its superview.
    if (cameraPicker_->superview().get() != this) addSubview(cameraPicker_);
    const auto self = std::static_pointer_cast<CameraPicker>(sharedView());
    cameraPicker_->setDelegate(self);
    cameraPicker_->setDataSource(self);
    reloadWheel();
    // Goes back to the camera last given to updateCameraList(), as the reload only keeps a row
    // number.
    selectRowOf(lensType(currentDeviceType_, currentPosition_), false);
    // Everything above is repeated on each move to a superview, but the recognizers must be
    // configured and added only once; an attached first recognizer shows that this has been done.
    if (longPressGesture_->view()) return;
    longPressGesture_->addTarget([this](ui::GestureRecognizer& recognizer) { touchFeedback(recognizer); });
    longPressGesture_->setDelegate(self);
    // With no minimum duration this recognizer begins as soon as a finger lands, which makes it a
    // touch tracker for the scaling feedback. The second one keeps the default duration and
    // handles real long presses.
    longPressGesture_->setMinimumPressDuration(0);
    longPressGesture_->setNumberOfTouchesRequired(1);
    // The wheel must keep receiving the touches, or it could not be scrolled while this recognizer
    // is active.
    longPressGesture_->setCancelsTouchesInView(false);
    cameraPicker_->addGestureRecognizer(longPressGesture_);
    longPressGesture2_->addTarget([this](ui::GestureRecognizer& recognizer) { cameraPickerLongPressed(recognizer); });
    longPressGesture2_->setDelegate(self);
    longPressGesture2_->setNumberOfTouchesRequired(1);
    longPressGesture2_->setCancelsTouchesInView(false);
    cameraPicker_->addGestureRecognizer(longPressGesture2_);
}

void CameraPicker::layoutSubviews() {
    ui::View::layoutSubviews();
    // The wheel's own selection band is hidden.
    const auto& sublayers = cameraPicker_->layer()->sublayers();
    // This relies on the band being the wheel's second sublayer; the size check covers a wheel
    // that has not built it. It is repeated on each layout pass.
    if (sublayers.size() > 1) sublayers[1]->setOpacity(0);
    const auto area = bounds();
    // Off the phone the wheel reaches 12 points past both ends: an area 200 high at y 0 gives a
    // wheel 224 high at y -12. The picker clips what sticks out.
    cameraPicker_->setFrame(app::isPhone() ? area
                                     : gfx::Rect{{area.origin.x, area.origin.y - 12},
                                                 {area.size.width, area.size.height + 24}});
}

void CameraPicker::reloadWheel() {
    // Cleared before the reload, because viewForRow() appends each row it makes and the array
    // should hold only the new ones.
    pickerViewArray_.clear();
    cameraPicker_->reloadAllComponents();
    // The wheel keeps the row it showed (within the new count); the mirror follows it.
    selectedButtonIndex_ = std::max(0, cameraPicker_->selectedRowInComponent(0));
}

void CameraPicker::selectRowOf(ControlCenterButtonType type, bool animated) {
    const auto row = std::find(buttonTypeArray_.begin(), buttonTypeArray_.end(), type);
    // A type that is not in the list leaves both the wheel and the mirror as they are.
    if (row == buttonTypeArray_.end()) return;
    selectedButtonIndex_ = static_cast<int>(row - buttonTypeArray_.begin());
    cameraPicker_->selectRow(selectedButtonIndex_, 0, animated);
}

// ---- Wheel data source and delegate -------------------------------------------------------------------

int CameraPicker::numberOfRowsInComponent(ui::PickerView&, int) { return static_cast<int>(buttonTypeArray_.size()); }

double CameraPicker::widthForComponent(ui::PickerView&, int) { return bounds().size.width; }

double CameraPicker::rowHeightForComponent(ui::PickerView&, int) { return selectorHeight_; }

std::shared_ptr<ui::View> CameraPicker::viewForRow(ui::PickerView&, int row, int, const std::shared_ptr<ui::View>& reusing) {
    if (reusing) return reusing;
    auto view = std::make_shared<CameraPickerView>(gfx::Rect{{0, 0}, {selectorHeight_, selectorHeight_}},
                                                   row >= 0 && row < static_cast<int>(buttonTypeArray_.size())
                                                       ? buttonTypeArray_[static_cast<std::size_t>(row)]
                                                       : ControlCenterButtonType::none);
    if (const auto angle = camera_picker::rowAngle()) {
        // The current press scale goes into the row's own transform, so rows made during a press
        // differ from those made after it. That is why touchFeedback() reloads the wheel when the
        // scale is back at 1.
        view->setTransform(gfx::AffineTransform::scaling(pickerViewScale_, pickerViewScale_)
                               .concatenating(gfx::AffineTransform::rotation(*angle)));
    }
    // Kept so that setRotationAngle() can turn the rows that already exist.
    pickerViewArray_.push_back(view);
    foundation::logDebug("Count " + std::to_string(pickerViewArray_.size()));
    return view;
}

void CameraPicker::didSelectRow(ui::PickerView&, int row, int) {
    foundation::logDebug("didSelectRow");
    if (row < 0 || row >= static_cast<int>(buttonTypeArray_.size())) return;
    // The mirror is updated before the owner is told, so it is already right if the owner calls
    // back into the picker from switchCamera().
    selectedButtonIndex_ = row;
    if (const auto owner = delegate_.lock()) owner->switchCamera(buttonTypeArray_[static_cast<std::size_t>(row)]);
}

// The two long-press recognizers overlap each other and the wheel's own scrolling; unless all may
// run together, one of them would block the rest.
bool CameraPicker::shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) { return true; }

// ---- Touches ---------------------------------------------------------------------------------------------

void CameraPicker::animatePickerScale(double duration, std::function<void(bool)> completion) {
    // The new transform replaces the old one whole, so the present turn is read from the layer and
    // put back in; scaling alone would set a turned picker upright.
    const double angle = layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0);
    // Copied now, so a later change of pickerViewScale_ does not affect this animation.
    const double scale = pickerViewScale_;
    const auto self = sharedView();
    ui::View::animate(
        duration, 0, ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState,
        [self, angle, scale] {
            self->setTransform(gfx::AffineTransform::rotation(angle).concatenating(gfx::AffineTransform::scaling(scale, scale)));
        },
        std::move(completion));
}

void CameraPicker::touchFeedback(ui::GestureRecognizer& recognizer) {
    const auto state = recognizer.state();
    if (state == ui::GestureRecognizer::State::began) {
        pickerViewScale_ = 1.06;
        animatePickerScale(0.2, {});
    } else if (state == ui::GestureRecognizer::State::ended || state == ui::GestureRecognizer::State::cancelled) {
        foundation::logDebug("LONG PRESS ENDED");
        pickerViewScale_ = 1.0;
        // Weak, so a picker closed during the half second is not kept alive by this completion.
        const std::weak_ptr<CameraPicker> weak = std::static_pointer_cast<CameraPicker>(sharedView());
        animatePickerScale(0.5, [weak](bool) {
            const auto self = weak.lock();
            // The rows are built again at the new scale once no finger is left on the wheel.
            if (!self || !self->window() || self->longPressGesture_->numberOfTouches() > 0) return;
            self->reloadWheel();
        });
    }
}

void CameraPicker::cameraPickerLongPressed(ui::GestureRecognizer& recognizer) {
    // A long press also reports its later states; acting only on the first keeps one press from
    // firing several times.
    if (recognizer.state() != ui::GestureRecognizer::State::began) return;
    const auto owner = delegate_.lock();
    // The back wide-angle row marks the standard list. The lists updateCameraList() makes for
    // triple and dual devices hold only the types of those devices.
    const bool standard = std::find(buttonTypeArray_.begin(), buttonTypeArray_.end(),
                                    ControlCenterButtonType::cameraChangeButtonWideSmall) != buttonTypeArray_.end();
    if (standard) {
        if (owner)
            owner->showControlCenterPopup(buttonTypeArray_, cameraPicker_->selectedRowInComponent(0), false, 6, {0, 0});
        return;
    }
    // A virtual device's rows are left for the back wide-angle camera.
    ui::NotificationFeedbackGenerator generator;
    app::hapticSuccess(generator);
    // The list is changed first, so the owner's reaction to switchCamera() already meets the
    // standard rows.
    updateCameraList(capture::DeviceType::builtInWideAngleCamera().rawValue(), capture::DevicePosition::back, true);
    // This sends cameraChangeButtonWide, while the wheel's own row for that lens is
    // cameraChangeButtonWideSmall, so the owner receives two different values for the same lens.
    if (owner) owner->switchCamera(ControlCenterButtonType::cameraChangeButtonWide);
}

// ---- Rows ---------------------------------------------------------------------------------------------------

void CameraPicker::updateCameraList(const std::string& deviceType, capture::DevicePosition position, bool animated) {
    // Remembered even when the list stays as it is, since didMoveToSuperview() reselects from
    // these two fields.
    currentDeviceType_ = deviceType;
    currentPosition_ = position;
    const auto kind = lensType(deviceType, position);
    // If the camera already has a row, only the selection moves. Going past this point means
    // changing the list: to the triple device, to the dual devices, or back to the standard rows.
    if (kind != ControlCenterButtonType::none &&
        std::find(buttonTypeArray_.begin(), buttonTypeArray_.end(), kind) != buttonTypeArray_.end()) {
        selectRowOf(kind, animated);
        return;
    }

    using D = capture::DeviceType;
    const auto back = capture::DevicePosition::back;
    const D type(deviceType);
    buttonTypeArray_.clear();
    if (type == D::builtInTripleCamera()) {
        // The session returns only devices that exist, so the list stays empty if there is no
        // triple device.
        const capture::DiscoverySession triple({D::builtInTripleCamera()}, capture::MediaType::video, back);
        if (!triple.devices().empty())
            buttonTypeArray_.push_back(lensType(triple.devices().front()->deviceType().rawValue(), back));
        reloadWheel();
        return;
    }
    if (type == D::builtInDualCamera() || type == D::builtInDualWideCamera()) {
        const capture::DiscoverySession duals({D::builtInDualCamera(), D::builtInDualWideCamera()},
                                              capture::MediaType::video, back);
        const auto& devices = duals.devices();
        // With both kinds present there are two rows. The index chosen below takes the dual device
        // as row 0 and the dual wide as row 1, which depends on the session returning devices in
        // the order they were requested.
        if (devices.size() == 2) {
            for (const auto& device : devices) buttonTypeArray_.push_back(lensType(device->deviceType().rawValue(), back));
            reloadWheel();
            selectedButtonIndex_ = type == D::builtInDualCamera() ? 0 : 1;
            cameraPicker_->selectRow(selectedButtonIndex_, 0, false);
        } else {
            // With a single device there is one row at most, so no selection is needed after the
            // reload.
            if (!devices.empty()) buttonTypeArray_.push_back(lensType(devices.front()->deviceType().rawValue(), back));
            reloadWheel();
        }
        return;
    }

    // Reached for a camera without a row that is neither triple nor dual, for instance on leaving
    // one of those lists.
    rebuildStandardList();
    pickerViewArray_.clear();
    // From here until the reload the array already holds the new rows while the wheel shows the
    // old ones, so a touch could pick the wrong camera. Both paths below switch interaction on
    // again after reloading.
    cameraPicker_->setUserInteractionEnabled(false);
    if (!animated) {
        reloadWheel();
        selectRowOf(kind, false);
        cameraPicker_->setUserInteractionEnabled(true);
        return;
    }
    const std::weak_ptr<CameraPicker> weak = std::static_pointer_cast<CameraPicker>(sharedView());
    const auto options = ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState;
    // The picker shrinks and comes back about its own turn: none on a phone (its rows turn), a
    // quarter on a tablet, where the camera screen lays the wheel along the side strip.
    const auto turn = gfx::AffineTransform::rotation(layer()->valueForKeyPath("transform.rotation.z").doubleValue().value_or(0));
    ui::View::animate(
        0.2, 0, options,
        [weak, turn] {
            if (const auto self = weak.lock()) {
                self->cameraPicker_->setAlpha(0);
                self->setTransform(turn.concatenating(gfx::AffineTransform::scaling(0.8, 0.8)));
            }
        },
        [weak, kind, turn](bool) {
            const auto self = weak.lock();
            if (!self) return;
            // The rows are exchanged while the wheel is fully transparent, so the change itself is
            // not seen; the wheel then fades in while it rolls to the new row.
            self->reloadWheel();
            ui::View::animate(0.2, 0, options, [weak, turn] {
                if (const auto shown = weak.lock()) {
                    shown->cameraPicker_->setAlpha(1);
                    shown->setTransform(turn);
                }
            });
            self->selectRowOf(kind, true);
            self->cameraPicker_->setUserInteractionEnabled(true);
        });
}

// Fills the list with the back lenses the session finds, followed by the front camera. It touches
// only the array, so the caller has to reload the wheel.
void CameraPicker::rebuildStandardList() {
    buttonTypeArray_.clear();
    const auto back = capture::DevicePosition::back;
    const capture::DiscoverySession backs({capture::DeviceType::builtInTelephotoCamera(),
                                           capture::DeviceType::builtInWideAngleCamera(),
                                           capture::DeviceType::builtInUltraWideCamera()},
                                          capture::MediaType::video, back);
    for (const auto& device : backs.devices()) buttonTypeArray_.push_back(lensType(device->deviceType().rawValue(), back));

    const auto front = capture::DevicePosition::front;
    // Only one front type is requested, because lensType() maps both TrueDepth and front
    // wide-angle to the same row type and asking for both could list the front camera twice.
    const bool hasTrueDepth = capture::Device::defaultDevice(capture::DeviceType::builtInTrueDepthCamera(),
                                                             capture::MediaType::video, front) != nullptr;
    const capture::DiscoverySession fronts(
        {hasTrueDepth ? capture::DeviceType::builtInTrueDepthCamera() : capture::DeviceType::builtInWideAngleCamera()},
        capture::MediaType::video, front);
    for (const auto& device : fronts.devices()) buttonTypeArray_.push_back(lensType(device->deviceType().rawValue(), front));

    // The second telephoto goes third from the end: before the wide-angle row when the list ends
    // with wide-angle, ultra-wide and front. A list too short for that place takes it before the
    // wide-angle row it is made from.
    if (isSecondTelephotoAvailable_) {
        const auto second = ControlCenterButtonType::cameraChangeButtonSecondTeleSmall;
        if (buttonTypeArray_.size() >= 3) {
            // For telephoto, wide, ultra-wide and front, the place three from the end is index 1,
            // giving telephoto, second telephoto, wide, ultra-wide, front.
            buttonTypeArray_.insert(buttonTypeArray_.end() - 3, second);
        } else {
            const auto wide = std::find(buttonTypeArray_.begin(), buttonTypeArray_.end(),
                                        ControlCenterButtonType::cameraChangeButtonWideSmall);
            // A list of wide and front becomes second telephoto, wide, front. Without a wide-angle
            // row nothing is added.
            if (wide != buttonTypeArray_.end()) buttonTypeArray_.insert(wide, second);
        }
    }
}

void CameraPicker::selectPreviousCamera() {
    const int rows = static_cast<int>(buttonTypeArray_.size());
    // With one row or none there is no other camera to go to.
    if (rows <= 1) return;
    // The mirror may still point past a list that has become shorter, so it is brought into range
    // before use.
    const int current = std::clamp(selectedButtonIndex_, 0, rows - 1);
    // Row 0 wraps to the last row but one, which in a standard list ending with the front camera
    // is the last back lens: with 5 rows it goes to 3. With 2 rows that formula would give 0
    // again, so row 1 is taken.
    const int previous = current > 0 ? current - 1 : (rows > 2 ? rows - 2 : 1);
    selectedButtonIndex_ = previous;
    cameraPicker_->selectRow(previous, 0, true);
    // The owner is told here directly, in the same way as didSelectRow() does for a row the user
    // picks.
    if (const auto owner = delegate_.lock()) owner->switchCamera(buttonTypeArray_[static_cast<std::size_t>(previous)]);
}

void CameraPicker::setRotationAngle(double angle) {
    if (app::isPad()) return;
    rotationalAngle_ = angle;
    // Turns only the rows already made; rows made later take their angle from rowAngle().
    for (const auto& row : pickerViewArray_) row->setTransform(gfx::AffineTransform::rotation(angle));
}
