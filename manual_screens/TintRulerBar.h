#pragma once
// The horizontal ruler of the tint: its position gives the tint (+150 at the left end ... -150 at the right).

#include "manual_screens/RulerBar.h"

#include <memory>

class TintRulerBar : public RulerBar {
public:
    TintRulerBar();
    static std::shared_ptr<TintRulerBar> make() { return std::make_shared<TintRulerBar>(); }
};
