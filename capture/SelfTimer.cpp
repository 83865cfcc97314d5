/*
 * Defines the defaulted constructor and destructor outside the header.
 */
#include "capture/SelfTimer.h"

SelfTimer::SelfTimer() = default;
SelfTimer::~SelfTimer() = default;
