/*
 * A vertical ruler's fixed scale settings, handed to RulerBar at construction.
 */
#include "manual_screens/FocusRulerBar.h"

FocusRulerBar::FocusRulerBar() : RulerBar({Axis::vertical, 0.01, 0.1, 101, 11, 80}) {}
