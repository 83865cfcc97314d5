// What a movie file holds, read without decoding it: its length, the first video track's size,
// frame rate, data rate, codec, colour and turn, the first sound track's channel layout, and the
// movie's metadata items (camera, date, the Live Photo's identifier and still time).
//
// Errors are values: a file that is missing or is not a movie gives a probe with an error.
#pragma once

#include "platform/foundation/URL.h"
#include "platform/media/FfmpegSupport.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct AVFormatContext;

namespace media {

// The channel layout tags of a sound track, as the platform's format descriptions give them.
enum class AudioChannelLayoutTag : std::uint32_t {
    none = 0,
    mono = (100u << 16) | 1,    // 6553601
    stereo = (101u << 16) | 2,  // 6619138
};
std::optional<AudioChannelLayoutTag> audioChannelLayoutTagFromRaw(std::uint32_t raw);

struct MovieProbe {
    enum class Error { none, notFound, notAMovie, noVideo };

    Error error = Error::none;
    std::string message;  // for an error: what failed, naming the file

    double duration = 0;   // seconds
    double frameRate = 0;  // frames per second of the first video track
    double dataRate = 0;   // bits per second of the first video track
    // "HEVC", "H.264", "MPEG-4" or the decoder's own name in capitals.
    std::string formatName;
    int width = 0;  // as stored
    int height = 0;
    // How the stored frames are shown, as an Exif orientation (1 to 8), from the track's matrix.
    int orientation = 1;
    // "R_709", "R_2020", "P3", or empty when the track does not say or says something else.
    std::string colorPrimaries;
    // A PQ or HLG transfer function.
    bool isHDR = false;
    bool hasAudio = false;
    AudioChannelLayoutTag audioChannelLayoutTag = AudioChannelLayoutTag::none;
    // The movie's items by key ("com.apple.quicktime.make", "creation_time", ...).
    std::map<std::string, std::string> metadata;
    std::string make;
    std::string model;
    std::string contentIdentifier;
    std::optional<double> stillDisplayTime;  // seconds from the start
    std::optional<double> creationTime;      // seconds since 1970

    bool ok() const { return error == Error::none; }
    // The size as shown (the sides swapped for a quarter turn).
    int displayWidth() const;
    int displayHeight() const;

    static MovieProbe probe(const foundation::URL& url);
    // The same, leaving the movie opened, its stream information read, in `format` (when it opens),
    // so that a reader opens and reads it once.
    static MovieProbe open(const foundation::URL& url, std::unique_ptr<AVFormatContext, ffmpeg::InputCloser>& format);

private:
    static MovieProbe describe(AVFormatContext& format, const std::string& path);
};

}  // namespace media
