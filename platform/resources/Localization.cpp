/*
 * Puts the text table behind one shared object. The calls pass straight to a named catalogue,
 * which is given parseFile() as its reader, so the rules for a valid file are here while storage
 * and loading are the catalogue's. localizedString() is the short way in and uses the shared
 * table.
 */
#include "platform/resources/Localization.h"

#include "platform/gfx/JsonObjectFile.h"

#include <nlohmann/json.hpp>

namespace resources {

Localization& Localization::shared() {
    // Built on the first call; the language guarantees that this happens once even when threads
    // race.
    static Localization table;
    return table;
}

std::filesystem::path Localization::defaultPath() {
    return std::filesystem::path(ORVELA_RESOURCE_DIR) / "localization" / "en.json";
}

foundation::Result<Localization::Map> Localization::parseFile(const std::filesystem::path& path) {
    return gfx::JsonObjectFile::readTable<std::string>(
        path, "expected an object from key to text",
        [](const std::string& key, const nlohmann::json& value) -> foundation::Result<std::string> {
            // Numbers, lists and null are not converted to text: they are refused with the key
            // named.
            if (value.is_string()) return value.get<std::string>();
            return foundation::fail("the text of \"" + key + "\" is not a string");
        });
}

foundation::Result<void> Localization::load(const std::filesystem::path& path) {
    return table_.load(path);
}

std::string Localization::lookup(std::string_view key) {
    // A missing key shows up as itself in the interface instead of leaving a blank.
    return table_.find(key).value_or(std::string(key));
}

bool Localization::contains(std::string_view key) {
    return table_.contains(key);
}

std::vector<std::string> Localization::keys() {
    return table_.names();
}

void Localization::set(std::string_view key, std::string_view value) {
    table_.set(key, std::string(value));
}

bool Localization::remove(std::string_view key) {
    return table_.remove(key);
}

void Localization::reset() {
    table_.reset();
}

std::string localizedString(std::string_view key, std::string_view) {
    return Localization::shared().lookup(key);
}

}  // namespace resources
