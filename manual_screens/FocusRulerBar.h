#pragma once
// The vertical ruler of the lens position: its position gives the lens position (0 near ... 1 far).

#include "manual_screens/RulerBar.h"

#include <memory>

class FocusRulerBar : public RulerBar {
public:
    FocusRulerBar();
    static std::shared_ptr<FocusRulerBar> make() { return std::make_shared<FocusRulerBar>(); }
};
