// Process start to the first rendered screen: the orvela executable run headless on each device
// profile with a script that saves one snapshot and quits, timed from fork to exit. The
// reference is the same executable printing its usage, which costs the process start alone; it
// is also run in turn with the snapshot runs, for their ratio under one load.
// Then the idle cost: the headless application on the default phone with its live preview
// running and nothing else happening, its processor time read from /proc over 20 s.
//
// The executable is found beside this program's build folder (host/orvela), or at
// $ORVELA_EXECUTABLE.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <fcntl.h>
#include <spawn.h>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;

namespace startup_bench {

const char* kProfiles[] = {"phone-notched", "phone-classic", "tablet"};

fs::path executable() {
    if (const char* path = std::getenv("ORVELA_EXECUTABLE"); path && *path) return path;
    std::error_code error;
    const auto self = fs::read_symlink("/proc/self/exe", error);
    return self.parent_path().parent_path() / "host" / "orvela";
}

// Starts the executable with the arguments, output discarded; its process id, or -1.
pid_t startQuietly(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    std::vector<std::string> all{executable().string()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    for (auto& a : all) argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    return spawned == 0 ? pid : -1;
}

// User plus system processor time of a process so far, in seconds (from /proc/PID/stat).
double processorSeconds(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    // The fields after the command name, which ends with the last ')': state is field 3, utime 14, stime 15.
    const auto close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int number = 3; fields >> field; ++number) {
        if (number == 14) utime = std::stod(field);
        if (number == 15) {
            stime = std::stod(field);
            break;
        }
    }
    return (utime + stime) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Runs the executable with the arguments, output discarded; returns its exit status.
int runQuietly(const std::vector<std::string>& arguments) {
    const pid_t pid = startQuietly(arguments);
    if (pid < 0) return -1;
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

struct Folder {
    fs::path path;
    Folder() {
        path = fs::temp_directory_path() / ("orvela-startup-" + std::to_string(::getpid()));
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
};

// A headless run of one device profile whose script takes one snapshot and quits, in a home
// folder of its own.
struct SnapshotRun {
    Folder folder;
    fs::path shot = folder.path / "first.png";
    fs::path script = folder.path / "script.txt";
    std::vector<std::string> arguments;

    explicit SnapshotRun(const std::string& profile)
        : arguments{"--headless", "--device", profile, "--home", folder.path.string(), "--script", script.string()} {
        std::ofstream(script) << "snapshot " << shot.string() << "\nquit\n";
    }
};

void processStartOnly(benchmark::State& state) {
    if (!fs::exists(executable())) {
        state.SkipWithError("build the orvela target first");
        return;
    }
    for (auto _ : bench::counted(state)) {
        if (runQuietly({"--help"}) != 0) state.SkipWithError("orvela --help failed");
    }
}
BENCHMARK(processStartOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void startToFirstSnapshot(benchmark::State& state) {
    if (!fs::exists(executable())) {
        state.SkipWithError("build the orvela target first");
        return;
    }
    const std::string profile = kProfiles[state.range(0)];
    state.SetLabel(profile);
    const SnapshotRun run(profile);
    for (auto _ : bench::counted(state)) {
        const int status = runQuietly(run.arguments);
        if (status != 0 || !fs::exists(run.shot)) {
            state.SkipWithError("the run failed or wrote no snapshot");
            break;
        }
        state.PauseTiming();
        fs::remove(run.shot);
        state.ResumeTiming();
    }
}
BENCHMARK(startToFirstSnapshot)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same two runs taken in turn, so that both meet the same load: each iteration starts
// `orvela --help` and then the run to the first snapshot. The time is the snapshot run's; the
// counters are the medians of both and of their ratio.
void firstSnapshotBesideHelp(benchmark::State& state) {
    if (!fs::exists(executable())) {
        state.SkipWithError("build the orvela target first");
        return;
    }
    const std::string profile = kProfiles[state.range(0)];
    state.SetLabel(profile);
    const SnapshotRun run(profile);
    const auto seconds = [](const std::vector<std::string>& arguments, int* status) {
        const auto start = std::chrono::steady_clock::now();
        *status = runQuietly(arguments);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    std::vector<double> helps, snapshots, ratios;
    for (auto _ : bench::counted(state)) {
        int status = 0;
        const double help = seconds({"--help"}, &status);
        if (status != 0) {
            state.SkipWithError("orvela --help failed");
            break;
        }
        const double snapshot = seconds(run.arguments, &status);
        if (status != 0 || !fs::exists(run.shot)) {
            state.SkipWithError("the run failed or wrote no snapshot");
            break;
        }
        fs::remove(run.shot);
        state.SetIterationTime(snapshot);
        helps.push_back(help);
        snapshots.push_back(snapshot);
        ratios.push_back(snapshot / help);
    }
    const auto median = [](std::vector<double> values) {
        if (values.empty()) return 0.0;
        std::sort(values.begin(), values.end());
        return values[values.size() / 2];
    };
    state.counters["help ms"] = 1000 * median(helps);
    state.counters["snapshot ms"] = 1000 * median(snapshots);
    state.counters["ratio"] = median(ratios);
}
BENCHMARK(firstSnapshotBesideHelp)->DenseRange(0, 2)->Iterations(9)->Unit(benchmark::kMillisecond)->UseManualTime();

// The default phone's camera screen with its live preview, left alone: the share of one core
// the process uses over 20 s, after 3 s to settle.
void idleWithLivePreview(benchmark::State& state) {
    if (!fs::exists(executable())) {
        state.SkipWithError("build the orvela target first");
        return;
    }
    Folder folder;
    const auto script = folder.path / "script.txt";
    std::ofstream(script) << "wait 25\nquit\n";
    for (auto _ : bench::counted(state)) {
        const pid_t pid = startQuietly({"--headless", "--device", "phone-notched", "--camera-access", "granted",
                                        "--home", folder.path.string(), "--script", script.string()});
        if (pid < 0) {
            state.SkipWithError("orvela did not start");
            break;
        }
        std::this_thread::sleep_for(std::chrono::seconds(3));
        const double before = processorSeconds(pid);
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(20));
        const double after = processorSeconds(pid);
        const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ::kill(pid, SIGTERM);
        int status = 0;
        ::waitpid(pid, &status, 0);
        state.counters["core %"] = 100.0 * (after - before) / wall;
    }
}
BENCHMARK(idleWithLivePreview)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"startToFirstSnapshot", "processStartOnly"},
});

}  // namespace startup_bench
