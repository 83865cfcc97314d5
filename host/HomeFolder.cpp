/*
 * Checks a home path without touching the disk's contents, then makes folders level by level.
 * refusal() gives its answer as text and creates nothing; create() gathers the missing levels from
 * the bottom up and makes them from the top down, stopping at the first that fails. Levels made
 * before a failure stay.
 */
#include "host/HomeFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <system_error>
#include <vector>

namespace host {

std::optional<std::string> HomeFolder::refusal(const std::filesystem::path& home) {
    std::error_code code;
    // Made absolute first, so that a bare name such as "lib" has a parent to check: the current
    // folder.
    const auto absolute = std::filesystem::absolute(home, code);
    if (code) return "--home " + home.string() + ": " + code.message();
    const auto status = std::filesystem::status(absolute, code);
    if (std::filesystem::exists(status)) {
        if (!std::filesystem::is_directory(status)) return "--home " + home.string() + ": it is not a folder";
        return std::nullopt;
    }
    auto parent = absolute.parent_path();
    // "DIR/" names DIR itself.
    if (absolute.filename().empty()) parent = parent.parent_path();
    // For "/a/b/" the first parent_path() gives "/a/b" and the second "/a", which is the folder
    // tested here.
    if (!std::filesystem::is_directory(parent, code))
        return "--home " + home.string() + ": the folder " + parent.string() + " it would be made in does not exist";
    return std::nullopt;
}

foundation::Result<void> HomeFolder::create(const std::filesystem::path& folder) {
    // The missing levels, outermost first.
    std::vector<std::filesystem::path> missing;
    std::error_code code;
    for (auto level = folder; !level.empty() && !std::filesystem::exists(level, code); level = level.parent_path()) {
        missing.insert(missing.begin(), level);
        // The root is its own parent, so without this the climb would not end.
        if (level == level.parent_path()) break;
    }
    for (const auto& level : missing) {
        // "a/b/" is gathered both as "a/b/" and as "a/b"; the one with no last name is passed
        // over.
        if (level.filename().empty()) continue;
        if (::mkdir(level.c_str(), static_cast<mode_t>(kMode)) != 0) {
            if (errno == EEXIST) continue;  // made meanwhile by another process: left as it is
            return foundation::fail("cannot create the directory " + level.string() + ": " + std::strerror(errno));
        }
        // The umask takes bits away at the making; the mode is what was asked all the same.
        if (::chmod(level.c_str(), static_cast<mode_t>(kMode)) != 0) {
            return foundation::fail("cannot set the mode of " + level.string() + ": " + std::strerror(errno));
        }
    }
    if (!std::filesystem::is_directory(folder, code))
        return foundation::fail("cannot create the directory " + folder.string() + ": it is not a folder");
    return {};
}

}  // namespace host
