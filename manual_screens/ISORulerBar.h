#pragma once
// The tick scale of the ISO-and-duration screen's ISO ruler: 101 short ticks and 21 long ones down its length.

#include "manual_screens/RulerBar.h"

class ISORulerBar : public RulerBar {
public:
    ISORulerBar() : RulerBar({Axis::vertical, 0.01, 0.05, 101, 21, 80, false}) {}
};
