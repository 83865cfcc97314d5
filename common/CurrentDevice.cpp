/*
 * Forwards each question to the platform's current device or main screen; phone and pad are two
 * separate comparisons, neither computed as the opposite of the other.
 */
#include "common/CurrentDevice.h"

#include "platform/ui/Device.h"
#include "platform/ui/Screen.h"

namespace app {

bool isPhone() { return ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::phone; }

bool isPad() { return ui::Device::current()->userInterfaceIdiom() == ui::UserInterfaceIdiom::pad; }

double screenScale() { return ui::Screen::main()->scale(); }

bool takesFrameRateHints() { return ui::Device::current()->isSystemVersionAtLeast(15); }

}  // namespace app
