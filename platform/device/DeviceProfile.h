#pragma once
// A simulated phone or tablet: what the application can learn of the device it runs on (screen,
// idiom, notch, operating-system version, cameras, sensors), read from a JSON file in the
// resource folder's devices/ directory.
//
// The process has one current profile. Until setCurrent() is called it is the default profile,
// "phone-notched", loaded on first use.

#include "platform/device/CameraProfile.h"
#include "platform/device/SystemVersion.h"
#include "platform/foundation/Result.h"
#include "platform/gfx/Geometry.h"

#include <array>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace device {

enum class Idiom { phone = 0, pad = 1 };

class DeviceProfile {
public:
    static constexpr std::string_view kDefaultName = "phone-notched";

    // The profile's own name: the file name without ".json" unless the file gives one.
    std::string name;
    // The user-visible name of the device.
    std::string deviceName;
    // The hardware machine identifier, e.g. "iPhone16,1".
    std::string modelIdentifier;
    Idiom idiom = Idiom::phone;
    std::string systemName;
    SystemVersion systemVersion;
    // The screen in points, portrait, and its scale (pixels per point).
    gfx::Size screenSize;
    double screenScale = 1;
    // Camera preview: the long side, in pixels, of the live preview's frames (the sensor's aspect),
    // chosen near the screen's pixels within what the simulated camera renders at frame rate.
    int previewLongSide = 640;
    bool hasNotch = false;
    bool hasHomeButton = false;
    // Safe-area insets of a full-screen window, by interface orientation raw value minus one:
    // portrait, portrait upside down, landscape right, landscape left.
    std::array<gfx::EdgeInsets, 4> safeAreaInsetsByOrientation{};
    std::vector<CameraProfile> cameras;
    bool hasMotionSensors = false;
    bool hasLocationServices = false;
    bool isWatchPaired = false;
    // The haptic feedback the device supports: 0 none, 1 basic, 2 the full haptic engine.
    int feedbackSupportLevel = 0;

    // The insets for an interface orientation raw value (1 portrait, 2 upside down, 3 landscape
    // right, 4 landscape left); any other value reads as portrait.
    gfx::EdgeInsets safeAreaInsets(int orientation = 1) const;
    // The screen in pixels (point size times scale).
    gfx::Size screenPixelSize() const;

    const CameraProfile* camera(std::string_view uniqueID) const;
    // The first camera of the type at the position, or nullptr.
    const CameraProfile* camera(std::string_view type, CameraPosition position) const;

    // Reads a profile by name (resources/devices/NAME.json) or by path (anything with a '/' or
    // ending in ".json"). A profile that cannot be found or read fails with a message naming the
    // file and, for a bad value, the field, e.g.
    // `phone.json: field "cameras[1].formats[0].minISO": expected a number`.
    static foundation::Result<DeviceProfile> load(const std::string& nameOrPath);
    // Reads a profile from JSON text; `source` names it in failures and, without a "name"
    // member, gives the profile's name. Fails as load() does.
    static foundation::Result<DeviceProfile> parse(std::string_view json, const std::string& source);

    // The folder of the named profiles and the names found there, sorted.
    static std::filesystem::path directory();
    static std::vector<std::string> availableNames();

    // The process's current profile; thread-safe. The first call without setCurrent() loads the
    // default profile; while it cannot be read, nullptr (the reason is logged once).
    static std::shared_ptr<const DeviceProfile> current();
    static void setCurrent(std::shared_ptr<const DeviceProfile> profile);
    // Back to the default profile on the next current().
    static void resetCurrent();
};

}  // namespace device
