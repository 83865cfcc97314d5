#pragma once
// The font table: font names ("SofiaSans-Regular_Bold") mapped to the family, weight and style of
// the installed font files, read from fonts.json in the resource folder on first use.
// Thread-safe; tests may add and remove entries and reset the table.
//
// The file is one JSON object from font name to {"family": string, "weight": 100...900,
// "style": "normal" | "italic"}.

#include "platform/gfx/NamedCatalog.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace gfx {

struct FontFace {
    std::string family;
    int weight = 400;
    bool italic = false;
    friend bool operator==(const FontFace&, const FontFace&) = default;
};

class FontCatalog {
public:
    static FontCatalog& shared();
    // ORVELA_RESOURCE_DIR "/fonts.json".
    static std::filesystem::path defaultPath();

    std::optional<FontFace> find(std::string_view name);
    void set(std::string_view name, const FontFace& face);
    bool remove(std::string_view name);
    std::vector<std::string> names();

    // Replaces every entry with those of the file; on failure nothing changes.
    foundation::Result<void> load(const std::filesystem::path& path);
    // Forgets every change and reads defaultPath() again on next use.
    void reset();

private:
    using Map = NamedCatalog<FontFace>::Map;
    static foundation::Result<Map> parseFile(const std::filesystem::path& path);
    NamedCatalog<FontFace> faces_{defaultPath(), &FontCatalog::parseFile, "gfx.fonts.load",
                                  "Font table not loaded: "};
};

}  // namespace gfx
