#pragma once
// The screen's brightness under the "Max Display Brightness" switch: full while the application is
// active with the switch on, and the brightness it found put back when it resigns or the switch
// goes off. The brightness found on becoming active is kept in the settings for the switch.

namespace defaults {
class UserDefaults;
}

class ScreenBrightness {
public:
    // Records the screen's brightness and raises it to full when the switch is on; returns what
    // it recorded.
    static double becameActive(defaults::UserDefaults& settings);
    // Puts back the brightness recorded on becoming active, where the switch had raised it.
    static void willResignActive(const defaults::UserDefaults& settings, double recorded);
    // What the switch does at once: full brightness when turned on; when turned off, the
    // recorded brightness, or the screen left as it is without one.
    static void maxBrightnessSwitched(const defaults::UserDefaults& settings, bool on);
};
