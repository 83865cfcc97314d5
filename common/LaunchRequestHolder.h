// What the camera controller needs of the application's delegate for the request a launch
// carried: the request is parked under `settings_key::externalRequestForLaunch`, and a call that
// lets the held copy go once the controller has read and removed it. The application's delegate
// implements it; the controller finds it as the application's delegate.
#pragma once

namespace app {

class LaunchRequestHolder {
public:
    virtual ~LaunchRequestHolder() = default;

    // Called by the camera controller when it has read and removed the parked launch request: the
    // held copy is let go too, so that the next warm request is routed rather than swallowed.
    virtual void launchRequestConsumed() = 0;
};

}  // namespace app
