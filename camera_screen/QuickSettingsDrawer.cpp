#include "camera_screen/QuickSettingsDrawer.h"

QuickSettingsDrawer::QuickSettingsDrawer() = default;
QuickSettingsDrawer::~QuickSettingsDrawer() = default;
