#include "bench/InstructionCounter.h"

#include <dirent.h>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#if __has_include(<valgrind/callgrind.h>)
#include <valgrind/callgrind.h>
#define ORVELA_BENCH_CALLGRIND 1
#else
#define ORVELA_BENCH_CALLGRIND 0
#endif

namespace bench {

namespace instruction_counter {

int openCounter(pid_t thread) {
    perf_event_attr attr{};
    attr.type = PERF_TYPE_HARDWARE;
    attr.size = sizeof attr;
    attr.config = PERF_COUNT_HW_INSTRUCTIONS;
    attr.exclude_kernel = 1;
    attr.exclude_hv = 1;
    // Threads the counted thread starts are counted with it.
    attr.inherit = 1;
    return static_cast<int>(syscall(SYS_perf_event_open, &attr, thread, -1, -1, PERF_FLAG_FD_CLOEXEC));
}

bool underValgrind() {
#if ORVELA_BENCH_CALLGRIND
    return RUNNING_ON_VALGRIND != 0;
#else
    return false;
#endif
}

// The file a callgrind dump of this process was just written to: callgrind names its dumps after
// the output file (callgrind.out.<pid> in the working folder unless --callgrind-out-file says
// otherwise) with the dump's number appended. The newest file that names this process.
std::filesystem::path latestDump() {
    namespace fs = std::filesystem;
    const std::string pid = std::to_string(getpid());
    fs::path newest;
    fs::file_time_type newestTime{};
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(fs::current_path(), error)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("callgrind.out.", 0) != 0 || name.find(pid) == std::string::npos) continue;
        const auto time = entry.last_write_time(error);
        if (error) continue;
        if (newest.empty() || time >= newestTime) {
            newest = entry.path();
            newestTime = time;
        }
    }
    return newest;
}

// The first event (instructions) of a callgrind dump's "totals:" or "summary:" line.
std::optional<std::uint64_t> dumpTotal(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        for (const char* key : {"totals:", "summary:"}) {
            const std::size_t length = std::strlen(key);
            if (line.compare(0, length, key) == 0) return std::strtoull(line.c_str() + length, nullptr, 10);
        }
    }
    return std::nullopt;
}

}  // namespace instruction_counter

InstructionCounter::Source InstructionCounter::source() {
    static const Source found = [] {
        if (instruction_counter::underValgrind()) return Source::callgrind;
        const int fd = instruction_counter::openCounter(0);
        if (fd < 0) return Source::none;
        close(fd);
        return Source::processorCounter;
    }();
    return found;
}

const char* InstructionCounter::sourceName(Source source) {
    switch (source) {
        case Source::processorCounter: return "processor counters";
        case Source::callgrind: return "callgrind";
        case Source::none: break;
    }
    return "none";
}

InstructionCounter::~InstructionCounter() { closeAll(); }

void InstructionCounter::closeAll() {
    for (const int fd : descriptors_) close(fd);
    descriptors_.clear();
}

void InstructionCounter::start() {
    closeAll();
    started_ = true;
    switch (source()) {
        case Source::processorCounter: {
            // One counter per thread the process has now (each inherited by what it starts).
            DIR* tasks = opendir("/proc/self/task");
            if (!tasks) break;
            while (const dirent* entry = readdir(tasks)) {
                if (entry->d_name[0] == '.') continue;
                const int fd = instruction_counter::openCounter(static_cast<pid_t>(std::atoi(entry->d_name)));
                if (fd >= 0) descriptors_.push_back(fd);
            }
            closedir(tasks);
            break;
        }
        case Source::callgrind: {
            // A dump zeroes the counts of every thread (zeroing alone left the first span with
            // what came before it); the dump itself is not wanted.
#if ORVELA_BENCH_CALLGRIND
            CALLGRIND_DUMP_STATS_AT("before a benchmark span");
#endif
            std::error_code ignored;
            if (const auto dump = instruction_counter::latestDump(); !dump.empty()) std::filesystem::remove(dump, ignored);
            break;
        }
        case Source::none: break;
    }
}

std::optional<std::uint64_t> InstructionCounter::stop() {
    if (!started_) return std::nullopt;
    started_ = false;
    switch (source()) {
        case Source::processorCounter: {
            if (descriptors_.empty()) return std::nullopt;
            std::uint64_t total = 0;
            for (const int fd : descriptors_) {
                std::uint64_t value = 0;
                if (read(fd, &value, sizeof value) != static_cast<ssize_t>(sizeof value)) {
                    closeAll();
                    return std::nullopt;
                }
                total += value;
            }
            closeAll();
            return total;
        }
        case Source::callgrind: {
#if ORVELA_BENCH_CALLGRIND
            CALLGRIND_DUMP_STATS_AT("benchmark span");
#endif
            const auto dump = instruction_counter::latestDump();
            if (dump.empty()) return std::nullopt;
            const auto total = instruction_counter::dumpTotal(dump);
            // ORVELA_BENCH_KEEP_DUMPS keeps each span's dump for callgrind_annotate.
            std::error_code ignored;
            if (!std::getenv("ORVELA_BENCH_KEEP_DUMPS")) std::filesystem::remove(dump, ignored);
            return total;
        }
        case Source::none: break;
    }
    return std::nullopt;
}

}  // namespace bench
