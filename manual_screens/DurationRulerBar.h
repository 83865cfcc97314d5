#pragma once
// The tick scale of the ISO-and-duration screen's duration ruler: as the ISO ruler, mirrored so that its ticks grow from
// the right edge.

#include "manual_screens/RulerBar.h"

class DurationRulerBar : public RulerBar {
public:
    DurationRulerBar() : RulerBar({Axis::vertical, 0.01, 0.05, 101, 21, 80, true}) {}
};
