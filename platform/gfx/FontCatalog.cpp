/*
 * Turns the JSON font table into FontFace entries and answers lookups by font name. The storage,
 * the lazy loading and the lookups belong to the NamedCatalog member, to which the public methods
 * forward; what is particular to fonts is parseFile(), which the catalogue is given as its parser
 * and which checks entries one by one through parseFace().
 */
#include "platform/gfx/FontCatalog.h"

#include "platform/gfx/JsonObjectFile.h"

#include <nlohmann/json.hpp>

#include <cstdint>

namespace gfx {

FontCatalog& FontCatalog::shared() {
    static FontCatalog catalog;
    return catalog;
}

std::filesystem::path FontCatalog::defaultPath() {
    return std::filesystem::path(ORVELA_RESOURCE_DIR) / "fonts.json";
}

namespace font_catalog {

// Reads one entry of the table; nothing, with the reason, for an entry that is not a font face.
foundation::Result<FontFace> parseFace(const nlohmann::json& v) {
    auto refuse = [](const char* reason) -> foundation::Result<FontFace> { return foundation::fail(reason); };
    // The order of the tests matters: indexing a const JSON object by a key it lacks is not
    // allowed, so contains() comes first.
    if (!v.is_object() || !v.contains("family") || !v["family"].is_string() || v["family"].get<std::string>().empty()) {
        return refuse("expected an object with a \"family\"");
    }
    FontFace face;
    face.family = v["family"].get<std::string>();
    // A missing weight leaves the face at 400, and a missing style leaves it upright.
    if (v.contains("weight")) {
        if (!v["weight"].is_number_integer()) return refuse("the weight is not a whole number");
        // Read wide, so that a number beyond int cannot wrap into the range.
        const auto weight = v["weight"].get<std::int64_t>();
        // For example 4294967696 would become 400 if cut to 32 bits; read wide, it is refused.
        if (weight < 1 || weight > 1000) return refuse("the weight lies outside 1...1000");
        face.weight = static_cast<int>(weight);
    }
    if (v.contains("style")) {
        // A style that is not a string becomes an empty one, which the next line refuses.
        const auto style = v["style"].is_string() ? v["style"].get<std::string>() : std::string();
        if (style != "normal" && style != "italic") return refuse("the style is neither \"normal\" nor \"italic\"");
        face.italic = style == "italic";
    }
    return face;
}

}  // namespace font_catalog

foundation::Result<FontCatalog::Map> FontCatalog::parseFile(const std::filesystem::path& path) {
    return JsonObjectFile::readTable<FontFace>(
        path, "expected an object of font names",
        [](const std::string& name, const nlohmann::json& value) -> foundation::Result<FontFace> {
            // The font's name is put before the reason, so that the message tells which entry of
            // the table to mend.
            auto face = font_catalog::parseFace(value);
            if (!face) return foundation::fail("font \"" + name + "\": " + face.error());
            return face;
        });
}

foundation::Result<void> FontCatalog::load(const std::filesystem::path& path) {
    return faces_.load(path);
}

std::optional<FontFace> FontCatalog::find(std::string_view name) {
    return faces_.find(name);
}

void FontCatalog::set(std::string_view name, const FontFace& face) {
    faces_.set(name, face);
}

bool FontCatalog::remove(std::string_view name) {
    return faces_.remove(name);
}

std::vector<std::string> FontCatalog::names() {
    return faces_.names();
}

void FontCatalog::reset() {
    faces_.reset();
}

}  // namespace gfx
