#include "settings/TitleLabel.h"

#include "platform/gfx/Font.h"

TitleLabel::TitleLabel() {
    const auto font = gfx::Font::named("SofiaSansSemiCondensed-Regular_SemiBold", 12)
                          .value_or(gfx::Font::systemFont(12, gfx::FontWeight::semibold));
    // Kept with its style, so the label scales it to the text size it finds in its window.
    setFont(font, ui::TextStyle::footnote);
    setTextColor(gfx::Color::fromWhite(0.5, 1));
    setTextAlignment(ui::TextAlignment::center);
    setNumberOfLines(1);
    setAdjustsFontSizeToFitWidth(false);
    setLineBreakMode(ui::LineBreakMode::byTruncatingTail);
    setAdjustsFontForContentSizeCategory(true);
}
