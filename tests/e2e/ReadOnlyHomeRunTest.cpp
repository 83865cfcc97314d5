// A home that cannot be written (bound read-only in a mount namespace of its own) still shows its
// library: the roll holds its three photos, and a press of the shutter is refused before the
// camera takes anything, with plain words, leaving every file of the home as it was.
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace read_only_home_run_tests {
namespace {

// Every file under `folder` with its bytes.
std::map<std::string, std::string> filesUnder(const fs::path& folder) {
    std::map<std::string, std::string> found;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) found[fs::relative(entry.path(), folder).string()] = e2e::readFile(entry.path());
    }
    return found;
}

TEST(ReadOnlyHomeRunTest, AReadOnlyHomeShowsItsPhotosAndRefusesACaptureBeforeTheShutter) {
    e2e::TempHome home;
    const fs::path out = home.path;
    const fs::path library = out / "home";
    const std::string orvela = std::string(ORVELA_EXECUTABLE) + " --headless --virtual-clock --home " + library.string() +
                               " " + e2e::kGuidesSeen +
                               // The photos only fill the library: JPEG, far quicker to save than HEIF.
                               " --setting FileFormatNumberBackCamera=0";
    const fs::path take = home.write("take.txt",
                                     "wait-until camera-ready 30\n"
                                     "key space\nwait-until idle 30\n"
                                     "key space\nwait-until idle 30\n"
                                     "key space\nwait-until idle 30\n"
                                     "wait-until library-count == 3 10\n"
                                     "quit\n");
    const auto taken = e2e::runProgram(orvela, "--script " + take.string(), out);
    ASSERT_EQ(taken.status, 0) << taken.errors;
    const auto before = filesUnder(library);

    const fs::path dump = out / "dump.txt";
    const fs::path press = home.write("press.txt",
                                      "wait-until camera-ready 30\n"
                                      "wait-until library-count == 3 10\n"
                                      "key space\n"
                                      "wait-until presented AlertController 10\n"
                                      "wait-until idle 30\n"
                                      "dump " + dump.string() + "\n"
                                      "quit\n");
    const fs::path script = home.write("read-only.sh",
                                       "mount --bind " + library.string() + " " + library.string() + " || exit 77\n" +
                                           "mount -o remount,bind,ro " + library.string() + " || exit 77\n" +
                                           "touch " + (library / "written").string() + " 2>/dev/null && exit 77\n" +
                                           "exec " + orvela + " --script " + press.string() + " 2>" +
                                           (out / "errors.txt").string() + "\n");
    // A mount namespace of its own, as an unprivileged user may make where the system allows.
    const auto run = e2e::runProgram("unshare", "--map-root-user --mount sh " + script.string(), out);
    if (run.status == 77 || (run.status != 0 && run.errors.find("unshare") != std::string::npos)) {
        GTEST_SKIP() << "no read-only mount of its own can be made here: " << run.errors;
    }
    const std::string errors = e2e::readFile(out / "errors.txt");
    ASSERT_EQ(run.status, 0) << errors;

    const std::string shown = e2e::readFile(dump);
    // The library shown, and nothing taken: no shot counted, no photo added.
    EXPECT_NE(shown.find("\nphotos 3\n"), std::string::npos) << shown.substr(0, 600);
    EXPECT_NE(shown.find("\"settingShotCount\":3"), std::string::npos) << shown.substr(0, 600);
    EXPECT_NE(shown.find("label \"The photo library cannot be written"), std::string::npos);
    // Plain words: neither the index's own nor a failed save's.
    EXPECT_EQ(errors.find("unable to open database file"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("saving photo"), std::string::npos) << errors;
    EXPECT_EQ(filesUnder(library), before);
}

}  // namespace
}  // namespace read_only_home_run_tests
