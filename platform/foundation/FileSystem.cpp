/*
 * Reads, writes, copies and moves files through POSIX calls and std::filesystem, and reports
 * failures as results that carry a message. Replacements go through a temporary file in the
 * destination's own folder, which is filled, flushed and then renamed by putInPlace(), so a reader
 * finds the old content or the new, not a part of it. Before that, replacementRefusal() turns away
 * whatever is not a regular file. The process's temporary directory is made on first use and held
 * through a lock on a file inside it, by which later launches tell abandoned directories from live
 * ones.
 */
#include "platform/foundation/FileSystem.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/foundation/Log.h"

namespace foundation {

namespace fs = std::filesystem;

namespace file_system {

// The code is passed in and not read from errno here, because a close or unlink on the way to this
// call may have overwritten errno.
Failure<> fileFailure(const std::string& what, const fs::path& path, int code) {
    return fail(what + " " + path.string() + ": " + std::strerror(code));
}

Failure<> fileFailure(const std::string& what, const fs::path& path, const std::error_code& code) {
    return fail(what + " " + path.string() + ": " + code.message());
}

// write may take only part of the data, so the loop moves on by what was accepted, and a call
// interrupted by a signal is repeated. On false, errno still holds the reason.
bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
    while (size > 0) {
        const ssize_t written = ::write(fd, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

// A rename is recorded in the directory, so flushing the file alone would not make its new name
// survive a power loss.
void syncDirectory(const fs::path& directory) {
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    // Some file systems cannot sync a directory; the rename has happened either way.
    ::fsync(fd);
    ::close(fd);
}

// Filled in once by temporaryDirectory(). The owner is the process that made the directory; it
// stays 0 when the shared folder is used instead, so removeTemporaryDirectory() would leave that
// folder alone.
struct TemporaryDirectory {
    std::once_flag once;
    fs::path path;
    pid_t owner = 0;
};

TemporaryDirectory& temporary() {
    // Never destroyed: a worker thread may still ask for the folder while the process exits.
    static auto* instance = new TemporaryDirectory;
    return *instance;
}

void removeTemporaryDirectory() {
    TemporaryDirectory& t = temporary();
    // A forked child that exits must not take its parent's directory with it.
    if (t.path.empty() || t.owner != ::getpid()) return;
    std::error_code ignored;
    fs::remove_all(t.path, ignored);
}

constexpr std::string_view kTemporaryPrefix = "orvela-";
constexpr const char* kOwnerFile = ".owner";

// Whether a name is one makeOwnedDirectory gives: the prefix and the six letters or digits that
// mkdtemp puts in place of its six X. The shared temporary folder holds many entries of others
// (and of this system's tests, whose folders share the prefix); the names alone rule them out,
// so a launch does not look into each of them.
bool isOwnedDirectoryName(std::string_view name) {
    // The prefix and six characters make 13, so "orvela-tests-a1B2c3" is refused by its length.
    // The check also keeps the offset past the prefix below within the name.
    if (name.size() != kTemporaryPrefix.size() + 6 || !name.starts_with(kTemporaryPrefix)) return false;
    return std::all_of(name.begin() + static_cast<std::ptrdiff_t>(kTemporaryPrefix.size()), name.end(),
                       [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

// Closes the flushed temporary file `fd` and renames it over `path`, then flushes the directory;
// on failure the temporary file goes and `path` is as it was.
Result<void> putInPlace(int fd, const fs::path& temporaryPath, const fs::path& path, const fs::path& directory) {
    // close can report a write error that came late, so the rename waits for it. The descriptor is
    // given up even when close fails, so it is not closed a second time.
    if (::close(fd) != 0) {
        const int code = errno;
        ::unlink(temporaryPath.c_str());
        return fileFailure("cannot write", path, code);
    }
    // Looked at again just before the rename: what was put there while the file was written is
    // not replaced either.
    if (auto refusal = FileSystem::replacementRefusal(path)) {
        ::unlink(temporaryPath.c_str());
        return fail(std::move(*refusal));
    }
    if (::rename(temporaryPath.c_str(), path.c_str()) != 0) {
        const int code = errno;
        ::unlink(temporaryPath.c_str());
        return fileFailure("cannot replace", path, code);
    }
    syncDirectory(directory);
    return {};
}

}  // namespace file_system

// Follows symbolic links: a link to nothing counts as absent, as does a path that cannot be
// examined.
bool FileSystem::exists(const Path& path) {
    std::error_code error;
    return fs::exists(path, error);
}

bool FileSystem::isDirectory(const Path& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

Result<Bytes> FileSystem::readBytes(const Path& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return file_system::fileFailure("cannot open", path, errno);
    struct stat info {};
    // Opening a folder for reading succeeds, so it is recognised here and reported as a folder.
    if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
        ::close(fd);
        return file_system::fileFailure("cannot read", path, EISDIR);
    }
    Bytes bytes;
    // The size is only a hint for the reservation. Some files, such as those under /proc, report
    // 0, and others grow while they are read, so the loop goes on until read returns 0.
    if (info.st_size > 0) bytes.reserve(static_cast<std::size_t>(info.st_size));
    std::uint8_t chunk[65536];
    while (true) {
        const ssize_t got = ::read(fd, chunk, sizeof chunk);
        if (got < 0) {
            if (errno == EINTR) continue;
            const int code = errno;
            ::close(fd);
            return file_system::fileFailure("cannot read", path, code);
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    ::close(fd);
    return bytes;
}

// The bytes are taken as they are, without a check of their encoding.
Result<std::string> FileSystem::readText(const Path& path) {
    auto bytes = readBytes(path);
    if (!bytes) return bytes.failure();
    return std::string(bytes->begin(), bytes->end());
}

// The callback fills a temporary file through the descriptor and must leave it open, since it is
// flushed and closed afterwards. If the callback fails, its message is added after the path and
// the file at the path keeps its old content.
Result<void> FileSystem::writeAtomically(const Path& path, const std::function<Result<void>(int fd)>& write) {
    if (auto refusal = replacementRefusal(path)) return fail(std::move(*refusal));
    if (path.empty() || !path.has_filename()) return file_system::fileFailure("cannot write", path, EINVAL);
    const fs::path directory = path.has_parent_path() ? path.parent_path() : fs::path(".");
    // Made in the same folder because rename cannot cross file systems. isUnfinishedWrite()
    // recognises this form of name, so the two must change together: photo.jpg gives
    // .photo.jpg.tmp-a1B2c3.
    std::string pattern = (directory / ("." + path.filename().string() + ".tmp-XXXXXX")).string();
    const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) return file_system::fileFailure("cannot create a temporary file for", path, errno);
    const fs::path temporaryPath = pattern;

    const auto abandon = [&](const std::string& why) -> Result<void> {
        ::close(fd);
        ::unlink(temporaryPath.c_str());
        return fail("cannot write " + path.string() + ": " + why);
    };

    // Only a regular file can be there by now (or nothing).
    struct stat existing {};
    // mkostemp makes the file readable by its owner alone. A replaced file hands on its
    // permissions; a new one gets 0644 whatever the umask, which fchmod does not apply.
    const mode_t mode = (::lstat(path.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
                            ? (existing.st_mode & 07777)
                            : 0644;
    if (::fchmod(fd, mode) != 0) return abandon(std::strerror(errno));
    if (auto written = write(fd); !written) return abandon(written.error());
    // Flushed before the rename, or a power loss could leave the final name on a file whose data
    // had not reached the disk.
    if (::fsync(fd) != 0) return abandon(std::strerror(errno));
    return file_system::putInPlace(fd, temporaryPath, path, directory);
}

Result<void> FileSystem::writeAtomically(const Path& path, std::span<const std::uint8_t> bytes) {
    return writeAtomically(path, [bytes](int fd) -> Result<void> {
        if (!file_system::writeAll(fd, bytes.data(), bytes.size())) return fail(std::strerror(errno));
        return {};
    });
}

// Gives the message for a refused write, or nullopt when the write may go on. lstat looks at a
// link itself, because the rename would replace the link and not the file it points to.
std::optional<std::string> FileSystem::replacementRefusal(const Path& path) {
    struct stat info {};
    // Missing, or beyond reach: the write itself says why it cannot be made.
    if (path.empty() || ::lstat(path.c_str(), &info) != 0) return std::nullopt;
    const char* what = nullptr;
    switch (info.st_mode & S_IFMT) {
    case S_IFREG: return std::nullopt;
    case S_IFLNK: what = "it is a symbolic link"; break;
    case S_IFDIR: what = "it is a folder"; break;
    default: what = "it is a device or another special file, not a regular file"; break;
    }
    return "cannot write " + path.string() + ": " + what + "; it is left as it is";
}

// Moves the path to the first free name of "x.set-aside", "x.set-aside-2", "x.set-aside-3" and so
// on, and returns the name it got.
Result<FileSystem::Path> FileSystem::setAside(const Path& path) {
    const std::string base = path.string() + ".set-aside";
    for (int n = 1;; ++n) {
        const fs::path target = n == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(n));
        // Never over another name: one taken meanwhile is passed by.
        if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) == 0) return target;
        int code = errno;
        if (code == EINVAL || code == ENOSYS) {
            // A file system that cannot rename without replacing: the name is looked at first.
            std::error_code status;
            // symlink_status does not follow links, so a link to nothing also counts as a taken
            // name.
            if (fs::exists(fs::symlink_status(target, status))) continue;
            if (::rename(path.c_str(), target.c_str()) == 0) return target;
            code = errno;
        }
        // EEXIST means that this name is taken, and the next number is tried. Another code, such
        // as ENOENT for a missing path, would come back for each name, so it ends the loop.
        if (code != EEXIST) return file_system::fileFailure("cannot set aside", path, code);
    }
}

// An empty optional means that nothing had to be moved, because a folder or nothing at all is
// there; otherwise it holds the new name of what was in the way. Links are not followed, so even a
// link to a folder is set aside.
Result<std::optional<FileSystem::Path>> FileSystem::setAsideUnlessFolder(const Path& folder) {
    struct stat info {};
    if (::lstat(folder.c_str(), &info) != 0) {
        if (errno == ENOENT) return std::optional<Path>();
        return file_system::fileFailure("cannot look at", folder, errno);
    }
    if (S_ISDIR(info.st_mode)) return std::optional<Path>();
    auto moved = setAside(folder);
    if (!moved) {
        // Another process opening the same folders may have set it aside (and made the folder)
        // first.
        if (::lstat(folder.c_str(), &info) != 0 ? errno == ENOENT : S_ISDIR(info.st_mode)) return std::optional<Path>();
        return moved.failure();
    }
    return std::optional<Path>(std::move(*moved));
}

Result<void> FileSystem::writeAtomically(const Path& path, std::string_view text) {
    return writeAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

Result<void> FileSystem::createDirectories(const Path& path) {
    std::error_code code;
    fs::create_directories(path, code);
    if (code) return file_system::fileFailure("cannot create the directory", path, code);
    // Looked at once more, so that success means a folder, or a link to one, is there.
    if (!fs::is_directory(path, code)) return file_system::fileFailure("cannot create the directory", path, ENOTDIR);
    return {};
}

Result<void> FileSystem::remove(const Path& path) {
    std::error_code code;
    // remove_all counts a missing path as success, so absence is made an error here. Links are not
    // followed, so that a link to nothing can still be removed.
    if (!fs::exists(fs::symlink_status(path, code))) return file_system::fileFailure("cannot remove", path, ENOENT);
    // Takes a folder with all that it holds; of a symbolic link it removes the link and not the
    // target.
    fs::remove_all(path, code);
    if (code) return file_system::fileFailure("cannot remove", path, code);
    return {};
}

// A bare rename: it replaces a file already at the destination, and it fails between file systems
// instead of copying.
Result<void> FileSystem::move(const Path& from, const Path& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        const int code = errno;
        return fail("cannot move " + from.string() + " to " + to.string() + ": " + std::strerror(code));
    }
    return {};
}

Result<std::vector<std::string>> FileSystem::list(const Path& path) {
    std::error_code code;
    fs::directory_iterator it(path, code);
    if (code) return file_system::fileFailure("cannot list", path, code);
    std::vector<std::string> names;
    // On an error increment(code) moves the iterator to the end, so the loop stops as if it were
    // done; the check after it tells a failure from a complete list.
    for (; it != fs::directory_iterator(); it.increment(code)) {
        names.push_back(it->path().filename().string());
    }
    if (code) return file_system::fileFailure("cannot list", path, code);
    // Directories are read in no particular order; sorting by bytes gives the same list each time.
    std::sort(names.begin(), names.end());
    return names;
}

FileSystem::Path FileSystem::temporaryDirectory() {
    file_system::TemporaryDirectory& t = file_system::temporary();
    // Threads that ask at the same time wait here until the first has finished, so they all get
    // the same path.
    std::call_once(t.once, [&t] {
        std::error_code code;
        fs::path base = fs::temp_directory_path(code);
        if (code) base = "/tmp";
        if (auto made = makeOwnedDirectory(base)) {
            t.path = made->path;
            t.owner = ::getpid();
            // The lock is held (never closed) until the process ends.
            std::atexit(file_system::removeTemporaryDirectory);
            // Runs after t.path is set, because the sweep compares each folder with it to pass
            // over the one just made.
            const int removed = removeStaleTemporaryDirectories(base);
            if (removed > 0) {
                logMessage(LogLevel::Debug, "removed " + std::to_string(removed) +
                                                " temporary directories of processes that no longer run");
            }
        } else {
            // Without a directory of our own, use the shared one; writes there still work.
            logMessage(LogLevel::Error, made.error());
            // No exit handler is registered on this branch, so the shared folder is not removed at
            // the end.
            t.path = base;
        }
    });
    return t.path;
}

// The directory counts as in use while the returned lock descriptor is open, so the caller must
// keep it. The kernel drops the lock when the process ends, even by a crash, and a later sweep can
// then remove the directory.
Result<FileSystem::OwnedDirectory> FileSystem::makeOwnedDirectory(const Path& base) {
    std::string pattern = (base / (std::string(file_system::kTemporaryPrefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data())) return file_system::fileFailure("cannot create a temporary directory in", base, errno);
    // mkdtemp has written the real name into the pattern. The lock starts at -1 so that the
    // failure branch knows whether there is a descriptor to close.
    OwnedDirectory made{pattern, -1};
    // Until the owner file has its name the directory has none, and one without it is left alone
    // for a day; so it is locked under another name first and then renamed.
    const fs::path unnamed = made.path / (std::string(file_system::kOwnerFile) + ".new");
    const fs::path owner = made.path / file_system::kOwnerFile;
    made.lock = ::open(unnamed.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    // Create, lock and rename run in this order and stop at the first failure. The lock belongs to
    // the open file and not to its name, so it outlasts the rename.
    if (made.lock < 0 || ::flock(made.lock, LOCK_EX | LOCK_NB) != 0 || ::rename(unnamed.c_str(), owner.c_str()) != 0) {
        const int code = errno;
        if (made.lock >= 0) ::close(made.lock);
        std::error_code ignored;
        fs::remove_all(made.path, ignored);
        return file_system::fileFailure("cannot lock the owner file of", made.path, code);
    }
    return made;
}

// Returns how many directories it removed. One is stale when its owner file can be locked, since a
// running owner would hold that lock, or when it has no owner file and has not changed for a day.
int FileSystem::removeStaleTemporaryDirectories(const Path& base) {
    int removed = 0;
    std::error_code status;
    const auto ours = file_system::temporary().path;
    for (fs::directory_iterator it(base, status), end; !status && it != end; it.increment(status)) {
        const fs::path folder = it->path();
        std::error_code ignored;
        if (!file_system::isOwnedDirectoryName(folder.filename().native()) || folder == ours ||
            !fs::is_directory(fs::symlink_status(folder, ignored))) {
            continue;
        }
        // Stays false when the owner file cannot be opened for another reason than being missing,
        // such as a lack of permission, and the directory is then kept.
        bool stale = false;
        const int lock = ::open((folder / file_system::kOwnerFile).c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
        if (lock >= 0) {
            // LOCK_NB makes the attempt fail at once while the owner runs, instead of waiting for
            // it to end.
            stale = ::flock(lock, LOCK_EX | LOCK_NB) == 0;
            ::close(lock);
        } else if (errno == ENOENT) {
            const auto changed = fs::last_write_time(folder, ignored);
            stale = !ignored && fs::file_time_type::clock::now() - changed > std::chrono::hours(24);
        }
        // On failure remove_all returns the largest value of its type, which is above 0, so the
        // error code has to be checked as well.
        if (stale && fs::remove_all(folder, ignored) > 0 && !ignored) ++removed;
    }
    return removed;
}

namespace file_system {

// The bytes of `in` appended to `out`, in pieces; false with errno set on failure. `reading`
// says which side failed.
bool copyInto(int in, int out, bool& reading) {
    std::vector<char> buffer(256 * 1024);
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            reading = true;
            return false;
        }
        if (got == 0) return true;
        // A write may take less than it is offered: with 100 bytes read and 60 taken, the next
        // round offers the 40 from offset 60.
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                // A write that takes nothing sets no errno, yet the callers build their message
                // from it, so it is reported as a full disk.
                if (put == 0) errno = ENOSPC;
                reading = false;
                return false;
            }
            done += put;
        }
    }
}

// "." + name + ".tmp-" and six characters: the temporary file of an unfinished write.
bool isUnfinishedWrite(const std::string& name) {
    // A marker beyond 1 asks for at least one character between the dot and the marker, and the
    // length asks for exactly six after it. In ".a.tmp-x1Y2z3" the marker is at 2, and 2 + 5 + 6
    // is the size, 13.
    const auto marker = name.rfind(".tmp-");
    return name.size() > 1 && name[0] == '.' && marker != std::string::npos && marker > 1 &&
           name.size() == marker + 5 + 6;
}

}  // namespace file_system

// Creates the destination but does not replace it: with O_EXCL an existing name is an error and is
// left untouched. A copy that fails later is removed again. Unlike in copyAtomically(), the file
// stands under its final name while it is still growing.
Result<void> FileSystem::copyNew(const Path& source, const Path& destination) {
    // The first failure's reason, with the system's own words for it.
    std::optional<std::string> problem;
    // Reads errno, so it must run right after the call that failed, before another one changes it.
    const auto note = [&](const std::string& what) { problem = what + ": " + std::strerror(errno); };
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) {
        note("cannot read " + source.filename().string());
        return fail(*problem);
    }
    const int out = ::open(destination.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        note("cannot write " + destination.filename().string());
        ::close(in);
        return fail(*problem);
    }
    bool reading = false;
    if (!file_system::copyInto(in, out, reading)) {
        note(reading ? "cannot read " + source.filename().string() : "cannot write " + destination.filename().string());
    }
    if (!problem && ::fsync(out) != 0) note("cannot flush " + destination.filename().string());
    // The descriptor is closed after a failure too, but an error from close is noted only if
    // nothing went wrong before it.
    if (::close(out) != 0 && !problem) note("cannot close " + destination.filename().string());
    ::close(in);
    if (!problem) return {};
    ::unlink(destination.c_str());
    return fail(*problem);
}

// Goes the way of writeAtomically(), but passes the source through in pieces, so a large file is
// not held in memory. The result gets mode 0644, whatever the source or the replaced file had.
Result<void> FileSystem::copyAtomically(const Path& source, const Path& destination) {
    if (auto refusal = replacementRefusal(destination)) return fail(std::move(*refusal));
    if (destination.empty() || !destination.has_filename()) return file_system::fileFailure("cannot write", destination,
        EINVAL);
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return file_system::fileFailure("cannot read", source, errno);
    const fs::path directory = destination.has_parent_path() ? destination.parent_path() : fs::path(".");
    std::string pattern = (directory / ("." + destination.filename().string() + ".tmp-XXXXXX")).string();
    const int out = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (out < 0) {
        const int code = errno;
        ::close(in);
        return file_system::fileFailure("cannot create a temporary file for", destination, code);
    }
    const fs::path temporaryPath = pattern;
    // Takes the code as an argument, so that errno is read before the closes and the unlink can
    // change it.
    const auto abandon = [&](const char* what, const fs::path& path, int code) -> Result<void> {
        ::close(out);
        ::close(in);
        ::unlink(temporaryPath.c_str());
        return file_system::fileFailure(what, path, code);
    };
    bool reading = false;
    if (::fchmod(out, 0644) != 0) return abandon("cannot write", destination, errno);
    if (!file_system::copyInto(in, out, reading)) return reading ? abandon("cannot read", source,
        errno) : abandon("cannot write", destination, errno);
    if (::fsync(out) != 0) return abandon("cannot write", destination, errno);
    ::close(in);
    // From here putInPlace() closes the descriptor and cleans up the temporary file, so abandon()
    // must not be used after this call.
    return file_system::putInPlace(out, temporaryPath, destination, directory);
}

// Removes the temporary files of writes that ended before their rename. A write still under way
// has the same form of name, so this must not run while one is being made in the folder.
int FileSystem::removeUnfinishedWrites(const Path& directory) {
    int removed = 0;
    std::error_code code;
    // A folder that cannot be opened gives an empty loop and so a count of 0.
    for (const auto& entry : fs::directory_iterator(directory, code)) {
        std::error_code ignored;
        if (!entry.is_regular_file(ignored) || !file_system::isUnfinishedWrite(entry.path().filename().string())) continue;
        if (fs::remove(entry.path(), ignored)) ++removed;
    }
    return removed;
}

}  // namespace foundation
