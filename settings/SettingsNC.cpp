#include "settings/SettingsNC.h"

SettingsNC::SettingsNC() {}
