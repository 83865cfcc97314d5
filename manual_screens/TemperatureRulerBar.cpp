/*
 * Sets up a vertical ruler through the RulerBar base constructor.
 */
#include "manual_screens/TemperatureRulerBar.h"

TemperatureRulerBar::TemperatureRulerBar() : RulerBar({Axis::vertical, 1.0 / 80, 1.0 / 16, 81, 17, 80}) {}
