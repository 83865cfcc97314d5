#include "camera_screen/CameraPicker.h"

#include "camera_screen/LensGlyphs.h"
#include "platform/capture/Device.h"
#include "platform/capture/DiscoverySession.h"
#include "platform/ui/Device.h"

#include <algorithm>
#include <optional>
#include <string>

namespace {

ControlCenterButtonType lensKind(const capture::DeviceType& type, capture::DevicePosition position) {
    using T = ControlCenterButtonType;
    if (type == capture::DeviceType::builtInWideAngleCamera())
        return position == capture::DevicePosition::back ? T::cameraChangeButtonWideSmall : T::cameraChangeButtonFront;
    if (type == capture::DeviceType::builtInTrueDepthCamera()) return T::cameraChangeButtonFront;
    if (type == capture::DeviceType::builtInTelephotoCamera()) return T::cameraChangeButtonTeleSmall;
    if (type == capture::DeviceType::builtInUltraWideCamera()) return T::cameraChangeButtonUltraWideSmall;
    if (type == capture::DeviceType::builtInDualWideCamera()) return T::cameraChangeButtonDualWideSmall;
    if (type == capture::DeviceType::builtInDualCamera()) return T::cameraChangeButtonDualSmall;
    if (type == capture::DeviceType::builtInTripleCamera()) return T::cameraChangeButtonTriple;
    return T::none;
}

// The lens case of a device type's raw value, the second telephoto's included.
ControlCenterButtonType lensKind(const std::string& rawType, capture::DevicePosition position) {
    if (rawType == "builtInSecondTelePhoto") return ControlCenterButtonType::cameraChangeButtonSecondTeleSmall;
    return lensKind(capture::DeviceType(rawType), position);
}

}  // namespace

CameraPicker::CameraPicker(bool secondTelephoto)
    : ui::View(gfx::Rect{}),
      isSecondTelephotoAvailable(secondTelephoto),
      selectorHeight(ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::phone ? 44 : 40) {
    setOpaque(false);
    rebuildStandardList();
}

void CameraPicker::updateCameraList(const std::string& deviceType, capture::DevicePosition position, bool /*animated*/) {
    currentDeviceType = deviceType;
    currentPosition = position;
    const auto kind = lensKind(deviceType, position);
    const auto rowOf = [this](ControlCenterButtonType type) {
        const auto row = std::find(buttonTypeArray.begin(), buttonTypeArray.end(), type);
        return row == buttonTypeArray.end() ? std::optional<int>() : std::optional<int>(static_cast<int>(row - buttonTypeArray.begin()));
    };
    if (kind != ControlCenterButtonType::none) {
        if (const auto row = rowOf(kind)) {
            selectedButtonIndex = *row;
            setNeedsDisplay();
            return;
        }
    }

    // The rows of the camera now in use: a virtual camera shows its own rows, any other the
    // standard list.
    using D = capture::DeviceType;
    const auto back = capture::DevicePosition::back;
    const D type(deviceType);
    if (type == D::builtInTripleCamera()) {
        buttonTypeArray.clear();
        const capture::DiscoverySession triple({D::builtInTripleCamera()}, capture::MediaType::video, back);
        if (!triple.devices().empty()) buttonTypeArray.push_back(lensKind(triple.devices().front()->deviceType(), back));
        selectedButtonIndex = 0;
    } else if (type == D::builtInDualCamera() || type == D::builtInDualWideCamera()) {
        buttonTypeArray.clear();
        const capture::DiscoverySession duals({D::builtInDualCamera(), D::builtInDualWideCamera()}, capture::MediaType::video,
                                              back);
        const auto& devices = duals.devices();
        if (devices.size() == 2) {
            for (const auto& device : devices) buttonTypeArray.push_back(lensKind(device->deviceType(), back));
            selectedButtonIndex = type == D::builtInDualCamera() ? 0 : 1;
        } else {
            if (!devices.empty()) buttonTypeArray.push_back(lensKind(devices.front()->deviceType(), back));
            selectedButtonIndex = 0;
        }
    } else {
        rebuildStandardList();
        if (const auto row = rowOf(kind)) selectedButtonIndex = *row;
    }
    setNeedsDisplay();
}

void CameraPicker::setRotationAngle(double angle) {
    rotationAngle = angle;
    setNeedsDisplay();
}

void CameraPicker::rebuildStandardList() {
    buttonTypeArray.clear();
    const capture::DiscoverySession back({capture::DeviceType::builtInTelephotoCamera(),
                                          capture::DeviceType::builtInWideAngleCamera(),
                                          capture::DeviceType::builtInUltraWideCamera()},
                                         capture::MediaType::video, capture::DevicePosition::back);
    for (const auto& device : back.devices())
        buttonTypeArray.push_back(lensKind(device->deviceType(), capture::DevicePosition::back));

    const bool hasTrueDepth = capture::Device::defaultDevice(capture::DeviceType::builtInTrueDepthCamera(),
                                                             capture::MediaType::video,
                                                             capture::DevicePosition::front) != nullptr;
    const capture::DiscoverySession front(
        {hasTrueDepth ? capture::DeviceType::builtInTrueDepthCamera() : capture::DeviceType::builtInWideAngleCamera()},
        capture::MediaType::video, capture::DevicePosition::front);
    for (const auto& device : front.devices())
        buttonTypeArray.push_back(lensKind(device->deviceType(), capture::DevicePosition::front));

    if (isSecondTelephotoAvailable) {
        const auto at = buttonTypeArray.size() >= 3 ? buttonTypeArray.size() - 3 : 0;
        buttonTypeArray.insert(buttonTypeArray.begin() + static_cast<std::ptrdiff_t>(at),
                               ControlCenterButtonType::cameraChangeButtonSecondTeleSmall);
    }

    // The wide-angle row is chosen at first.
    const auto wide = std::find(buttonTypeArray.begin(), buttonTypeArray.end(),
                                ControlCenterButtonType::cameraChangeButtonWideSmall);
    selectedButtonIndex = wide == buttonTypeArray.end() ? 0 : static_cast<int>(wide - buttonTypeArray.begin());
    setNeedsDisplay();
}

void CameraPicker::draw(const gfx::Rect& /*rect*/) {
    // A wheel seen edge on: the chosen row in the middle, its neighbours above and below.
    const auto area = bounds();
    const double row = std::min(selectorHeight, area.size.width);
    const double middleY = area.size.height / 2;
    for (int offset = -1; offset <= 1; ++offset) {
        const int index = selectedButtonIndex + offset;
        if (index < 0 || index >= static_cast<int>(buttonTypeArray.size())) continue;
        const double side = offset == 0 ? row * 0.8 : row * 0.5;
        const double y = middleY + offset * row * 0.85 - side / 2;
        drawLensGlyph({{(area.size.width - side) / 2, y}, {side, side}}, buttonTypeArray[static_cast<std::size_t>(index)],
                      offset == 0);
    }
}
