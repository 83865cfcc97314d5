#include "settings/SubtitleLabel.h"

#include "platform/gfx/Font.h"
#include "platform/ui/FontMetrics.h"

SubtitleLabel::SubtitleLabel() {
    const auto font = gfx::Font::named("SofiaSansSemiCondensed-Regular_Medium", 17)
                          .value_or(gfx::Font::systemFont(17, gfx::FontWeight::medium));
    setFont(ui::FontMetrics(ui::TextStyle::body).scaledFont(font));
    setTextColor(gfx::Color::white());
    setTextAlignment(ui::TextAlignment::center);
    setNumberOfLines(1);
    setAdjustsFontSizeToFitWidth(true);
    setAdjustsFontForContentSizeCategory(true);
}
