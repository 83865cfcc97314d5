// A full disk is not a damaged library: on a small file system of its own (a tmpfs in a mount
// namespace) a library with two albums is filled to the last byte and launched; its index stays
// where it is, whole, and the launch says the disk is full. Once space returns, the next launch
// opens it with every photo and album and saves into it again.
#include "platform/device/DeviceStorage.h"
#include "platform/imaging/Image.h"
#include "platform/imaging/ImageDestination.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/imaging/TypeIdentifier.h"
#include "platform/photos/Library.h"
#include "tests/e2e/support/ProcessFixtures.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <string>

namespace fs = std::filesystem;

namespace full_disk_run_tests {
namespace {

void writeJpeg(const fs::path& file, std::uint8_t shade) {
    auto buffer = imaging::PixelBuffer::make(320, 240, imaging::PixelFormat::bgra8);
    for (int y = 0; y < 240; ++y) {
        std::uint8_t* row = buffer->row(y);
        for (int x = 0; x < 320; ++x) {
            row[x * 4] = static_cast<std::uint8_t>(x ^ y);
            row[x * 4 + 1] = shade;
            row[x * 4 + 2] = static_cast<std::uint8_t>(y);
            row[x * 4 + 3] = 255;
        }
    }
    auto destination = imaging::ImageDestination::createWithData(imaging::type::jpeg).valueOr(nullptr);
    ASSERT_TRUE(destination->addImage(imaging::Image::make(buffer)));
    ASSERT_TRUE(destination->finalize());
    const auto& bytes = destination->data();
    std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The albums of the library under `data`, each with its number of photos, and the number of photos.
std::pair<std::map<std::string, std::size_t>, std::size_t> albums(const fs::path& data) {
    device::DeviceStorage::setDataFolder(data);
    const auto library = photos::Library::openForReading();
    library->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    std::map<std::string, std::size_t> found;
    for (const auto& collection : library->fetchTopLevelUserCollections()) {
        if (const auto album = std::dynamic_pointer_cast<const photos::AssetCollection>(collection)) {
            found[album->localizedTitle()] = library->fetchAssets(*album).count();
        }
    }
    const std::size_t count = library->fetchAssets().count();
    device::DeviceStorage::setDataFolder({});
    return {found, count};
}

TEST(FullDiskRunTest, TheIndexSurvivesAFullDiskAndOpensWithEveryAlbumOnceSpaceReturns) {
    e2e::TempHome home;
    const fs::path out = home.path;
    for (int i = 1; i <= 3; ++i) writeJpeg(out / ("photo" + std::to_string(i) + ".jpg"), static_cast<std::uint8_t>(i * 60));
    fs::create_directories(out / "disk");
    const std::string orvela = std::string(ORVELA_EXECUTABLE) + " --headless --home " + (out / "disk" / "home").string();
    const std::string script =
        "set -u\n"
        "mount -t tmpfs -o size=8m tmpfs " + (out / "disk").string() + " || exit 77\n" +
        orvela + " --import " + (out / "photo1.jpg").string() + ":album=Trips >/dev/null 2>&1 || exit 10\n" +
        orvela + " --import " + (out / "photo2.jpg").string() + ":album=Family >/dev/null 2>&1 || exit 11\n" +
        "cp -a " + (out / "disk" / "home" / "data" / "photos" / "library.sqlite").string() + " " + (out / "index-before").string() + "\n" +
        // Every byte of the file system taken.
        "dd if=/dev/zero of=" + (out / "disk" / "filler").string() + " bs=4k >/dev/null 2>&1\n" +
        orvela + " </dev/null >/dev/null 2>" + (out / "full-launch.txt").string() + "; echo $? >" + (out / "full-launch-status").string() + "\n" +
        orvela + " --import " + (out / "photo3.jpg").string() + " </dev/null >/dev/null 2>" + (out / "full-import.txt").string() +
        "; echo $? >" + (out / "full-import-status").string() + "\n" +
        "ls -a " + (out / "disk" / "home" / "data" / "photos").string() + " >" + (out / "full-listing.txt").string() + "\n" +
        "cp -a " + (out / "disk" / "home" / "data" / "photos" / "library.sqlite").string() + " " + (out / "index-full").string() + "\n" +
        "rm " + (out / "disk" / "filler").string() + "\n" +
        orvela + " --import " + (out / "photo3.jpg").string() + ":album=Trips </dev/null >/dev/null 2>" + (out / "after.txt").string() +
        "; echo $? >" + (out / "after-status").string() + "\n" +
        "mkdir -p " + (out / "after").string() + " && cp -a " + (out / "disk" / "home" / "data").string() + " " + (out / "after").string() + "\n";
    std::ofstream(out / "full.sh") << script;
    // A mount namespace of its own, as an unprivileged user may make where the system allows.
    const auto run = e2e::runProgram("unshare", "--map-root-user --mount sh " + (out / "full.sh").string(), out);
    if (run.status == 77 || (run.status != 0 && run.errors.find("unshare") != std::string::npos)) {
        GTEST_SKIP() << "no tmpfs of its own can be made here: " << run.errors;
    }
    ASSERT_EQ(run.status, 0) << run.errors;

    // Full: the launch and the import said so, and the index is where it was, whole.
    const std::string launched = e2e::readFile(out / "full-launch.txt");
    EXPECT_NE(launched.find("kept as it is"), std::string::npos) << launched;
    const std::string imported = e2e::readFile(out / "full-import.txt");
    EXPECT_NE(e2e::readFile(out / "full-import-status"), "0\n");
    EXPECT_NE(imported.find("not enough space"), std::string::npos) << imported;
    const std::string listing = e2e::readFile(out / "full-listing.txt");
    EXPECT_EQ(listing.find("corrupt"), std::string::npos) << listing;
    EXPECT_EQ(e2e::readFile(out / "index-full"), e2e::readFile(out / "index-before"));

    // Space again: every photo and album, and the new photo saved into its album.
    EXPECT_EQ(e2e::readFile(out / "after-status"), "0\n") << e2e::readFile(out / "after.txt");
    const auto [found, count] = albums(out / "after" / "data");
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(found, (std::map<std::string, std::size_t>{{"Family", 1}, {"Trips", 2}}));
}

// An import with little space left is refused with the cause a person can act on (the disk is
// full), never with the index's own words, and leaves nothing half-written: once space returns,
// the library opens with the photos it had and takes the import.
TEST(FullDiskRunTest, AnImportWithLittleSpaceLeftSaysTheDiskIsFull) {
    e2e::TempHome home;
    const fs::path out = home.path;
    writeJpeg(out / "photo1.jpg", 60);
    writeJpeg(out / "photo2.jpg", 120);
    fs::create_directories(out / "disk");
    const std::string orvela = std::string(ORVELA_EXECUTABLE) + " --headless --home " + (out / "disk" / "home").string();
    const std::string disk = (out / "disk").string();
    std::string script =
        "set -u\n"
        "mount -t tmpfs -o size=8m tmpfs " + disk + " || exit 77\n" +
        orvela + " --import " + (out / "photo1.jpg").string() + " >/dev/null 2>&1 || exit 10\n";
    // The space left, in KB, when the import is tried.
    for (const int kb : {100, 60, 30}) {
        const std::string name = std::to_string(kb);
        script += "dd if=/dev/zero of=" + disk + "/filler bs=1k count=$(( $(stat -f -c '%a*%S/1024' " + disk + ") - " + name +
                  " )) >/dev/null 2>&1\n" + "stat -f -c '%a*%S/1024' " + disk + " >" + (out / ("left-" + name)).string() + "\n" +
                  orvela + " --import " + (out / "photo2.jpg").string() + " </dev/null >/dev/null 2>" +
                  (out / ("import-" + name + ".txt")).string() + "; echo $? >" + (out / ("status-" + name)).string() + "\n" +
                  "rm " + disk + "/filler\n";
    }
    script += "mkdir -p " + (out / "after").string() + " && cp -a " + (out / "disk" / "home" / "data").string() + " " +
              (out / "after").string() + "\n";
    std::ofstream(out / "low.sh") << script;
    const auto run = e2e::runProgram("unshare", "--map-root-user --mount sh " + (out / "low.sh").string(), out);
    if (run.status == 77 || (run.status != 0 && run.errors.find("unshare") != std::string::npos)) {
        GTEST_SKIP() << "no tmpfs of its own can be made here: " << run.errors;
    }
    ASSERT_EQ(run.status, 0) << run.errors;
    std::size_t refused = 0;
    for (const char* kb : {"100", "60", "30"}) {
        SCOPED_TRACE(std::string(kb) + " KB left");
        const std::string said = e2e::readFile(out / (std::string("import-") + kb + ".txt"));
        if (e2e::readFile(out / (std::string("status-") + kb)) == "0\n") continue;
        ++refused;
        EXPECT_NE(said.find("not enough space"), std::string::npos) << said;
        EXPECT_EQ(said.find("database or disk is full"), std::string::npos) << said;
    }
    EXPECT_GT(refused, 0u);
    // Whatever went in went in whole.
    const auto [found, count] = albums(out / "after" / "data");
    EXPECT_EQ(count, 1 + 3 - refused);
}

// A RAW+ press while the library stayed closed for a full disk (the temporary folder on that disk
// too): neither the DNG nor the processed photo can be kept, and the user is told that once, in
// plain words, rather than first that the processed photo is saved without its DNG.
TEST(FullDiskRunTest, ARawPlusPressWithTheLibraryClosedForAFullDiskIsToldOnceThatNothingIsSaved) {
    e2e::TempHome home;
    const fs::path out = home.path;
    writeJpeg(out / "photo1.jpg", 60);
    fs::create_directories(out / "disk");
    const std::string disk = (out / "disk").string();
    const std::string orvela = std::string(ORVELA_EXECUTABLE) + " --headless --home " + (out / "disk" / "home").string();
    std::ofstream(out / "press.txt") << "wait-until camera-ready 120\nbutton capture-secondary\n"
                                        "wait-until presented AlertController 120\nwait-until still 120\ndump "
                                     << (out / "alert.txt").string()
                                     << "\ntap-shown OK\nwait-until idle 120\nwait-until still 120\ndump "
                                     << (out / "end.txt").string() << "\n";
    const std::string script =
        "set -u\n"
        "mount -t tmpfs -o size=8m tmpfs " + disk + " || exit 77\n" +
        orvela + " --import " + (out / "photo1.jpg").string() + " >/dev/null 2>&1 || exit 10\n" +
        "mkdir " + disk + "/tmp\n" +
        "dd if=/dev/zero of=" + disk + "/filler bs=4k >/dev/null 2>&1\n" +
        "TMPDIR=" + disk + "/tmp " + orvela + " " + e2e::kGuidesSeen +
        " --camera-access granted --setting FileFormatNumberBackCamera=5 --setting SettingsShootingModeNumber=1 --script " +
        (out / "press.txt").string() + " </dev/null >/dev/null 2>" + (out / "errors.txt").string() + "; echo $? >" +
        (out / "status").string() + "\n" +
        "ls -A " + disk + "/tmp >" + (out / "tmp-listing.txt").string() + "\n" +
        "rm " + disk + "/filler\n" +
        "mkdir -p " + (out / "after").string() + " && cp -a " + (out / "disk" / "home" / "data").string() + " " +
        (out / "after").string() + "\n";
    std::ofstream(out / "raw.sh") << script;
    const auto run = e2e::runProgram("unshare", "--map-root-user --mount sh " + (out / "raw.sh").string(), out);
    if (run.status == 77 || (run.status != 0 && run.errors.find("unshare") != std::string::npos)) {
        GTEST_SKIP() << "no tmpfs of its own can be made here: " << run.errors;
    }
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(e2e::readFile(out / "status"), "0\n") << e2e::readFile(out / "errors.txt");
    const std::string alert = e2e::readFile(out / "alert.txt");
    EXPECT_NE(alert.find("\"The photo could not be saved: the device's storage is full.\""), std::string::npos) << alert;
    EXPECT_EQ(alert.find("saved without"), std::string::npos) << alert;
    // The one alert closed, none follows.
    const std::string end = e2e::readFile(out / "end.txt");
    EXPECT_EQ(end.find("AlertController"), std::string::npos) << end;
    EXPECT_EQ(e2e::readFile(out / "tmp-listing.txt"), "");
    EXPECT_EQ(albums(out / "after" / "data").second, 1u);
}

}  // namespace
}  // namespace full_disk_run_tests
