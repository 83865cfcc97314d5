// The file behind one settings suite: a JSON object of key to value.
//
// Values that JSON cannot hold are tagged as one-member objects: {"$bytes": "<base64>"},
// {"$date": <seconds since 1970>}, {"$double": "nan" | "inf" | "-inf"} for non-finite numbers,
// {"$string": "<base64>"} for text that is not valid UTF-8, and {"$dictionary": {...}} around a
// dictionary whose only key starts with "$", so that it is not taken for a tag.
#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/Value.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace defaults {

class SuiteFile {
public:
    explicit SuiteFile(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    // Reads the suite. A missing file is an empty suite. A file that cannot be read or decoded, or
    // one larger than kMostBytes, is moved aside (renamed with a ".corrupt" suffix) with a
    // warning, and the suite starts empty. Temporary files left by an interrupted write are
    // removed.
    foundation::ValueDictionary load() const;

    // The largest file read as a suite. Settings take a few hundred bytes; a file far beyond that
    // is not settings, and reading it (and writing it again at every change) would hold up the
    // launch.
    static constexpr std::uintmax_t kMostBytes = 2 * 1024 * 1024;

    // Writes the suite atomically: a temporary file in the same folder, flushed to the disk, then
    // renamed over the old file. On failure the old file is left as it was, the failure is logged,
    // and false is returned.
    bool save(const foundation::ValueDictionary& values) const;

    static std::string encode(const foundation::ValueDictionary& values);
    // Fails, with the reason, when the text is not a suite.
    static foundation::Result<foundation::ValueDictionary> decode(std::string_view text);

private:
    void moveAside(const std::string& reason) const;
    void removeStaleTemporaries() const;

    std::filesystem::path path_;
};

}  // namespace defaults
