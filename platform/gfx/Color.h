#pragma once
// An sRGB colour with straight (not premultiplied) alpha, components in 0...1.

#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace gfx {

enum class InterfaceStyle { light = 1, dark = 2 };

class Color {
public:
    Color() = default;
    // Components are clamped to 0...1.
    Color(double red, double green, double blue, double alpha = 1.0);

    static Color fromWhite(double white, double alpha = 1.0);
    static Color fromHSB(double hue, double saturation, double brightness, double alpha = 1.0);
    // A colour with a light and a dark appearance; resolved by the interface style in force.
    static Color dynamic(const Color& light, const Color& dark);

    static Color clear() { return {0, 0, 0, 0}; }
    static Color black() { return {0, 0, 0, 1}; }
    static Color white() { return {1, 1, 1, 1}; }
    // The platform's label colour: black in light mode, white in dark mode.
    static Color label();
    // The platform's other dynamic text and background colours: the secondary label (grey-blue
    // at 60 %, light on dark), the tertiary label (the same at 30 %), the system background (white, black) and the tertiary system
    // background (white, a dark grey).
    static Color secondaryLabel();
    static Color tertiaryLabel();
    static Color systemBackground();
    static Color tertiarySystemBackground();
    // The platform's separator colour (a table's lines between rows): a see-through grey-blue,
    // stronger where the contrast is high.
    static Color separator(bool highContrast = false);

    // The asset catalogue's colour of that name, or nothing when the catalogue has none.
    static std::optional<Color> named(std::string_view name);

    // The same colour with its alpha replaced (not multiplied).
    Color withAlphaComponent(double alpha) const;
    // The colour as it appears in the given style (a plain colour is the same in both).
    Color resolved(InterfaceStyle style) const;
    // The colour resolved in the current interface style.
    Color resolved() const;

    // Components of the resolved colour. Fails (returns false, writes nothing) for a colour
    // without an RGB form: pattern colours, which this layer does not have, so it succeeds
    // for every colour made here.
    bool getRed(double* red, double* green, double* blue, double* alpha) const;
    bool getWhite(double* white, double* alpha) const;
    bool getHue(double* hue, double* saturation, double* brightness, double* alpha) const;

    double red() const { return resolved().r_; }
    double green() const { return resolved().g_; }
    double blue() const { return resolved().b_; }
    double alpha() const { return resolved().a_; }

    // Sets this colour as the fill / stroke colour of the current context (if any).
    void setFill() const;
    void setStroke() const;
    void set() const;  // both

    bool isDynamic() const { return hasDark_; }
    friend bool operator==(const Color& l, const Color& r);

    // The interface style that dynamic colours resolve against, per thread; light by default.
    static InterfaceStyle currentStyle();
    static void setCurrentStyle(InterfaceStyle style);

private:
    double r_ = 0, g_ = 0, b_ = 0, a_ = 0;
    bool hasDark_ = false;
    double dr_ = 0, dg_ = 0, db_ = 0, da_ = 0;
};

std::ostream& operator<<(std::ostream& os, const Color& c);

}  // namespace gfx
