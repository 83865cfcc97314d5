/*
 * Switches the screen between full brightness and a recorded level, which is held both by the
 * caller and in the settings.
 */
#include "common/ScreenBrightness.h"

#include "common/SettingsKey.h"
#include "platform/ui/Screen.h"

#include <algorithm>

double ScreenBrightness::becameActive(defaults::UserDefaults& settings) {
    const auto screen = ui::Screen::main();
    const double recorded = screen->brightness();
    // Recorded before the raise below; afterwards the reading would be 1.0 and the earlier level
    // lost.
    settings_key::screenBrightnessInitial.write(settings, recorded);
    if (settings_key::maxScreenBrightness.read(settings)) screen->setBrightness(1.0);
    return recorded;
}

void ScreenBrightness::willResignActive(const defaults::UserDefaults& settings, double recorded) {
    const auto screen = ui::Screen::main();
    // With 0.4 recorded, a screen still at 1.0 returns to 0.4, but one since moved to 0.7 stays
    // there.
    if (settings_key::maxScreenBrightness.read(settings) && screen->brightness() == 1.0) screen->setBrightness(recorded);
}

void ScreenBrightness::maxBrightnessSwitched(const defaults::UserDefaults& settings, bool on) {
    if (on) {
        ui::Screen::main()->setBrightness(1.0);
    } else if (const auto recorded = settings_key::screenBrightnessInitial.stored(settings)) {
        ui::Screen::main()->setBrightness(std::clamp(*recorded, 0.0, 1.0));
    }
}
