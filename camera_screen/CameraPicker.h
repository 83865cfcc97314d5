#pragma once
// The lens picker: a wheel whose rows are lens icons, one per camera the device offers (telephoto,
// the second telephoto made from the wide-angle camera, wide-angle, ultra-wide, front), or the
// rows of a virtual multi-camera device while one is in use. Turning the wheel to a row switches
// to that camera; touching the wheel makes the picker swell slightly; a long press opens the lens
// popup, or leaves a virtual device for the back wide-angle camera.

#include "camera_screen/CameraPickerDelegate.h"
#include "common/ControlCenterButtonType.h"
#include "platform/capture/DevicePosition.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {
class LongPressGestureRecognizer;
}

// A row of the lens wheel: the lens icon of its kind.
class CameraPickerView : public ui::View {
public:
    CameraPickerView(const gfx::Rect& frame, ControlCenterButtonType buttonType);
    void draw(const gfx::Rect& rect) override;

private:
    ControlCenterButtonType buttonType_ = ControlCenterButtonType::none;
};

// The lens case of a capture device type's raw value at a position ("builtInSecondTelePhoto" is the
// second telephoto); none for a type that is no lens of the capture screen.
ControlCenterButtonType lensType(const std::string& deviceType, capture::DevicePosition position);

class CameraPicker : public ui::View,
                     public ui::PickerViewDataSource,
                     public ui::PickerViewDelegate,
                     public ui::GestureRecognizerDelegate {
public:
    explicit CameraPicker(bool isSecondTelephotoAvailable);
    static std::shared_ptr<CameraPicker> make(bool isSecondTelephotoAvailable) {
        return std::make_shared<CameraPicker>(isSecondTelephotoAvailable);
    }
    ~CameraPicker() override;

    // The camera controller, which switches lenses.
    void setDelegate(std::weak_ptr<CameraPickerDelegate> delegate) { delegate_ = std::move(delegate); }
    // The wheel, its row kinds top to bottom, and the row it shows (kept in step with the wheel).
    const std::shared_ptr<ui::PickerView>& cameraPicker() const { return cameraPicker_; }
    const std::vector<ControlCenterButtonType>& buttonTypeArray() const { return buttonTypeArray_; }
    int selectedButtonIndex() const { return selectedButtonIndex_; }
    // The last camera marked, for its row.
    const std::string& currentDeviceType() const { return currentDeviceType_; }
    capture::DevicePosition currentPosition() const { return currentPosition_; }
    // The turn given to the rows so that they stay upright (phones).
    double rotationalAngle() const { return rotationalAngle_; }

    // Brings the rows and the selection in line with the camera now in use (a device type's raw
    // value, or the second telephoto's).
    void updateCameraList(const std::string& deviceType, capture::DevicePosition position, bool animated);
    // One row up (from the first row to the last before the front camera) and the switch to it.
    void selectPreviousCamera();
    // Phones: turns every row view to the angle.
    void setRotationAngle(double angle);

    // Wheel data source and delegate.
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    double widthForComponent(ui::PickerView& picker, int component) override;
    double rowHeightForComponent(ui::PickerView& picker, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         const std::shared_ptr<ui::View>& reusing) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;
    // Both recognisers begin, recognise with others and take every touch.
    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;

    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    void rebuildStandardList();
    void reloadWheel();
    void selectRowOf(ControlCenterButtonType type, bool animated);
    void touchFeedback(ui::GestureRecognizer& recognizer);
    void cameraPickerLongPressed(ui::GestureRecognizer& recognizer);
    void animatePickerScale(double duration, std::function<void(bool)> completion);

    std::weak_ptr<CameraPickerDelegate> delegate_;
    // The wheel.
    const std::shared_ptr<ui::PickerView> cameraPicker_;
    // The turn given to the rows so that they stay upright (phones).
    double rotationalAngle_ = 0;
    // The row kinds, top to bottom.
    std::vector<ControlCenterButtonType> buttonTypeArray_;
    // The row views built since the last reload.
    std::vector<std::shared_ptr<CameraPickerView>> pickerViewArray_;
    // The row height and the side of a row: 44 on a phone, 40 otherwise.
    double selectorHeight_ = 44;
    // 1.0, or 1.06 while a finger is on the wheel.
    double pickerViewScale_ = 1.0;
    // Touch down and up (minimum press 0), and the long press.
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture2_;
    // The row the wheel shows, kept in step with the wheel.
    int selectedButtonIndex_ = 0;
    bool isSecondTelephotoAvailable_ = false;
    // The last camera marked, for its row.
    std::string currentDeviceType_;
    capture::DevicePosition currentPosition_ = capture::DevicePosition::unspecified;
};
