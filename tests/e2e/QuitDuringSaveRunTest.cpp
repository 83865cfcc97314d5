// A normal end of the application right after a shutter press: quit 0.1, 1 and 3 s after the
// press in JPEG, HEIF and RAW+, the shutter pressed by key, by URL and by the capture button, the
// run ended by `quit`, by the end of its input and by SIGTERM. Every run must leave the photo
// whole in the library; so must every photo of a burst quit at once. And a watch message whose number is out of range is refused while the
// run goes on.
#include "platform/device/DeviceStorage.h"
#include "platform/imaging/ImageSource.h"
#include "platform/photos/Library.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <stdlib.h>
#include <sys/wait.h>

namespace fs = std::filesystem;

namespace quit_during_save_run_tests {
namespace {

using photos::ResourceType;

enum class Ending { quit, endOfInput, terminate };

struct QuitRun {
    std::string name;
    int fileFormat;
    // The line that presses the shutter.
    std::string press;
    double secondsBeforeQuit;
    Ending ending;
    std::vector<std::pair<ResourceType, std::string>> resources;
};

const std::pair<ResourceType, std::string> kJPEG{ResourceType::photo, "public.jpeg"};
const std::pair<ResourceType, std::string> kHEIC{ResourceType::photo, "public.heic"};
const std::pair<ResourceType, std::string> kDNG{ResourceType::alternatePhoto, "com.adobe.raw-image"};

std::vector<QuitRun> runs() {
    std::vector<QuitRun> all;
    const std::vector<std::pair<const char*, std::pair<int, std::vector<std::pair<ResourceType, std::string>>>>> formats = {
        {"JPEG", {0, {kJPEG}}}, {"HEIF", {6, {kHEIC}}}, {"RAW+", {5, {kHEIC, kDNG}}}};
    for (const auto& [name, format] : formats) {
        for (const double delay : {0.1, 1.0, 3.0}) {
            std::ostringstream label;
            label << name << ", quit " << delay << " s after the press";
            all.push_back({label.str(), format.first, "button capture-secondary", delay, Ending::quit, format.second});
        }
    }
    all.push_back({"HEIF, key press, end of input 0.1 s after", 6, "key space", 0.1, Ending::endOfInput, {kHEIC}});
    all.push_back({"RAW+, URL press, SIGTERM 0.5 s after", 5, "open orvela://capturePhoto", 0.5, Ending::terminate,
                   {kHEIC, kDNG}});
    return all;
}

struct Outcome {
    int status = -1;
    std::string output;
    std::string errors;
    std::vector<std::vector<std::pair<ResourceType, std::string>>> assets;
    // Whether every resource's bytes read back as a whole picture.
    std::vector<std::string> brokenFiles;
};

Outcome runOnce(const QuitRun& run, const fs::path& folder) {
    fs::create_directories(folder);
    const auto home = folder / "home";
    const auto pidFile = folder / "pid";
    std::ostringstream command;
    command << "echo $$ >" << pidFile << "; exec " << ORVELA_EXECUTABLE << " --headless --home " << home
            << " --camera-access granted --setting FileFormatNumberBackCamera=" << run.fileFormat
            << " --setting SettingsShootingModeNumber=1 >" << (folder / "stdout.txt") << " 2>"
            << (folder / "stderr.txt");
    Outcome outcome;
    FILE* input = ::popen(command.str().c_str(), "w");
    if (!input) return outcome;
    // The press once the camera is set up; a dump right after it says that the press was made.
    const auto pressed = folder / "pressed.txt";
    std::ostringstream script;
    script << "wait-until camera-ready 120\n" << run.press << "\ndump " << pressed.string() << "\n";
    if (run.ending != Ending::terminate) script << "wait " << run.secondsBeforeQuit << "\n";
    if (run.ending == Ending::quit) script << "quit\n";
    std::fputs(script.str().c_str(), input);
    std::fflush(input);
    if (run.ending == Ending::terminate) {
        const auto pressedBy = std::chrono::steady_clock::now() + std::chrono::seconds(120);
        while (!fs::exists(pressed) && std::chrono::steady_clock::now() < pressedBy)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::this_thread::sleep_for(std::chrono::duration<double>(run.secondsBeforeQuit));
        const auto pid = std::atoi(e2e::readFile(pidFile).c_str());
        if (pid > 0) ::kill(pid, SIGTERM);
    }
    // pclose closes the input: the end of input ends the run that was not told otherwise.
    const int raw = ::pclose(input);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.output = e2e::readFile(folder / "stdout.txt");
    outcome.errors = e2e::readFile(folder / "stderr.txt");
    return outcome;
}

void readLibrary(Outcome& outcome, const fs::path& folder) {
    device::DeviceStorage::setDataFolder(folder / "home" / "data");
    photos::Library::resetShared();
    const auto library = photos::Library::shared();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    for (const auto& asset : library->fetchAssets()) {
        std::vector<std::pair<ResourceType, std::string>> resources;
        for (const auto& resource : asset.resources()) {
            resources.emplace_back(resource.type(), resource.uniformTypeIdentifier());
            const auto bytes = library->resourceData(resource).valueOr(foundation::Bytes{});
            // The first failure met in reading the file; nothing when it reads whole.
            const auto problem = [&]() -> std::optional<std::string> {
                const auto source = imaging::ImageSource::create(bytes);
                if (!source) return source.error();
                if ((*source)->count() == 0) return std::string();
                if (const auto properties = (*source)->properties(0); !properties) return properties.error();
                if (resource.type() != ResourceType::photo) return std::nullopt;
                if (const auto image = (*source)->image(0); !image) return image.error();
                return std::nullopt;
            }();
            if (problem) outcome.brokenFiles.push_back(resource.originalFilename() + ": " + *problem);
        }
        outcome.assets.push_back(std::move(resources));
    }
    photos::Library::resetShared();
    device::DeviceStorage::setDataFolder({});
}

class QuitDuringSave : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        std::string pattern = (fs::temp_directory_path() / "orvela-quit-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) return;
        scratch_ = pattern;
        const auto all = runs();
        outcomes_.assign(all.size(), {});
        // Two at a time: each run waits in real time, and a loaded machine slows the encoders past
        // the grace the host gives them.
        e2e::runAtOnce(all.size(), 2, [&](std::size_t i) { outcomes_[i] = runOnce(all[i], scratch_ / std::to_string(i)); });
        for (std::size_t i = 0; i < all.size(); ++i) readLibrary(outcomes_[i], scratch_ / std::to_string(i));
    }

    static void TearDownTestSuite() {
        std::error_code ignored;
        if (!scratch_.empty()) fs::remove_all(scratch_, ignored);
    }

    static fs::path scratch_;
    static std::vector<Outcome> outcomes_;
};

fs::path QuitDuringSave::scratch_;
std::vector<Outcome> QuitDuringSave::outcomes_;

TEST_F(QuitDuringSave, ThePhotoIsInTheLibraryWhole) {
    ASSERT_FALSE(scratch_.empty());
    const auto all = runs();
    for (std::size_t i = 0; i < all.size(); ++i) {
        const auto& run = all[i];
        const auto& outcome = outcomes_[i];
        SCOPED_TRACE(run.name);
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        ASSERT_EQ(outcome.assets.size(), 1u) << outcome.output << outcome.errors;
        EXPECT_EQ(outcome.assets.front(), run.resources);
        EXPECT_TRUE(outcome.brokenFiles.empty()) << ::testing::PrintToString(outcome.brokenFiles);
    }
}

// A burst of HEIF presses and a quit at once: each press started a capture, and the quit waits
// for every one of them, however long the encoders take, saying so when the wait is long. Eight
// presses here; the count can be raised (ORVELA_BURST_PRESSES) for a longer run by hand.
TEST(QuitDuringBurst, EveryPhotoStartedIsSavedAndTheConsoleSaysSo) {
    int presses = 8;
    if (const char* asked = std::getenv("ORVELA_BURST_PRESSES"); asked && std::atoi(asked) > 0) presses = std::atoi(asked);
    e2e::TempHome home;
    std::string script = "wait-until camera-ready 120\n";
    for (int i = 0; i < presses; ++i) script += "button capture-secondary\n";
    script += "quit\n";
    const auto file = home.write("burst.txt", script);
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                        "--headless --home " + (home.path / "home").string() +
                                            " --camera-access granted --setting SettingsShootingModeNumber=0"
                                            " --setting FileFormatNumberBackCamera=6 --setting fileFormatShootingMode5=6"
                                            " --script " + file.string(),
                                        home.path);
    EXPECT_EQ(result.status, 0) << result.errors;
    // A quit that waits longer than a second says what it waits for and how the wait ended; on a
    // fast machine the encoders may be done within that second, and the quit passes in silence.
    // Either way nothing is given up.
    const bool toldTheWait =
        result.errors.find("orvela: waiting for background work before ending: photo captures in flight") !=
        std::string::npos;
    if (toldTheWait) {
        EXPECT_NE(result.errors.find("orvela: background work finished; photos saved meanwhile: "), std::string::npos)
            << result.errors;
    } else {
        EXPECT_EQ(result.errors.find("orvela: background work"), std::string::npos) << result.errors;
    }
    EXPECT_EQ(result.errors.find("unfinished"), std::string::npos) << result.errors;
    Outcome outcome;
    readLibrary(outcome, home.path);
    EXPECT_EQ(outcome.assets.size(), static_cast<std::size_t>(presses)) << result.errors;
    for (const auto& asset : outcome.assets) EXPECT_EQ(asset, (std::vector{kHEIC}));
    EXPECT_TRUE(outcome.brokenFiles.empty()) << ::testing::PrintToString(outcome.brokenFiles);
}

TEST(QuitDuringSaveMessages, AnOutOfRangeNumberInAWatchMessageIsRefusedAndTheRunGoesOn) {
    e2e::TempHome home;
    const auto script = home.write("script.txt", "watch {\"a\": 1e400}\nwatch {\"a\": [[[[[[[[1]]]]]]]]}\ndump " +
                                                     (home.path / "dump.txt").string() + "\n");
    const auto result = e2e::runProgram(ORVELA_EXECUTABLE,
                                        "--headless --home " + (home.path / "home").string() + " --script " +
                                            script.string(),
                                        home.path);
    EXPECT_EQ(result.status, 1) << "one line failed";
    EXPECT_NE(result.errors.find("line 1: watch: the message is not valid JSON"), std::string::npos) << result.errors;
    EXPECT_NE(result.errors.find("1e400"), std::string::npos) << result.errors;
    EXPECT_EQ(result.errors.find("line 2"), std::string::npos) << result.errors;
    EXPECT_TRUE(fs::exists(home.path / "dump.txt")) << "the run went on after the bad line";
}

}  // namespace
}  // namespace quit_during_save_run_tests
