#include "common/Label+Kerning.h"

#include "platform/foundation/Graphemes.h"
#include "platform/gfx/AttributedString.h"

#include <string>

namespace app {

void setKerning(ui::Label& label, double kerning) {
    const std::string text = label.text();
    if (text.empty()) return;

    gfx::AttributedString spaced(text);
    // Up to the start of the last character, counted in UTF-16 units: the last character may take
    // two units (or more, for a cluster), and its spacing must not be split.
    const std::string last = foundation::Graphemes::split(text).back();
    const std::size_t lastLength = gfx::AttributedString(last).length();
    gfx::TextAttributes kern;
    kern.kern = kerning;
    spaced.addAttributes(kern, {0, spaced.length() - lastLength});
    label.setAttributedText(std::move(spaced));
}

}  // namespace app
