// Synthetic frames, and a reader that takes a written movie apart, for the media tests.
#pragma once

#include "platform/foundation/Result.h"
#include "platform/imaging/PixelBuffer.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace media_test {

using Colour = std::array<int, 3>;  // red, green, blue

// A folder of the current test's own under the test output folder, emptied first.
std::filesystem::path outputDir();

// An opaque BGRA8 frame of one colour, with a black square in its top-left quarter (so that a
// frame turned or mirrored shows).
std::shared_ptr<imaging::PixelBuffer> solidFrame(int width, int height, Colour colour);
// The nth of a run of clearly different colours.
Colour frameColour(int index);

// What libavformat and libavcodec read from a movie file.
struct MovieInfo {
    std::string container;  // the demuxer's names ("mov,mp4,...")
    double duration = 0;    // seconds, the container's
    std::map<std::string, std::string> metadata;
    std::string videoCodec;
    std::string videoCodecTag;  // the sample description's four characters
    int width = 0;
    int height = 0;
    double frameRate = 0;               // average frames per second
    std::vector<double> frameTimes;     // presentation times of the decoded frames, seconds
    std::vector<bool> keyFrames;        // per decoded frame
    std::vector<Colour> centreColours;  // per decoded frame, of its bottom-right quarter
    std::vector<Colour> cornerColours;  // per decoded frame, of its top-left quarter
    bool hasAudio = false;
    std::string audioCodec;
    int audioSampleRate = 0;
    double audioSeconds = 0;   // decoded samples over the rate
    double loudestSample = 0;  // largest magnitude of a decoded sample, 0 to 1
};

// A failure with the reason when the file cannot be read as a movie.
foundation::Result<MovieInfo> readMovie(const std::filesystem::path& path);

// Whether colours match within a tolerance per component (lossy coding moves flat colours a little).
bool near(const Colour& a, const Colour& b, int tolerance = 10);
std::string describe(const Colour& colour);

// Whether the program is on the PATH; its standard output, or nothing when it fails.
bool toolAvailable(const std::string& tool);
std::optional<std::string> runTool(const std::string& commandLine);

// The names in a folder, sorted.
std::vector<std::string> folderEntries(const std::filesystem::path& folder);

}  // namespace media_test
