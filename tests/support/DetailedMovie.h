#pragma once
// A short, good Live Photo movie: five frames of detailed pixels (64 × 48) over half a second,
// its still shown at 0.1 s.

#include "platform/foundation/URL.h"
#include "platform/media/LivePhotoMovieWriter.h"
#include "tests/support/DetailedPixels.h"

#include <filesystem>
#include <vector>

namespace test_support {

// Writes the movie to `file`; whether the writer succeeded.
inline bool writeDetailedMovie(const std::filesystem::path& file) {
    media::LivePhotoMovieWriter::Settings settings;
    settings.duration = 0.5;
    settings.frameRate = 10;
    settings.stillDisplayTime = 0.1;
    std::vector<media::LivePhotoMovieWriter::Frame> frames;
    for (int i = 0; i < 5; ++i) frames.push_back(detailedPixels(64, 48));
    return media::LivePhotoMovieWriter(settings).write(foundation::URL::fileURL(file), frames).ok();
}

}  // namespace test_support
