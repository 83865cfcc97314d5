/*
 * Builds the fonts that views draw with and scales them for the user's text size. The size
 * category is a single atomic shared by the whole process, read afresh each time a factor is
 * computed. A Font keeps only the resulting size, not the text style it was scaled for, so after
 * setContentSizeCategory a scaled font must be made again to follow the change.
 */
#include "platform/widgets/Font.h"

#include <array>
#include <atomic>

namespace widgets {

namespace font {

std::atomic<int> gCategory{static_cast<int>(ContentSizeCategory::large)};

// Point sizes of each text style by category (extra small ... accessibility extra extra extra
// large); the factor is the size at the category over the size at `large`.
constexpr std::array<std::array<double, 12>, 11> kSizes{{
    {31, 32, 33, 34, 36, 38, 40, 44, 48, 52, 56, 60},   // large title
    {25, 26, 27, 28, 30, 32, 34, 38, 43, 48, 53, 58},   // title 1
    {19, 20, 21, 22, 24, 26, 28, 34, 39, 44, 50, 56},   // title 2
    {17, 18, 19, 20, 22, 24, 26, 31, 37, 43, 49, 55},   // title 3
    {14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53},   // headline
    {12, 13, 14, 15, 17, 19, 21, 25, 30, 36, 42, 49},   // subheadline
    {14, 15, 16, 17, 19, 21, 23, 28, 33, 40, 47, 53},   // body
    {13, 14, 15, 16, 18, 20, 22, 26, 32, 38, 44, 51},   // callout
    {12, 12, 12, 13, 15, 17, 19, 23, 27, 33, 38, 44},   // footnote
    {11, 11, 11, 12, 14, 16, 18, 22, 26, 32, 37, 43},   // caption 1
    {11, 11, 11, 11, 13, 15, 17, 20, 24, 29, 34, 40},   // caption 2
}};

}  // namespace font

// The enums index the table directly, TextStyle by row and ContentSizeCategory by column, so their
// order must match it. Body at extraLarge gives 19 / 17, about 1.12.
double FontMetrics::scaleFactor() const {
    const auto& row = font::kSizes[static_cast<std::size_t>(style_)];
    const double base = row[static_cast<std::size_t>(ContentSizeCategory::large)];
    return row[static_cast<std::size_t>(font::gCategory.load())] / base;
}

// Starts from the font's current point size, so scaling an already scaled font applies the factor
// twice.
gfx::Font FontMetrics::scaledFont(const gfx::Font& font) const {
    return font.withSize(font.pointSize() * scaleFactor());
}

ContentSizeCategory FontMetrics::contentSizeCategory() {
    return static_cast<ContentSizeCategory>(font::gCategory.load());
}

void FontMetrics::setContentSizeCategory(ContentSizeCategory category) {
    font::gCategory.store(static_cast<int>(category));
}

Font::Font() : font_(gfx::Font::systemFont(17)) {}

Font Font::custom(std::string_view name, double size) {
    if (auto f = gfx::Font::named(name, size)) return Font(*f);
    return Font(gfx::Font::systemFont(size));
}

// A fallback system font is scaled too, so text with a missing font name still follows the text
// size.
Font Font::custom(std::string_view name, double size, TextStyle relativeTo) {
    Font f = custom(name, size);
    return Font(FontMetrics(relativeTo).scaledFont(f.font_));
}

Font Font::system(double size, gfx::FontWeight weight, gfx::FontDesign design) {
    return Font(gfx::Font::systemFont(size, weight).withDesign(design));
}

// Builds a new font at the weight, so the size, design and features have to be carried over one by
// one; monospacedDigit().weight(w) keeps its digit feature this way.
Font Font::weight(gfx::FontWeight w) const {
    return Font(gfx::Font::systemFont(font_.pointSize(), w).withDesign(font_.design()).addingFeatures(font_.features()));
}

Font Font::lowercaseSmallCaps() const { return Font(font_.addingFeatures({{37, 1}})); }

Font Font::monospacedDigit() const { return Font(font_.addingFeatures({{6, 0}})); }

}  // namespace widgets
