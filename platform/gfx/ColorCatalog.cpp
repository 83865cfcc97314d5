#include "platform/gfx/ColorCatalog.h"

#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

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

namespace {

std::optional<Color> parseEntry(const nlohmann::json& value, std::string* why) {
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

}  // namespace

bool ColorCatalog::parseFile(const std::filesystem::path& path, Map* out, std::string* error) {
    auto fail = [&](const std::string& message) {
        if (error) *error = path.string() + ": " + message;
        return false;
    };
    std::ifstream in(path);
    if (!in) return fail("cannot be opened");
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(in);
    } catch (const nlohmann::json::exception& e) {
        return fail(std::string("not valid JSON: ") + e.what());
    }
    if (!doc.is_object()) return fail("expected an object of colour names");
    Map colors;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        std::string why;
        auto c = parseEntry(it.value(), &why);
        if (!c) return fail("colour \"" + it.key() + "\": " + why);
        colors.emplace(it.key(), *c);
    }
    *out = std::move(colors);
    return true;
}

bool ColorCatalog::load(const std::filesystem::path& path, std::string* error) {
    Map colors;
    if (!parseFile(path, &colors, error)) return false;
    std::lock_guard lock(mutex_);
    colors_ = std::move(colors);
    loaded_ = true;
    return true;
}

void ColorCatalog::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    std::string error;
    if (!parseFile(defaultPath(), &colors_, &error))
        foundation::logOnce("gfx.colors.load", "Colour catalogue not loaded: " + error);
}

std::optional<Color> ColorCatalog::find(std::string_view name) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    auto it = colors_.find(name);
    if (it == colors_.end()) return std::nullopt;
    return it->second;
}

void ColorCatalog::set(std::string_view name, const Color& color) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    colors_.insert_or_assign(std::string(name), color);
}

bool ColorCatalog::remove(std::string_view name) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    auto it = colors_.find(name);
    if (it == colors_.end()) return false;
    colors_.erase(it);
    return true;
}

std::vector<std::string> ColorCatalog::names() {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    std::vector<std::string> out;
    for (const auto& [name, color] : colors_) out.push_back(name);
    return out;
}

void ColorCatalog::reset() {
    std::lock_guard lock(mutex_);
    colors_.clear();
    loaded_ = false;
}

}  // namespace gfx
