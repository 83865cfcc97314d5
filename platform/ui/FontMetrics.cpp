/*
 * Looks up a point size by text style and content-size category, then scales fonts and lengths by
 * its ratio to the style's size at large. scaledFont goes through scaledValue, which calls
 * pointSize twice: for the traits' category and for large. The tables are constant, so calls share
 * no changing state.
 */
#include "platform/ui/FontMetrics.h"

#include <array>
#include <cstddef>

namespace ui {

namespace font_metrics {

// Point sizes per category, from extra small to the largest accessibility size (twelve
// categories; index 3 is the default, large).
constexpr std::size_t kCategories = 12;
constexpr std::size_t kDefaultIndex = 3;
using SizeRow = std::array<double, kCategories>;

const SizeRow& sizesFor(TextStyle style) {
    static const SizeRow largeTitle{31, 32, 33, 34, 36, 38, 40, 44, 48, 52, 56, 60};
    static const SizeRow title1{25, 26, 27, 28, 30, 32, 34, 38, 43, 48, 53, 58};
    static const SizeRow title2{19, 20, 21, 22, 24, 26, 28, 34, 39, 44, 50, 56};
    static const SizeRow title3{17, 18, 19, 20, 22, 24, 26, 31, 37, 43, 49, 55};
    static const SizeRow headline{14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53};
    static const SizeRow subheadline{12, 13, 14, 15, 17, 19, 21, 25, 30, 36, 42, 49};
    static const SizeRow body{14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53};
    static const SizeRow callout{13, 14, 15, 16, 18, 20, 22, 26, 32, 38, 44, 51};
    static const SizeRow footnote{12, 12, 12, 13, 15, 17, 19, 23, 27, 33, 38, 44};
    static const SizeRow caption1{11, 11, 11, 12, 14, 16, 18, 22, 26, 32, 37, 43};
    static const SizeRow caption2{11, 11, 11, 11, 13, 15, 17, 20, 24, 29, 34, 40};
    switch (style) {
        case TextStyle::largeTitle: return largeTitle;
        case TextStyle::title1: return title1;
        case TextStyle::title2: return title2;
        case TextStyle::title3: return title3;
        case TextStyle::headline: return headline;
        case TextStyle::subheadline: return subheadline;
        case TextStyle::body: return body;
        case TextStyle::callout: return callout;
        case TextStyle::footnote: return footnote;
        case TextStyle::caption1: return caption1;
        case TextStyle::caption2: return caption2;
    }
    // Reached when the value matches no enumerator, as a cast integer can; body's row keeps the
    // result valid.
    return body;
}

std::size_t indexOf(ContentSizeCategory category) {
    if (category == ContentSizeCategory::unspecified) return kDefaultIndex;
    // The subtraction is unsigned: a category ordered before extraSmall wraps to a huge index,
    // which pointSize catches with its range check.
    return static_cast<std::size_t>(category) - static_cast<std::size_t>(ContentSizeCategory::extraSmall);
}

}  // namespace font_metrics

double FontMetrics::pointSize(ContentSizeCategory category) const {
    const std::size_t index = font_metrics::indexOf(category);
    // An index of 12 or more would read past the row, so it falls back to index 3.
    return font_metrics::sizesFor(style_)[index < font_metrics::kCategories ? index : font_metrics::kDefaultIndex];
}

double FontMetrics::scaledValue(double value, const TraitCollection& traits) const {
    // For body at extraSmall, 34 becomes 34 * 14 / 17 = 28; at large the ratio is 1.
    return value * pointSize(traits.preferredContentSizeCategory) / pointSize(ContentSizeCategory::large);
}

gfx::Font FontMetrics::scaledFont(const gfx::Font& font, const TraitCollection& traits) const {
    return font.withSize(scaledValue(font.pointSize(), traits));
}

}  // namespace ui
