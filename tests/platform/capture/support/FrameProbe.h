#pragma once
// Pixel probes for the capture tests: statistics of regions of BGRA frames, and writing frames as
// PNG files under the test output folder to look at.

#include "platform/imaging/PixelBuffer.h"

#include <filesystem>
#include <string>

namespace capture_test {

struct Region {
    // Fractions of the frame's width and height.
    double x0 = 0, y0 = 0, x1 = 1, y1 = 1;
};

struct Stats {
    double red = 0, green = 0, blue = 0;
    // Rec. 709 luma of the 8-bit values.
    double luma = 0;
    // Standard deviation of the luma.
    double spread = 0;
    // Mean absolute difference of horizontally neighbouring pixels' luma: sharpness.
    double detail = 0;
    // Fraction of pixels with a channel at 255.
    double clipped = 0;
};

Stats measure(const imaging::PixelBuffer& frame, Region region = {});

// The folder for a test's pictures (made on demand): ORVELA_TEST_OUTPUT_DIR/capture/<name>.
std::filesystem::path outputFolder(const std::string& name);
// Writes a BGRA frame as PNG; returns the path.
std::filesystem::path writeFrame(const imaging::PixelBuffer& frame, const std::string& folder, const std::string& name);

}  // namespace capture_test
