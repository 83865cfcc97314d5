/*
 * Turns the capture devices into parallel arrays with one entry per tile. The read method first
 * decides whether the device counts as multi-camera, then runs the matching discovery, maps each
 * find to a code with cameraType, and derives the URL and texts from that code. The arrays grow in
 * the same loop pass, so one index means the same camera in each. The number and order of the
 * texts depend on isMulticameraDevice, so a caller must look at it before picking a text by
 * position.
 */
#include "widget/CameraTypesCatalogue.h"

#include "platform/capture/DiscoverySession.h"
#include "platform/capture/MediaType.h"
#include "platform/resources/Localization.h"
#include "widget/LensTexts.h"

#include <cmath>
#include <cstdint>

namespace widget {

namespace camera_types_catalogue {

constexpr std::string_view kTitleComment = "Camera type title.";

// The multi-camera focal length: chosen by code and by the first format's field of view.
std::string focalLengthText(int code, const capture::Device& device) {
    // Answered before the field of view is looked up, so an ultra-wide camera keeps its text even
    // when the device lists no format.
    if (code == CameraTypesCatalogue::kBackUltraWide) return ultraWideFocalLengthText(kSpace);
    const auto fieldOfView = firstFormatFieldOfView(device);
    if (!fieldOfView) return "";
    if (code == CameraTypesCatalogue::kBackTelephoto) return telephotoFocalLengthText(fieldOfView, kSpace);
    return wideFocalLengthText(*fieldOfView, kSpace);
}

// The multi-camera megapixels: the first format's still size.
std::string multiCameraMegapixelText(const capture::Device& device, const foundation::NumberFormatter& formatter) {
    const auto& formats = device.formats();
    // Calling front() on an empty list is undefined, so this test must come first.
    if (formats.empty()) return "";
    return CameraTypesCatalogue::megapixelText(formats.front()->highResolutionStillImageDimensions(), formatter);
}

// The single-camera megapixels: the second format's still size, or, when that rounds below half a
// megapixel, the tallest still of all formats (the first of equal heights).
std::string singleCameraMegapixelText(const capture::Device& device, const foundation::NumberFormatter& formatter) {
    const auto& formats = device.formats();
    // The next line reads index 1, so a device with a single format also gets the empty text.
    if (formats.size() < 2) return "";
    auto dimensions = formats[1]->highResolutionStillImageDimensions();
    // The comparison uses the rounded value: 640 × 480 gives 0.3 and starts the search, while 800
    // × 600 is 0.48, rounds to 0.5 and is kept.
    if (CameraTypesCatalogue::megapixels(dimensions) < 0.5) {
        // A starting size that a still taller than 1 replaces; if there is none, it stays and
        // counts as 0 megapixels.
        dimensions = capture::VideoDimensions{1, 1};
        for (const auto& format : formats) {
            const auto still = format->highResolutionStillImageDimensions();
            // Height decides, not area: 4000 × 3000 wins over 5000 × 2800 although it has fewer
            // pixels.
            if (still.height > dimensions.height) dimensions = still;
        }
    }
    return CameraTypesCatalogue::megapixelText(dimensions, formatter);
}

// Adds to the end of the list, so the order of the calls sets the order of the tiles.
void appendDevices(std::vector<std::shared_ptr<capture::Device>>& list, std::vector<capture::DeviceType> types,
                   capture::DevicePosition position) {
    const capture::DiscoverySession discovery(std::move(types), capture::MediaType::video, position);
    list.insert(list.end(), discovery.devices().begin(), discovery.devices().end());
}

}  // namespace camera_types_catalogue

double CameraTypesCatalogue::verticalPaddingForHeight(double displayHeight) {
    // Tested from the larger threshold down: 169 gives 4, 160 gives 3 and 154 gives 2. With 155
    // tested first, 4 could never be returned.
    if (displayHeight >= 169) return 4;
    if (displayHeight >= 155) return 3;
    return 2;
}

// The result is a lookup key that read passes to localizedString, so a changed spelling here needs
// the same change in the translations.
std::string_view CameraTypesCatalogue::titleKey(int code) {
    switch (code) {
    case kBackWideAngle:
        return "Wide Angle";
    case kBackTelephoto:
        return "Telephoto";
    case kBackUltraWide:
        return "Ultra Wide";
    case kFrontWideAngle:
        return "Selfie";
    default:
        return "";
    }
}

// The views point to string literals, which last as long as the program; read still copies them
// into strings of its own.
std::string_view CameraTypesCatalogue::shortcutURL(int code) {
    switch (code) {
    case kBackWideAngle:
        return "orvela://switchToBackCamera";
    case kBackTelephoto:
        return "orvela://switchToTelephotoCamera";
    case kBackUltraWide:
        return "orvela://switchToUltraWideCamera";
    case kFrontWideAngle:
        return "orvela://selfieCamera";
    default:
        return "";
    }
}

double CameraTypesCatalogue::megapixels(capture::VideoDimensions dimensions) {
    // In 64 bits: the product of two 32-bit sides can exceed the 32-bit range.
    const auto pixels = static_cast<std::int64_t>(dimensions.width) * static_cast<std::int64_t>(dimensions.height);
    // Scaling by ten before rounding keeps one decimal: 4032 × 3024 is 12,192,768 pixels, so
    // 12.192768 becomes 121.92768, then 122, then 12.2.
    return std::round(static_cast<double>(pixels) / 1'000'000.0 * 10.0) / 10.0;
}

std::string CameraTypesCatalogue::megapixelText(capture::VideoDimensions dimensions,
                                                const foundation::NumberFormatter& numberFormatter) {
    return numberFormatter.string(megapixels(dimensions)) + " mp";
}

int CameraTypesCatalogue::cameraType(const capture::Device& device) {
    const auto& type = device.deviceType().rawValue();
    if (type == capture::DeviceType::builtInTelephotoCamera().rawValue()) return kBackTelephoto;
    // The position matters for this type alone, and anything other than back counts as the front
    // camera.
    if (type == capture::DeviceType::builtInWideAngleCamera().rawValue())
        return device.position() == capture::DevicePosition::back ? kBackWideAngle : kFrontWideAngle;
    if (type == capture::DeviceType::builtInUltraWideCamera().rawValue()) return kBackUltraWide;
    return -1;
}

CameraTypesCatalogue CameraTypesCatalogue::read(double displayHeight,
                                                const foundation::NumberFormatter& numberFormatter) {
    using capture::DeviceType;
    CameraTypesCatalogue catalogue;
    catalogue.verticalPadding = verticalPaddingForHeight(displayHeight);

    const auto hasBack = [](const DeviceType& type) {
        return capture::Device::defaultDevice(type, capture::MediaType::video, capture::DevicePosition::back) !=
               nullptr;
    };
    // A back wide-angle camera alone does not count. The result selects both the discovery below
    // and the set of texts each tile gets.
    catalogue.isMulticameraDevice =
        hasBack(DeviceType::builtInTelephotoCamera()) || hasBack(DeviceType::builtInUltraWideCamera());

    std::vector<std::shared_ptr<capture::Device>> devices;
    if (catalogue.isMulticameraDevice) {
        // One discovery at the back, so a multi-camera device gets no front-camera tile.
        camera_types_catalogue::appendDevices(
            devices,
            {DeviceType::builtInUltraWideCamera(), DeviceType::builtInWideAngleCamera(),
             DeviceType::builtInTelephotoCamera()},
            capture::DevicePosition::back);
    } else {
        camera_types_catalogue::appendDevices(
            devices,
            {DeviceType::builtInTelephotoCamera(), DeviceType::builtInWideAngleCamera(),
             DeviceType::builtInUltraWideCamera()},
            capture::DevicePosition::back);
        // Runs after the back discovery, which puts the front camera's tile last.
        camera_types_catalogue::appendDevices(
            devices, {DeviceType::builtInTelephotoCamera(), DeviceType::builtInWideAngleCamera()},
            capture::DevicePosition::front);
    }

    for (const auto& device : devices) {
        const int code = cameraType(*device);
        // Skips the device before anything is pushed; leaving later in the pass would put the
        // arrays out of step.
        if (code < 0) continue;
        catalogue.cameraTypeArray.push_back(code);
        catalogue.cameraShortcutArray.emplace_back(shortcutURL(code));

        std::vector<std::string> texts;
        texts.push_back(resources::localizedString(titleKey(code), camera_types_catalogue::kTitleComment));
        texts.push_back(resources::localizedString("Camera", camera_types_catalogue::kTitleComment));
        // CameraTypesView picks texts by position: 2, 3 and 4 are focal length, aperture and
        // megapixels here, while 2 and 3 are aperture and megapixels in the other branch. A
        // missing value is pushed as an empty text, so those after it keep their places.
        if (catalogue.isMulticameraDevice) {
            texts.push_back(camera_types_catalogue::focalLengthText(code, *device));
            texts.push_back(apertureText(device->lensAperture(), numberFormatter));
            texts.push_back(camera_types_catalogue::multiCameraMegapixelText(*device, numberFormatter));
        } else {
            texts.push_back(apertureText(device->lensAperture(), numberFormatter));
            texts.push_back(camera_types_catalogue::singleCameraMegapixelText(*device, numberFormatter));
        }
        catalogue.specificationsArray.push_back(std::move(texts));
    }
    return catalogue;
}

}  // namespace widget
