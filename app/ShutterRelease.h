// One release of the shutter from outside the button (an external capture request, the watch):
// what a touch-up on the shutter button performs. It does nothing while the button is disabled;
// otherwise the self-timer modes (2, 3, 4) start their countdown of 5, 10 or 30 seconds and every
// other mode captures at once, through the button's delegate.
#pragma once

class ShutterButton;

namespace app {

void releaseShutter(ShutterButton& button);

}  // namespace app
