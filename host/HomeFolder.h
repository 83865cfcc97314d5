#pragma once
// The folders a run keeps its settings and library in, as the executables make them: a home given
// on the command line must be a folder or a new folder in one that exists (a mistyped path is
// told, not made), and each folder made is the owner's alone (mode 0700), whatever the umask.

#include "platform/foundation/Result.h"

#include <filesystem>
#include <optional>
#include <string>

namespace host {

class HomeFolder {
public:
    static constexpr std::filesystem::perms kMode = std::filesystem::perms::owner_all;

    // Why `home` cannot be a home: it is something other than a folder, or the folder it would
    // be made in does not exist. Nothing when it can.
    static std::optional<std::string> refusal(const std::filesystem::path& home);
    // Makes the folder and any missing folders above it, each with kMode; an existing folder is
    // left as it is. A failure with the reason when a level cannot be made or is not a folder.
    static foundation::Result<void> create(const std::filesystem::path& folder);
};

}  // namespace host
