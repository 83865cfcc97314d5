// The device's question before a photo is deleted holds up nothing: with it on screen the screen
// counts as still, and a photo taken with the hardware button is saved whether the run then
// quits or is terminated, in JPEG and in HEIF. A question closed by a request from outside counts
// as "Don't Allow": the photo it asked about stays, and the photos after it are saved.
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/TypeIdentifier.h"
#include "tests/e2e/support/LibraryCheck.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <sys/wait.h>

namespace fs = std::filesystem;

namespace deletion_question_run_tests {
namespace {

// The photo the question is about, brought in by the launch (`--import` with this file): only the
// photo taken while the question is up is the runs' subject, so this one need not be taken.
fs::path photoToAskAbout(const fs::path& folder) {
    fs::create_directories(folder);
    auto pixels = imaging::PixelBuffer::make(600, 800, imaging::PixelFormat::bgra8);
    for (int y = 0; y < pixels->height(); ++y)
        for (int x = 0; x < pixels->width(); ++x) {
            std::uint8_t* p = pixels->row(y) + 4 * x;
            p[0] = static_cast<std::uint8_t>(x * 255 / 600), p[1] = static_cast<std::uint8_t>(y * 255 / 800), p[2] = 120, p[3] = 255;
        }
    const auto destination = imaging::ImageDestination::createWithData(imaging::type::jpeg).valueOr(nullptr);
    EXPECT_TRUE(destination && destination->addImage(imaging::Image::make(pixels), {}) && destination->finalize());
    const auto file = folder / "asked-about.jpg";
    if (destination)
        std::ofstream(file, std::ios::binary)
            .write(reinterpret_cast<const char*>(destination->data().data()), static_cast<std::streamsize>(destination->data().size()));
    return file;
}

// One photo in the library (imported), the pager on it, its deletion asked for and the question
// up and still. (The first Command-L asks for the library, which the import does not.)
std::string questionUp(const fs::path& asked) {
    return "wait-until camera-ready 120\nkey cmd+l\nwait-until idle 120\nwait-until library-count == 1 120\n"
           "key cmd+l\nwait-until presented CameraRollVC 120\nwait-until shown Photo 120\nwait-until still 120\n"
           "tap-shown Delete Photo\nwait-until presented AlertController 120\nwait-until still 60\ndump " +
           asked.string() + "\n";
}

std::string lineStarting(const std::string& dump, const std::string& start) {
    std::istringstream in(dump);
    for (std::string line; std::getline(in, line);)
        if (line.rfind(start, 0) == 0) return line;
    return {};
}

enum class Ending { quit, terminate };

struct QuestionRun {
    std::string name;
    int fileFormat;
    Ending ending;
};

struct Outcome {
    int status = -1;
    std::string errors;
    std::string asked;
};

// The question up, a press of the hardware button, then the end at once: the press's photo is
// still being saved when the run is told to end.
Outcome pressWhileAsked(const QuestionRun& run, const fs::path& folder) {
    fs::create_directories(folder);
    const auto pidFile = folder / "pid";
    const auto pressed = folder / "pressed.txt";
    std::ostringstream command;
    command << "echo $$ >" << pidFile << "; exec " << ORVELA_EXECUTABLE << " --headless --home " << (folder / "home")
            << " --camera-access granted " << e2e::kGuidesSeen << " --setting FileFormatNumberBackCamera=" << run.fileFormat
            << " --setting SettingsShootingModeNumber=1 --import " << photoToAskAbout(folder) << " >" << (folder / "stdout.txt") << " 2>" << (folder / "stderr.txt");
    Outcome outcome;
    FILE* input = ::popen(command.str().c_str(), "w");
    if (!input) return outcome;
    std::string script = questionUp(folder / "asked.txt") + "button capture-secondary\ndump " + pressed.string() + "\n";
    if (run.ending == Ending::quit) script += "quit\n";
    std::fputs(script.c_str(), input);
    std::fflush(input);
    if (run.ending == Ending::terminate) {
        // The signal once the press is made (the dump after it is written).
        const auto by = std::chrono::steady_clock::now() + std::chrono::seconds(600);
        while (!fs::exists(pressed) && std::chrono::steady_clock::now() < by)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        const auto pid = std::atoi(e2e::readFile(pidFile).c_str());
        if (pid > 0 && fs::exists(pressed)) ::kill(pid, SIGTERM);
    }
    const int raw = ::pclose(input);
    outcome.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
    outcome.errors = e2e::readFile(folder / "stderr.txt");
    outcome.asked = e2e::readFile(folder / "asked.txt");
    return outcome;
}

TEST(DeletionQuestionRun, APhotoTakenWhileTheQuestionIsUpIsSavedAtTheEnd) {
    const std::vector<QuestionRun> runs = {{"JPEG, quit", 0, Ending::quit},
                                           {"HEIF, quit", 6, Ending::quit},
                                           {"JPEG, SIGTERM", 0, Ending::terminate},
                                           {"HEIF, SIGTERM", 6, Ending::terminate}};
    e2e::TempHome scratch;
    std::vector<Outcome> outcomes(runs.size());
    e2e::runAtOnce(runs.size(), 2, [&](std::size_t i) { outcomes[i] = pressWhileAsked(runs[i], scratch.path / std::to_string(i)); });
    for (std::size_t i = 0; i < runs.size(); ++i) {
        SCOPED_TRACE(runs[i].name);
        const auto& outcome = outcomes[i];
        EXPECT_EQ(outcome.status, 0) << outcome.errors;
        EXPECT_EQ(outcome.errors.find("unfinished"), std::string::npos) << outcome.errors;
        // The question was on top when the button was pressed.
        EXPECT_NE(lineStarting(outcome.asked, "controllers").find("AlertController"), std::string::npos) << outcome.asked;
        // The photo asked about stays (the question went unanswered) and the new one is saved whole.
        const auto check = e2e::checkLibrary(scratch.path / std::to_string(i) / "home" / "data");
        EXPECT_EQ(check.assets, 2u) << outcome.errors;
        EXPECT_EQ(check.assetIdentifiers, check.folders);
        EXPECT_TRUE(check.unreadable.empty()) << ::testing::PrintToString(check.unreadable);
    }
}

class DeletionQuestionScript : public e2e::OrvelaScriptTest {};

// The photo taken here only fills the library: JPEG, far quicker to save than the default HEIF.
constexpr const char* kJpeg = "--setting FileFormatNumberBackCamera=0";

TEST_F(DeletionQuestionScript, AQuestionClosedByARequestFromOutsideIsNotAllowedAndLeavesTheLibraryFree) {
    const auto result = run("closed", questionUp(home.path / "asked.txt") +
                                          "open orvela://switchToBackCamera\nwait-until camera-ready 120\nwait-until still 120\n"
                                          "tap-shown Shutter Button\nwait-until library-count == 2 120\nwait-until idle 120\ndump " +
                                          at("after.txt") + "\nquit\n",
                            std::string(kJpeg) + " --import " + photoToAskAbout(home.path / "import").string());
    EXPECT_EQ(result.status, 0) << result.errors;
    EXPECT_NE(lineStarting(e2e::readFile(at("asked.txt")), "controllers").find("AlertController"), std::string::npos);
    const auto after = e2e::readFile(at("after.txt"));
    EXPECT_EQ(lineStarting(after, "photos"), "photos 2");
    EXPECT_EQ(after.find("AlertController"), std::string::npos) << after;
    // Asked later, the question is put again and answered: the deletion goes through.
    const auto again = run("again", "wait-until camera-ready 120\nkey cmd+l\nwait-until presented CameraRollVC 120\n"
                                    "wait-until shown Photo 120\nwait-until still 120\ntap-shown Delete Photo\n"
                                    "wait-until presented AlertController 120\ntap-shown Delete\nwait-until library-count == 1 120\n"
                                    "wait-until still 120\nquit\n");
    EXPECT_EQ(again.status, 0) << again.errors;
    const auto check = e2e::checkLibrary(home.path / "data");
    EXPECT_EQ(check.assets, 1u);
    EXPECT_EQ(check.assetIdentifiers, check.folders);
}

}  // namespace
}  // namespace deletion_question_run_tests
