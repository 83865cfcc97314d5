/*
 * Parses a JSON file and hands the members of its top-level object to a callback, turning a
 * failure at any step into one message that starts with the path.
 */
#include "platform/gfx/JsonObjectFile.h"

#include "platform/foundation/FileSystem.h"
#include "platform/foundation/JsonReader.h"

#include <nlohmann/json.hpp>

namespace gfx {

foundation::Result<void> JsonObjectFile::read(const std::filesystem::path& path, std::string_view notAnObject,
                                              const EntryReader& readEntry) {
    auto fail = [&](std::string_view message) -> foundation::Result<void> {
        return foundation::fail(path.string() + ": " + std::string(message));
    };
    const auto text = foundation::FileSystem::readText(path);
    if (!text) return fail("cannot be opened");
    const auto parsed = foundation::JsonReader::parse(*text);
    if (!parsed) return fail("not valid JSON: " + parsed.error());
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) return fail(notAnObject);
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        // Members before a refused one have already been handed over; readTable copes by dropping
        // its partly filled table.
        if (auto taken = readEntry(it.key(), it.value()); !taken) return fail(taken.error());
    }
    return {};
}

}  // namespace gfx
