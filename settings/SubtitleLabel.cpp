#include "settings/SubtitleLabel.h"

#include "platform/gfx/Font.h"

SubtitleLabel::SubtitleLabel() {
    // Kept with its style, so the label scales it to the text size it finds in its window.
    setFont(baseFont(), ui::TextStyle::body);
    setTextColor(gfx::Color::white());
    setTextAlignment(ui::TextAlignment::center);
    setNumberOfLines(1);
    setAdjustsFontSizeToFitWidth(true);
    // A long value shrinks to stay on its line rather than running out of the cell.
    setMinimumScaleFactor(0.5);
    setAdjustsFontForContentSizeCategory(true);
}

gfx::Font SubtitleLabel::baseFont() {
    return gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 17)
        .value_or(gfx::Font::systemFont(17, gfx::FontWeight::medium));
}
