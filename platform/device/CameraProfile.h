#pragma once
// One camera of a simulated device: a physical lens, or a virtual device made of several
// (constituentDeviceIDs names them), with its optics and capture formats.

#include "platform/device/CameraFormat.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace device {

enum class CameraPosition { unspecified = 0, back = 1, front = 2 };

// The device types a profile may name.
namespace deviceType {
inline constexpr std::string_view wideAngle = "builtInWideAngleCamera";
inline constexpr std::string_view ultraWide = "builtInUltraWideCamera";
inline constexpr std::string_view telephoto = "builtInTelephotoCamera";
inline constexpr std::string_view dual = "builtInDualCamera";
inline constexpr std::string_view dualWide = "builtInDualWideCamera";
inline constexpr std::string_view triple = "builtInTripleCamera";
inline constexpr std::string_view trueDepth = "builtInTrueDepthCamera";
inline constexpr std::string_view lidarDepth = "builtInLiDARDepthCamera";

// Every type above, in this order.
inline constexpr std::string_view all[] = {wideAngle, ultraWide, telephoto, dual,
                                           dualWide,  triple,    trueDepth, lidarDepth};
}  // namespace deviceType

struct CameraProfile {
    // Unique within the profile.
    std::string uniqueID;
    std::string localizedName;
    // One of deviceType::all.
    std::string deviceType;
    CameraPosition position = CameraPosition::unspecified;
    // The physical cameras a virtual device switches between, by uniqueID, widest first; empty
    // for a physical camera.
    std::vector<std::string> constituentDeviceIDs;
    // Zoom factors at which a virtual device switches to its next constituent.
    std::vector<double> virtualDeviceSwitchOverVideoZoomFactors;
    std::vector<CameraFormat> formats;
    // Index into formats of the format active when the device is first used.
    std::size_t activeFormatIndex = 0;
    // f-number.
    double lensAperture = 0;
    // Focal length as a 35 mm equivalent, in millimetres.
    double focalLength = 0;
    // The lens's own focal length, in millimetres; 0 when the profile does not give it.
    double lensFocalLength = 0;
    // Closest focus distance, in millimetres.
    double minimumFocusDistance = 0;
    double minExposureTargetBias = -8;
    double maxExposureTargetBias = 8;
    bool hasFlash = false;
    bool hasTorch = false;

    bool isVirtualDevice() const { return !constituentDeviceIDs.empty(); }
};

}  // namespace device
