/*
 * Defaults the constructor and destructor, leaving the starting values to the header.
 */
#include "capture/ApplicationLife.h"

ApplicationLife::ApplicationLife() = default;
ApplicationLife::~ApplicationLife() = default;
