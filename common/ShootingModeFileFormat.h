// The file format that goes with a shooting mode chosen from outside the camera screen. The
// quick-settings drawer keeps the format last chosen for some shooting modes, each under a key of
// its own; a request for such a mode brings that format back.
#pragma once

#include "common/FileFormat.h"
#include "common/ShootingMode.h"

#include <optional>
#include <string>

namespace defaults {
class UserDefaults;
}

namespace app {

// The key of the format kept for a shooting mode, as a request reads it: the mode's request slot
// (`ShootingModeFacts::requestSlot`, which says how it differs from the wheel's).
std::string fileFormatKeyForShootingMode(ShootingMode shootingMode);

// The file format a request for the shooting mode switches to, from what the settings keep and
// what the photo output offers; nothing when the kept value leaves the current format alone.
// Without a kept integer the format falls back to HEIF where the output writes HEVC, else JPG.
// Single shot takes only the kept formats 0 to 4, and 3 only where the output offers RAW. A kept
// number that names no format reads as JPG.
std::optional<FileFormat> fileFormatForShootingModeRequest(ShootingMode shootingMode, const defaults::UserDefaults& settings,
                                                           bool offersHEVC, bool offersRAW);

}  // namespace app
