#include "common/TelephotoPower.h"

#include "platform/capture/Device.h"

double telephotoPower() {
    const auto telephoto = capture::Device::defaultDevice(capture::DeviceType::builtInTelephotoCamera(),
                                                          capture::MediaType::video, capture::DevicePosition::back);
    // A telephoto camera that lists no formats tells nothing of its power: treat it as absent.
    if (!telephoto || telephoto->formats().empty()) return 1;
    const double fieldOfView = telephoto->formats().front()->videoFieldOfView();
    if (fieldOfView < 16) return 5;
    if (fieldOfView < 25) return 3;
    if (fieldOfView < 35) return 2.5;
    return 2;
}
