#pragma once
// The application's JSON tables (colours, fonts, localised text, symbols) are files holding one
// JSON object whose members are the entries, by name. This reads such a file and hands each
// member to the table's own entry reader, with the same messages for every table.

#include "platform/foundation/Result.h"

#include <nlohmann/json_fwd.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace gfx {

class JsonObjectFile {
public:
    // Takes in one member, or refuses it with the reason (naming the entry).
    using EntryReader = std::function<foundation::Result<void>(const std::string& key, const nlohmann::json& value)>;

    // Reads the file and passes its members to readEntry in the order of their keys. Fails at
    // the first problem, with "<path>: <reason>": the file cannot be opened, is not valid JSON,
    // is not an object (the reason is then notAnObject), or an entry is refused.
    static foundation::Result<void> read(const std::filesystem::path& path, std::string_view notAnObject,
                                         const EntryReader& readEntry);

    // Reads the file into a table by name, complete or not at all.
    template <class Entry>
    using EntryParser = std::function<foundation::Result<Entry>(const std::string& key, const nlohmann::json& value)>;
    template <class Entry>
    using Table = std::map<std::string, Entry, std::less<>>;
    template <class Entry>
    static foundation::Result<Table<Entry>> readTable(const std::filesystem::path& path, std::string_view notAnObject,
                                                      const EntryParser<Entry>& parseEntry) {
        Table<Entry> table;
        auto complete = read(path, notAnObject,
                             [&](const std::string& key, const nlohmann::json& value) -> foundation::Result<void> {
                                 auto entry = parseEntry(key, value);
                                 if (!entry) return entry.failure();
                                 table.emplace(key, std::move(entry).value());
                                 return {};
                             });
        if (!complete) return complete.failure();
        return table;
    }
};

}  // namespace gfx
