#pragma once
// The vertical ruler of the colour temperature: its position gives the colour temperature (2000 ... 10000 K).

#include "manual_screens/RulerBar.h"

#include <memory>

class TemperatureRulerBar : public RulerBar {
public:
    TemperatureRulerBar();
    static std::shared_ptr<TemperatureRulerBar> make() { return std::make_shared<TemperatureRulerBar>(); }
};
