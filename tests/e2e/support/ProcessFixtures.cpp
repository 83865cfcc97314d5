/*
 * Launches programs through the shell and gathers what they leave behind. A script run writes its
 * script into a scratch home, then hands a command line to the general launcher, which puts the
 * output files in that same home and reads them back. Each launch overwrites the output files of
 * the one before, so launches made side by side need a folder each.
 */
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>
#include <vector>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace e2e {

TempHome::TempHome() {
    // Numbered, as a test may have several at once (runs side by side).
    static std::atomic<int> made{0};
    // A parameterised test's name holds a slash ("Run/tablet"), which must not make the folder a
    // subfolder of one that removing this one would leave behind.
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // A test must be running here: outside one, GoogleTest gives a null test info.
    std::string name = info->name();
    std::replace(name.begin(), name.end(), '/', '.');
    // The process id keeps test processes apart, the counter the objects of one process:
    // "Run/tablet" first made in process 42 ends in "42-Run.tablet-1".
    path = fs::temp_directory_path() / ("orvela-e2e-" + std::to_string(::getpid()) + "-" + name + "-" + std::to_string(++made));
    fs::remove_all(path);
    fs::create_directories(path);
}

TempHome::~TempHome() {
    // With an error code the removal reports failure without throwing, which in a destructor would
    // end the process.
    std::error_code ignored;
    fs::remove_all(path, ignored);
}

fs::path TempHome::write(const std::string& name, const std::string& text) const {
    // The temporary stream closes at the end of this statement, so the text is written out before
    // the path is returned.
    std::ofstream(path / name) << text;
    return path / name;
}

std::string readFile(const fs::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    // A file that cannot be opened gives an empty text, just as an empty file does.
    text << file.rdbuf();
    return text.str();
}

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> all;
    std::istringstream in(text);
    // A final line end adds no empty line: "a\nb\n" gives two lines.
    for (std::string line; std::getline(in, line);) all.push_back(line);
    return all;
}

ProcessResult runProgram(const std::string& program, const std::string& args, const fs::path& folder,
                         const std::string& environment) {
    const auto output = folder / "stdout.txt";
    const auto errors = folder / "stderr.txt";
    // Nothing is quoted, so the shell splits the arguments at spaces, and the folder's path must
    // hold none.
    const std::string command = environment + " " + program + " " + args + " </dev/null >" + output.string() +
                                " 2>" + errors.string();
    const int raw = std::system(command.c_str());
    ProcessResult result;
    result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    result.output = readFile(output);
    result.errors = readFile(errors);
    return result;
}

void runAtOnce(std::size_t count, std::size_t atOnce, const std::function<void(std::size_t)>& run) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    // Five calls with `atOnce` 3 make three threads, no calls make none, and an `atOnce` of 0
    // counts as 1.
    for (std::size_t k = 0; k < std::min(count, std::max<std::size_t>(1, atOnce)); ++k)
        workers.emplace_back([&] {
            // The shared counter hands each index to one worker; a worker stops once it draws one
            // past the end.
            for (std::size_t i = next++; i < count; i = next++) run(i);
        });
    // The workers use this function's locals by reference, so it must not return before they end.
    for (auto& worker : workers) worker.join();
}

void runSideBySide(const std::vector<std::function<void()>>& calls, std::size_t atOnce) {
    runAtOnce(calls.size(), atOnce, [&](std::size_t i) { calls[i](); });
}

void keepForLooking(const fs::path& file, const std::string& name) {
    const fs::path folder = fs::path(ORVELA_TEST_OUTPUT_DIR) / "e2e";
    fs::create_directories(folder);
    fs::copy_file(file, folder / name, fs::copy_options::overwrite_existing);
}

VirtualDisplay::VirtualDisplay() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid_ = ::fork();
    if (pid_ == 0) {
        ::close(fds[0]);
        // The pipe's write end stays open across the exec, so its number means the same to the
        // server.
        const std::string fd = std::to_string(fds[1]);
        ::execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten", "tcp",
                 static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(fds[1]);
    // Xvfb writes its display number once it accepts clients.
    std::string number;
    // Reading stops at the line end, or at the end of the pipe if the child exits early; the
    // latter is only seen because the parent has closed its own write end.
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n') number.push_back(c);
    ::close(fds[0]);
    if (!number.empty()) display_ = ":" + number;
}

// The check matters: kill() with -1, the value before a fork, would signal every process it may.
// Waiting afterwards leaves no zombie.
VirtualDisplay::~VirtualDisplay() {
    if (pid_ > 0) {
        ::kill(pid_, SIGTERM);
        ::waitpid(pid_, nullptr, 0);
    }
}

bool hasXvfb() { return std::system("command -v Xvfb >/dev/null 2>&1") == 0; }

ProcessResult OrvelaScriptTest::run(const std::string& name, const std::string& script, const std::string& options) {
    return runScript(home, name, script, options);
}

ProcessResult runScript(const TempHome& home, const std::string& name, const std::string& script,
                        const std::string& options) {
    // The name must not be "stdout" or "stderr", whose .txt files the launch overwrites.
    const auto file = home.write(name + ".txt", script);
    return runProgram(ORVELA_EXECUTABLE,
                      std::string(kGuidesSeen) + " --headless --home " + home.path.string() + " --camera-access granted --script " +
                          file.string() + " " + options,
                      home.path);
}

}  // namespace e2e
