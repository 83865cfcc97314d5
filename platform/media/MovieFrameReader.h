// Decodes the first video track of a movie, frame by frame, into upright BGRA8 pictures (turned
// and mirrored as the track's display matrix says), and finds the frame shown at a time: the
// posters of videos and the frames a Player shows.
//
// Use a reader from one thread at a time. Errors are values: open() fails with a message.
#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/URL.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/media/MovieProbe.h"

#include <memory>
#include <optional>
#include <string>

namespace media {

class MovieFrameReader {
public:
    struct Frame {
        std::shared_ptr<const imaging::PixelBuffer> picture;  // BGRA8, upright
        double time = 0;                                      // presentation time, seconds
        double duration = 0;                                  // until the next frame, seconds
    };

    static foundation::Result<std::unique_ptr<MovieFrameReader>> open(const foundation::URL& url);
    // The frame shown at `time` (the last one at or before it; the first for a time before it),
    // or a failure with a message.
    static foundation::Result<Frame> still(const foundation::URL& url, double time);

    // Whether the movie opens and its first frame decodes without the libraries calling any of it
    // invalid on the way (they read on past some damage, a time scale of zero among it); the
    // reason when not.
    static foundation::Result<void> verify(const foundation::URL& url);

    ~MovieFrameReader();
    MovieFrameReader(const MovieFrameReader&) = delete;
    MovieFrameReader& operator=(const MovieFrameReader&) = delete;

    const MovieProbe& probe() const { return probe_; }
    // The next frame in presentation order; nothing at the end or on a decoding error.
    std::optional<Frame> next();
    // Goes to the frame shown at `time` and returns it; next() then continues after it.
    std::optional<Frame> seek(double time);
    const std::string& error() const { return error_; }

    struct State;

private:
    MovieFrameReader(MovieProbe probe, std::unique_ptr<State> state);
    std::optional<Frame> decodeOne();

    MovieProbe probe_;
    std::unique_ptr<State> state_;
    std::optional<Frame> pending_;  // decoded by a seek past its time, shown next
    std::string error_;
};

}  // namespace media
