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

std::optional<Color> ColorCatalog::parseHex(std::string_view text) {
    if (text.empty() || text.front() != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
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
std::optional<Color> parsePair(const nlohmann::json& value, std::string* why) {
    if (value.is_string()) {
        auto c = ColorCatalog::parseHex(value.get<std::string>());
        if (!c) *why = "not a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
        return c;
    }
    if (value.is_object() && value.contains("light") && value["light"].is_string()) {
        auto light = ColorCatalog::parseHex(value["light"].get<std::string>());
        if (!light) {
            *why = "its light value is not a colour";
            return std::nullopt;
        }
        if (!value.contains("dark")) return light;
        if (!value["dark"].is_string()) {
            *why = "its dark value is not a colour";
            return std::nullopt;
        }
        auto dark = ColorCatalog::parseHex(value["dark"].get<std::string>());
        if (!dark) {
            *why = "its dark value is not a colour";
            return std::nullopt;
        }
        if (*dark == *light) return light;
        return Color::dynamic(*light, *dark);
    }
    *why = "expected a colour string or an object with \"light\" and \"dark\"";
    return std::nullopt;
}

}  // namespace color_catalog

bool ColorCatalog::parseFile(const std::filesystem::path& path, Map* out, std::string* error) {
    return JsonObjectFile::readTable<Entry>(
        path, "expected an object of colour names",
        [](const std::string& name, const nlohmann::json& value, std::string* why) -> std::optional<Entry> {
            auto c = color_catalog::parsePair(value, why);
            if (!c) {
                *why = "colour \"" + name + "\": " + *why;
                return std::nullopt;
            }
            Entry entry{*c, std::nullopt};
            if (value.is_object() && value.contains("highContrast")) {
                entry.highContrast = color_catalog::parsePair(value["highContrast"], why);
                if (!entry.highContrast) {
                    *why = "colour \"" + name + "\": its high-contrast value: " + *why;
                    return std::nullopt;
                }
            }
            return entry;
        },
        out, error);
}

bool ColorCatalog::load(const std::filesystem::path& path, std::string* error) {
    return colors_.load(path, error);
}

std::optional<Color> ColorCatalog::find(std::string_view name) {
    auto entry = colors_.find(name);
    if (!entry) return std::nullopt;
    if (entry->highContrast && color_catalog::currentContrast == ColorContrast::high) return entry->highContrast;
    return entry->color;
}

void ColorCatalog::set(std::string_view name, const Color& color) {
    colors_.set(name, Entry{color, std::nullopt});
}

void ColorCatalog::set(std::string_view name, const Color& color, const Color& highContrast) {
    colors_.set(name, Entry{color, highContrast});
}

ColorContrast ColorCatalog::currentContrast() {
    return color_catalog::currentContrast;
}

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
