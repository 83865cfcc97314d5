#pragma once
// The tick scale of the exposure screen's bias ruler: 161 short ticks and 17 long ones down its
// length.

#include "manual_screens/RulerBar.h"

class BiasRulerBar : public RulerBar {
public:
    BiasRulerBar() : RulerBar({Axis::vertical, 0.00625, 0.0625, 161, 17, 80, false}) {}
};
