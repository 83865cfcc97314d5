/*
 * Keeps settings in memory, with registered defaults behind them, and writes the whole suite to
 * its file after each change. A process-wide registry hands out one shared object per suite name,
 * while open() makes objects outside it. Reads go through object(), which prefers stored values to
 * registered ones. Changes raise a version number under mutex_ and then call persist(), which
 * saves a snapshot under writeMutex_ and skips versions already saved.
 */
#include "platform/defaults/UserDefaults.h"

#include <map>
#include <stdexcept>
#include <utility>

namespace defaults {

namespace user_defaults {

using foundation::Value;

// The storage folder and the suites opened from it, shared by the whole process.
struct Registry {
    // Guards both the folder and the map.
    std::mutex mutex;
    std::filesystem::path folder;
    std::map<std::string, std::shared_ptr<UserDefaults>, std::less<>> suites;
};

// Never destroyed, so that a queue still at work while the process exits can reach its settings.
Registry& registry() {
    static Registry* const instance = std::make_unique<Registry>().release();
    return *instance;
}

// The name becomes a file name in the storage folder, so it must not lead elsewhere: a slash, a
// leading dot (which covers "..") and a null character are refused. The limit is in bytes; with
// ".json" and the temporary suffix, 200 grows to 216, below the usual limit of 255.
void checkSuiteName(const std::string& name) {
    const bool valid = !name.empty() && name.size() <= 200 && name.front() != '.' &&
                       name.find('/') == std::string::npos && name.find('\0') == std::string::npos;
    if (!valid) {
        throw std::invalid_argument("'" + name + "' cannot name a settings suite");
    }
}

}  // namespace user_defaults

void UserDefaults::setStorageFolder(std::filesystem::path folder) {
    std::map<std::string, std::shared_ptr<UserDefaults>, std::less<>> previous;
    {
        user_defaults::Registry& r = user_defaults::registry();
        std::lock_guard lock(r.mutex);
        r.folder = std::move(folder);
        // Later calls to suite() open new objects in the new folder. Callers who still hold an old
        // one go on using its old file.
        previous.swap(r.suites);
    }
    // Anything an earlier failed write left unsaved gets one more chance before it is let go.
    for (auto& [name, suite] : previous) {
        // Runs after the registry lock is released, so slow disk writes do not block other threads
        // asking for a suite.
        suite->synchronize();
    }
}

std::filesystem::path UserDefaults::storageFolder() {
    user_defaults::Registry& r = user_defaults::registry();
    std::lock_guard lock(r.mutex);
    return r.folder;
}

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    return suite(std::string(kStandardSuiteName));
}

std::shared_ptr<UserDefaults> UserDefaults::suite(const std::string& name) {
    user_defaults::checkSuiteName(name);
    user_defaults::Registry& r = user_defaults::registry();
    std::lock_guard lock(r.mutex);
    // Also applies to standard(), which comes through here.
    if (r.folder.empty()) {
        throw std::logic_error("settings suite '" + name + "' asked for before a storage folder was set");
    }
    auto& entry = r.suites[name];
    if (!entry) {
        // The constructor reads the file with the registry locked, so two threads asking for the
        // same name get one object and one load. If it throws, the empty entry stays and the next
        // call tries again.
        entry = std::make_shared<UserDefaults>(name, r.folder / (name + ".json"));
    }
    return entry;
}

std::shared_ptr<UserDefaults> UserDefaults::open(std::string name, std::filesystem::path file) {
    return std::make_shared<UserDefaults>(std::move(name), std::move(file));
}

// load() runs on file_, so file_ has to be declared before values_ in the class: members are
// initialised in that order.
UserDefaults::UserDefaults(std::string name, std::filesystem::path file)
    : name_(std::move(name)), file_(std::move(file)), values_(file_.load()) {}

// Returns a copy made under the lock, so the caller's value is unaffected by later changes.
std::optional<foundation::Value> UserDefaults::object(std::string_view key) const {
    std::lock_guard lock(mutex_);
    if (const foundation::Value* stored = values_.find(key)) {
        return *stored;
    }
    if (const foundation::Value* registered = registered_.find(key)) {
        return *registered;
    }
    return std::nullopt;
}

// Like the other typed getters, converts whichever value object() found. If a stored value does
// not convert, the result is empty; the registered default is not tried.
std::optional<bool> UserDefaults::boolValue(std::string_view key) const {
    const auto value = object(key);
    return value ? value->boolValue() : std::nullopt;
}

std::optional<std::int64_t> UserDefaults::intValue(std::string_view key) const {
    const auto value = object(key);
    return value ? value->intValue() : std::nullopt;
}

std::optional<double> UserDefaults::doubleValue(std::string_view key) const {
    const auto value = object(key);
    return value ? value->doubleValue() : std::nullopt;
}

std::optional<std::string> UserDefaults::stringValue(std::string_view key) const {
    const auto value = object(key);
    return value ? value->stringValue() : std::nullopt;
}

std::optional<foundation::Bytes> UserDefaults::bytesValue(std::string_view key) const {
    const auto value = object(key);
    return value ? value->bytesValue() : std::nullopt;
}

std::optional<foundation::Date> UserDefaults::dateValue(std::string_view key) const {
    const auto value = object(key);
    return value ? value->dateValue() : std::nullopt;
}

std::optional<foundation::ValueArray> UserDefaults::arrayValue(std::string_view key) const {
    const auto value = object(key);
    return value ? value->arrayValue() : std::nullopt;
}

std::optional<foundation::ValueDictionary> UserDefaults::dictionaryValue(std::string_view key) const {
    const auto value = object(key);
    return value ? value->dictionaryValue() : std::nullopt;
}

void UserDefaults::set(foundation::Value value, std::string_view key) {
    if (value.isNull()) {
        removeObject(key);
        return;
    }
    {
        std::lock_guard lock(mutex_);
        values_.set(std::string(key), std::move(value));
        ++version_;
    }
    // Called with mutex_ released, because persist() takes writeMutex_ first and mutex_ second. A
    // failed save is not reported here, but the change stays in memory and the next persist()
    // tries again.
    persist();
}

void UserDefaults::removeObject(std::string_view key) {
    {
        std::lock_guard lock(mutex_);
        // Removing an absent key leaves the version alone and causes no write.
        if (!values_.remove(key)) {
            return;
        }
        ++version_;
    }
    persist();
}

// Merges into the earlier defaults, and a null withdraws one. The version is not raised, so
// defaults never reach the file.
void UserDefaults::registerDefaults(const foundation::ValueDictionary& registered) {
    std::lock_guard lock(mutex_);
    for (const auto& [key, value] : registered) {
        if (value.isNull()) {
            registered_.remove(key);
        } else {
            registered_.set(key, value);
        }
    }
}

bool UserDefaults::synchronize() {
    return persist();
}

bool UserDefaults::persist() {
    std::lock_guard writing(writeMutex_);
    foundation::ValueDictionary snapshot;
    std::uint64_t version = 0;
    {
        std::lock_guard lock(mutex_);
        // Lets waiting writers share one save: if versions 5 and 6 are set before the first writer
        // takes its snapshot, it saves 6, and the second finds nothing left to do.
        if (savedVersion_ == version_) {
            return true;
        }
        snapshot = values_;
        version = version_;
    }
    // mutex_ is free during the disk write, so reads and changes go on; writeMutex_ keeps an older
    // snapshot from landing after a newer one.
    const bool saved = file_.save(snapshot);
    if (saved) {
        std::lock_guard lock(mutex_);
        // Records the version of the snapshot, not the current version_, so a change made during
        // the save still counts as unsaved.
        savedVersion_ = version;
    }
    return saved;
}

}  // namespace defaults
