// Letter spacing for a label's text.
#pragma once

#include "platform/ui/Label.h"

namespace app {

// Spaces the label's characters by `kerning` points: the text becomes attributed text with the
// kern over every character but the last, so no extra space trails the text. The label's own font
// and colour keep applying. A label without text is left unchanged.
void setKerning(ui::Label& label, double kerning);

}  // namespace app
