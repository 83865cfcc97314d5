/*
 * Sets up a horizontal ruler through the RulerBar base constructor.
 */
#include "manual_screens/TintRulerBar.h"

TintRulerBar::TintRulerBar() : RulerBar({Axis::horizontal, 1.0 / 60, 1.0 / 15, 61, 16, 40}) {}
