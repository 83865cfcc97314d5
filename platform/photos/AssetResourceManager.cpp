/*
 * Streams a library resource to a handler or into a new file, on a serial queue. Both requests ask
 * the library for the resource's file and pass it to one read loop, which differs only in what is
 * done with each chunk. The outcome of that loop, or of the step that failed before it, goes to
 * the completion.
 */
#include "platform/photos/AssetResourceManager.h"

#include "platform/dispatch/Queue.h"
#include "platform/photos/Library.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace photos {

namespace asset_resource_manager {

// Reads the whole file behind `url` chunk by chunk; a failure when it cannot be opened or read, or
// when `chunk` refuses a chunk.
Outcome streamFile(const std::filesystem::path& path, const std::function<bool(const foundation::Bytes&)>& chunk) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return foundation::fail(ErrorCode::missingResource, "cannot read " + path.string() + ": " + std::strerror(errno));
    foundation::Bytes buffer(AssetResourceManager::kChunkSize);
    // A default Outcome counts as success, so an empty file succeeds without a chunk.
    Outcome outcome;
    for (;;) {
        const ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got < 0) {
            // A signal interrupted the read before any bytes came; try again.
            if (errno == EINTR) continue;
            outcome = foundation::fail(ErrorCode::missingResource, "cannot read " + path.string() + ": " + std::strerror(errno));
            break;
        }
        if (got == 0) break;
        // Only the bytes just read are passed on, as a copy. A file of 600 KiB normally gives
        // chunks of 256, 256 and 88 KiB, then a read of 0 ends the loop.
        if (!chunk(foundation::Bytes(buffer.begin(), buffer.begin() + got))) {
            outcome = foundation::fail(ErrorCode::writeFailed, "the resource's bytes could not be written");
            break;
        }
    }
    ::close(fd);
    return outcome;
}

}  // namespace asset_resource_manager

std::shared_ptr<AssetResourceManager> AssetResourceManager::defaultManager() {
    return std::make_shared<AssetResourceManager>(Library::shared());
}

AssetResourceManager::AssetResourceManager(std::shared_ptr<Library> library)
    : library_(std::move(library)), queue_(dispatch::Queue::serial("photos.resources")) {}

void AssetResourceManager::requestData(const AssetResource& resource, const AssetResourceRequestOptions&,
                                       DataReceivedHandler dataReceived, CompletionHandler completion) const {
    // The work holds its own copies and a share of the library, not the manager, which may be gone
    // by the time it runs.
    queue_->async([library = library_, resource, dataReceived = std::move(dataReceived),
                   completion = std::move(completion)] {
        Outcome outcome;
        if (const auto source = library->resourceFileURL(resource)) {
            outcome = asset_resource_manager::streamFile(source->path(), [&](const foundation::Bytes& chunk) {
                if (dataReceived) dataReceived(chunk);
                // A missing handler does not stop the read, so the completion still reports
                // whether the file was readable.
                return true;
            });
        } else {
            outcome = source.failure();
        }
        if (completion) completion(outcome);
    });
}

void AssetResourceManager::writeData(const AssetResource& resource, const std::filesystem::path& file,
                                     const AssetResourceRequestOptions&, CompletionHandler completion) const {
    queue_->async([library = library_, resource, file, completion = std::move(completion)] {
        const auto source = library->resourceFileURL(resource);
        if (!source) {
            if (completion) completion(source.failure());
            return;
        }
        // O_EXCL with O_CREAT also refuses a dangling link: nothing but a new file is written.
        const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0) {
            // Saved at once, since building the message could change errno.
            const int code = errno;
            if (completion) {
                completion(foundation::fail(ErrorCode::writeFailed, (code == EEXIST ? "a file already exists at " : "cannot create ") +
                                                             file.string() +
                                                             (code == EEXIST ? "" : std::string(": ") + std::strerror(code))));
            }
            return;
        }
        Outcome outcome = asset_resource_manager::streamFile(source->path(), [&](const foundation::Bytes& chunk) {
                // A write may take only part of a chunk: if 100000 of 262144 bytes go, the next
                // starts at offset 100000 with 162144 left.
                std::size_t done = 0;
                while (done < chunk.size()) {
                    const ssize_t put = ::write(fd, chunk.data() + done, chunk.size() - done);
                    if (put < 0 && errno == EINTR) continue;
                    // Zero counts as failure too, or the loop might never end.
                    if (put <= 0) return false;
                    done += static_cast<std::size_t>(put);
                }
                return true;
            });
        // Flushed before success is reported, and only if every chunk was written.
        if (outcome && ::fsync(fd) != 0) outcome = foundation::fail(ErrorCode::writeFailed, "cannot flush " + file.string());
        // Closed even after a failure, but the earlier error is the one reported.
        if (::close(fd) != 0 && outcome) outcome = foundation::fail(ErrorCode::writeFailed, "cannot close " + file.string());
        // O_EXCL made this file ours, so removing it cannot lose one that was there before.
        if (!outcome) ::unlink(file.c_str());
        if (completion) completion(outcome);
    });
}

}  // namespace photos
