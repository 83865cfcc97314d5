/*
 * Stages a file for sharing in a directory that mkdtemp() creates anew, so equal file names from
 * different shares do not collide. make() fixes the folder and path, copyFrom() fills the path,
 * and remove() undoes both.
 */
#include "camera_roll/TemporaryShareFile.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

std::string TemporaryShareFile::safeBaseName(std::string_view name, std::string_view fallback) {
    std::string clean;
    // A NUL would end the path early in C calls such as unlink(), which would then act on a
    // different name.
    for (const char c : name) {
        if (c != '\0') clean += c;
    }
    while (!clean.empty() && clean.back() == '/') clean.pop_back();
    // "a/b/photo.jpg/" has lost its trailing slash by now and becomes "photo.jpg"; "a/.." becomes
    // ".." and so gives the fallback.
    if (const auto slash = clean.rfind('/'); slash != std::string::npos) clean.erase(0, slash + 1);
    if (clean.empty() || clean == "." || clean == "..") return std::string(fallback);
    return clean;
}

foundation::Result<TemporaryShareFile> TemporaryShareFile::make(std::string_view name, std::string_view fallback,
                                                                const fs::path& base) {
    const fs::path parent = base.empty() ? fs::path(foundation::FileSystem::temporaryDirectory()) : base;
    std::string pattern = (parent / "share-XXXXXX").string();
    // mkdtemp() writes the chosen name over the six X characters, so it needs a writable,
    // NUL-terminated copy.
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data()))
        return foundation::fail("cannot make a folder in " + parent.string() + ": " + std::strerror(errno));
    const fs::path folder(buffer.data());
    // The fallback is cleaned as well: one that is itself ".." ends as "Shared Item".
    return TemporaryShareFile(folder, folder / safeBaseName(name, safeBaseName(fallback, "Shared Item")));
}

std::string TemporaryShareFile::videoFileName(const foundation::Date& now, std::string_view extension) {
    foundation::DateFormatter formatter;
    formatter.setDateFormat("MMddyyyyHHmmss");
    std::string name = formatter.string(now);
    if (!extension.empty()) name += "." + std::string(extension);
    return name;
}

foundation::Result<void> TemporaryShareFile::copyFrom(const fs::path& source) const {
    return foundation::FileSystem::copyNew(source, path_);
}

// The file goes first because rmdir() removes only an empty folder.
void TemporaryShareFile::remove() const {
    ::unlink(path_.c_str());
    ::rmdir(folder_.c_str());
}
