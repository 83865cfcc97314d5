#pragma once
// The application's named colours: a light and a dark value per name, read from colors.json in
// the resource folder the first time a name is asked for. Thread-safe. Tests may add, replace and
// remove entries, and reload the file to undo their changes.
//
// The file is one JSON object from name to value, a value being either a colour string used in
// both styles or an object {"light": colour, "dark": colour} ("dark" may be left out). A colour
// string is "#RRGGBB" or "#RRGGBBAA".

#include "platform/gfx/Color.h"
#include "platform/gfx/NamedCatalog.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

class ColorCatalog {
public:
    // The catalogue Color::named reads, loaded lazily from defaultPath().
    static ColorCatalog& shared();
    // ORVELA_RESOURCE_DIR "/colors.json".
    static std::filesystem::path defaultPath();

    // The colour of that name (dynamic when its light and dark values differ), or nothing.
    std::optional<Color> find(std::string_view name);
    void set(std::string_view name, const Color& color);
    // Returns whether there was such an entry.
    bool remove(std::string_view name);
    std::vector<std::string> names();

    // Replaces every entry with those of the file. On failure the catalogue is left as it was
    // and the reason is returned in error.
    bool load(const std::filesystem::path& path, std::string* error = nullptr);
    // Forgets every change and reads defaultPath() again on next use.
    void reset();

    // Parses "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> parseHex(std::string_view text);

private:
    using Map = NamedCatalog<Color>::Map;
    static bool parseFile(const std::filesystem::path& path, Map* out, std::string* error);
    NamedCatalog<Color> colors_{defaultPath(), &ColorCatalog::parseFile, "gfx.colors.load",
                                "Colour catalogue not loaded: "};
};

}  // namespace gfx
