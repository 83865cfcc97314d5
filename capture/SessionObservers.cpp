/*
 * Defaults construction and destruction; destroying the object releases its observation entries.
 */
#include "capture/SessionObservers.h"

SessionObservers::SessionObservers() = default;
SessionObservers::~SessionObservers() = default;
