// Named colours the application's own views read from the colour catalogue, each with the one
// value it falls back to when the catalogue lacks it.
#pragma once

#include "platform/gfx/Color.h"

namespace app {

// "Orange", the accent of the camera's controls and of the pages around them; without it in the
// catalogue, the catalogue's own values (#FF9500 light, #FF9F0A dark).
gfx::Color orange();

}  // namespace app
