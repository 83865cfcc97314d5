/*
 * Reduces a rectangle of a BGRA frame to averages, contrast, sharpness and clipping figures, and
 * turns a whole frame into a PNG under the test output folder. Both paths read pixels a row at a
 * time through row(y), four bytes to a pixel with blue first. The fourth byte is never read:
 * measuring ignores it and writing makes every pixel opaque.
 */
#include "FrameProbe.h"

#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace capture_test {

Stats measure(const imaging::PixelBuffer& frame, Region region) {
    // Fractions are truncated to pixels, then clamped so that a non-empty frame gives at least one
    // column and one row, which keeps count above zero for the divisions below. At width 64, 0.25
    // to 0.5 covers columns 16 to 31, and 0.5 to 0.5 just column 32.
    const int x0 = std::clamp(int(region.x0 * frame.width()), 0, frame.width() - 1);
    const int x1 = std::clamp(int(region.x1 * frame.width()), x0 + 1, frame.width());
    const int y0 = std::clamp(int(region.y0 * frame.height()), 0, frame.height() - 1);
    const int y1 = std::clamp(int(region.y1 * frame.height()), y0 + 1, frame.height());
    Stats s;
    double sumSquares = 0, detail = 0;
    long count = 0, pairs = 0, clipped = 0;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* row = frame.row(y);
        // A negative value marks the start of a row, so the end of one row is not compared with
        // the start of the next.
        double previous = -1;
        for (int x = x0; x < x1; ++x) {
            const double b = row[x * 4], g = row[x * 4 + 1], r = row[x * 4 + 2];
            const double luma = 0.2126 * r + 0.7152 * g + 0.0722 * b;
            s.red += r;
            s.green += g;
            s.blue += b;
            s.luma += luma;
            sumSquares += luma * luma;
            if (r >= 255 || g >= 255 || b >= 255) ++clipped;
            if (previous >= 0) {
                detail += std::fabs(luma - previous);
                ++pairs;
            }
            previous = luma;
            ++count;
        }
    }
    s.red /= count;
    s.green /= count;
    s.blue /= count;
    s.luma /= count;
    // Mean of the squares minus the square of the mean: lumas 0 and 10 give 50 - 25, a spread of
    // 5. On a flat region rounding can land just below zero, where sqrt would return NaN.
    s.spread = std::sqrt(std::max(0.0, sumSquares / count - s.luma * s.luma));
    s.detail = pairs ? detail / pairs : 0;
    s.clipped = double(clipped) / count;
    return s;
}

std::filesystem::path outputFolder(const std::string& name) {
    const auto folder = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "capture" / name;
    std::filesystem::create_directories(folder);
    return folder;
}

std::filesystem::path writeFrame(const imaging::PixelBuffer& frame, const std::string& folder, const std::string& name) {
    gfx::Bitmap bitmap(frame.width(), frame.height());
    // Opaque pixels written as the bitmap's words (alpha, red, green, blue from the high byte
    // down), as setPixel would make them: a call a pixel, unoptimised, cost more than the PNG.
    std::uint32_t* out = bitmap.data();
    for (int y = 0; y < frame.height(); ++y) {
        const std::uint8_t* row = frame.row(y);
        for (int x = 0; x < frame.width(); ++x, ++out)
            *out = 0xFF000000u | (std::uint32_t{row[x * 4 + 2]} << 16) | (std::uint32_t{row[x * 4 + 1]} << 8) |
                   std::uint32_t{row[x * 4]};
    }
    const auto path = outputFolder(folder) / (name + ".png");
    if (const auto written = bitmap.writePNG(path); !written)
        throw std::runtime_error("cannot write " + path.string() + ": " + written.error());
    return path;
}

}  // namespace capture_test
