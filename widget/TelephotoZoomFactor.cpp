#include "widget/TelephotoZoomFactor.h"

#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/DeviceType.h"
#include "platform/capture/MediaType.h"

namespace widget {

double telephotoZoomFactor() {
    const auto lens = capture::Device::defaultDevice(capture::DeviceType::builtInTelephotoCamera(),
                                                     capture::MediaType::video, capture::DevicePosition::back);
    if (!lens) return 1.0;
    // A telephoto lens that lists no format reads as the longest field of view, the same as its
    // focal-length text ("52 mm"), so the two never disagree.
    if (lens->formats().empty()) return 2.0;
    // The field of view is compared in single precision, as the lens reports it.
    const auto fieldOfView = static_cast<float>(lens->formats().front()->videoFieldOfView());
    if (fieldOfView < 16.0f) return 5.0;
    if (fieldOfView < 25.0f) return 3.0;
    if (fieldOfView < 35.0f) return 2.5;
    return 2.0;
}

}  // namespace widget
