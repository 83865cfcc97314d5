// The icon sheets: every family in a light and a dark sheet, the named colours resolved in the
// sheet's appearance.
#include "host/IconSheet.h"

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <unistd.h>

namespace icon_sheet_tests {
namespace {

const IconFamily& family(const std::vector<IconFamily>& families, const std::string& name) {
    const auto it = std::find_if(families.begin(), families.end(), [&](const IconFamily& f) { return f.name == name; });
    EXPECT_NE(it, families.end()) << name;
    return *it;
}

// Whether the two images have the same size and the same pixels.
bool samePixels(const gfx::Bitmap& a, const gfx::Bitmap& b) {
    if (a.pixelWidth() != b.pixelWidth() || a.pixelHeight() != b.pixelHeight()) return false;
    const std::size_t count = static_cast<std::size_t>(a.pixelWidth()) * static_cast<std::size_t>(a.pixelHeight());
    return std::equal(a.data(), a.data() + count, b.data());
}

TEST(IconSheet, WritesALightAndADarkSheetPerFamily) {
    const auto folder = std::filesystem::temp_directory_path() / ("orvela-icon-sheets-" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder);
    const auto result = IconSheet::writeAll(folder);
    ASSERT_TRUE(result) << result.error();
    const auto& written = *result;
    const auto families = IconSheet::families();
    ASSERT_EQ(written.size(), 2 * families.size());
    std::set<std::string> names;
    for (const auto& path : written) {
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        names.insert(path.filename().string());
    }
    for (const IconFamily& f : families) {
        // The light sheet keeps the family's own name.
        EXPECT_TRUE(names.count(f.name + ".png")) << f.name;
        EXPECT_TRUE(names.count(f.name + "-dark.png")) << f.name;
    }
    std::filesystem::remove_all(folder);
}

TEST(IconSheet, DarkSheetResolvesNamedColoursInTheDarkAppearance) {
    const auto families = IconSheet::families();
    // The settings icons are drawn in "Tint" and "Tint Dark", whose two appearances differ.
    const IconFamily& settings = family(families, "settings-about-icons");
    const gfx::Bitmap light = IconSheet::render(settings);
    const gfx::Bitmap dark = IconSheet::render(settings, gfx::InterfaceStyle::dark);
    EXPECT_TRUE(samePixels(light, IconSheet::render(settings, gfx::InterfaceStyle::light)));
    ASSERT_EQ(light.pixelWidth(), dark.pixelWidth());
    ASSERT_EQ(light.pixelHeight(), dark.pixelHeight());
    EXPECT_FALSE(samePixels(light, dark));
    // Rendering a sheet leaves the thread's appearance as it was.
    EXPECT_EQ(gfx::Color::currentStyle(), gfx::InterfaceStyle::light);

    // Every family of the control centre and the settings is on the sheets.
    for (const char* name : {"live-photo-indicator", "lens-icons", "small-lens-icons", "flash-mode-icons",
                             "control-center-mode-icons", "quick-settings-badge-icons", "control-center-line-icons",
                             "settings-preference-icons", "settings-about-icons", "settings-document-icons"})
        EXPECT_FALSE(family(families, name).icons.empty()) << name;
}

}  // namespace
}  // namespace icon_sheet_tests
