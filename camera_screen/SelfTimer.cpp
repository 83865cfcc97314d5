/*
 * Keeps construction and destruction out of line, both with default behaviour.
 */
#include "camera_screen/SelfTimer.h"

SelfTimer::SelfTimer() = default;
SelfTimer::~SelfTimer() = default;
