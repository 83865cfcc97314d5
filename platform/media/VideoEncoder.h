// Compresses a run of pictures into video packets in memory, one frame at a time, at a fixed
// frame rate. The codec is HEVC where the machine's libraries can encode it, else H.264, else
// MPEG-4 part 2 (VideoEncoder::preferredCodec). Pictures in BGRA8, RGBA16 or RGB48 are converted
// to 4:2:0 YUV with the BT.709 matrix and scaled to the encoder's size when theirs differs. The
// stream has no reordered frames: every packet's decode time is its presentation time.
//
// Use an encoder from one thread at a time. Failures return false (or nothing) with a message in
// error(); nothing throws.
#pragma once

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Result.h"
#include "platform/imaging/PixelBuffer.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

struct AVCodecParameters;

namespace media {

class VideoEncoder {
public:
    enum class Codec { hevc, h264, mpeg4 };

    struct Packet {
        foundation::Bytes data;
        std::int64_t pts = 0;       // in frames, from 0
        std::int64_t duration = 1;  // in frames
        bool keyFrame = false;
    };
    // Receives each packet as it comes out of the encoder; returning false stops the encoding
    // with an error.
    using PacketSink = std::function<bool(const Packet&)>;

    struct Options {
        Codec codec = Codec::h264;
        int width = 0;  // even, at least 2
        int height = 0;
        double frameRate = 30;  // frames per second, above 0 and at most 240
        // Keeps the codec's set-up data (parameter sets) out of the packets, for a container
        // that stores it once in its header.
        bool globalHeader = false;
    };

    // The best codec this machine can encode, or nothing when it can encode none of them.
    static std::optional<Codec> preferredCodec();
    // "hevc", "h264" or "mpeg4": the codec's name as a demuxer reports it.
    static std::string_view codecName(Codec codec);

    // Fails, with a message, for options out of range or a codec the machine cannot encode.
    static foundation::Result<std::unique_ptr<VideoEncoder>> make(const Options& options);

    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    const Options& options() const { return options_; }
    // Frames per second as an exact fraction (29.97 is 2997/100); a frame lasts den/num seconds.
    int frameRateNumerator() const;
    int frameRateDenominator() const;

    // Encodes the next frame (its presentation time is the count of frames before it). A key
    // frame can be asked for, so that a player can start there. Refused for a pixel format
    // without colour (Bayer, depth) and after finish().
    bool encode(const imaging::PixelBuffer& frame, bool keyFrame, const PacketSink& sink);
    // Drains the packets the encoder still holds. Once only.
    bool finish(const PacketSink& sink);

    // Fills a container stream's codec parameters (codec, size, colour, set-up data).
    bool copyParameters(AVCodecParameters* parameters) const;

    std::int64_t framesEncoded() const { return framesEncoded_; }
    const std::string& error() const { return error_; }

    struct State;
    VideoEncoder(Options options, std::unique_ptr<State> state);

private:
    bool fail(std::string message);
    bool drain(const PacketSink& sink);

    Options options_;
    std::unique_ptr<State> state_;
    std::int64_t framesEncoded_ = 0;
    bool finished_ = false;
    std::string error_;
};

}  // namespace media
