#pragma once
// What an icon image shows, in a few numbers that survive a small change of anti-aliasing but
// not a change of shape, place or colour: the box of the painted pixels, their mean colour and
// how much of each of 8 × 8 cells they cover. The icon tests keep one line of these per icon in
// tests/artwork/baselines/<family>.txt, made from images that were looked at, and compare every
// rendering with it.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Color.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace icon_test {

class IconFingerprint {
public:
    static constexpr int kGrid = 8;

    // A pixel is painted where it differs from the ground (or, on a clear image, is not clear).
    static IconFingerprint of(const gfx::Bitmap& image, std::optional<gfx::Color> ground);
    // The form kept in a baseline file, and back; nothing for a line of another form.
    std::string text() const;
    static std::optional<IconFingerprint> parse(const std::string& text);

    // Whether the two show the same icon: the box's edges within 3 pixels (a point at 3x), the mean
    // colour within 10 of 255 in each component, every cell's cover within one step of ten.
    static ::testing::AssertionResult near(const IconFingerprint& expected, const IconFingerprint& actual);

    bool painted() const { return right > left && bottom > top; }

private:
    int width = 0, height = 0;
    int left = 0, top = 0, right = 0, bottom = 0;  // painted box in pixels, right and bottom exclusive
    std::array<int, 4> mean{};                      // RGBA of the painted pixels, 0–255
    std::array<int, kGrid * kGrid> cover{};          // 0 (none) to 9 (all) of each cell painted
};

// The baseline of a family of icons: name → fingerprint.
std::map<std::string, IconFingerprint> readBaseline(const std::filesystem::path& file);
void writeBaseline(const std::filesystem::path& file, const std::map<std::string, IconFingerprint>& entries);
// tests/artwork/baselines/<family>.txt in the source tree.
std::filesystem::path baselineFile(const std::string& family);

}  // namespace icon_test
