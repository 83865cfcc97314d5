// Writes the short movie that goes with a Live Photo: a QuickTime movie (.mov) of a few seconds
// around the still, from preview frames, with an optional silent sound track (for a capture
// made with a microphone input), the photo's content identifier and the still's display time in
// the movie's metadata (kContentIdentifierKey, kStillDisplayTimeKey), the still's orientation as
// the video track's display matrix, and the capture's date and further metadata items.
//
// The movie lasts `duration` seconds at `frameRate`: round(duration × frameRate) frames, at
// least one. Frames come from a list, spread evenly over the movie (a list of exactly that many
// frames is used one to one; a shorter list holds each frame longer, a longer one skips), or
// from a source asked for each frame in turn. Frames whose size differs from the movie's are
// scaled to it. The video codec is VideoEncoder::preferredCodec(); the frame nearest the still's
// display time is a key frame.
//
// The file appears whole or not at all: the movie is written to a temporary file beside the
// destination, flushed and renamed over it; any failure removes the temporary file and leaves an
// earlier file at the destination as it was. Errors come back as values; nothing throws.
// Use a writer from one thread at a time; separate writers may run at once.
#pragma once

#include "platform/foundation/URL.h"
#include "platform/imaging/PixelBuffer.h"
#include "platform/media/VideoEncoder.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace media {

class LivePhotoMovieWriter {
public:
    // The movie metadata keys. The content identifier pairs the movie with its photo, which
    // stores the same identifier; the still's display time is in seconds from the movie's
    // start, written with six decimals ("1.500000").
    // The keys are those the platform's movie readers look for.
    static constexpr const char* kContentIdentifierKey = "com.apple.quicktime.content.identifier";
    static constexpr const char* kStillDisplayTimeKey = "com.apple.quicktime.still-image-time";
    // The capture date ("2026-05-01T10:20:30+0200"), written from creationTime.
    static constexpr const char* kCreationDateKey = "com.apple.quicktime.creationdate";
    // Keys for the further items: the camera's maker, model and system, and the place
    // ("+48.8584+002.2945+035.000/", ISO 6709).
    static constexpr const char* kMakeKey = "com.apple.quicktime.make";
    static constexpr const char* kModelKey = "com.apple.quicktime.model";
    static constexpr const char* kSoftwareKey = "com.apple.quicktime.software";
    static constexpr const char* kLocationKey = "com.apple.quicktime.location.ISO6709";

    struct Settings {
        double frameRate = 30;          // frames per second, above 0 and at most 240
        double duration = 3;            // seconds, above 0 and at most 60
        double stillDisplayTime = 1.5;  // seconds from the start, from 0 to the duration
        bool includesAudio = false;     // adds a sound track of silence
        std::string contentIdentifier;  // written when not empty; no NUL characters
        // The movie's size; 0 takes the first frame's. Odd sides are rounded down to even.
        int width = 0;
        int height = 0;
        // How the frames are shown, as an Exif orientation (1 to 8): the video track's display
        // matrix turns and mirrors them so, as the still's orientation turns the still.
        int orientation = 1;
        // The capture's time, in seconds since 1970; 0 writes no date.
        double creationTime = 0;
        // Further metadata items, key and text, written as given (no NUL characters).
        std::vector<std::pair<std::string, std::string>> metadata;
        // The video codec; nothing takes VideoEncoder::preferredCodec().
        std::optional<VideoEncoder::Codec> codec;
    };

    enum class Error {
        none,
        invalidSettings,     // a setting out of range
        invalidURL,          // not a file URL, or no file name
        noFrames,            // an empty frame list
        unsupportedFrame,    // a missing frame, or one without colour (Bayer, depth)
        frameSourceFailed,   // the frame source gave no frame
        encoderUnavailable,  // no video or audio encoder could be opened
        writeFailed,         // the file could not be created, written, flushed or renamed
    };

    struct Result {
        Error error = Error::none;
        std::string message;  // for an error: what failed, naming the file where one is involved
        // For a written movie:
        int frameCount = 0;
        int width = 0;
        int height = 0;
        double duration = 0;          // seconds: frameCount / frameRate
        double stillDisplayTime = 0;  // seconds, as written
        std::string videoCodec;       // VideoEncoder::codecName of the codec used
        bool hasAudio = false;

        bool ok() const { return error == Error::none; }
    };

    using Frame = std::shared_ptr<const imaging::PixelBuffer>;
    // Gives the frame of the given index (from 0) and presentation time in seconds; nullptr
    // fails the writing.
    using FrameSource = std::function<Frame(int index, double time)>;

    LivePhotoMovieWriter();
    explicit LivePhotoMovieWriter(Settings settings);

    // A place as kLocationKey holds it: signed degrees north and east, metres above sea level.
    static std::string locationText(double latitude, double longitude, std::optional<double> altitude);

    const Settings& settings() const { return settings_; }

    Result write(const foundation::URL& url, const std::vector<Frame>& frames) const;
    // The source is asked for every frame in order; the movie's size is that of the first
    // frame unless the settings give one.
    Result write(const foundation::URL& url, const FrameSource& source) const;

private:
    int frameCount() const;  // for settings that passed their checks

    Settings settings_;
};

}  // namespace media
