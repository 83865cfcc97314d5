#pragma once
// A font: a family, weight and style at a point size. Fonts are found by their font names
// ("SofiaSans-Regular_Bold", "SofiaSansSemiCondensed-Regular_Medium") in the font table, or made
// as the system font of a size and weight. The system font is the application's own sans-serif
// family, so that text looks the same on every machine.
//
// Metrics come from the font files themselves (through Pango and FreeType), in points.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

// Weights on the usual 100...900 scale.
enum class FontWeight : int {
    ultraLight = 100, thin = 200, light = 300, regular = 400, medium = 500, semibold = 600,
    bold = 700, heavy = 800, black = 900
};

// The widths of the system font. The condensed system font is the semi-condensed family.
enum class FontWidth { standard, condensed };

// The designs of the system font. The rounded design is a request kept on the font: no rounded
// face is installed, so it draws in the standard design.
enum class FontDesign { standard, rounded };

// One font feature setting as a font descriptor names it: a feature type and a selector. Those
// the text layout understands are
//   type 6  (number spacing)         selector 0 tabular digits, 1 proportional digits
//   type 35 (stylistic alternatives) selector 2n sets stylistic set n on, 2n + 1 off (n 1...20)
//   type 37 (lower case)             selector 1 small capitals (made from the capitals when the
//                                    font has none of its own)
// Other settings are kept on the font and have no effect.
struct FontFeature {
    int type = 0;
    int selector = 0;
    friend bool operator==(const FontFeature&, const FontFeature&) = default;
};

class Font {
public:
    // The font of that name at the size, or nothing when the font table has no such name; a
    // missing name is logged once.
    static std::optional<Font> named(std::string_view name, double pointSize);
    static Font systemFont(double pointSize, FontWeight weight = FontWeight::regular);
    static Font systemFont(double pointSize, FontWeight weight, FontWidth width);
    // The system font whose digits all have one width (tabular digits).
    static Font monospacedDigitSystemFont(double pointSize, FontWeight weight);
    // The family of the system font's regular and bold weights.
    static const char* systemFamily();

    // The font name it was found by ("System" for the system font).
    const std::string& name() const { return name_; }
    const std::string& family() const { return family_; }
    int weight() const { return weight_; }
    bool isItalic() const { return italic_; }
    double pointSize() const { return pointSize_; }
    Font withSize(double pointSize) const;

    // Feature settings, in the order they were added.
    const std::vector<FontFeature>& features() const { return features_; }
    // The same font with the settings added after its own; this font is not changed.
    Font addingFeatures(const std::vector<FontFeature>& features) const;
    // The same font with exactly these settings in place of its own.
    Font replacingFeatures(const std::vector<FontFeature>& features) const;
    FontDesign design() const { return design_; }
    Font withDesign(FontDesign design) const;

    // Metrics in points. The descender is negative (below the baseline).
    double ascender() const;
    double descender() const;
    double lineHeight() const;
    double capHeight() const;

    // Whether the font files of this family, weight and style are installed, so that text drawn
    // in it does not fall back to another family.
    bool isAvailable() const;

    friend bool operator==(const Font&, const Font&) = default;

private:
    Font(std::string name, std::string family, int weight, bool italic, double pointSize);
    std::string name_;
    std::string family_;
    int weight_ = 400;
    bool italic_ = false;
    double pointSize_ = 12;
    std::vector<FontFeature> features_;
    FontDesign design_ = FontDesign::standard;
};

std::ostream& operator<<(std::ostream& os, const Font& f);

}  // namespace gfx
