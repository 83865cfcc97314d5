#pragma once
// The application's JSON tables (colours, fonts, localised text, symbols) are files holding one
// JSON object whose members are the entries, by name. This reads such a file and hands each
// member to the table's own entry reader, with the same messages for every table.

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
    // Takes in one member; returns false, with the reason (naming the entry) in why, to refuse it.
    using EntryReader = std::function<bool(const std::string& key, const nlohmann::json& value, std::string* why)>;

    // Reads the file and passes its members to readEntry in the order of their keys. Fails at
    // the first problem, with "<path>: <reason>" in error: the file cannot be opened, is not
    // valid JSON, is not an object (the reason is then notAnObject), or an entry is refused.
    static bool read(const std::filesystem::path& path, std::string_view notAnObject,
                     const EntryReader& readEntry, std::string* error = nullptr);

    // Reads the file into a table by name. out is replaced only when every entry is taken in.
    template <class Entry>
    using EntryParser = std::function<std::optional<Entry>(const std::string& key, const nlohmann::json& value,
                                                           std::string* why)>;
    template <class Entry>
    static bool readTable(const std::filesystem::path& path, std::string_view notAnObject,
                          const EntryParser<Entry>& parseEntry, std::map<std::string, Entry, std::less<>>* out,
                          std::string* error = nullptr) {
        std::map<std::string, Entry, std::less<>> table;
        const bool complete = read(
            path, notAnObject,
            [&](const std::string& key, const nlohmann::json& value, std::string* why) {
                auto entry = parseEntry(key, value, why);
                if (!entry) return false;
                table.emplace(key, std::move(*entry));
                return true;
            },
            error);
        if (!complete) return false;
        *out = std::move(table);
        return true;
    }
};

}  // namespace gfx
