/*
 * Turns a movie's compressed video into upright BGRA pictures stamped in seconds. open() fills a
 * State with the demuxer, the decoder and their timing; next() and seek() then pull from
 * decodeOne(), which feeds packets to the decoder until a frame comes out and converts it. seek()
 * has to decode one frame too far to know where to stop, and leaves that frame in pending_ for
 * next() to hand out first. verify() and still() each open a reader of their own and drop it when
 * they return.
 */
#include "platform/media/MovieFrameReader.h"

#include "platform/imaging/Orientation.h"
#include "platform/imaging/PixelOperations.h"
#include "platform/media/FfmpegSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace media {

struct MovieFrameReader::State {
    std::unique_ptr<AVFormatContext, ffmpeg::InputCloser> format;
    std::unique_ptr<AVCodecContext, ffmpeg::CodecContextDeleter> decoder;
    std::unique_ptr<AVFrame, ffmpeg::FrameDeleter> frame{av_frame_alloc()};
    std::unique_ptr<AVPacket, ffmpeg::PacketDeleter> packet{av_packet_alloc()};
    std::unique_ptr<SwsContext, ffmpeg::ScaleDeleter> scaler;
    int stream = -1;
    // Seconds per unit of the stream's timestamps: with a time base of 1/600, a timestamp of 300
    // is 0.5 s.
    double timeBase = 0;
    // Stands in for frames that carry no duration; it stays at 1/30 s when the probe finds no
    // frame rate.
    double frameDuration = 1.0 / 30;
    bool drained = false;  // the demuxer has nothing more
    // Where the scaler writes a frame before its rows are copied into the picture: the scaler
    // writes whole blocks of pixels, past the end of a row and of the last one, so it needs rows
    // and an end with room to spare, which a picture's packed rows do not have.
    std::vector<std::uint8_t> scaled;
};

namespace movie_frame_reader {

// The room the scaler needs: rows a multiple of this long, and this much after the last one.
constexpr std::size_t kScalerAlignment = 64;

}  // namespace movie_frame_reader

MovieFrameReader::MovieFrameReader(MovieProbe probe, std::unique_ptr<State> state)
    : probe_(std::move(probe)), state_(std::move(state)) {}

MovieFrameReader::~MovieFrameReader() = default;

foundation::Result<std::unique_ptr<MovieFrameReader>> MovieFrameReader::open(const foundation::URL& url) {
    const auto fail = [](std::string message) -> foundation::Result<std::unique_ptr<MovieFrameReader>> {
        return foundation::fail(std::move(message));
    };
    // The movie is opened and its streams read once, for the probe and for the frames: the stream
    // information sets up a decoder of its own, several times the cost of the rest of the probe.
    const std::string path = url.path();
    auto state = std::make_unique<State>();
    // The probe leaves the opened movie in state->format, so each early return below also closes
    // it.
    auto probe = MovieProbe::open(url, state->format);
    if (!probe.ok()) return fail(probe.message);
    AVFormatContext* const opened = state->format.get();
    // Both were allocated by State's initialisers, which have no way to report a failure, so it is
    // caught here.
    if (!state->frame || !state->packet) return fail("out of memory for the movie's frames");
    const AVCodec* codec = nullptr;
    // Asking for the codec as well limits the search to streams FFmpeg has a decoder for.
    state->stream = av_find_best_stream(opened, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    if (state->stream < 0 || !codec) return fail("no decoder for the video of " + path);
    const AVStream* stream = opened->streams[state->stream];
    state->decoder.reset(avcodec_alloc_context3(codec));
    if (!state->decoder || avcodec_parameters_to_context(state->decoder.get(), stream->codecpar) < 0) {
        return fail("cannot set up the decoder for " + path);
    }
    // With one thread the decoder starts no workers, and frame threading, which holds frames back,
    // stays off.
    state->decoder->thread_count = 1;
    if (const int status = avcodec_open2(state->decoder.get(), codec, nullptr); status < 0) {
        return fail("cannot open the decoder for " + path + ": " + ffmpeg::errorText(status));
    }
    state->timeBase = av_q2d(stream->time_base);
    if (probe.frameRate > 0) state->frameDuration = 1.0 / probe.frameRate;
    // The constructor is private, so std::make_unique cannot reach it.
    return std::unique_ptr<MovieFrameReader>(new MovieFrameReader(std::move(probe), std::move(state)));
}

foundation::Result<void> MovieFrameReader::verify(const foundation::URL& url) {
    std::string reason;
    const auto complaints = ffmpeg::errorsDuring([&] {
        const auto reader = open(url);
        if (!reader) {
            reason = reader.error();
        } else if (!(*reader)->next()) {
            // An empty error here means the movie ended before giving a frame, since decodeOne()
            // sets a message for its other failures.
            reason = (*reader)->error().empty() ? "it has no frame that decodes" : (*reader)->error();
        }
    });
    // The reader's own reason comes first; a movie that did decode is still refused if
    // errorsDuring() gathered a complaint, and the first one is quoted.
    if (reason.empty() && !complaints.empty()) reason = "invalid movie data: " + complaints.front();
    if (reason.empty()) return {};
    return foundation::fail(reason);
}

foundation::Result<MovieFrameReader::Frame> MovieFrameReader::still(const foundation::URL& url, double time) {
    auto reader = open(url);
    if (!reader) return reader.failure();
    auto frame = (*reader)->seek(time);
    if (!frame) return foundation::fail((*reader)->error().empty() ? "the movie has no frames" : (*reader)->error());
    return *std::move(frame);
}

std::optional<MovieFrameReader::Frame> MovieFrameReader::decodeOne() {
    auto& s = *state_;
    for (;;) {
        // Asked before more input is read, so frames the decoder already holds come out first.
        // AVERROR(EAGAIN) means it needs another packet, and the loop goes on to fetch one.
        const int received = avcodec_receive_frame(s.decoder.get(), s.frame.get());
        if (received == 0) break;
        if (received == AVERROR_EOF) return std::nullopt;
        if (received != AVERROR(EAGAIN)) {
            error_ = "cannot decode a frame: " + ffmpeg::errorText(received);
            return std::nullopt;
        }
        if (s.drained) {
            // The result is ignored: a decoder that is already draining just answers with an end
            // of file, and the receive above then ends the loop.
            avcodec_send_packet(s.decoder.get(), nullptr);
            continue;
        }
        const int read = av_read_frame(s.format.get(), s.packet.get());
        // A read error counts as the end of the movie like a true end of file. The null packet
        // tells the decoder to give up the frames it still holds.
        if (read < 0) {
            s.drained = true;
            avcodec_send_packet(s.decoder.get(), nullptr);
            continue;
        }
        if (s.packet->stream_index == s.stream) {
            const int sent = avcodec_send_packet(s.decoder.get(), s.packet.get());
            if (sent < 0 && sent != AVERROR(EAGAIN)) {
                av_packet_unref(s.packet.get());
                error_ = "cannot decode a frame: " + ffmpeg::errorText(sent);
                return std::nullopt;
            }
        }
        // Each successful read hands over a reference to the packet's data, also for packets of
        // other streams, so it is released before the next read.
        av_packet_unref(s.packet.get());
    }
    AVFrame* f = s.frame.get();
    // The size is taken from the frame, not the probe, because it can change within a stream; it
    // is checked before a picture of that size is allocated.
    if (const auto size = imaging::PixelBuffer::checkSize(f->width, f->height); !size) {
        av_frame_unref(f);
        error_ = size.error();
        return std::nullopt;
    }
    auto buffer = imaging::PixelBuffer::make(f->width, f->height, imaging::PixelFormat::bgra8);
    // sws_getCachedContext() returns the old context when nothing has changed, or frees it and
    // makes a new one. release() therefore gives up ownership first, and reset() takes whichever
    // comes back.
    s.scaler.reset(sws_getCachedContext(s.scaler.release(), f->width, f->height, static_cast<AVPixelFormat>(f->format),
                                        f->width, f->height, AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!s.scaler) {
        av_frame_unref(f);
        error_ = "cannot convert the movie's frames";
        return std::nullopt;
    }
    const std::size_t rowBytes = buffer->bytesPerRow();
    const std::size_t alignment = movie_frame_reader::kScalerAlignment;
    // Rounds up to the next multiple of 64: a row of 400 bytes gets (400 + 63) / 64 = 7 blocks, a
    // stride of 448.
    const std::size_t stride = (rowBytes + alignment - 1) / alignment * alignment;
    s.scaled.resize(stride * static_cast<std::size_t>(buffer->height()) + alignment);
    std::uint8_t* planes[4] = {s.scaled.data(), nullptr, nullptr, nullptr};
    int strides[4] = {static_cast<int>(stride), 0, 0, 0};
    sws_scale(s.scaler.get(), f->data, f->linesize, 0, f->height, planes, strides);
    for (int y = 0; y < buffer->height(); ++y) {
        std::memcpy(buffer->row(y), s.scaled.data() + static_cast<std::size_t>(y) * stride, rowBytes);
    }
    // Decoded frames carry no alpha: make them opaque.
    for (int y = 0; y < buffer->height(); ++y) {
        auto* row = buffer->row(y);
        for (int x = 0; x < buffer->width(); ++x) row[x * 4 + 3] = 255;
    }
    Frame frame;
    const std::int64_t pts = f->best_effort_timestamp != AV_NOPTS_VALUE ? f->best_effort_timestamp : f->pts;
    frame.time = pts != AV_NOPTS_VALUE ? static_cast<double>(pts) * s.timeBase : 0;
    frame.duration = f->pkt_duration > 0 ? static_cast<double>(f->pkt_duration) * s.timeBase : s.frameDuration;
    // Unreferencing resets the frame's fields, so it has to wait until the pixels, time and
    // duration have been read.
    av_frame_unref(f);
    const auto orientation = imaging::orientationFromRaw(static_cast<std::uint32_t>(probe_.orientation));
    // When the probe's value maps to no orientation, the picture goes out as decoded.
    frame.picture = orientation ? imaging::orientedUpright(std::move(buffer), *orientation)
                                : std::shared_ptr<const imaging::PixelBuffer>(std::move(buffer));
    return frame;
}

std::optional<MovieFrameReader::Frame> MovieFrameReader::next() {
    if (pending_) {
        auto frame = std::move(pending_);
        // A moved-from optional still counts as holding a value, so without the reset the next
        // call would return an empty frame.
        pending_.reset();
        return frame;
    }
    return decodeOne();
}

std::optional<MovieFrameReader::Frame> MovieFrameReader::seek(double time) {
    auto& s = *state_;
    // Negative, infinite and NaN times all become 0.
    const double target = std::max(0.0, std::isfinite(time) ? time : 0.0);
    // Seconds to stream units: 2.5 s with a time base of 1/512 is 1280.
    const auto timestamp = static_cast<std::int64_t>(s.timeBase > 0 ? target / s.timeBase : 0);
    // Decoding can only start cleanly at a key frame, so this asks for one at or before the time.
    // If that fails, reading goes back to the first byte of the file.
    if (av_seek_frame(s.format.get(), s.stream, timestamp, AVSEEK_FLAG_BACKWARD) < 0) {
        av_seek_frame(s.format.get(), s.stream, 0, AVSEEK_FLAG_BACKWARD | AVSEEK_FLAG_BYTE);
    }
    // Drops the frames of the old position and ends draining, so the decoder takes packets again;
    // s.drained has to be cleared along with it.
    avcodec_flush_buffers(s.decoder.get());
    s.drained = false;
    error_.clear();
    pending_.reset();
    // Decode on to the last frame that starts at or before the time; the one decoded past it is
    // kept for next().
    std::optional<Frame> shown;
    for (;;) {
        auto frame = decodeOne();
        if (!frame) break;
        // The first frame is accepted whatever its time, and the small margin absorbs rounding.
        // With frames at 0, 0.5 and 1.0 and a target of 0.7, the one at 0.5 is shown and the one
        // at 1.0 waits in pending_. A target past the end gives the last frame.
        if (shown && frame->time > target + 1e-6) {
            pending_ = std::move(frame);
            break;
        }
        shown = std::move(frame);
    }
    return shown;
}

}  // namespace media
