#pragma once
// Fonts of the declarative views: a named font (scaled, when asked, for a text style with the
// platform's font metrics, so that it follows the user's text size), or the system font of a size,
// weight and design, with the variants the widgets use (small capitals, tabular digits).
#include "platform/gfx/Font.h"

#include <optional>
#include <string>
#include <string_view>

namespace widgets {

enum class TextStyle {
    largeTitle, title1, title2, title3, headline, subheadline, body, callout, footnote, caption1, caption2
};

// The user's text size, smallest to largest; `large` is the default and scales nothing.
enum class ContentSizeCategory {
    extraSmall, small, medium, large, extraLarge, extraExtraLarge, extraExtraExtraLarge,
    accessibilityMedium, accessibilityLarge, accessibilityExtraLarge, accessibilityExtraExtraLarge,
    accessibilityExtraExtraExtraLarge
};

// Scales sizes for a text style at the process's content size category.
class FontMetrics {
public:
    explicit FontMetrics(TextStyle style) : style_(style) {}
    // The factor for this style at the current category (1 at `large`).
    double scaleFactor() const;
    double scaledValue(double value) const { return value * scaleFactor(); }
    // The font at its size times the factor.
    gfx::Font scaledFont(const gfx::Font& font) const;

    static ContentSizeCategory contentSizeCategory();
    static void setContentSizeCategory(ContentSizeCategory category);

private:
    TextStyle style_;
};

class Font {
public:
    // The default text font: the system font at 17 points.
    Font();
    explicit Font(gfx::Font font) : font_(std::move(font)) {}

    // The font of that name at the size. A name the font table lacks falls back to the system font
    // of the size (logged once by the font table), so text still draws.
    static Font custom(std::string_view name, double size);
    // The same, scaled for the text style (the platform's font metrics).
    static Font custom(std::string_view name, double size, TextStyle relativeTo);
    static Font system(double size, gfx::FontWeight weight = gfx::FontWeight::regular,
                       gfx::FontDesign design = gfx::FontDesign::standard);
    // The named font, scaled for `style`: the usual way the widgets make their fonts.
    static Font scaled(std::string_view name, double size, TextStyle style) { return custom(name, size, style); }

    Font weight(gfx::FontWeight w) const;
    // Lower-case letters drawn as small capitals.
    Font lowercaseSmallCaps() const;
    // Digits of one width.
    Font monospacedDigit() const;

    const gfx::Font& platformFont() const { return font_; }
    double pointSize() const { return font_.pointSize(); }
    friend bool operator==(const Font&, const Font&) = default;

private:
    gfx::Font font_;
};

}  // namespace widgets
