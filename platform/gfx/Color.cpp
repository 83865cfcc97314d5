/*
 * Builds colours, resolves them for light or dark mode and takes them apart again. The constructor
 * clamps its inputs, so stored components stay within 0...1, and dynamic() packs two resolved
 * colours into one object. The component getters go through resolved(), which picks a side by the
 * calling thread's style, so one dynamic colour can read differently after setCurrentStyle(). The
 * setters hand the context an already resolved colour.
 */
#include "platform/gfx/Color.h"

#include "platform/foundation/Log.h"
#include "platform/gfx/ColorCatalog.h"
#include "platform/gfx/Context.h"

#include <algorithm>
#include <cmath>

namespace gfx {

namespace color {

double clamp01(double v) {
    // Every ordered comparison with NaN is false, so a clamp can't catch it; it becomes 0 here.
    // Infinities clamp to 0 or 1.
    if (std::isnan(v)) return 0;
    return std::clamp(v, 0.0, 1.0);
}

thread_local InterfaceStyle currentInterfaceStyle = InterfaceStyle::light;

}  // namespace color

Color::Color(double red, double green, double blue, double alpha)
    : r_(color::clamp01(red)), g_(color::clamp01(green)), b_(color::clamp01(blue)), a_(color::clamp01(alpha)) {}

Color Color::fromWhite(double white, double alpha) {
    return {white, white, white, alpha};
}

Color Color::fromHSB(double hue, double saturation, double brightness, double alpha) {
    double h = std::isfinite(hue) ? hue - std::floor(hue) : 0;  // wraps, so 1 is red again
    const double s = color::clamp01(saturation);
    const double v = color::clamp01(brightness);
    h *= 6;
    // A tiny negative hue can round to exactly 1 when wrapped, which makes h 6; the remainder
    // sends it back to sector 0, red.
    const int sector = static_cast<int>(std::floor(h)) % 6;
    const double f = h - std::floor(h);
    // Within a sector one component stays at v, one at the minimum p, and the third falls (q) or
    // rises (t) with f. Hue 0.25 at full saturation and brightness gives h = 1.5, sector 1, f =
    // 0.5, so (0.5, 1, 0).
    const double p = v * (1 - s);
    const double q = v * (1 - s * f);
    const double t = v * (1 - s * (1 - f));
    switch (sector) {
        case 0: return {v, t, p, alpha};
        case 1: return {q, v, p, alpha};
        case 2: return {p, v, t, alpha};
        case 3: return {p, q, v, alpha};
        case 4: return {t, p, v, alpha};
        default: return {v, p, q, alpha};
    }
}

Color Color::dynamic(const Color& light, const Color& dark) {
    // Each side is resolved first, so dynamic colours can be nested: only the light side of light
    // and the dark side of dark are kept.
    Color c = light.resolved(InterfaceStyle::light);
    const Color d = dark.resolved(InterfaceStyle::dark);
    c.hasDark_ = true;
    c.dr_ = d.r_;
    c.dg_ = d.g_;
    c.db_ = d.b_;
    c.da_ = d.a_;
    return c;
}

Color Color::label() {
    return dynamic(black(), white());
}

Color Color::secondaryLabel() {
    return dynamic(Color(60 / 255.0, 60 / 255.0, 67 / 255.0, 0.6), Color(235 / 255.0, 235 / 255.0, 245 / 255.0, 0.6));
}

Color Color::tertiaryLabel() {
    return dynamic(Color(60 / 255.0, 60 / 255.0, 67 / 255.0, 0.3), Color(235 / 255.0, 235 / 255.0, 245 / 255.0, 0.3));
}

Color Color::systemBackground() {
    return dynamic(white(), black());
}

Color Color::separator(bool highContrast) {
    const double light = highContrast ? 0.6 : 0.29, dark = highContrast ? 0.9 : 0.6;
    return dynamic(Color(60 / 255.0, 60 / 255.0, 67 / 255.0, light), Color(84 / 255.0, 84 / 255.0, 88 / 255.0, dark));
}

Color Color::tertiarySystemBackground() {
    return dynamic(white(), Color(44 / 255.0, 44 / 255.0, 46 / 255.0, 1));
}

std::optional<Color> Color::named(std::string_view name) {
    auto c = ColorCatalog::shared().find(name);
    if (!c) {
        foundation::logOnce("gfx.color." + std::string(name),
                            "Missing colour \"" + std::string(name) + "\" in the colour catalogue");
    }
    return c;
}

// Replaces the alpha of both appearances, so secondaryLabel() with 0.5 is at 0.5 in light and dark
// alike.
Color Color::withAlphaComponent(double alpha) const {
    Color c = *this;
    c.a_ = color::clamp01(alpha);
    // A plain colour's dark fields must stay 0, since operator== compares them too.
    if (c.hasDark_) c.da_ = c.a_;
    return c;
}

Color Color::resolved(InterfaceStyle style) const {
    if (!hasDark_ || style == InterfaceStyle::light) {
        Color c = *this;
        c.hasDark_ = false;
        // Clearing the dark fields makes the result equal to a plain colour with the same
        // components: label() resolved for light equals black().
        c.dr_ = c.dg_ = c.db_ = c.da_ = 0;
        return c;
    }
    return Color(dr_, dg_, db_, da_);
}

Color Color::resolved() const {
    return resolved(currentStyle());
}

bool Color::getRed(double* red, double* green, double* blue, double* alpha) const {
    const Color c = resolved();
    if (red) *red = c.r_;
    if (green) *green = c.g_;
    if (blue) *blue = c.b_;
    if (alpha) *alpha = c.a_;
    return true;
}

bool Color::getWhite(double* white, double* alpha) const {
    const Color c = resolved();
    // The weights add up to 1, so a grey gives back its own level, while pure green gives 0.7152.
    if (white) *white = 0.2126 * c.r_ + 0.7152 * c.g_ + 0.0722 * c.b_;
    if (alpha) *alpha = c.a_;
    return true;
}

bool Color::getHue(double* hue, double* saturation, double* brightness, double* alpha) const {
    const Color c = resolved();
    const double mx = std::max({c.r_, c.g_, c.b_});
    const double mn = std::min({c.r_, c.g_, c.b_});
    const double delta = mx - mn;
    double h = 0;
    // Greys have no hue: delta is 0, the division is skipped, and hue and saturation come out as
    // 0.
    if (delta > 0) {
        if (mx == c.r_) h = (c.g_ - c.b_) / delta;
        else if (mx == c.g_) h = 2 + (c.b_ - c.r_) / delta;
        else h = 4 + (c.r_ - c.g_) / delta;
        h /= 6;
        // Hues between magenta and red come out negative first: (1, 0, 0.5) gives -0.5 / 6, which
        // wraps to about 0.917.
        if (h < 0) h += 1;
    }
    if (hue) *hue = h;
    if (saturation) *saturation = mx > 0 ? delta / mx : 0;
    if (brightness) *brightness = mx;
    if (alpha) *alpha = c.a_;
    return true;
}

void Color::setFill() const {
    if (auto ctx = currentContext()) ctx->setFillColor(resolved());
}

void Color::setStroke() const {
    if (auto ctx = currentContext()) ctx->setStrokeColor(resolved());
}

void Color::set() const {
    if (auto ctx = currentContext()) {
        ctx->setFillColor(resolved());
        ctx->setStrokeColor(resolved());
    }
}

// Compares what is stored, not what is seen: dynamic(black(), black()) differs from black()
// although both look the same in either style.
bool operator==(const Color& l, const Color& r) {
    return l.r_ == r.r_ && l.g_ == r.g_ && l.b_ == r.b_ && l.a_ == r.a_ && l.hasDark_ == r.hasDark_ &&
           l.dr_ == r.dr_ && l.dg_ == r.dg_ && l.db_ == r.db_ && l.da_ == r.da_;
}

InterfaceStyle Color::currentStyle() {
    return color::currentInterfaceStyle;
}

void Color::setCurrentStyle(InterfaceStyle style) {
    color::currentInterfaceStyle = style;
}

std::ostream& operator<<(std::ostream& os, const Color& c) {
    // Both appearances are printed from explicitly resolved copies, so the output doesn't depend
    // on the thread's current style.
    const Color l = c.resolved(InterfaceStyle::light);
    os << "rgba(" << l.red() << ", " << l.green() << ", " << l.blue() << ", " << l.alpha() << ")";
    if (c.isDynamic()) {
        const Color d = c.resolved(InterfaceStyle::dark);
        os << "/dark rgba(" << d.red() << ", " << d.green() << ", " << d.blue() << ", " << d.alpha()
           << ")";
    }
    return os;
}

}  // namespace gfx
