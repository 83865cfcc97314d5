// The table of external requests: every string that reaches the camera from outside (a URL of the
// application's scheme, an activity type of a voice shortcut, donated activity or quick action,
// a key command's screen name) and the camera action it asks for. Strings are compared whole, with
// plain equality: no prefix, host or query is parsed, and case counts, so "orvela://Burst",
// "orvela://burst/" and "orvela://burst?x=1" are not in the table.
#pragma once

#include "common/ShootingMode.h"

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

// What a request asks of the camera.
enum class ExternalRequestAction {
    shutter,
    // To the shooting mode of ExternalRequest::shootingMode.
    shootingMode,
    focusScreen,
    // The exposure button's screen: the ISO-and-duration screen.
    exposureScreen,
    whiteBalanceScreen,
    // The camera roll on the newest photo.
    lastPhoto,
    resetFocus,
    resetExposure,
    resetWhiteBalance,
    resetCurrentCamera,
    frontCamera,
    backWideAngleCamera,
    backTelephotoCamera,
    backUltraWideCamera,
    // The previous row of the lens picker.
    previousLens,
    // Nothing but giving touches back.
    touchesOnly,
};

struct ExternalRequest {
    ExternalRequestAction action = ExternalRequestAction::touchesOnly;
    // The shooting mode for ExternalRequestAction::shootingMode, else nothing.
    std::optional<ShootingMode> shootingMode;

    friend bool operator==(const ExternalRequest&, const ExternalRequest&) = default;
};

class ExternalRequestTable {
public:
    // The application's URL scheme, and the prefix shared by all its activity types.
    static constexpr std::string_view urlScheme = "orvela";
    static constexpr std::string_view activityTypePrefix = "com.zulk.orvela.";
    // The activity type of a capture: also the key of the watch's capture message.
    static constexpr const char* capturePhotoActivityType = "com.zulk.orvela.capturePhoto";

    // The request a string makes, or nothing for a string the table does not hold (which only
    // gives touches back).
    static std::optional<ExternalRequest> lookup(std::string_view request);
    // Every string of the table with its request, in table order.
    static const std::vector<std::pair<std::string, ExternalRequest>>& entries();
    // The activity type of an action name: the prefix followed by the name.
    static std::string activityType(std::string_view actionName);
};

}  // namespace app
