#pragma once
// Scaling a font for a text style by the reader's preferred text size: each style has a point
// size per content-size category, and a font scales by the ratio of that size to the style's
// size at the default category (large). Unspecified reads as large.

#include "platform/gfx/Font.h"
#include "platform/ui/TraitCollection.h"

namespace ui {

enum class TextStyle {
    largeTitle,
    title1,
    title2,
    title3,
    headline,
    subheadline,
    body,
    callout,
    footnote,
    caption1,
    caption2,
};

class FontMetrics {
public:
    explicit FontMetrics(TextStyle style) : style_(style) {}

    TextStyle textStyle() const { return style_; }

    // The font at its size times the style's scale for the traits' category.
    gfx::Font scaledFont(const gfx::Font& font, const TraitCollection& traits = TraitCollection::current()) const;
    // A length scaled the same way.
    double scaledValue(double value, const TraitCollection& traits = TraitCollection::current()) const;
    // The style's point size for a category.
    double pointSize(ContentSizeCategory category) const;

private:
    TextStyle style_;
};

}  // namespace ui
