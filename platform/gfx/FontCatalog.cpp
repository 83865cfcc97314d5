#include "platform/gfx/FontCatalog.h"

#include "platform/foundation/Log.h"

#include <nlohmann/json.hpp>

#include <fstream>

namespace gfx {

FontCatalog& FontCatalog::shared() {
    static FontCatalog catalog;
    return catalog;
}

std::filesystem::path FontCatalog::defaultPath() {
    return std::filesystem::path(ORVELA_RESOURCE_DIR) / "fonts.json";
}

bool FontCatalog::parseFile(const std::filesystem::path& path, Map* out, std::string* error) {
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
    if (!doc.is_object()) return fail("expected an object of font names");
    Map faces;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        const std::string where = "font \"" + it.key() + "\": ";
        if (!v.is_object() || !v.contains("family") || !v["family"].is_string() || v["family"].get<std::string>().empty())
            return fail(where + "expected an object with a \"family\"");
        FontFace face;
        face.family = v["family"].get<std::string>();
        if (v.contains("weight")) {
            if (!v["weight"].is_number_integer()) return fail(where + "the weight is not a whole number");
            face.weight = v["weight"].get<int>();
            if (face.weight < 1 || face.weight > 1000) return fail(where + "the weight lies outside 1...1000");
        }
        if (v.contains("style")) {
            const auto style = v["style"].is_string() ? v["style"].get<std::string>() : std::string();
            if (style != "normal" && style != "italic") return fail(where + "the style is neither \"normal\" nor \"italic\"");
            face.italic = style == "italic";
        }
        faces.emplace(it.key(), face);
    }
    *out = std::move(faces);
    return true;
}

bool FontCatalog::load(const std::filesystem::path& path, std::string* error) {
    Map faces;
    if (!parseFile(path, &faces, error)) return false;
    std::lock_guard lock(mutex_);
    faces_ = std::move(faces);
    loaded_ = true;
    return true;
}

void FontCatalog::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    std::string error;
    if (!parseFile(defaultPath(), &faces_, &error))
        foundation::logOnce("gfx.fonts.load", "Font table not loaded: " + error);
}

std::optional<FontFace> FontCatalog::find(std::string_view name) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    auto it = faces_.find(name);
    if (it == faces_.end()) return std::nullopt;
    return it->second;
}

void FontCatalog::set(std::string_view name, const FontFace& face) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    faces_.insert_or_assign(std::string(name), face);
}

bool FontCatalog::remove(std::string_view name) {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    auto it = faces_.find(name);
    if (it == faces_.end()) return false;
    faces_.erase(it);
    return true;
}

std::vector<std::string> FontCatalog::names() {
    std::lock_guard lock(mutex_);
    ensureLoaded();
    std::vector<std::string> out;
    for (const auto& [name, face] : faces_) out.push_back(name);
    return out;
}

void FontCatalog::reset() {
    std::lock_guard lock(mutex_);
    faces_.clear();
    loaded_ = false;
}

}  // namespace gfx
