/*
 * Defines the defaulted constructor and destructor out of line, nothing more.
 */
#include "capture/FocusMagnifier.h"

FocusMagnifier::FocusMagnifier() = default;
FocusMagnifier::~FocusMagnifier() = default;
