#pragma once
// A file staged for one share: a fresh folder of its own inside the process's temporary folder,
// and the file in it under a safe name. Nothing is ever written over: the folder is new, and the
// writers refuse an existing file. remove() deletes that file and that folder, never anything
// else, so a share cannot take another share's file, or any other file, with it.

#include "platform/foundation/Result.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {
class Date;
}

class TemporaryShareFile {
public:
    // The last path component of `name`, without NUL characters; an empty name, "." or ".."
    // gives `fallback`.
    static std::string safeBaseName(std::string_view name, std::string_view fallback);
    // A new folder under `base` (the process's temporary folder when empty) for a file named
    // safeBaseName(name, fallback). Fails, with the reason, when the folder cannot be made.
    static foundation::Result<TemporaryShareFile> make(std::string_view name, std::string_view fallback,
                                                       const std::filesystem::path& base = {});
    // The name of a video's copy: the local date and time "MMddyyyyHHmmss", then the extension. Two
    // copies made in the same second share the name; each lies in a folder of its own.
    static std::string videoFileName(const foundation::Date& now, std::string_view extension);

    const std::filesystem::path& folder() const { return folder_; }
    const std::filesystem::path& path() const { return path_; }

    // Copies `source` into path() in pieces (a movie is never held whole in memory); the file
    // must not exist yet. A copy that fails part way leaves nothing; the failure says why.
    foundation::Result<void> copyFrom(const std::filesystem::path& source) const;
    // Removes the staged file and its folder (only when empty then). Failures are dropped.
    void remove() const;

private:
    TemporaryShareFile(std::filesystem::path folder, std::filesystem::path path) : folder_(std::move(folder)), path_(std::move(path)) {}

    std::filesystem::path folder_;
    std::filesystem::path path_;
};
