#pragma once
// The lens picker: one row per camera the device offers; choosing a row switches to that camera.

#include "camera_screen/CameraPickerDelegate.h"
#include "camera_screen/ControlCenterButtonType.h"
#include "platform/capture/DevicePosition.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>
#include <vector>

class CameraPicker : public ui::View {
public:
    explicit CameraPicker(bool isSecondTelephotoAvailable);
    static std::shared_ptr<CameraPicker> make(bool isSecondTelephotoAvailable) {
        return std::make_shared<CameraPicker>(isSecondTelephotoAvailable);
    }

    std::weak_ptr<CameraPickerDelegate> delegate;
    bool isSecondTelephotoAvailable = false;
    // The row kinds, top to bottom.
    std::vector<ControlCenterButtonType> buttonTypeArray;
    // The row height and the side of a row: 44 on a phone, 40 otherwise.
    double selectorHeight = 44;
    int selectedButtonIndex = 0;

    // The rows of the device's cameras: back telephoto, wide-angle and ultra-wide, then the front
    // camera, with the second telephoto before the wide-angle row when it is available.
    void rebuildStandardList();
    // Selects the row of the camera now in use (a device type's raw value, or the second
    // telephoto's); when no row holds it, the rows are rebuilt first: a virtual camera's own rows
    // (the triple camera, or the dual cameras), else the standard list.
    void updateCameraList(const std::string& deviceType, capture::DevicePosition position, bool animated);
    // Phones: turns the rows (not the picker) to keep them upright.
    void setRotationAngle(double angle);
    double rotationAngle = 0;
    // The last camera marked, for its row.
    std::string currentDeviceType;
    capture::DevicePosition currentPosition = capture::DevicePosition::unspecified;

    void draw(const gfx::Rect& rect) override;
};
