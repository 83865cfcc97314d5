/*
 * Defaults the constructor and destructor; no other behaviour is defined here.
 */
#include "capture/BracketExposures.h"

BracketExposures::BracketExposures() = default;
BracketExposures::~BracketExposures() = default;
