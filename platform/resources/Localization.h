#pragma once
// The localisation table: user-facing text looked up by key. The English table is read from
// localization/en.json in the resource folder on first use (one JSON object from key to text).
// A key the table lacks returns the key itself, as the platform's lookup does. Thread-safe.

#include "platform/gfx/NamedCatalog.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace resources {

class Localization {
public:
    static Localization& shared();
    // ORVELA_RESOURCE_DIR "/localization/en.json".
    static std::filesystem::path defaultPath();

    // The text of the key, or the key when the table has none.
    std::string lookup(std::string_view key);
    bool contains(std::string_view key);
    std::vector<std::string> keys();

    void set(std::string_view key, std::string_view value);
    bool remove(std::string_view key);
    // Replaces the table with the file's; on failure nothing changes.
    foundation::Result<void> load(const std::filesystem::path& path);
    // Forgets every change and reads defaultPath() again on next use.
    void reset();

private:
    using Map = gfx::NamedCatalog<std::string>::Map;
    static foundation::Result<Map> parseFile(const std::filesystem::path& path);
    gfx::NamedCatalog<std::string> table_{defaultPath(), &Localization::parseFile, "resources.localization.load",
                                          "Localisation table not loaded: "};
};

// The localised text of a key. The comment says where the text appears, for translators; it does
// not take part in the lookup.
std::string localizedString(std::string_view key, std::string_view comment = {});

}  // namespace resources
