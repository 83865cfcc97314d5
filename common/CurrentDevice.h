// What the application asks of the device it runs on: its idiom, its screen's scale and the
// version-gated behaviours that depend on it. Read afresh on every call from the device profile.
#pragma once

namespace app {

// Whether the device is a phone (the notched and the classic phone alike).
bool isPhone();
// Whether the device is a tablet.
bool isPad();
// The main screen's points-to-pixels scale.
double screenScale();
// Whether the system takes frame-rate hints for animations (version 15 and later).
bool takesFrameRateHints();

}  // namespace app
