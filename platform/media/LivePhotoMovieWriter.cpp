/*
 * Turns preview frames, and silence if asked for, into a QuickTime movie by way of a video
 * encoder, an AAC encoder and libavformat's muxer. The list overload of `write` checks its frames
 * and wraps them as a source; the source overload checks settings and destination, takes frame 0
 * and hands over to a `Muxing` object made for that one call. `Muxing::run` sets up encoders,
 * tracks and metadata before a file exists, then writes header, frames with sound in step, the
 * encoders' remaining packets and the trailer, and commits. The muxer's bytes reach the disk
 * through the callbacks of `TemporaryFile`, whose destructor removes an uncommitted file when a
 * step returns early with an error.
 */
#include "platform/media/LivePhotoMovieWriter.h"

#include "platform/media/FfmpegSupport.h"
#include "platform/media/VideoEncoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
}

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <system_error>
#include <utility>

namespace media {

namespace fs = std::filesystem;
namespace live_photo_movie_writer {

using Error = LivePhotoMovieWriter::Error;
using Result = LivePhotoMovieWriter::Result;
using Frame = LivePhotoMovieWriter::Frame;

// The messages in `checkSettings` spell out this limit and the next as text, so a changed value
// needs its message changed too.
constexpr double kMaxFrameRate = 240;
constexpr double kMaxDuration = 60;
constexpr int kAudioSampleRate = 48000;
constexpr int kIOBufferSize = 1 << 16;

Result failure(Error error, std::string message) {
    Result result;
    result.error = error;
    result.message = std::move(message);
    return result;
}

std::string systemText(int code) { return std::generic_category().message(code); }

// Decides which frames the encoder gets to see: a format not listed here is refused, so a new
// colour format has to be added before the writer takes it.
bool hasColour(const imaging::PixelBuffer& frame) {
    switch (frame.format()) {
        case imaging::PixelFormat::bgra8:
        case imaging::PixelFormat::rgba16:
        case imaging::PixelFormat::rgb48: return true;
        default: return false;
    }
}

// A date as ISO 8601 with the local zone ("2026-05-01T10:20:30+0200"); "" for 0.
std::string isoDate(double seconds, bool utc) {
    if (seconds <= 0) return {};
    // The fraction of a second is dropped: 0.5 passes the check above and becomes
    // 1970-01-01T00:00:00 in UTC.
    const auto time = static_cast<std::time_t>(std::floor(seconds));
    std::tm parts{};
    if (utc ? gmtime_r(&time, &parts) == nullptr : localtime_r(&time, &parts) == nullptr) return {};
    char text[64];
    // The UTC form ends in "Z" and suits libavformat's `creation_time`; the local form carries the
    // zone's offset for that moment, such as +0200.
    std::strftime(text, sizeof text, utc ? "%Y-%m-%dT%H:%M:%S.000000Z" : "%Y-%m-%dT%H:%M:%S%z", &parts);
    return text;
}

// Seconds with six decimals, whatever the locale.
std::string formatSeconds(double seconds) {
    char text[64];
    // `to_chars` ignores the locale and adds no terminating NUL, so the string is built from the
    // range up to `end.ptr`. Checked settings keep the value at 60 or below, which needs nine
    // characters ("60.000000").
    const auto end = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, 6);
    return std::string(text, end.ptr);
}

// Gives the first broken rule as a finished error, or nothing when the settings may be used.
// `frameCount` relies on this having passed.
std::optional<Result> checkSettings(const LivePhotoMovieWriter::Settings& settings) {
    // The finite test is needed as well as the range: NaN compares false with everything, so it
    // would slip through both comparisons.
    if (!std::isfinite(settings.frameRate) || settings.frameRate <= 0 || settings.frameRate > kMaxFrameRate) {
        return failure(Error::invalidSettings, "the frame rate must be above 0 and at most 240 frames per second");
    }
    if (!std::isfinite(settings.duration) || settings.duration <= 0 || settings.duration > kMaxDuration) {
        return failure(Error::invalidSettings, "the duration must be above 0 and at most 60 seconds");
    }
    if (!std::isfinite(settings.stillDisplayTime) || settings.stillDisplayTime < 0 ||
        settings.stillDisplayTime > settings.duration) {
        return failure(Error::invalidSettings, "the still's display time must lie within the movie");
    }
    // The last test refuses a size with just one side given, such as 1920x0, while 0x0 passes and
    // takes the first frame's size. A side of 1 passes here too and is refused in `run`, after
    // rounding down to even.
    if (settings.width < 0 || settings.height < 0 || settings.width > imaging::PixelBuffer::kMaxSide ||
        settings.height > imaging::PixelBuffer::kMaxSide || (settings.width == 0) != (settings.height == 0)) {
        return failure(Error::invalidSettings, "the movie size must be both sides or neither");
    }
    // The text goes to `av_dict_set` as a C string, which would end at the first NUL and store a
    // shortened identifier.
    if (settings.contentIdentifier.find('\0') != std::string::npos) {
        return failure(Error::invalidSettings, "the content identifier holds a NUL character");
    }
    if (settings.orientation < 1 || settings.orientation > 8) {
        return failure(Error::invalidSettings, "the orientation must be 1 to 8");
    }
    if (!std::isfinite(settings.creationTime) || settings.creationTime < 0) {
        return failure(Error::invalidSettings, "the creation time must be 0 or later");
    }
    for (const auto& [key, value] : settings.metadata) {
        if (key.empty() || key.find('\0') != std::string::npos || value.find('\0') != std::string::npos) {
            return failure(Error::invalidSettings, "a metadata item has no key or holds a NUL character");
        }
    }
    return std::nullopt;
}

// The temporary file the movie is written into, beside its destination. Removed unless
// committed; committing flushes it to disk and renames it over the destination.
class TemporaryFile {
public:
    // Covers each stage of failure: no path if creation failed, an open descriptor if writing or
    // syncing failed, a closed one if the rename failed. After a commit neither branch applies.
    ~TemporaryFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!path_.empty() && !committed_) ::unlink(path_.c_str());
    }

    foundation::Result<void> create(const fs::path& destination) {
        // The file goes in the destination's own folder because `rename` works only within one
        // file system. For /a/b.mov the pattern is /a/.b.mov.tmp-XXXXXX, and `mkostemp` writes the
        // chosen name over the X's in place, so the string must be modifiable.
        std::string pattern =
            (destination.parent_path() / ("." + destination.filename().string() + ".tmp-XXXXXX")).string();
        fd_ = ::mkostemp(pattern.data(), O_CLOEXEC);
        if (fd_ < 0)
            return foundation::fail("cannot create a temporary file for " + destination.string() + ": " + systemText(errno));
        path_ = pattern;
        // `mkostemp` makes files readable by their owner alone, and the rename carries the
        // temporary file's mode to the destination. So the mode of the regular file being replaced
        // is copied, or 0644 is set for a new one; `fchmod` is not narrowed by the umask.
        struct stat existing {};
        const mode_t mode = (::stat(destination.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
                                ? (existing.st_mode & 07777)
                                : 0644;
        if (::fchmod(fd_, mode) != 0)
            return foundation::fail("cannot create a temporary file for " + destination.string() + ": " + systemText(errno));
        return {};
    }

    // The order matters: the data is synced before the rename, so a crash cannot leave the
    // destination's name on a half-written movie. The caller must have flushed the muxer's buffer
    // first, since bytes still in it are unknown to this descriptor.
    foundation::Result<void> commit(const fs::path& destination) {
        if (::fsync(fd_) != 0) return fail("cannot write", destination, errno);
        const int closed = ::close(fd_);
        // Cleared before the result is looked at, because the descriptor must not be closed a
        // second time by the destructor even when `close` reports an error.
        fd_ = -1;
        if (closed != 0) return fail("cannot write", destination, errno);
        // The rename replaces an earlier file in one step; if it fails, that file is still there
        // untouched.
        if (::rename(path_.c_str(), destination.c_str()) != 0) return fail("cannot replace", destination, errno);
        committed_ = true;
        // The rename lasts once the folder's entry is on disk too.
        const int folder = ::open(destination.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        // A failure from here on is not reported, as the movie already stands at its destination.
        if (folder >= 0) {
            ::fsync(folder);
            ::close(folder);
        }
        return {};
    }

    // The muxer's output callbacks.
    static int write(void* opaque, std::uint8_t* bytes, int size) {
        auto* file = static_cast<TemporaryFile*>(opaque);
        int done = 0;
        // One `write` call may take fewer bytes than asked, so the loop goes on from where it
        // stopped, and repeats a call that a signal interrupted.
        while (done < size) {
            const ssize_t written = ::write(file->fd_, bytes + done, static_cast<std::size_t>(size - done));
            if (written < 0) {
                if (errno == EINTR) continue;
                // The system's reason is kept beside the returned code so that `writeFailure` can
                // name it, whatever code the muxer passes on later.
                file->errno_ = errno;
                return AVERROR(errno);
            }
            done += static_cast<int>(written);
        }
        return size;
    }

    static std::int64_t seek(void* opaque, std::int64_t offset, int whence) {
        auto* file = static_cast<TemporaryFile*>(opaque);
        // With this flag the library asks for the file's size, and the position must not move.
        if (whence == AVSEEK_SIZE) {
            struct stat status {};
            if (::fstat(file->fd_, &status) != 0) return AVERROR(errno);
            return status.st_size;
        }
        // `AVSEEK_FORCE` is a hint of the library's that `lseek` does not know, so it is masked
        // out, leaving the plain origin. The muxer needs seeking to go back and fill in sizes it
        // did not know when it began.
        const off_t position = ::lseek(file->fd_, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
        if (position < 0) {
            file->errno_ = errno;
            return AVERROR(errno);
        }
        return position;
    }

    // The system's reason for the last failed write or seek, or 0.
    int lastErrno() const { return errno_; }

private:
    static foundation::Failure<> fail(const char* what, const fs::path& destination, int code) {
        return foundation::fail(std::string(what) + " " + destination.string() + ": " + systemText(code));
    }

    int fd_ = -1;
    fs::path path_;
    bool committed_ = false;
    // Set by the two callbacks and not cleared again, so it holds the latest failure for the rest
    // of the run.
    int errno_ = 0;
};

// `avio_context_free` does not free the buffer, so that goes first. It is read from the context
// rather than remembered from the allocation, because the library may have swapped it for another.
struct IOContextDeleter {
    void operator()(AVIOContext* io) const {
        av_freep(&io->buffer);
        avio_context_free(&io);
    }
};

// The silent sound track: AAC, mono, 48 kHz.
struct SilentAudio {
    std::unique_ptr<AVCodecContext, ffmpeg::CodecContextDeleter> context;
    std::unique_ptr<AVFrame, ffmpeg::FrameDeleter> frame;
    std::unique_ptr<AVPacket, ffmpeg::PacketDeleter> packet;
    // Owned by the muxer's format context, and set by `run` after `open` has succeeded.
    AVStream* stream = nullptr;
    // Counts the samples handed to the encoder, and so doubles as the next frame's timestamp.
    std::int64_t samplesWritten = 0;
    std::int64_t totalSamples = 0;

    // Opens the encoder and makes the one frame that is sent again and again. It knows nothing of
    // the movie's length: `run` sets `totalSamples` afterwards.
    foundation::Result<void> open(bool globalHeader) {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
        if (!codec) return foundation::fail("no AAC encoder on this machine");
        context.reset(avcodec_alloc_context3(codec));
        frame.reset(av_frame_alloc());
        packet.reset(av_packet_alloc());
        if (!context || !frame || !packet) return foundation::fail("out of memory for the audio encoder");
        // Planar float is the sample format that FFmpeg's own AAC encoder takes.
        context->sample_fmt = AV_SAMPLE_FMT_FLTP;
        context->sample_rate = kAudioSampleRate;
        av_channel_layout_default(&context->ch_layout, 1);
        context->bit_rate = 64000;
        // With one tick per sample, timestamps are plain sample counts.
        context->time_base = AVRational{1, kAudioSampleRate};
        // The muxer stores the decoder's set-up data once in the track's description, so the
        // encoder has to put it in its context instead of the packets. The flag works only when
        // set before the encoder is opened.
        if (globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        const int opened = avcodec_open2(context.get(), codec, nullptr);
        if (opened < 0) return foundation::fail("cannot open the AAC encoder: " + ffmpeg::errorText(opened));
        // `av_frame_get_buffer` works out the size from format, sample count and channel layout,
        // so all of them are set before it is called. An encoder without a fixed frame size
        // reports 0, and 1024 is used; `writeAudioUntil` follows the same rule and must stay
        // within this buffer.
        frame->format = context->sample_fmt;
        frame->sample_rate = context->sample_rate;
        frame->nb_samples = context->frame_size > 0 ? context->frame_size : 1024;
        av_channel_layout_copy(&frame->ch_layout, &context->ch_layout);
        const int allocated = av_frame_get_buffer(frame.get(), 0);
        if (allocated < 0) return foundation::fail("cannot allocate an audio frame: " + ffmpeg::errorText(allocated));
        return {};
    }
};

// Holds all that one movie needs, for a single call of `run`.
class Muxing {
public:
    Muxing(const LivePhotoMovieWriter::Settings& settings, const fs::path& destination)
        : settings_(settings), destination_(destination) {}

    Result run(int frameCount, const LivePhotoMovieWriter::FrameSource& source, Frame first);

private:
    // Prefers the system's reason over the library's code, so a full disk is named as such. The
    // step tells where it happened, as in "cannot write /a/b.mov (header): ...".
    Result writeFailure(const std::string& step, int code) {
        std::string reason = ffmpeg::errorText(code);
        if (file_.lastErrno() != 0) reason = systemText(file_.lastErrno());
        return failure(Error::writeFailed, "cannot write " + destination_.string() + " (" + step + "): " + reason);
    }
    bool writeVideoPacket(const VideoEncoder::Packet& encoded);
    int writeAudioUntil(std::int64_t samples);
    int drainAudio();

    // A reference, so the settings must outlive this object; `write` passes its writer's own
    // member.
    const LivePhotoMovieWriter::Settings& settings_;
    fs::path destination_;
    // Members are destroyed in reverse order, which matters here: the format context goes before
    // the output context it points to, and that goes before the file its callbacks use.
    TemporaryFile file_;
    std::unique_ptr<AVIOContext, IOContextDeleter> io_;
    std::unique_ptr<AVFormatContext, ffmpeg::FormatContextDeleter> format_;
    std::unique_ptr<VideoEncoder> video_;
    AVStream* videoStream_ = nullptr;
    // A placeholder until `run` takes the real value from the opened encoder.
    AVRational videoTimeBase_{1, 30};
    std::optional<SilentAudio> audio_;
    // Tells a muxer failure from an encoder failure: when `encode` or `finish` fails, a negative
    // value here means that the packet could not be written.
    int muxError_ = 0;
};

// Called through the sink while the encoder runs. It copies the encoded bytes into a packet the
// muxer can hold on to, and returns false with `muxError_` set on failure.
bool Muxing::writeVideoPacket(const VideoEncoder::Packet& encoded) {
    std::unique_ptr<AVPacket, ffmpeg::PacketDeleter> packet(av_packet_alloc());
    if (!packet || av_new_packet(packet.get(), static_cast<int>(encoded.data.size())) < 0) {
        muxError_ = AVERROR(ENOMEM);
        return false;
    }
    std::memcpy(packet->data, encoded.data.data(), encoded.data.size());
    packet->pts = encoded.pts;
    // Decoding time equals presentation time, which holds only for a stream whose frames are not
    // reordered, one without B-frames.
    packet->dts = encoded.pts;
    packet->duration = encoded.duration;
    if (encoded.keyFrame) packet->flags |= AV_PKT_FLAG_KEY;
    // Writing the header may change the track's time base, so the encoder's ticks are converted to
    // whatever it is now. With 1/30 for the encoder and 1/15360 for the track, a timestamp of 1
    // becomes 512.
    av_packet_rescale_ts(packet.get(), videoTimeBase_, videoStream_->time_base);
    packet->stream_index = videoStream_->index;
    // The muxer takes over the packet's data, whether or not the call succeeds, and leaves the
    // packet blank; the deleter then frees just the shell.
    muxError_ = av_interleaved_write_frame(format_.get(), packet.get());
    return muxError_ >= 0;
}

// Moves every packet the sound encoder has ready to the muxer. It needs `audio_` to be set, which
// both callers check.
int Muxing::drainAudio() {
    SilentAudio& audio = *audio_;
    for (;;) {
        const int received = avcodec_receive_packet(audio.context.get(), audio.packet.get());
        // Both codes mean success: the encoder wants more input, or, after the final null frame,
        // has nothing left.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return 0;
        if (received < 0) return received;
        av_packet_rescale_ts(audio.packet.get(), audio.context->time_base, audio.stream->time_base);
        audio.packet->stream_index = audio.stream->index;
        const int written = av_interleaved_write_frame(format_.get(), audio.packet.get());
        if (written < 0) return written;
    }
}

// Encodes silence up to the given sample (or the end of the track), a frame at a time.
int Muxing::writeAudioUntil(std::int64_t samples) {
    if (!audio_) return 0;
    SilentAudio& audio = *audio_;
    const std::int64_t target = std::min(samples, audio.totalSamples);
    const int frameSize = audio.context->frame_size > 0 ? audio.context->frame_size : 1024;
    // Whole frames are sent, so the count may pass the target. At 30 frames per second the first
    // target is 1600 samples: two frames of 1024 are sent, and `samplesWritten` stands at 2048.
    while (audio.samplesWritten < target) {
        AVFrame* frame = audio.frame.get();
        // The encoder may still hold a reference to the buffer sent last time; this gives the
        // frame a buffer of its own before it is written to again.
        const int ready = av_frame_make_writable(frame);
        if (ready < 0) return ready;
        // Measured against the track's end and not against `target`, because a fixed-size encoder
        // accepts a shorter frame only as its last. For 144000 samples that is 140 frames of 1024
        // and one of 640.
        frame->nb_samples =
            static_cast<int>(std::min<std::int64_t>(frameSize, audio.totalSamples - audio.samplesWritten));
        av_samples_set_silence(frame->extended_data, 0, frame->nb_samples, frame->ch_layout.nb_channels,
                               static_cast<AVSampleFormat>(frame->format));
        frame->pts = audio.samplesWritten;
        const int sent = avcodec_send_frame(audio.context.get(), frame);
        if (sent < 0) return sent;
        audio.samplesWritten += frame->nb_samples;
        const int drained = drainAudio();
        if (drained < 0) return drained;
    }
    return 0;
}

// Takes frame 0 ready fetched and checked, because the movie's size may depend on it. Failures
// before the file is created touch nothing on disk; tracks, codec parameters and metadata must be
// complete before the header is written.
Result Muxing::run(int frameCount, const LivePhotoMovieWriter::FrameSource& source, Frame first) {
    // The movie's size: the settings', or the first frame's, rounded down to even sides.
    int width = settings_.width != 0 ? settings_.width : first->width();
    int height = settings_.height != 0 ? settings_.height : first->height();
    width -= width % 2;
    height -= height % 2;
    // Tested after the rounding, since a side of 1 has become 0 by now.
    if (width < 2 || height < 2) {
        return failure(Error::invalidSettings, "the movie must be at least 2x2 pixels");
    }

    ffmpeg::configureLogging();
    const std::optional<VideoEncoder::Codec> codec = settings_.codec ? settings_.codec : VideoEncoder::preferredCodec();
    if (!codec) return failure(Error::encoderUnavailable, "no video encoder on this machine");

    AVFormatContext* rawFormat = nullptr;
    const int allocated = avformat_alloc_output_context2(&rawFormat, nullptr, "mov", nullptr);
    // Ownership is taken before the result is checked, so each return below frees the context.
    format_.reset(rawFormat);
    if (allocated < 0 || !format_) {
        return failure(Error::encoderUnavailable, "no QuickTime muxer: " + ffmpeg::errorText(allocated));
    }
    // No library version in the file: the same frames make the same movie.
    format_->flags |= AVFMT_FLAG_BITEXACT;
    const bool globalHeader = (format_->oformat->flags & AVFMT_GLOBALHEADER) != 0;

    VideoEncoder::Options options;
    options.codec = *codec;
    options.width = width;
    options.height = height;
    options.frameRate = settings_.frameRate;
    options.globalHeader = globalHeader;
    auto video = VideoEncoder::make(options);
    if (!video) return failure(Error::encoderUnavailable, video.error());
    video_ = std::move(video).value();
    // The time base is the inverse of the encoder's rate as a fraction, and all later times follow
    // it rather than the setting. If a 3 second movie at 29.97 is encoded at 30000/1001, its 90
    // frames last 3.003 seconds.
    videoTimeBase_ = AVRational{video_->frameRateDenominator(), video_->frameRateNumerator()};
    // The movie's length follows its whole frames.
    const double frameDuration = av_q2d(videoTimeBase_);
    const double duration = frameCount * frameDuration;

    if (settings_.includesAudio) {
        audio_.emplace();
        if (auto opened = audio_->open(globalHeader); !opened) return failure(Error::encoderUnavailable, opened.error());
        // Taken from the rounded length, so that sound and picture end together: 90 frames at 30
        // per second give 144000 samples.
        audio_->totalSamples = std::llround(duration * kAudioSampleRate);
    }

    videoStream_ = avformat_new_stream(format_.get(), nullptr);
    if (!videoStream_ || !video_->copyParameters(videoStream_->codecpar)) {
        return failure(Error::encoderUnavailable, "cannot set up the movie's video track");
    }
    // The sample description players look for with HEVC in a QuickTime movie.
    if (*codec == VideoEncoder::Codec::hevc) videoStream_->codecpar->codec_tag = MKTAG('h', 'v', 'c', '1');
    // This is a wish; the muxer may settle on another time base when the header is written, which
    // is why packets are rescaled.
    videoStream_->time_base = videoTimeBase_;
    videoStream_->avg_frame_rate = av_inv_q(videoTimeBase_);
    // Orientation 1 shows frames as stored and needs no matrix. Otherwise the side data belongs to
    // the track and is filled in place.
    if (settings_.orientation != 1) {
        auto* matrix = reinterpret_cast<std::int32_t*>(
            av_stream_new_side_data(videoStream_, AV_PKT_DATA_DISPLAYMATRIX, sizeof(std::int32_t) * 9));
        if (!matrix) return failure(Error::encoderUnavailable, "cannot set up the movie's video track");
        ffmpeg::setDisplayMatrix(matrix, settings_.orientation);
    }
    if (audio_) {
        audio_->stream = avformat_new_stream(format_.get(), nullptr);
        if (!audio_->stream || avcodec_parameters_from_context(audio_->stream->codecpar, audio_->context.get()) < 0) {
            return failure(Error::encoderUnavailable, "cannot set up the movie's sound track");
        }
        audio_->stream->time_base = audio_->context->time_base;
    }

    // Whole frames can make the movie a little shorter than asked: 1.51 seconds at 30 per second
    // is 45 frames, or 1.5 seconds, and a still time of 1.51 is then drawn back to 1.5.
    const double stillDisplayTime = std::min(settings_.stillDisplayTime, duration);
    if (!settings_.contentIdentifier.empty()) {
        av_dict_set(&format_->metadata, LivePhotoMovieWriter::kContentIdentifierKey,
                    settings_.contentIdentifier.c_str(), 0);
    }
    av_dict_set(&format_->metadata, LivePhotoMovieWriter::kStillDisplayTimeKey, formatSeconds(stillDisplayTime).c_str(),
                0);
    if (settings_.creationTime > 0) {
        // The movie header's own date, and the dated item with the local zone.
        av_dict_set(&format_->metadata, "creation_time", isoDate(settings_.creationTime, true).c_str(), 0);
        av_dict_set(&format_->metadata, LivePhotoMovieWriter::kCreationDateKey,
                    isoDate(settings_.creationTime, false).c_str(), 0);
    }
    // Set last, and setting a key that exists replaces its value, so an item here overrides one
    // written above under the same key.
    for (const auto& [key, value] : settings_.metadata) av_dict_set(&format_->metadata, key.c_str(), value.c_str(), 0);

    // Only now does a file appear, and only as the temporary one.
    if (auto created = file_.create(destination_); !created) return failure(Error::writeFailed, created.error());
    // The buffer must come from the library's own allocator, as the library may reallocate or free
    // it.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIOBufferSize));
    if (!buffer) return failure(Error::writeFailed, "out of memory for the movie's output");
    // Opened for writing, with no read callback.
    io_.reset(
        avio_alloc_context(buffer, kIOBufferSize, 1, &file_, nullptr, &TemporaryFile::write, &TemporaryFile::seek));
    if (!io_) {
        // Without a context nothing owns the buffer yet, so it is freed by hand.
        av_free(buffer);
        return failure(Error::writeFailed, "out of memory for the movie's output");
    }
    format_->pb = io_.get();

    // Free-form keys such as the content identifier are kept only in the metadata key table.
    AVDictionary* muxerOptions = nullptr;
    av_dict_set(&muxerOptions, "movflags", "use_metadata_tags", 0);
    const int header = avformat_write_header(format_.get(), &muxerOptions);
    // The header call leaves options it did not use in the dictionary, so it is freed on success
    // and failure alike.
    av_dict_free(&muxerOptions);
    if (header < 0) return writeFailure("header", header);

    // The nearest frame, kept within the movie: at 30 per second 1.5 seconds is frame 45, while a
    // still at the very end of 90 frames gives 90 and is clamped to 89.
    const std::int64_t stillFrame =
        std::clamp<std::int64_t>(std::llround(stillDisplayTime / frameDuration), 0, frameCount - 1);
    const auto sink = [this](const VideoEncoder::Packet& packet) {
        return writeVideoPacket(packet);
    };
    Frame frame = std::move(first);
    for (int index = 0; index < frameCount; ++index) {
        // Frame 0 was fetched and checked by `write`, so the source is asked once for each index.
        if (index > 0) {
            frame = source(index, index * frameDuration);
            if (!frame) {
                return failure(Error::frameSourceFailed, "the frame source gave no frame " + std::to_string(index) +
                                                             " for " + destination_.string());
            }
            if (!hasColour(*frame)) {
                return failure(Error::unsupportedFrame, std::string("frame ") + std::to_string(index) + " holds " +
                                                            imaging::pixelFormatName(frame->format()) +
                                                            " pixels, not colour");
            }
        }
        // The second argument is true for the still's frame alone. On failure `muxError_` decides
        // whether the file or the encoder is blamed.
        if (!video_->encode(*frame, index == stillFrame, sink)) {
            if (muxError_ < 0) return writeFailure("video", muxError_);
            return failure(Error::encoderUnavailable, video_->error());
        }
        // Lets go of this frame before the next is asked for, so the loop does not hold two at
        // once.
        frame.reset();
        // Sound is brought up to the end of the picture just encoded, so the interleaving muxer
        // has little to queue while it waits for the other track.
        const int audio = writeAudioUntil(std::llround((index + 1) * frameDuration * kAudioSampleRate));
        if (audio < 0) return writeFailure("sound", audio);
    }
    // Packets the encoder held back still go through the sink, so this has to come before the
    // trailer.
    if (!video_->finish(sink)) {
        if (muxError_ < 0) return writeFailure("video", muxError_);
        return failure(Error::encoderUnavailable, video_->error());
    }
    if (audio_) {
        int flushed = writeAudioUntil(audio_->totalSamples);
        // A null frame tells the encoder that the input has ended; the drain that follows then
        // collects what it still holds.
        if (flushed >= 0) flushed = avcodec_send_frame(audio_->context.get(), nullptr);
        if (flushed >= 0) flushed = drainAudio();
        if (flushed < 0) return writeFailure("sound", flushed);
    }
    // Writes the movie's index, without which players cannot find the samples.
    const int trailer = av_write_trailer(format_.get());
    if (trailer < 0) return writeFailure("index", trailer);
    // Pushes the last buffered bytes to the descriptor before `commit` syncs it. The flush returns
    // nothing, so its outcome is read from the context's error field.
    avio_flush(io_.get());
    if (io_->error < 0) return writeFailure("flush", io_->error);
    if (auto committed = file_.commit(destination_); !committed) return failure(Error::writeFailed, committed.error());

    Result result;
    result.frameCount = frameCount;
    result.width = width;
    result.height = height;
    result.duration = duration;
    result.stillDisplayTime = stillDisplayTime;
    result.videoCodec = std::string(VideoEncoder::codecName(*codec));
    result.hasAudio = audio_.has_value();
    return result;
}

}  // namespace live_photo_movie_writer

LivePhotoMovieWriter::LivePhotoMovieWriter() : LivePhotoMovieWriter(Settings{}) {}

// The widths count the sign and pad with zeros, giving two digits of degrees for latitude and
// three for longitude: -5.5 and 2.2945 become "-05.5000+002.2945/". An altitude that is not finite
// is left out as if none were given.
std::string LivePhotoMovieWriter::locationText(double latitude, double longitude, std::optional<double> altitude) {
    char text[96];
    if (altitude && std::isfinite(*altitude))
        std::snprintf(text, sizeof text, "%+08.4f%+09.4f%+08.3f/", latitude, longitude, *altitude);
    else
        std::snprintf(text, sizeof text, "%+08.4f%+09.4f/", latitude, longitude);
    return text;
}

LivePhotoMovieWriter::LivePhotoMovieWriter(Settings settings) : settings_(std::move(settings)) {}

LivePhotoMovieWriter::Result LivePhotoMovieWriter::write(const foundation::URL& url,
                                                         const std::vector<live_photo_movie_writer::Frame>& frames) const {
    if (frames.empty()) return live_photo_movie_writer::failure(live_photo_movie_writer::Error::noFrames,
        "a movie needs at least one frame");
    // The whole list is checked before anything is encoded, even frames that a shorter movie would
    // skip.
    for (std::size_t index = 0; index < frames.size(); ++index) {
        if (!frames[index]) {
            return live_photo_movie_writer::failure(live_photo_movie_writer::Error::unsupportedFrame,
                                                    "frame " + std::to_string(index) + " is missing");
        }
        if (!live_photo_movie_writer::hasColour(*frames[index])) {
            return live_photo_movie_writer::failure(live_photo_movie_writer::Error::unsupportedFrame,
                                                    "frame " + std::to_string(index) + " holds " +
                                                        imaging::pixelFormatName(frames[index]->format()) +
                                                        " pixels, not colour");
        }
    }
    // Checked here as well as in the other overload, because `frameCount` is called next and needs
    // settings in range.
    if (const auto refused = live_photo_movie_writer::checkSettings(settings_)) return *refused;
    // 64-bit values keep `index * available` from overflowing. The index stays below `count`, so
    // the result stays below the list's size: 30 frames for a movie of 90 give frame 0 for indices
    // 0 to 2 and frame 29 for index 89.
    const auto count = static_cast<std::int64_t>(frameCount());
    const auto available = static_cast<std::int64_t>(frames.size());
    // The list spread evenly over the movie's frames.
    return write(url, [&](int index, double) { return frames[static_cast<std::size_t>(index * available / count)]; });
}

LivePhotoMovieWriter::Result LivePhotoMovieWriter::write(const foundation::URL& url, const FrameSource& source) const {
    if (const auto refused = live_photo_movie_writer::checkSettings(settings_)) return *refused;
    // Calling an empty `std::function` would throw, and errors here are returned as values.
    if (!source) return live_photo_movie_writer::failure(live_photo_movie_writer::Error::frameSourceFailed,
                                                         "no frame source");
    if (!url.isFileURL()) return live_photo_movie_writer::failure(live_photo_movie_writer::Error::invalidURL,
        "the movie's URL is not a file URL: " + url.string());
    const fs::path destination = url.path();
    // A path ending in a slash has no file name and is refused as well.
    if (destination.empty() || !destination.has_filename() || !destination.is_absolute()) {
        return live_photo_movie_writer::failure(live_photo_movie_writer::Error::invalidURL,
                                                "the movie's URL names no file: " + url.string());
    }
    std::error_code ec;
    // The overload with an error code reports a failed lookup as false instead of throwing.
    if (!fs::is_directory(destination.parent_path(), ec)) {
        return live_photo_movie_writer::failure(live_photo_movie_writer::Error::writeFailed,
                                                "cannot write " + destination.string() + ": the folder " +
                                               destination.parent_path().string() + " does not exist");
    }

    live_photo_movie_writer::Frame first = source(0, 0.0);
    if (!first)
        return live_photo_movie_writer::failure(live_photo_movie_writer::Error::frameSourceFailed,
                                                "the frame source gave no frame 0 for " + destination.string());
    if (!live_photo_movie_writer::hasColour(*first)) {
        return live_photo_movie_writer::failure(live_photo_movie_writer::Error::unsupportedFrame,
                                                std::string("frame 0 holds ") +
                                                    imaging::pixelFormatName(first->format()) + " pixels, not colour");
    }
    // Lives until this function returns, when its destructor closes and removes whatever was not
    // committed.
    live_photo_movie_writer::Muxing muxing(settings_, destination);
    return muxing.run(frameCount(), source, std::move(first));
}

// Rounds to the nearest whole frame but gives at least one: 0.01 seconds at 30 per second rounds
// to 0 and becomes 1. The limits on settings keep the result at 14400 or below.
int LivePhotoMovieWriter::frameCount() const {
    return std::max(1, static_cast<int>(std::lround(settings_.duration * settings_.frameRate)));
}

}  // namespace media
