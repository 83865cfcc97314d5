/*
 * Picks one of five widget bundles and starts it. selectWidgetBundle() gathers the system version
 * and the back cameras, widgetBundleNumber() turns them into a number from its arguments alone,
 * and the switch runs the matching bundle.
 */
#include "widget/ExtensionMain.h"

#include "platform/capture/DiscoverySession.h"
#include "platform/device/DeviceProfile.h"
#include "widget/WidgetBundle1.h"
#include "widget/WidgetBundle2.h"
#include "widget/WidgetBundle3.h"
#include "widget/WidgetBundle4.h"
#include "widget/WidgetBundle5.h"

namespace widget {

int main() {
    selectWidgetBundle();
    return 0;
}

std::vector<capture::DeviceType> discoverBackCameras() {
    // The order of this list matters: widgetBundleNumber() looks at the last camera found and
    // relies on a telephoto camera coming last.
    capture::DiscoverySession session({capture::DeviceType::builtInUltraWideCamera(), capture::DeviceType::builtInWideAngleCamera(),
                                       capture::DeviceType::builtInTelephotoCamera()},
                                      capture::MediaType::video, capture::DevicePosition::back);
    std::vector<capture::DeviceType> types;
    for (const auto& device : session.devices()) types.push_back(device->deviceType());
    return types;
}

int widgetBundleNumber(const device::SystemVersion& version, const std::vector<capture::DeviceType>& backCameras) {
    if (!version.isAtLeast(16)) return 5;
    // Two cameras are told apart by the last one: ultra-wide and wide give 2, wide and telephoto
    // give 3. None, one or more than three fall to 1.
    switch (backCameras.size()) {
        case 3: return 4;
        case 2: return backCameras.back().rawValue() == capture::DeviceType::builtInTelephotoCamera().rawValue() ? 3 : 2;
        default: return 1;
    }
}

void selectWidgetBundle() {
    const device::SystemVersion version = device::DeviceProfile::current()->systemVersion;
    // Below 16 the cameras are not examined.
    const int bundle = version.isAtLeast(16) ? widgetBundleNumber(version, discoverBackCameras()) : 5;
    switch (bundle) {
        case 1: WidgetBundle1::main(); break;
        case 2: WidgetBundle2::main(); break;
        case 3: WidgetBundle3::main(); break;
        case 4: WidgetBundle4::main(); break;
        default: WidgetBundle5::main(); break;
    }
}

}  // namespace widget
