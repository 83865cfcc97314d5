// The camera specifications: the rows of each camera with their texts, the duration texts, the
// PDF's document information and text, the export's file name, and no export without a camera.
#include "settings/DeviceInfoVC.h"

#include "platform/capture/Device.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/Locale.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;

std::string run(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        while (const auto n = std::fread(buffer, 1, sizeof buffer, pipe)) out.append(buffer, n);
        ::pclose(pipe);
    }
    return out;
}

class DeviceInfoTest : public ::testing::Test {
public:
    void SetUp() override {
        capture::Device::resetAll();
        page = std::make_shared<DeviceInfoVC>();
        page->numberFormatter.setLocale(foundation::Locale("en_US"));
        page->loadViewIfNeeded();
    }
    void TearDown() override { device::DeviceProfile::resetCurrent(); }
    std::shared_ptr<DeviceInfoVC> page;
};

TEST_F(DeviceInfoTest, EveryCameraOfTheProfileIsListedWithItsTexts) {
    // The notched phone: telephoto, wide and ultra-wide at the back, a wide camera at the front.
    EXPECT_EQ(page->sectionHeaderTitleArray,
              (std::vector<std::string>{"Back Telephoto Camera", "Back Wide Angle Camera", "Back Ultra Wide Angle Camera",
                                        "Front Wide Angle Camera"}));
    ASSERT_EQ(page->keyArrays.size(), 4u);
    EXPECT_EQ(page->keyArrays[1].size(), 12u);
    EXPECT_EQ(page->keyArrays[1][0], "Lense Aperture");
    const auto text = [&](std::size_t camera, std::size_t row) { return std::get<std::string>(page->valueArrays[camera][row]); };
    EXPECT_EQ(text(1, 0), "f/1.78");
    EXPECT_EQ(text(1, 3), "15 cm - ∞");
    EXPECT_EQ(text(1, 6), "32\u00a0-\u00a06400");
    EXPECT_EQ(text(1, 7).substr(text(1, 7).size() - 5), "\u00a0sec");
    EXPECT_EQ(std::get<bool>(page->valueArrays[3][9]), false);  // no flash at the front
    EXPECT_EQ(page->camerasText(), "3 Back Cameras\n3 Virtual Cameras");
}

TEST_F(DeviceInfoTest, DurationTexts) {
    const std::pair<double, const char*> cases[] = {
        {0.5, "1/2.0"}, {0.01, "1/100"}, {1.0 / 8000, "1/8k"}, {1.0 / 1000, "1/1k"}, {1, "1.0"}, {1.0 / 45000, "1/45k"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(page->formattedExposureDuration(seconds), text) << seconds;
    page->numberFormatter.setLocale(foundation::Locale("de_DE"));
    EXPECT_EQ(page->formattedExposureDuration(0.5), "1/2,0");
}

TEST_F(DeviceInfoTest, ThePDFCarriesItsInformationAndTheTable) {
    const auto data = page->specificationsPDF();
    ASSERT_TRUE(data);
    const fs::path file = fs::path(ORVELA_TEST_OUTPUT_DIR) / "Camera Specifications.pdf";
    ASSERT_TRUE(foundation::FileSystem::writeAtomically(file, std::span<const std::uint8_t>(*data)));
    if (run("command -v pdfinfo").empty()) GTEST_SKIP() << "pdfinfo is not installed";
    const auto info = run("pdfinfo '" + file.string() + "'");
    EXPECT_NE(info.find("Title:           Camera Specifications"), std::string::npos) << info;
    EXPECT_NE(info.find("Creator:         Orvela"), std::string::npos) << info;
    EXPECT_NE(info.find("Page size:       792 x 612 pts"), std::string::npos) << info;
    EXPECT_NE(info.find("Pages:           1"), std::string::npos) << info;
    const auto text = run("pdftotext -layout '" + file.string() + "' -");
    for (const char* expected : {"Back Wide Angle", "Front Wide Angle", "Lense Aperture", "f/1.78", "15 cm - ∞",
                                 "32 - 6400", "Exposure Duration", "Torch", "orvela.app"})
        EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
}

TEST_F(DeviceInfoTest, TheExportFileNameIsSafe) {
    const auto folder = foundation::FileSystem::temporaryDirectory();
    const std::pair<const char*, const char*> cases[] = {
        {"Orvela Phone", "Orvela Phone Camera Specifications.pdf"},
        {"Jane's/Phone", "Jane's-Phone Camera Specifications.pdf"},
        {"../../etc", "Device Camera Specifications.pdf"},
        {"", "Device Camera Specifications.pdf"},
    };
    for (const auto& [name, file] : cases) {
        const auto path = DeviceInfoVC::exportPath(name);
        EXPECT_EQ(path.parent_path(), folder) << name;
        EXPECT_EQ(path.filename().string(), file) << name;
    }
}

TEST_F(DeviceInfoTest, NoCameraMeansNoExport) {
    auto profile = device::DeviceProfile::load("phone-notched");
    profile.cameras.clear();
    device::DeviceProfile::setCurrent(std::make_shared<const device::DeviceProfile>(profile));
    capture::Device::resetAll();
    auto empty = std::make_shared<DeviceInfoVC>();
    empty->loadViewIfNeeded();
    EXPECT_TRUE(empty->keyArrays.empty());
    EXPECT_EQ(empty->camerasText(), "0 Back Camera\n");
    EXPECT_FALSE(empty->specificationsPDF());
}

}  // namespace
