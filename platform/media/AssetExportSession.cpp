/*
 * Runs one file copy on a global queue and records how it went. The caller's thread marks the
 * session started and waiting, then the queued job moves the status on through finish(). The mutex
 * guards the status, error and started flag; cancellation is a separate atomic, read once as the
 * job begins. outputURL is read by the job without the lock, so it must not change after the
 * export starts.
 */
#include "platform/media/AssetExportSession.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/FileSystem.h"

namespace media {

std::shared_ptr<AssetExportSession> AssetExportSession::make(std::filesystem::path movie) {
    return std::make_shared<AssetExportSession>(std::move(movie));
}

AssetExportSession::AssetExportSession(std::filesystem::path movie) : movie_(std::move(movie)) {}

AssetExportSession::Status AssetExportSession::status() const {
    std::lock_guard lock(mutex_);
    return status_;
}

std::string AssetExportSession::error() const {
    std::lock_guard lock(mutex_);
    return error_;
}

void AssetExportSession::cancelExport() { cancelled_ = true; }

void AssetExportSession::finish(Status status, std::string error) {
    std::lock_guard lock(mutex_);
    status_ = status;
    error_ = std::move(error);
}

void AssetExportSession::exportAsynchronously(std::function<void()> completion) {
    {
        std::lock_guard lock(mutex_);
        // started_ is never reset, so a failed or cancelled session cannot be run again.
        if (started_) {
            if (completion) dispatch::Queue::global()->async(std::move(completion));
            return;
        }
        started_ = true;
        status_ = Status::waiting;
    }
    // The job's own reference keeps the session alive if the caller drops it.
    auto self = shared_from_this();
    dispatch::Queue::global()->async([self, completion = std::move(completion)] {
        if (self->cancelled_) {
            self->finish(Status::cancelled, {});
        } else if (self->outputURL.empty()) {
            self->finish(Status::failed, "no output file was given");
        } else {
            self->finish(Status::exporting, {});
            if (const auto copied = foundation::FileSystem::copyNew(self->movie_, self->outputURL)) {
                self->finish(Status::completed, {});
            } else {
                self->finish(Status::failed, copied.error());
            }
        }
        // Called with the mutex released, so the completion can call status() and error().
        if (completion) completion();
    });
}

}  // namespace media
