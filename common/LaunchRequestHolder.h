// What the camera controller needs of the application's delegate for the request a launch
// carried: the settings key under which the request is parked, and a call that lets the held copy
// go once the controller has read and removed it. The application's delegate implements it; the
// controller finds it as the application's delegate.
#pragma once

namespace app {

class LaunchRequestHolder {
public:
    // The settings key under which a launch request waits to be routed (a string).
    static constexpr const char* launchRequestKey = "externalRequestStringForLaunch";

    virtual ~LaunchRequestHolder() = default;

    // Called by the camera controller when it has read and removed the parked launch request: the
    // held copy is let go too, so that the next warm request is routed rather than swallowed.
    virtual void launchRequestConsumed() = 0;
};

}  // namespace app
