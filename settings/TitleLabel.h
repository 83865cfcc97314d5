#pragma once
// The title of a cell of a camera profile sheet: small, semi-bold, half-white, centred, one line,
// growing and shrinking with the text size.

#include "platform/ui/Label.h"

#include <memory>

class TitleLabel : public ui::Label {
public:
    TitleLabel();
    static std::shared_ptr<TitleLabel> make() { return std::make_shared<TitleLabel>(); }
};
