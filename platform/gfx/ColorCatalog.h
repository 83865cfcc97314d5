#pragma once
// The application's named colours: a light and a dark value per name, and for some names another
// pair for high contrast, read from colors.json in the resource folder the first time a name is
// asked for. Thread-safe. Tests may add, replace and remove entries, and reload the file to undo
// their changes.
//
// The file is one JSON object from name to value, a value being either a colour string used in
// both styles or an object {"light": colour, "dark": colour} ("dark" may be left out). The object
// may add "highContrast", itself a colour string or a {"light", "dark"} object, shown in place of
// the others while the contrast is high. A colour string is "#RRGGBB" or "#RRGGBBAA".
//
// The contrast is chosen when a colour is looked up, in the contrast in force on the calling thread
// (the view's traits while the toolkit lays out, draws or tells of a trait change); the light or
// dark style is chosen later, when the colour is drawn. A colour kept from before a change of
// contrast is therefore looked up again by whoever keeps it.

#include "platform/gfx/Color.h"
#include "platform/gfx/NamedCatalog.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

enum class ColorContrast { normal = 0, high = 1 };

class ColorCatalog {
public:
    // The catalogue Color::named reads, loaded lazily from defaultPath().
    static ColorCatalog& shared();
    // ORVELA_RESOURCE_DIR "/colors.json".
    static std::filesystem::path defaultPath();

    // The colour of that name (dynamic when its light and dark values differ) in the current
    // contrast, or nothing.
    std::optional<Color> find(std::string_view name);
    // An entry that looks the same in both contrasts, or one with its own high-contrast colour.
    void set(std::string_view name, const Color& color);
    void set(std::string_view name, const Color& color, const Color& highContrast);
    // Returns whether there was such an entry.
    bool remove(std::string_view name);
    std::vector<std::string> names();

    // Replaces every entry with those of the file. On failure the catalogue is left as it was
    // and the failure gives the reason.
    foundation::Result<void> load(const std::filesystem::path& path);
    // Forgets every change and reads defaultPath() again on next use.
    void reset();

    // Parses "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> parseHex(std::string_view text);

    // The contrast that find() and Color::named look colours up in, per thread; normal by default.
    static ColorContrast currentContrast();
    static void setCurrentContrast(ColorContrast contrast);

private:
    struct Entry {
        Color color;
        std::optional<Color> highContrast;
    };
    using Map = NamedCatalog<Entry>::Map;
    static foundation::Result<Map> parseFile(const std::filesystem::path& path);
    NamedCatalog<Entry> colors_{defaultPath(), &ColorCatalog::parseFile, "gfx.colors.load",
                                "Colour catalogue not loaded: "};
};

}  // namespace gfx
