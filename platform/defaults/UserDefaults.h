// The settings store: the standard suite and named suites, each persisted as one JSON file in the
// storage folder, and safe to share between threads.
//
// Reads are typed with the rules of foundation::Value: a value of another type reads as absent.
// A key that was never set reads its registered default, if any. Every change is written to the
// suite's file before the call returns, atomically, so that a crash never loses what was written
// before; concurrent writers from several threads lose nothing.
#pragma once

#include "platform/foundation/NumericConversion.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/defaults/SuiteFile.h"

namespace defaults {

class UserDefaults {
public:
    // The name under which the standard suite is stored ("standard.json"); asking for a suite of
    // this name gives the standard suite.
    static constexpr std::string_view kStandardSuiteName = "standard";

    // Sets the folder that holds the suites' files; the folder is made when first written. Suites
    // opened before keep their files; later calls to standard() and suite() read afresh from the
    // new folder (the same folder again reloads from disk).
    static void setStorageFolder(std::filesystem::path folder);
    static std::filesystem::path storageFolder();

    // The standard suite. Throws std::logic_error when no storage folder has been set.
    static std::shared_ptr<UserDefaults> standard();

    // A named suite; every caller asking for the same name shares one store. Throws
    // std::invalid_argument for a name that cannot be a file name (empty, starting with ".",
    // holding "/" or a NUL, longer than 200 bytes), std::logic_error without a storage folder.
    static std::shared_ptr<UserDefaults> suite(const std::string& name);

    // Opens the suite stored in `file`, outside the shared ones (for tools and tests).
    static std::shared_ptr<UserDefaults> open(std::string name, std::filesystem::path file);

    const std::string& suiteName() const { return name_; }
    const std::filesystem::path& filePath() const { return file_.path(); }

    // The value stored under the key, or its registered default; empty when there is neither.
    std::optional<foundation::Value> object(std::string_view key) const;
    std::optional<bool> boolValue(std::string_view key) const;
    std::optional<std::int64_t> intValue(std::string_view key) const;
    // The stored integer as T; empty as well when it lies outside T's range, so that a number
    // written by hand or by another version never wraps into a different, valid choice.
    template <std::integral T>
    std::optional<T> integerValue(std::string_view key) const {
        const auto value = intValue(key);
        return value ? foundation::exactCast<T>(*value) : std::nullopt;
    }
    std::optional<double> doubleValue(std::string_view key) const;
    std::optional<std::string> stringValue(std::string_view key) const;
    std::optional<foundation::Bytes> bytesValue(std::string_view key) const;
    std::optional<foundation::Date> dateValue(std::string_view key) const;
    std::optional<foundation::ValueArray> arrayValue(std::string_view key) const;
    std::optional<foundation::ValueDictionary> dictionaryValue(std::string_view key) const;

    // Stores the value under the key; a null value removes the key.
    void set(foundation::Value value, std::string_view key);
    void removeObject(std::string_view key);

    // Values read for keys that were never set. Kept in memory only; later registrations of a key
    // replace earlier ones.
    void registerDefaults(const foundation::ValueDictionary& registered);

    // Writes whatever an earlier failed write left unsaved. Returns whether the file now holds
    // every change.
    bool synchronize();

    UserDefaults(std::string name, std::filesystem::path file);
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

private:
    // Writes the current values unless a later writer already has.
    bool persist();

    const std::string name_;
    const SuiteFile file_;

    mutable std::mutex mutex_;
    foundation::ValueDictionary values_;
    foundation::ValueDictionary registered_;
    std::uint64_t version_ = 0;
    std::uint64_t savedVersion_ = 0;

    // Held while a file is written, so that writes reach the disk one at a time.
    std::mutex writeMutex_;
};

}  // namespace defaults
