/*
 * Builds pictures whose samples follow from their coordinates by fixed formulas, so a test can
 * work out what a codec or converter should give back without stored reference files. The picture
 * makers share one path: allocate a PixelBuffer in the wanted format, fill it through row(y), then
 * wrap it in an Image or DepthData. The colour, 16-bit and Bayer formulas are functions of their
 * own, which the makers use to fill and tests can call for the expected value. The remaining
 * helpers find and run command-line tools and move whole files to and from disk.
 */
#include "tests/platform/imaging/support/ImagingFixtures.h"

#include "platform/imaging/BitmapConversion.h"
#include "platform/imaging/Float16.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sys/wait.h>
#include <unistd.h>

namespace imaging_test {

std::filesystem::path outputDir() {
    // GoogleTest gives null here when no test is running, so outputDir(), and savePreview() which
    // uses it, must be called from inside a test.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised tests have slashes in their names, which would otherwise nest folders:
    // "Sizes/Codec.Reads/0" becomes "Sizes_Codec.Reads_0".
    for (char& c : name)
        if (c == '/') c = '_';
    auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "imaging" / name;
    std::filesystem::create_directories(dir);
    return dir;
}

std::array<std::uint8_t, 3> blockColor(int bx, int by) {
    static constexpr std::uint8_t kColors[][3] = {
        {220, 40, 30}, {30, 180, 60}, {40, 70, 210}, {240, 240, 240}, {20, 20, 20},   {250, 200, 0},
        {0, 200, 220}, {200, 0, 180}, {128, 128, 128}, {90, 50, 10}, {255, 140, 160}, {60, 120, 60}};
    // A step right moves one entry and a step down moves five, so blocks that share an edge differ
    // in colour. Block (3, 2) gives 13 % 12 = 1, the green entry. Block indices must not be
    // negative.
    const auto& c = kColors[(by * 5 + bx) % 12];
    return {c[0], c[1], c[2]};
}

std::shared_ptr<imaging::Image> blockPicture(int width, int height) {
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bgra8);
    // Each block's colour looked up once per row of blocks, not per pixel: the loop runs
    // unoptimised over pictures of millions of pixels.
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = buffer->row(y);
        for (int bx = 0; bx * 16 < width; ++bx) {
            const auto c = blockColor(bx, y / 16);
            // The last block is cut at the picture's edge: at width 40, block 2 covers x 32 to 39.
            for (int x = bx * 16; x < std::min(width, bx * 16 + 16); ++x) {
                std::uint8_t* p = row + x * 4;
                p[0] = c[2];
                p[1] = c[1];
                p[2] = c[0];
                p[3] = 255;
            }
        }
    }
    return imaging::Image::make(buffer);
}

std::array<int, 4> pixelRGBA(const imaging::PixelBuffer& bgra, int x, int y) {
    const std::uint8_t* p = bgra.row(y) + x * 4;
    const int a = p[3];
    // Undoes the premultiplication, rounding to nearest by adding half the divisor: c = 64 at a =
    // 128 gives (16320 + 64) / 128 = 128. Alpha 0 holds no colour and would divide by zero, so it
    // gives 0.
    auto straight = [&](int c) { return a == 0 ? 0 : (c * 255 + a / 2) / a; };
    return {straight(p[2]), straight(p[1]), straight(p[0]), a};
}

std::uint16_t value16(int x, int y, int channel) {
    return static_cast<std::uint16_t>((x * 997 + y * 641 + channel * 12345 + 7) % 65536);
}

std::shared_ptr<imaging::Image> picture16(int width, int height, imaging::PixelFormat format) {
    auto buffer = imaging::PixelBuffer::make(width, height, format);
    // Any format but rgba16 is filled as three 16-bit channels, so the caller must pass one laid
    // out that way.
    const int channels = format == imaging::PixelFormat::rgba16 ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(buffer->row(y));
        for (int x = 0; x < width; ++x) {
            for (int c = 0; c < 3; ++c) row[x * channels + c] = value16(x, y, c);
            if (channels == 4) row[x * 4 + 3] = 0xFFFF;
        }
    }
    return imaging::Image::make(buffer);
}

// Values run from 64 to 4063, which fits in 12 bits. They depend on position alone, so the same
// samples are written whatever the Bayer layout.
std::uint16_t bayerSample(int x, int y) { return static_cast<std::uint16_t>(64 + (x * 37 + y * 53) % 4000); }

std::shared_ptr<imaging::Image> bayerPicture(int width, int height, const imaging::BayerLayout& layout) {
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bayer16);
    buffer->setBayerLayout(layout);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<std::uint16_t*>(buffer->row(y));
        for (int x = 0; x < width; ++x) row[x] = bayerSample(x, y);
    }
    return imaging::Image::make(buffer);
}

std::shared_ptr<imaging::DepthData> depthMap(int width, int height, imaging::PixelFormat format) {
    auto buffer = imaging::PixelBuffer::make(width, height, format);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // x + y runs from 0 to width + height - 2, so the slope spans exactly 0.5 to 4.5 m.
            // The centre of a 3 x 3 map is 0.5 + 4 * 2 / 4 = 2.5 m, or 0.4 as disparity. A 1 x 1
            // map would divide by zero.
            const float metres = 0.5f + 4.0f * static_cast<float>(x + y) / static_cast<float>(width + height - 2);
            const float value = imaging::isDisparityFormat(format) ? 1.0f / metres : metres;
            std::uint8_t* p = buffer->row(y) + x * imaging::bytesPerPixel(format);
            if (imaging::bytesPerPixel(format) == 2) {
                const std::uint16_t half = imaging::floatToHalf(value);
                std::memcpy(p, &half, 2);
            } else {
                std::memcpy(p, &value, 4);
            }
        }
    return imaging::DepthData::make(buffer).valueOr(nullptr);
}

void savePreview(const imaging::Image& image, const std::string& name) {
    // Best effort: a picture that gives no bitmap is skipped and the write's result is dropped, so
    // a preview does not fail a test.
    if (auto bitmap = imaging::bitmapFromImage(image)) (void)bitmap->writePNG(outputDir() / (name + ".png"));
}

bool toolAvailable(const std::string& tool) {
    const char* path = std::getenv("PATH");
    std::string paths = path ? path : "/usr/bin:/bin";
    std::size_t at = 0;
    // The bound is inclusive because a PATH ending in a colon leaves `at` equal to the size;
    // substr then gives an empty entry, which is skipped.
    while (at <= paths.size()) {
        const std::size_t colon = paths.find(':', at);
        const std::string dir = paths.substr(at, colon == std::string::npos ? std::string::npos : colon - at);
        if (!dir.empty() && ::access((std::filesystem::path(dir) / tool).c_str(), X_OK) == 0) return true;
        if (colon == std::string::npos) break;
        at = colon + 1;
    }
    return false;
}

std::optional<std::string> runTool(const std::string& commandLine, int* exitCode) {
    // Error output is merged in, so a tool's complaints appear in the returned text.
    FILE* pipe = ::popen((commandLine + " 2>&1").c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    char chunk[4096];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, pipe)) > 0) output.append(chunk, n);
    const int status = ::pclose(pipe);
    // A tool ended by a signal reports -1. A failing exit code still returns the output; nullopt
    // means the pipe could not be opened.
    const int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    if (exitCode) *exitCode = code;
    return output;
}

foundation::Bytes readFile(const std::filesystem::path& path) {
    // Read in one piece: a character at a time through stream iterators, unoptimised, took most
    // of a second for a decoded picture of a few megabytes.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    // A file that cannot be opened gives the same empty result as an empty file.
    if (!in) return {};
    // The stream was opened at its end, so the position is the file's size.
    foundation::Bytes bytes(static_cast<std::size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    bytes.resize(static_cast<std::size_t>(in.gcount()));
    return bytes;
}

void writeFile(const std::filesystem::path& path, const foundation::Bytes& bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace imaging_test
