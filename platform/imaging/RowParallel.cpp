/*
 * Splits a row count into bands that detached pool threads and the calling thread claim from an
 * atomic counter. parallelRows builds a shared Job; Workers::run queues it, works on it too, then
 * waits until the finished count reaches the band count. One mutex guards the queue, the finished
 * counts and the first error, which parallelRows rethrows.
 */
#include "platform/imaging/RowParallel.h"

#include "platform/foundation/CoreBudget.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace imaging {

namespace row_parallel {

// One call's bands: taken by index by whoever is free, counted down as they finish.
struct Job {
    // Borrowed from the caller of parallelRows, which stays blocked until the last band finishes.
    // A worker arriving later still holds the Job but finds no band left, so it never follows this
    // pointer.
    const std::function<void(int, int)>* body = nullptr;
    int rows = 0;
    int bands = 0;
    std::atomic<int> next{0};
    int finished = 0;  // under the pool's mutex
    std::exception_ptr error;
};

thread_local bool insideBand = false;

class Workers {
public:
    static Workers& shared() {
        // Never destroyed: workers may still be parked when static destruction runs.
        static Workers* const workers = new Workers();  // NOLINT
        return *workers;
    }

    int parallelism() const { return static_cast<int>(threads_.size()) + 1; }

    void run(const std::shared_ptr<Job>& job) {
        {
            std::lock_guard lock(mutex_);
            jobs_.push_back(job);
        }
        available_.notify_all();
        work(*job);
        std::unique_lock lock(mutex_);
        done_.wait(lock, [&] { return job->finished == job->bands; });
        std::erase(jobs_, job);
    }

private:
    Workers() {
        // The camera's frame work shares the machine with the interface: four at most, and no more
        // than the cores the process may run on.
        const unsigned helpers = static_cast<unsigned>(std::min(foundation::coreBudget(), 4)) - 1;
        for (unsigned i = 0; i < helpers; ++i) threads_.emplace_back([this] { loop(); });
        for (auto& thread : threads_) thread.detach();
    }

    // Runs bands of the job until none is left.
    void work(Job& job) {
        for (;;) {
            const int band = job.next.fetch_add(1);
            if (band >= job.bands) return;
            // A band's end is the next one's begin, so no row is skipped or repeated: 100 rows in
            // 6 bands give 0-16, 16-33, 33-50 and so on. The product is widened so it can't
            // overflow int.
            const int begin = static_cast<int>(static_cast<long long>(job.rows) * band / job.bands);
            const int end = static_cast<int>(static_cast<long long>(job.rows) * (band + 1) / job.bands);
            std::exception_ptr error;
            insideBand = true;
            try {
                (*job.body)(begin, end);
            } catch (...) {
                // Kept rather than let out, so the band still counts as finished; otherwise run
                // would wait forever.
                error = std::current_exception();
            }
            insideBand = false;
            std::lock_guard lock(mutex_);
            if (error && !job.error) job.error = error;
            if (++job.finished == job.bands) done_.notify_all();
        }
    }

    void loop() {
        for (;;) {
            std::shared_ptr<Job> job;
            {
                std::unique_lock lock(mutex_);
                // A job stays queued until its run call erases it, so a non-empty queue alone
                // doesn't mean there is a band to take.
                available_.wait(lock, [&] {
                    return std::any_of(jobs_.begin(), jobs_.end(), [](const auto& j) { return j->next.load() < j->bands; });
                });
                for (const auto& j : jobs_)
                    if (j->next.load() < j->bands) {
                        job = j;
                        break;
                    }
            }
            if (job) work(*job);
        }
    }

    std::mutex mutex_;
    std::condition_variable available_;
    std::condition_variable done_;
    std::deque<std::shared_ptr<Job>> jobs_;
    std::vector<std::thread> threads_;
};

}  // namespace row_parallel

int rowParallelism() { return row_parallel::Workers::shared().parallelism(); }

void parallelRows(int rows, const std::function<void(int begin, int end)>& body, int minRows) {
    if (rows <= 0) return;
    minRows = std::max(1, minRows);
    auto& workers = row_parallel::Workers::shared();
    // Rounding down keeps bands at minRows or more: 100 rows at 16 give 6 bands, while 31 give 1
    // and run inline.
    const int bands = std::min(rows / minRows, workers.parallelism() * 8);
    if (row_parallel::insideBand || bands <= 1) {
        body(0, rows);
        return;
    }
    auto job = std::make_shared<row_parallel::Job>();
    job->body = &body;
    job->rows = rows;
    job->bands = bands;
    workers.run(job);
    if (job->error) std::rethrow_exception(job->error);
}

}  // namespace imaging
