#pragma once
// Writes a movie to a new file unchanged (the pass-through preset, the only one here): the bytes
// are streamed in pieces, never held whole. The export runs on a global queue; its completion runs
// there once, after which the status is completed, or failed with the reason (an output that
// already exists, an unreadable movie, a full disk), or cancelled. A failed or cancelled export
// leaves no output file.

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace media {

class AssetExportSession : public std::enable_shared_from_this<AssetExportSession> {
public:
    enum class Status : int { unknown = 0, waiting = 1, exporting = 2, completed = 3, failed = 4, cancelled = 5 };

    static std::shared_ptr<AssetExportSession> make(std::filesystem::path movie);
    explicit AssetExportSession(std::filesystem::path movie);

    // Where the export writes; set before exporting.
    std::filesystem::path outputURL;

    // Starts the export once; a second call only runs its completion with the first's outcome
    // unchanged.
    void exportAsynchronously(std::function<void()> completion);
    // Before the copy starts, the export ends as cancelled; once it runs, it finishes.
    void cancelExport();

    Status status() const;
    // The reason of a failed export; empty otherwise.
    std::string error() const;

private:
    void finish(Status status, std::string error);

    std::filesystem::path movie_;
    mutable std::mutex mutex_;
    Status status_ = Status::unknown;
    std::string error_;
    bool started_ = false;
    std::atomic<bool> cancelled_{false};
};

}  // namespace media
