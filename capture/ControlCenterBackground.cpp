/*
 * Gives the background cycle's state its defaulted constructor and destructor.
 */
#include "capture/ControlCenterBackground.h"

#include "platform/imaging/Image.h"

ControlCenterBackground::ControlCenterBackground() = default;
ControlCenterBackground::~ControlCenterBackground() = default;
