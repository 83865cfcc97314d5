/*
 * Both special members are defaulted, so a new object holds the header's level.
 */
#include "camera_screen/ControlCenterTorch.h"

ControlCenterTorch::ControlCenterTorch() = default;
ControlCenterTorch::~ControlCenterTorch() = default;
