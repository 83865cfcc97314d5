// The cameras the camera-types widget lists, read from the capture devices each time it is built.
//
// A device with a back telephoto or a back ultra-wide camera lists its back cameras (ultra-wide,
// wide, telephoto, in discovery order), each with five texts: title, "Camera", focal length,
// aperture, megapixels. Any other device lists its back wide camera and its front camera, each
// with four texts: title, "Camera", aperture, megapixels. A text that needs a format the device
// does not list is empty.
#pragma once

#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/foundation/NumberFormatter.h"

#include <string>
#include <string_view>
#include <vector>

namespace widget {

class CameraTypesCatalogue {
public:
    // Camera-type codes; the icon, the title key and the URL follow from the code.
    static constexpr int kBackWideAngle = 0;
    static constexpr int kBackTelephoto = 1;
    static constexpr int kBackUltraWide = 2;
    static constexpr int kFrontWideAngle = 3;

    // One array of texts per tile, in the order the tile shows them.
    std::vector<std::vector<std::string>> specificationsArray;
    // One code per tile.
    std::vector<int> cameraTypeArray;
    // One URL per tile, opened by a tap on it.
    std::vector<std::string> cameraShortcutArray;
    bool isMulticameraDevice = false;
    // 4, 3 or 2 points, from the display height.
    double verticalPadding = 0;

    // Reads the devices of the current profile; only the display height is used.
    static CameraTypesCatalogue read(double displayHeight, const foundation::NumberFormatter& numberFormatter);

    // 4 from 169 points up, 3 from 155, else 2.
    static double verticalPaddingForHeight(double displayHeight);
    // The English title key of a code ("Wide Angle", "Telephoto", "Ultra Wide", "Selfie"); empty
    // for an unknown code.
    static std::string_view titleKey(int code);
    // The application's request URL of a code; empty for an unknown code.
    static std::string_view shortcutURL(int code);
    // Still width × height in millions, rounded to one decimal place (halves away from zero).
    static double megapixels(capture::VideoDimensions dimensions);
    // The megapixels formatted by the formatter, then " mp": "12.2 mp", "12 mp".
    static std::string megapixelText(capture::VideoDimensions dimensions,
                                     const foundation::NumberFormatter& numberFormatter);
    // The code of a discovered device, or -1 for a type the widget does not list.
    static int cameraType(const capture::Device& device);
};

}  // namespace widget
