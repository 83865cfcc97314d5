/*
 * Turns one release into at most one delegate call, chosen by the button's mode number.
 */
#include "app/ShutterRelease.h"

#include "camera_screen/ShutterButton.h"

namespace app {

void releaseShutter(ShutterButton& button) {
    if (!button.enabled) return;
    // Locking keeps the delegate alive through the call; without one the release is dropped.
    const auto delegate = button.delegate.lock();
    if (!delegate) return;
    switch (button.shootingModeNumber) {
        case 2: delegate->startSelfTimer(5); break;
        case 3: delegate->startSelfTimer(10); break;
        case 4: delegate->startSelfTimer(30); break;
        default: delegate->capturePhoto(); break;
    }
}

}  // namespace app
