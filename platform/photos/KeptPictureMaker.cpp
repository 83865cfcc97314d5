#include "platform/photos/KeptPictureMaker.h"

#include "platform/dispatch/NoDestructor.h"
#include "platform/foundation/CoreBudget.h"
#include "platform/photos/ImageManager.h"
#include "platform/photos/Library.h"

#include <algorithm>
#include <optional>
#include <utility>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace photos {

namespace kept_picture_maker {

// How far below the interface's threads the makers run (a nice value: the scheduler gives such a
// thread about a tenth of a core's share against one of the default priority).
constexpr int kLowerPriority = 10;

}  // namespace kept_picture_maker

KeptPictureMaker& KeptPictureMaker::shared() {
    // Never destroyed: a maker may still finish a picture while the process exits.
    static dispatch::NoDestructor<KeptPictureMaker> maker(std::max(1, foundation::coreBudget() - 1));
    return maker.get();
}

KeptPictureMaker::KeptPictureMaker(int makers) {
    for (int i = 0; i < std::max(1, makers); ++i) {
        auto queue = dispatch::Queue::serial(std::string(kQueueLabel) + " " + std::to_string(i + 1),
                                             dispatch::QualityOfService::utility);
        // The queue's own thread, lowered once for all it runs (the decoders' threads it starts
        // inherit the priority).
        queue->async([] { lowerCurrentThreadPriority(); });
        makers_.push_back(std::move(queue));
    }
}

void KeptPictureMaker::lowerCurrentThreadPriority() {
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(::syscall(SYS_gettid)), kept_picture_maker::kLowerPriority);
}

void KeptPictureMaker::make(std::shared_ptr<Library> library, const Asset& asset, Priority priority,
                            std::function<void()> done) {
    std::shared_ptr<dispatch::Queue> maker;
    {
        const std::lock_guard lock(mutex_);
        const auto waiting = std::find_if(jobs_.begin(), jobs_.end(), [&](const Job& job) {
            return job.library == library && job.asset.localIdentifier() == asset.localIdentifier();
        });
        if (waiting != jobs_.end()) {
            waiting->priority = std::min(waiting->priority, priority);
            waiting->turn = ++nextTurn_;
            if (done) waiting->done.push_back(std::move(done));
            return;
        }
        Job job{std::move(library), asset, priority, ++nextTurn_, {}};
        if (done) job.done.push_back(std::move(done));
        jobs_.push_back(std::move(job));
        maker = makers_[nextMaker_++ % makers_.size()];
    }
    // One turn per asset waiting; a turn takes the asset that comes first then, whichever maker is
    // free first.
    maker->async([this] { runNext(); });
}

void KeptPictureMaker::runNext() {
    std::optional<Job> job;
    {
        const std::lock_guard lock(mutex_);
        if (jobs_.empty()) return;
        const auto first = std::min_element(jobs_.begin(), jobs_.end(), [](const Job& a, const Job& b) {
            return a.priority != b.priority ? a.priority < b.priority : a.turn > b.turn;
        });
        job.emplace(std::move(*first));
        jobs_.erase(first);
    }
    (void)ImageManager::keptPicture(job->library, job->asset, 1, true);
    for (const auto& done : job->done) done();
}

std::size_t KeptPictureMaker::waiting() const {
    const std::lock_guard lock(mutex_);
    return jobs_.size();
}

}  // namespace photos
