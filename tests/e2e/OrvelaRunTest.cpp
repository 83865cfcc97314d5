// Runs the orvela executable with a temporary home and checks what it leaves there.
#include "host/IconSheet.h"
#include "platform/gfx/Bitmap.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct TempHome {
    fs::path path;
    TempHome() {
        path = fs::temp_directory_path() / ("orvela-e2e-" + std::to_string(::getpid()));
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~TempHome() { fs::remove_all(path); }
};

int run(const std::string& args) {
    const std::string command = std::string(ORVELA_EXECUTABLE) + " " + args + " >/dev/null 2>&1";
    return std::system(command.c_str());
}

}  // namespace

TEST(OrvelaRun, WritesOneReadableSheetPerIconFamily) {
    TempHome home;
    ASSERT_EQ(run("--home " + home.path.string()), 0);
    const auto families = IconSheet::families();
    for (const auto& family : families) {
        const auto file = home.path / "icon-sheets" / (family.name + ".png");
        ASSERT_TRUE(fs::exists(file)) << file;
        auto image = gfx::Bitmap::readPNG(file);
        ASSERT_TRUE(image.has_value()) << file;
        // Three scales of every icon side by side: the sheet is wider than the three cells.
        const auto& first = family.icons.front();
        EXPECT_GT(image->pixelWidth(), first.designSize.width * 6) << family.name;
        EXPECT_GT(image->pixelHeight(), first.designSize.height * 3 * family.icons.size());
    }
}

TEST(OrvelaRun, RejectsAnUnknownArgumentWithoutWritingAnything) {
    TempHome home;
    EXPECT_NE(run("--bogus --home " + home.path.string()), 0);
    EXPECT_FALSE(fs::exists(home.path / "icon-sheets"));
}
