#include "platform/gfx/JsonObjectFile.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/JsonReader.h"

#include <nlohmann/json.hpp>

namespace gfx {

bool JsonObjectFile::read(const std::filesystem::path& path, std::string_view notAnObject,
                          const EntryReader& readEntry, std::string* error) {
    auto fail = [&](std::string_view message) {
        if (error) *error = path.string() + ": " + std::string(message);
        return false;
    };
    const auto text = foundation::FileSystem::readText(path);
    if (!text) return fail("cannot be opened");
    std::string reason;
    const auto parsed = foundation::JsonReader::parse(*text, &reason);
    if (!parsed) return fail("not valid JSON: " + reason);
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) return fail(notAnObject);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        std::string why;
        if (!readEntry(it.key(), it.value(), &why)) return fail(why);
    }
    return true;
}

}  // namespace gfx
