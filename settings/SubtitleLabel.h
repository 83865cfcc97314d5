#pragma once
// The value of a cell of a camera profile sheet: white, centred, one line that shrinks to fit,
// growing and shrinking with the text size.

#include "platform/ui/Label.h"

#include <memory>

class SubtitleLabel : public ui::Label {
public:
    SubtitleLabel();
    static std::shared_ptr<SubtitleLabel> make() { return std::make_shared<SubtitleLabel>(); }
    // The value font at the default text size, before the label scales it for the body style.
    static gfx::Font baseFont();
};
