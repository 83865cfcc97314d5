/*
 * Renders icon routines into bitmaps and holds them against expected colours and kept
 * fingerprints. writeIconImages draws each icon with renderIcon, writes the PNG, takes the
 * fingerprint of the same bitmap, and then either compares it with the family's baseline or
 * collects it for a new one. A mismatch is a non-fatal failure, so the remaining icons are still
 * drawn and written.
 */
#include "tests/artwork/support/IconRendering.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"
#include "tests/artwork/support/IconFingerprint.h"
#include "tests/support/Succeeded.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>

namespace icon_test {

gfx::Bitmap renderIcon(const gfx::Size& size, double pixelScale, const FrameRoutine& routine,
                       std::optional<gfx::Color> ground) {
    const gfx::Rect frame{{0, 0}, size};
    return gfx::renderImage(size, pixelScale, false, [&] {
        // The ground goes down before the routine runs, so that the icon is painted over it.
        if (ground) {
            auto ctx = gfx::currentContext();
            ctx->setFillColor(*ground);
            ctx->fillRect(frame);
        }
        routine(frame);
    });
}

::testing::AssertionResult pixelNear(const gfx::RGBA8& pixel, const gfx::Color& color,
                                     int tolerance) {
    // Colour components are scaled to 0–255 and rounded first: 0.16 becomes 41, so a tolerance of
    // 2 accepts 39 to 43.
    auto off = [tolerance](int component, double expected) {
        return std::abs(component - static_cast<int>(std::lround(expected * 255))) > tolerance;
    };
    if (off(pixel.r, color.red()) || off(pixel.g, color.green()) || off(pixel.b, color.blue()) ||
        off(pixel.a, color.alpha()))
        return ::testing::AssertionFailure()
               << "pixel " << int(pixel.r) << "/" << int(pixel.g) << "/" << int(pixel.b) << "/"
               << int(pixel.a) << " is not within " << tolerance << " of " << color;
    return ::testing::AssertionSuccess();
}

std::vector<gfx::Bitmap> writeIconImages(const std::string& family,
                                         const std::vector<artwork::IconEntry>& icons,
                                         std::optional<gfx::Color> ground) {
    const std::filesystem::path folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / family;
    std::filesystem::create_directories(folder);
    std::vector<gfx::Bitmap> images;
    const auto baselinePath = baselineFile(family);
    // Only the variable's presence counts; setting it to 0 also rewrites.
    const bool rewrite = std::getenv("ORVELA_WRITE_ARTWORK_BASELINES") != nullptr;
    const auto baseline = readBaseline(baselinePath);
    std::map<std::string, IconFingerprint> drawn;
    for (const artwork::IconEntry& icon : icons) {
        std::string file;
        // The cast matters for bytes above 127: isalnum is undefined for negative values other
        // than EOF.
        for (char ch : icon.name) file += std::isalnum(static_cast<unsigned char>(ch)) ? ch : '-';
        images.push_back(renderIcon(icon.designSize, 3, icon.draw, ground));
        std::string error;
        EXPECT_TRUE(test_support::succeeded(images.back().writePNG(folder / (file + "@3x.png")), error))
            << icon.name << ": " << error;
        // What the icon shows is compared with what was looked at and kept.
        const auto fingerprint = IconFingerprint::of(images.back(), ground);
        // emplace keeps the first fingerprint if a name comes twice.
        drawn.emplace(icon.name, fingerprint);
        // While rewriting, nothing is compared, so a changed or new icon does not fail here.
        if (rewrite) continue;
        const auto kept = baseline.find(icon.name);
        if (kept == baseline.end()) {
            ADD_FAILURE() << family << "/" << icon.name << " has no baseline in " << baselinePath
                          << ": look at the image, then write it with ORVELA_WRITE_ARTWORK_BASELINES=1";
            continue;
        }
        EXPECT_TRUE(IconFingerprint::near(kept->second, fingerprint)) << family << "/" << icon.name;
    }
    // Passes on this call's icons alone; entries read from the old baseline are not merged in.
    if (rewrite) writeBaseline(baselinePath, drawn);
    return images;
}

}  // namespace icon_test
