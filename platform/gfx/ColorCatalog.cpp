/*
 * Looks up colours by name in a table of entries, each holding a colour and perhaps a
 * high-contrast variant. parseFile() turns JSON values into entries through parsePair(), which
 * reads its strings with parseHex(). Contrast is chosen in find(), from a per-thread setting,
 * while light or dark stays open in the returned colour until it is resolved.
 */
#include "platform/gfx/ColorCatalog.h"

#include "platform/gfx/JsonObjectFile.h"

#include <nlohmann/json.hpp>

namespace gfx {

ColorCatalog& ColorCatalog::shared() {
    static ColorCatalog catalog;
    return catalog;
}

std::filesystem::path ColorCatalog::defaultPath() {
    return std::filesystem::path(ORVELA_RESOURCE_DIR) / "colors.json";
}

// Takes exactly six or eight hex digits after the '#', in either case; the three-digit shorthand
// is refused. "#FF800040" gives red 1, green 128/255, blue 0 and alpha 64/255.
std::optional<Color> ColorCatalog::parseHex(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Alpha starts at 1 and keeps that value when only six digits are given.
    double c[4] = {0, 0, 0, 1};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        int v = 0;
        for (char ch : text.substr(i * 2, 2)) {
            int d;
            if (ch >= '0' && ch <= '9') d = ch - '0';
            else if (ch >= 'a' && ch <= 'f') d = ch - 'a' + 10;
            else if (ch >= 'A' && ch <= 'F') d = ch - 'A' + 10;
            else return std::nullopt;
            v = v * 16 + d;
        }
        c[i] = v / 255.0;
    }
    return Color(c[0], c[1], c[2], c[3]);
}

namespace color_catalog {

thread_local ColorContrast currentContrast = ColorContrast::normal;

// A colour string, or {"light", "dark"}: the colour of one contrast.
foundation::Result<Color> parsePair(const nlohmann::json& value) {
    if (value.is_string()) {
        auto c = ColorCatalog::parseHex(value.get<std::string>());
        if (!c) return foundation::fail("not a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
        return *c;
    }
    if (value.is_object() && value.contains("light") && value["light"].is_string()) {
        auto light = ColorCatalog::parseHex(value["light"].get<std::string>());
        if (!light) return foundation::fail("its light value is not a colour");
        // Without a dark value the colour is plain and looks the same in both styles.
        if (!value.contains("dark")) return *light;
        if (!value["dark"].is_string()) return foundation::fail("its dark value is not a colour");
        auto dark = ColorCatalog::parseHex(value["dark"].get<std::string>());
        if (!dark) return foundation::fail("its dark value is not a colour");
        // Equal sides collapse into a plain colour, so isDynamic() is false and it compares equal
        // to one written as a single string.
        if (*dark == *light) return *light;
        return Color::dynamic(*light, *dark);
    }
    return foundation::fail("expected a colour string or an object with \"light\" and \"dark\"");
}

}  // namespace color_catalog

// Errors gain context on the way out: the entry's name is put in front, then, for the variant, a
// note that its high-contrast value failed, then parsePair()'s own message.
foundation::Result<ColorCatalog::Map> ColorCatalog::parseFile(const std::filesystem::path& path) {
    return JsonObjectFile::readTable<Entry>(
        path, "expected an object of colour names",
        [](const std::string& name, const nlohmann::json& value) -> foundation::Result<Entry> {
            auto c = color_catalog::parsePair(value);
            if (!c) return foundation::fail("colour \"" + name + "\": " + c.error());
            Entry entry{*c, std::nullopt};
            if (value.is_object() && value.contains("highContrast")) {
                // The variant has the same form as a normal value, so it may be one string or its
                // own light and dark pair.
                auto high = color_catalog::parsePair(value["highContrast"]);
                if (!high) {
                    return foundation::fail("colour \"" + name + "\": its high-contrast value: " + high.error());
                }
                entry.highContrast = *high;
            }
            return entry;
        });
}

foundation::Result<void> ColorCatalog::load(const std::filesystem::path& path) {
    return colors_.load(path);
}

std::optional<Color> ColorCatalog::find(std::string_view name) {
    auto entry = colors_.find(name);
    if (!entry) return std::nullopt;
    // An entry without a variant falls through to its normal colour even under high contrast.
    if (entry->highContrast && color_catalog::currentContrast == ColorContrast::high) return entry->highContrast;
    return entry->color;
}

// Stores no variant, so lookups under either contrast give this colour.
void ColorCatalog::set(std::string_view name, const Color& color) {
    colors_.set(name, Entry{color, std::nullopt});
}

void ColorCatalog::set(std::string_view name, const Color& color, const Color& highContrast) {
    colors_.set(name, Entry{color, highContrast});
}

ColorContrast ColorCatalog::currentContrast() {
    return color_catalog::currentContrast;
}

// Affects later find() calls on this thread only. A colour already returned keeps the contrast it
// was found with and must be looked up again, whereas a change of interface style reaches dynamic
// colours already held.
void ColorCatalog::setCurrentContrast(ColorContrast contrast) {
    color_catalog::currentContrast = contrast;
}

bool ColorCatalog::remove(std::string_view name) {
    return colors_.remove(name);
}

std::vector<std::string> ColorCatalog::names() {
    return colors_.names();
}

void ColorCatalog::reset() {
    colors_.reset();
}

}  // namespace gfx
