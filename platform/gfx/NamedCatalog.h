#pragma once
// A table of entries by name, read from a file the first time it is used. The colour catalogue,
// the font table, the localisation table and the symbol placeholders are each one of these.
//
// A default file that cannot be read is logged once and leaves the table empty. load() replaces
// every entry, or changes nothing when the file is refused; reset() forgets every change and
// reads the default file again on next use. Thread-safe.

#include "platform/foundation/Log.h"
#include "platform/foundation/Result.h"

#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace gfx {

template <class Entry>
class NamedCatalog {
public:
    using Map = std::map<std::string, Entry, std::less<>>;
    // Reads a file into a table, or refuses the file with the reason.
    using Parser = std::function<foundation::Result<Map>(const std::filesystem::path& path)>;

    // logKey and logPrefix make the one message about a default file that cannot be read:
    // logPrefix followed by the reason.
    NamedCatalog(std::filesystem::path defaultPath, Parser parse, std::string logKey, std::string logPrefix)
        : defaultPath_(std::move(defaultPath)),
          parse_(std::move(parse)),
          logKey_(std::move(logKey)),
          logPrefix_(std::move(logPrefix)) {}

    std::optional<Entry> find(std::string_view name) {
        std::lock_guard lock(mutex_);
        ensureLoaded();
        auto it = entries_.find(name);
        if (it == entries_.end()) return std::nullopt;
        return it->second;
    }

    bool contains(std::string_view name) {
        std::lock_guard lock(mutex_);
        ensureLoaded();
        return entries_.find(name) != entries_.end();
    }

    void set(std::string_view name, Entry entry) {
        std::lock_guard lock(mutex_);
        ensureLoaded();
        entries_.insert_or_assign(std::string(name), std::move(entry));
    }

    // Returns whether there was such an entry.
    bool remove(std::string_view name) {
        std::lock_guard lock(mutex_);
        ensureLoaded();
        auto it = entries_.find(name);
        if (it == entries_.end()) return false;
        entries_.erase(it);
        return true;
    }

    // In the order of the names.
    std::vector<std::string> names() {
        std::lock_guard lock(mutex_);
        ensureLoaded();
        std::vector<std::string> out;
        for (const auto& entry : entries_) out.push_back(entry.first);
        return out;
    }

    foundation::Result<void> load(const std::filesystem::path& path) {
        auto entries = parse_(path);
        if (!entries) return entries.failure();
        std::lock_guard lock(mutex_);
        entries_ = std::move(entries).value();
        loaded_ = true;
        return {};
    }

    void reset() {
        std::lock_guard lock(mutex_);
        entries_.clear();
        loaded_ = false;
    }

private:
    // With mutex_ held.
    void ensureLoaded() {
        if (loaded_) return;
        loaded_ = true;
        if (auto entries = parse_(defaultPath_)) {
            entries_ = std::move(entries).value();
        } else {
            foundation::logOnce(logKey_, logPrefix_ + entries.error());
        }
    }

    const std::filesystem::path defaultPath_;
    const Parser parse_;
    const std::string logKey_;
    const std::string logPrefix_;
    std::mutex mutex_;
    bool loaded_ = false;
    Map entries_;
};

}  // namespace gfx
