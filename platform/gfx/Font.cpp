/*
 * Builds font values and leaves their measuring to the text renderer. A font starts either from
 * the font table, by name, or from the system family, by weight and width; the with, adding and
 * replacing methods then return changed copies and leave the original alone. Metrics and
 * availability are asked for on each call from the font's own fields, so a changed copy carries no
 * stale numbers.
 */
#include "platform/gfx/Font.h"

#include "platform/foundation/Log.h"
#include "platform/gfx/FontCatalog.h"
#include "platform/gfx/TextRenderer.h"

namespace gfx {

Font::Font(std::string name, std::string family, int weight, bool italic, double pointSize)
    : name_(std::move(name)), family_(std::move(family)), weight_(weight), italic_(italic), pointSize_(pointSize) {}

std::optional<Font> Font::named(std::string_view name, double pointSize) {
    auto face = FontCatalog::shared().find(name);
    if (!face) {
        // The key holds the name, so that one missing font does not silence the message for
        // another.
        foundation::logOnce("gfx.font." + std::string(name),
                            "Missing font \"" + std::string(name) + "\" in the font table");
        return std::nullopt;
    }
    return Font(std::string(name), face->family, face->weight, face->italic, pointSize);
}

const char* Font::systemFamily() {
    return "Sofia Sans";
}

// The weight is passed on as a number besides choosing the family: semibold gives "Sofia Sans
// SemiBold" at 600, while regular and bold share the plain family and differ by the number alone.
Font Font::systemFont(double pointSize, FontWeight weight) {
    // The font files name each weight but the regular and the bold as a family of its own.
    const char* family = systemFamily();
    switch (weight) {
        // The enum and the family names part ways at the light end: 100 is ultraLight here but
        // Thin there, and 200 is thin here but ExtraLight there.
        case FontWeight::ultraLight: family = "Sofia Sans Thin"; break;
        case FontWeight::thin: family = "Sofia Sans ExtraLight"; break;
        case FontWeight::light: family = "Sofia Sans Light"; break;
        case FontWeight::medium: family = "Sofia Sans Medium"; break;
        case FontWeight::semibold: family = "Sofia Sans SemiBold"; break;
        case FontWeight::heavy: family = "Sofia Sans ExtraBold"; break;
        case FontWeight::black: family = "Sofia Sans Black"; break;
        case FontWeight::regular:
        case FontWeight::bold: break;
    }
    return Font("System", family, static_cast<int>(weight), false, pointSize);
}

Font Font::systemFont(double pointSize, FontWeight weight, FontWidth width) {
    if (width == FontWidth::standard) return systemFont(pointSize, weight);
    const char* family = "Sofia Sans Semi Condensed";
    switch (weight) {
        case FontWeight::ultraLight: family = "Sofia Sans Semi Condensed Thin"; break;
        case FontWeight::thin: family = "Sofia Sans Semi Condensed ExtraLight"; break;
        case FontWeight::light: family = "Sofia Sans Semi Condensed Light"; break;
        case FontWeight::medium: family = "Sofia Sans Semi Condensed Medium"; break;
        case FontWeight::semibold: family = "Sofia Sans Semi Condensed SemiBold"; break;
        case FontWeight::heavy: family = "Sofia Sans Semi Condensed ExtraBold"; break;
        case FontWeight::black: family = "Sofia Sans Semi Condensed Black"; break;
        case FontWeight::regular:
        case FontWeight::bold: break;
    }
    return Font("System", family, static_cast<int>(weight), false, pointSize);
}

Font Font::monospacedDigitSystemFont(double pointSize, FontWeight weight) {
    return systemFont(pointSize, weight).addingFeatures({{6, 0}});
}

// Nothing is merged or dropped: adding {6, 1} to a font that has {6, 0} keeps both, in that order.
Font Font::addingFeatures(const std::vector<FontFeature>& features) const {
    Font f = *this;
    f.features_.insert(f.features_.end(), features.begin(), features.end());
    return f;
}

Font Font::replacingFeatures(const std::vector<FontFeature>& features) const {
    Font f = *this;
    f.features_ = features;
    return f;
}

Font Font::withDesign(FontDesign design) const {
    Font f = *this;
    f.design_ = design;
    return f;
}

Font Font::withSize(double pointSize) const {
    Font f = *this;
    f.pointSize_ = pointSize;
    return f;
}

// The whole font is handed over and one field picked from the result, here and in the three
// getters below.
double Font::ascender() const {
    return measureFont(*this).ascender;
}

double Font::descender() const {
    return measureFont(*this).descender;
}

double Font::lineHeight() const {
    return measureFont(*this).lineHeight;
}

double Font::capHeight() const {
    return measureFont(*this).capHeight;
}

// Size, features and design play no part in the answer.
bool Font::isAvailable() const {
    return fontFaceInstalled(family_, weight_, italic_);
}

// Prints for example "System (Sofia Sans Medium 500, 17 pt)". Features and design are left out, so
// unequal fonts can print alike.
std::ostream& operator<<(std::ostream& os, const Font& f) {
    return os << f.name() << " (" << f.family() << " " << f.weight() << (f.isItalic() ? " italic" : "") << ", "
              << f.pointSize() << " pt)";
}

}  // namespace gfx
