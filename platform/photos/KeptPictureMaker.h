#pragma once
// Makes the grid's kept pictures (AssetThumbnail) of photos saved without one (an older library)
// in the background, so that a grid never waits on an original's decode: its cells show as they
// are laid out, and each picture follows once made. The photos asked for while shown come before
// those asked for ahead of their showing (a grid's prefetch), and among them the latest asked for
// first: the cells a grid lays out last are the ones in view now, so the pictures nearest what is
// shown come first. The makers work at a lower priority than the interface's threads and leave
// one of the process's cores to them, so a frame is never kept waiting behind them.
//
// Thread-safe.

#include "platform/dispatch/Queue.h"
#include "platform/photos/Asset.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace photos {

class Library;

class KeptPictureMaker {
public:
    enum class Priority {
        // For a picture asked for while its photo is shown.
        shown = 0,
        // For a picture made ahead of its showing.
        ahead = 1,
    };

    // The makers of the application's libraries.
    static KeptPictureMaker& shared();

    explicit KeptPictureMaker(int makers);
    KeptPictureMaker(const KeptPictureMaker&) = delete;
    KeptPictureMaker& operator=(const KeptPictureMaker&) = delete;

    // Makes the asset's kept picture (see ImageManager::keptPicture), then calls `done` on a
    // maker's thread, whether it could be made or not. An asset already waiting is made once:
    // the new request joins it, and takes it up to its own priority and turn.
    void make(std::shared_ptr<Library> library, const Asset& asset, Priority priority, std::function<void()> done);

    // Lowers the calling thread to the makers' priority, for good (a queue's own thread that
    // works behind the interface as they do).
    static void lowerCurrentThreadPriority();

    // The assets waiting for a maker (tests).
    std::size_t waiting() const;

    // The labels of the makers' queues begin with this.
    static constexpr const char* kQueueLabel = "photos.kept-pictures";

private:
    struct Job {
        std::shared_ptr<Library> library;
        Asset asset;
        Priority priority;
        std::uint64_t turn;
        std::vector<std::function<void()>> done;
    };
    void runNext();

    mutable std::mutex mutex_;
    std::vector<Job> jobs_;
    std::uint64_t nextTurn_ = 0;
    std::vector<std::shared_ptr<dispatch::Queue>> makers_;
    std::size_t nextMaker_ = 0;
};

}  // namespace photos
