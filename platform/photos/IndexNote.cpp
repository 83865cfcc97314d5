#include "platform/photos/IndexNote.h"

#include "platform/photos/FileStaging.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <string>
#include <string_view>

namespace photos {

namespace index_note {

constexpr const char* kNoteFile = "library.sqlite.changes";
constexpr const char* kIndexFiles[] = {"library.sqlite", "library.sqlite-wal"};

std::uint64_t mix(std::uint64_t hash, std::uint64_t value) {
    // splitmix64's finaliser over the running hash and the value.
    std::uint64_t z = hash ^ (value + 0x9e3779b97f4a7c15ULL + (hash << 6) + (hash >> 2));
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

// One step of folding a word into a running value: cheap, and every bit of the word reaches the
// high bits, which the finishing mix spreads over all of them.
constexpr std::uint64_t fold(std::uint64_t hash, std::uint64_t value) {
    return (hash ^ value) * 0x100000001b3ULL + 0x9e3779b97f4a7c15ULL;
}

// An entry's name and what lstat finds of it (a missing one told apart from any that is there),
// as one well-mixed word: the fields folded, then mixed once.
std::uint64_t entryWord(std::string_view name, int status, const struct stat& info) {
    std::uint64_t hash = 0x6f7276656c61ULL;
    for (const char c : name) hash = fold(hash, static_cast<unsigned char>(c));
    hash = fold(hash, name.size());
    if (status != 0) return mix(hash, 0xdeadULL);
    for (const std::uint64_t value :
         {static_cast<std::uint64_t>(info.st_dev), static_cast<std::uint64_t>(info.st_ino),
          static_cast<std::uint64_t>(info.st_mode), static_cast<std::uint64_t>(info.st_nlink),
          static_cast<std::uint64_t>(info.st_size), static_cast<std::uint64_t>(info.st_mtim.tv_sec),
          static_cast<std::uint64_t>(info.st_mtim.tv_nsec), static_cast<std::uint64_t>(info.st_ctim.tv_sec),
          static_cast<std::uint64_t>(info.st_ctim.tv_nsec)}) {
        hash = fold(hash, value);
    }
    return mix(hash, 0);
}

std::filesystem::path notePath(const std::filesystem::path& folder) { return folder / kNoteFile; }

}  // namespace index_note

std::uint64_t IndexNote::foldersOf(const std::filesystem::path& folder) {
    using index_note::mix;
    const std::filesystem::path originals = folder / "originals";
    struct stat info {};
    std::uint64_t hash = index_note::entryWord("originals", ::lstat(originals.c_str(), &info), info);
    // The shards in whatever order the folder lists them: their sum does not depend on it.
    std::uint64_t shards = 0;
    std::uint64_t count = 0;
    // The entries are read straight from the kernel, a buffer at a time: a few hundred of them
    // fill one or two.
    const int fd = ::open(originals.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        alignas(dirent64) char buffer[16384];
        for (ssize_t got; (got = ::getdents64(fd, buffer, sizeof buffer)) > 0;) {
            for (ssize_t at = 0; at < got;) {
                const auto* entry = reinterpret_cast<const dirent64*>(buffer + at);
                at += entry->d_reclen;
                const char* name = entry->d_name;
                if (name[0] == '.' && (name[1] == 0 || (name[1] == '.' && name[2] == 0))) continue;
                const int status = ::fstatat(fd, name, &info, AT_SYMLINK_NOFOLLOW);
                shards += index_note::entryWord(name, status, info);
                ++count;
            }
        }
        ::close(fd);
    }
    return mix(mix(hash, shards), count);
}

std::uint64_t IndexNote::fingerprintOf(const std::filesystem::path& folder, std::uint64_t folders) {
    using index_note::mix;
    std::uint64_t hash = folders;
    struct stat info {};
    for (const char* name : index_note::kIndexFiles)
        hash = mix(hash, index_note::entryWord(name, ::lstat((folder / name).c_str(), &info), info));
    return hash;
}

std::uint64_t IndexNote::fingerprintOf(const std::filesystem::path& folder) {
    return fingerprintOf(folder, foldersOf(folder));
}

std::optional<IndexNote> IndexNote::read(const std::filesystem::path& folder) {
    const int fd = ::open(index_note::notePath(folder).c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    char buffer[128];
    std::size_t length = 0;
    while (length < sizeof buffer) {
        const ssize_t got = ::read(fd, buffer + length, sizeof buffer - length);
        if (got <= 0) break;
        length += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // "<count>\n<fingerprint in hex>\n", nothing more.
    const std::string_view text(buffer, length);
    const auto firstLine = text.find('\n');
    if (firstLine == std::string_view::npos || length == sizeof buffer || text.back() != '\n') return std::nullopt;
    const std::string_view count = text.substr(0, firstLine);
    const std::string_view fingerprint = text.substr(firstLine + 1, text.size() - firstLine - 2);
    IndexNote note;
    const auto parsedCount = std::from_chars(count.data(), count.data() + count.size(), note.changeCount);
    const auto parsedFingerprint =
        std::from_chars(fingerprint.data(), fingerprint.data() + fingerprint.size(), note.fingerprint, 16);
    if (count.empty() || parsedCount.ec != std::errc() || parsedCount.ptr != count.data() + count.size() ||
        fingerprint.empty() || parsedFingerprint.ec != std::errc() ||
        parsedFingerprint.ptr != fingerprint.data() + fingerprint.size()) {
        return std::nullopt;
    }
    return note;
}

bool IndexNote::write(const std::filesystem::path& folder) const {
    const std::filesystem::path file = index_note::notePath(folder);
    const std::filesystem::path written = file.string() + ".new";
    char text[64];
    const int length = std::snprintf(text, sizeof text, "%lld\n%016llx\n", static_cast<long long>(changeCount),
                                     static_cast<unsigned long long>(fingerprint));
    if (length <= 0 || static_cast<std::size_t>(length) >= sizeof text) return false;
    // A new file of its own: whatever stands under its name (a link above all) goes first.
    ::unlink(written.c_str());
    const int fd = ::open(written.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, FileStaging::kFileMode);
    if (fd < 0) return false;
    bool whole = ::fchmod(fd, FileStaging::kFileMode) == 0 &&
                 ::write(fd, text, static_cast<std::size_t>(length)) == static_cast<ssize_t>(length);
    whole = ::close(fd) == 0 && whole;
    if (!whole || ::rename(written.c_str(), file.c_str()) != 0) {
        ::unlink(written.c_str());
        return false;
    }
    return true;
}

void IndexNote::forget(const std::filesystem::path& folder) { ::unlink(index_note::notePath(folder).c_str()); }

}  // namespace photos
