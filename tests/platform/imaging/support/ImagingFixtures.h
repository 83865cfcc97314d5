// Synthetic pictures and outside tools for the imaging tests.
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Value.h"
#include "platform/imaging/DepthData.h"
#include "platform/imaging/Image.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace foundation {
// Values print readably in test failures.
inline void PrintTo(const Value& value, std::ostream* out) { *out << value.description(); }
}  // namespace foundation

namespace imaging_test {

// A folder of the current test's own under the test output folder.
std::filesystem::path outputDir();

// A picture of flat 16 x 16 blocks, each its own colour (blockColor), so that lossy codecs keep
// the block centres. Opaque BGRA8.
std::shared_ptr<imaging::Image> blockPicture(int width, int height);
// The straight RGB colour of the block at block column bx, row by.
std::array<std::uint8_t, 3> blockColor(int bx, int by);
// The straight RGBA of a BGRA8 pixel (premultiplied in the buffer).
std::array<int, 4> pixelRGBA(const imaging::PixelBuffer& bgra, int x, int y);

// A 16-bit RGBA16 or RGB48 picture whose values use all 16 bits (no two neighbours round to the
// same 8-bit value); value16(x, y, c) tells the expected sample.
std::shared_ptr<imaging::Image> picture16(int width, int height, imaging::PixelFormat format);
std::uint16_t value16(int x, int y, int channel);

// A Bayer16 picture with the layout; sample(x, y) tells its values.
std::shared_ptr<imaging::Image> bayerPicture(int width, int height, const imaging::BayerLayout& layout);
std::uint16_t bayerSample(int x, int y);

// A depth map (a slope from 0.5 to 4.5 m, or its disparity) in the format.
std::shared_ptr<imaging::DepthData> depthMap(int width, int height, imaging::PixelFormat format);

// Saves a picture as PNG to be looked at.
void savePreview(const imaging::Image& image, const std::string& name);

// Runs an outside tool's command line; its standard output, or nothing when the tool is not
// installed (`tool` is looked up on the PATH) or fails.
bool toolAvailable(const std::string& tool);
std::optional<std::string> runTool(const std::string& commandLine, int* exitCode = nullptr);

foundation::Bytes readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const foundation::Bytes& bytes);

}  // namespace imaging_test
