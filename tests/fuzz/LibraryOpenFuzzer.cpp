// A photo library folder whose index file holds whatever bytes: opening it gives a library (empty,
// recovered or as the index says) that can be counted and closed, and never crashes or hangs.
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/photos/Library.h"

#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace library_open_fuzzer {

// A thread kept for the libraries' queues, lent to one queue at a time. Starting and ending a
// thread per queue cost a quarter of an input under the sanitizer (its stacks mapped and unmapped,
// with every unmapping flushing the other cores' address caches), and leaving the thread to end on
// its own made the next input count frees that were not its own.
class KeptThread {
public:
    using Block = std::function<void()>;

    KeptThread() : thread_([this] { work(); }) { thread_.detach(); }

    void post(std::uint64_t queue, Block block) {
        {
            std::lock_guard lock(mutex_);
            blocks_.push_back({queue, std::move(block)});
        }
        changed_.notify_all();
    }

    // Returns once the thread has run everything posted to it.
    void awaitIdle() {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return blocks_.empty() && !running_; });
    }

    // The queue whose block the calling thread runs, or 0.
    static std::uint64_t current() { return tCurrent; }

private:
    struct Posted {
        std::uint64_t queue;
        Block block;
    };

    void work() {
        std::unique_lock lock(mutex_);
        while (true) {
            changed_.wait(lock, [this] { return !blocks_.empty(); });
            Posted next = std::move(blocks_.front());
            blocks_.pop_front();
            running_ = true;
            lock.unlock();
            tCurrent = next.queue;
            next.block();
            // Released before the thread counts as idle: it may own the queue or its library.
            next.block = nullptr;
            tCurrent = 0;
            lock.lock();
            running_ = false;
            changed_.notify_all();
        }
    }

    static inline thread_local std::uint64_t tCurrent = 0;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Posted> blocks_;
    bool running_ = false;
    std::thread thread_;
};

// The kept threads, made as queues need them and never freed, and those not lent to a queue now.
class KeptThreads {
public:
    static KeptThread* take() {
        auto& kept = instance();
        std::lock_guard lock(kept.mutex);
        if (kept.idle.empty()) {
            kept.all.push_back(new KeptThread());  // NOLINT: kept for the whole run
            return kept.all.back();
        }
        KeptThread* thread = kept.idle.back();
        kept.idle.pop_back();
        return thread;
    }

    static void give(KeptThread* thread) {
        auto& kept = instance();
        std::lock_guard lock(kept.mutex);
        kept.idle.push_back(thread);
    }

    // Returns once every kept thread has run what was posted to it: after an input, so that all
    // it allocated on them is freed before the fuzzer counts.
    static void awaitAll() {
        std::vector<KeptThread*> all;
        {
            auto& kept = instance();
            std::lock_guard lock(kept.mutex);
            all = kept.all;
        }
        for (KeptThread* thread : all) thread->awaitIdle();
    }

private:
    struct State {
        std::mutex mutex;
        std::vector<KeptThread*> all, idle;
    };
    static State& instance() {
        static auto* state = new State();  // NOLINT: outlives the other statics
        return *state;
    }
};

// A library's serial queue on a kept thread: its blocks run one at a time in the order queued, on
// a thread of their own, and its release waits for them (unless made in one of them), as the
// app's serial queue does; only the thread outlives the queue.
class KeptThreadQueue final : public dispatch::Queue {
public:
    explicit KeptThreadQueue(std::string label)
        : Queue(std::move(label), dispatch::QualityOfService::utility), thread_(KeptThreads::take()) {}

    ~KeptThreadQueue() override {
        // A release inside one of its own blocks cannot wait: the harness waits after the input.
        if (!isCurrent()) thread_->awaitIdle();
        KeptThreads::give(thread_);
    }

    void async(Block block) override { thread_->post(id_, std::move(block)); }
    bool isCurrent() const override { return KeptThread::current() == id_; }

private:
    static inline std::atomic<std::uint64_t> next_{1};
    const std::uint64_t id_ = next_++;
    KeptThread* const thread_;
};

// This process's library folder, in memory where the system offers it, removed when the fuzzer
// ends (it is never freed, so that it outlives the other statics for the removal).
const std::filesystem::path& libraryHome() {
    static const std::filesystem::path& home = []() -> const std::filesystem::path& {
        const std::filesystem::path shared = "/dev/shm";
        const auto folder = std::filesystem::is_directory(shared) ? shared : std::filesystem::temp_directory_path();
        const auto* made = new std::filesystem::path(folder / ("library-open-fuzz-" + std::to_string(::getpid())));
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(libraryHome(), ignored);
        });
        return *made;
    }();
    return home;
}

}  // namespace library_open_fuzzer

// The C library's own allocator, which the address sanitizer does not replace.
extern "C" void* __libc_malloc(std::size_t size);  // NOLINT: the C library's name
extern "C" void* __libc_realloc(void* block, std::size_t size);  // NOLINT
extern "C" void __libc_free(void* block);  // NOLINT

namespace library_open_fuzzer {

// SQLite's memory, taken from the C library's allocator directly. SQLite is a system library,
// built without the fuzzer's coverage or the sanitizers' checks, and the index's schema, parsed
// anew at every open of every input, is tens of thousands of small allocations: through the
// sanitizer's allocator, its quarantine and the fuzzer's malloc hooks they cost more than half of
// an input. The price: the sanitizer no longer sees SQLite's blocks, so a read by the library past
// the end of a text or blob SQLite hands it goes unseen (the library reads them by the lengths
// SQLite gives); all the library's own memory, and what it copies out of SQLite's, is checked.
class SqliteMemory {
public:
    static void install() {
        static const sqlite3_mem_methods methods{allocate, release, resize, size, roundUp, init, shutdown, nullptr};
        sqlite3_config(SQLITE_CONFIG_MALLOC, &methods);
        // Nor does SQLite count its memory, behind a lock taken at every allocation.
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    }

private:
    // Each block starts with its size, as SQLite's own allocator keeps it.
    static constexpr std::size_t kHeader = 16;

    static void* allocate(int bytes) {
        auto* block = static_cast<unsigned char*>(__libc_malloc(static_cast<std::size_t>(bytes) + kHeader));
        if (block == nullptr) return nullptr;
        const std::size_t length = static_cast<std::size_t>(bytes);
        std::memcpy(block, &length, sizeof length);
        return block + kHeader;
    }
    static void release(void* memory) {
        if (memory != nullptr) __libc_free(static_cast<unsigned char*>(memory) - kHeader);
    }
    static void* resize(void* memory, int bytes) {
        auto* block = static_cast<unsigned char*>(
            __libc_realloc(static_cast<unsigned char*>(memory) - kHeader, static_cast<std::size_t>(bytes) + kHeader));
        if (block == nullptr) return nullptr;
        const std::size_t length = static_cast<std::size_t>(bytes);
        std::memcpy(block, &length, sizeof length);
        return block + kHeader;
    }
    static int size(void* memory) {
        if (memory == nullptr) return 0;
        std::size_t length = 0;
        std::memcpy(&length, static_cast<unsigned char*>(memory) - kHeader, sizeof length);
        return static_cast<int>(length);
    }
    static int roundUp(int bytes) { return (bytes + 7) & ~7; }
    static int init(void*) { return SQLITE_OK; }
    static void shutdown(void*) {}
};

}  // namespace library_open_fuzzer

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool prepared = [] {
        library_open_fuzzer::SqliteMemory::install();
        foundation::setLogSink([](foundation::LogLevel, const std::string&) {});
        photos::Library::setQueueMaker([](std::string label) -> std::shared_ptr<dispatch::Queue> {
            return std::make_shared<library_open_fuzzer::KeptThreadQueue>(std::move(label));
        });
        return true;
    }();
    (void)prepared;
    const auto& home = library_open_fuzzer::libraryHome();
    std::error_code ignored;
    std::filesystem::remove_all(home, ignored);
    std::filesystem::create_directories(home / "photos");
    {
        std::ofstream out(home / "photos" / "library.sqlite", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    device::DeviceStorage::setDataFolder(home);
    {
        const auto library = photos::Library::shared();
        library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        const auto assets = library->fetchAssets();
        for (std::size_t i = 0; i < assets.count(); ++i) (void)assets.at(i).resources();
    }
    photos::Library::resetShared();
    // The same folder as another process reads it.
    {
        const auto reader = photos::Library::openForReading();
        reader->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
        (void)reader->fetchAssets().count();
    }
    library_open_fuzzer::KeptThreads::awaitAll();
    return 0;
}
