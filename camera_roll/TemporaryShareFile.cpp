#include "camera_roll/TemporaryShareFile.h"

#include "platform/foundation/Date.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/FileSystem.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

std::string TemporaryShareFile::safeBaseName(std::string_view name, std::string_view fallback) {
    std::string clean;
    for (const char c : name) {
        if (c != '\0') clean += c;
    }
    while (!clean.empty() && clean.back() == '/') clean.pop_back();
    if (const auto slash = clean.rfind('/'); slash != std::string::npos) clean.erase(0, slash + 1);
    if (clean.empty() || clean == "." || clean == "..") return std::string(fallback);
    return clean;
}

std::optional<TemporaryShareFile> TemporaryShareFile::make(std::string_view name, std::string_view fallback, std::string* error,
                                                           const fs::path& base) {
    const fs::path parent = base.empty() ? fs::path(foundation::FileSystem::temporaryDirectory()) : base;
    std::string pattern = (parent / "share-XXXXXX").string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    if (!::mkdtemp(buffer.data())) {
        if (error) *error = "cannot make a folder in " + parent.string() + ": " + std::strerror(errno);
        return std::nullopt;
    }
    const fs::path folder(buffer.data());
    return TemporaryShareFile(folder, folder / safeBaseName(name, safeBaseName(fallback, "Shared Item")));
}

std::string TemporaryShareFile::videoFileName(const foundation::Date& now, std::string_view extension) {
    static std::mutex mutex;
    static std::string lastStamp;
    static int repeats = 0;
    foundation::DateFormatter formatter;
    formatter.setDateFormat("MMddyyyyHHmmss");
    const std::string stamp = formatter.string(now);
    std::lock_guard lock(mutex);
    repeats = stamp == lastStamp ? repeats + 1 : 1;
    lastStamp = stamp;
    std::string name = stamp + (repeats > 1 ? "-" + std::to_string(repeats) : "");
    if (!extension.empty()) name += "." + std::string(extension);
    return name;
}

bool TemporaryShareFile::copyFrom(const fs::path& source, std::string* error) const {
    const auto fail = [&](const std::string& what) {
        if (error) *error = what + ": " + std::strerror(errno);
        return false;
    };
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return fail("cannot read " + source.filename().string());
    const int out = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (out < 0) {
        const bool ok = fail("cannot write " + path_.filename().string());
        ::close(in);
        return ok;
    }
    std::vector<char> buffer(256 * 1024);
    bool ok = true;
    for (;;) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            ok = fail("cannot read " + source.filename().string());
            break;
        }
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put <= 0) {
                ok = fail("cannot write " + path_.filename().string());
                break;
            }
            done += put;
        }
        if (!ok) break;
    }
    if (ok && ::fsync(out) != 0) ok = fail("cannot flush " + path_.filename().string());
    if (::close(out) != 0 && ok) ok = fail("cannot close " + path_.filename().string());
    ::close(in);
    if (!ok) ::unlink(path_.c_str());
    return ok;
}

void TemporaryShareFile::remove() const {
    ::unlink(path_.c_str());
    ::rmdir(folder_.c_str());
}
