/*
 * Encodes pixel buffers as 4:2:0 video with FFmpeg's software encoders. make() checks the options,
 * opens the codec and allocates one YUV frame, which encode() refills for each picture. encode()
 * converts the pixels, sends the frame with its running number as timestamp, and lets drain() pass
 * the packets that are ready to the sink. finish() must follow the last frame to bring out what
 * the encoder still holds; after it, both calls fail. Failed calls return false and leave their
 * message in error_.
 */
#include "platform/media/VideoEncoder.h"

#include "platform/foundation/CoreBudget.h"
#include "platform/media/FfmpegSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
#include <libavutil/pixfmt.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace media {

namespace video_encoder {

// The software encoder of each codec, and the settings that keep it quick and quiet.
const char* encoderName(VideoEncoder::Codec codec) {
    switch (codec) {
        case VideoEncoder::Codec::hevc: return "libx265";
        case VideoEncoder::Codec::h264: return "libx264";
        case VideoEncoder::Codec::mpeg4: return "mpeg4";
    }
    return "";
}

// The two 16-bit formats map to FFmpeg's names for the machine's own byte order. A format without
// an entry gives nothing, and encode() refuses it.
std::optional<AVPixelFormat> sourceFormat(imaging::PixelFormat format) {
    switch (format) {
        case imaging::PixelFormat::bgra8: return AV_PIX_FMT_BGRA;
        case imaging::PixelFormat::rgba16: return AV_PIX_FMT_RGBA64;
        case imaging::PixelFormat::rgb48: return AV_PIX_FMT_RGB48;
        default: return std::nullopt;
    }
}

}  // namespace video_encoder

struct VideoEncoder::State {
    std::unique_ptr<AVCodecContext, ffmpeg::CodecContextDeleter> context;
    std::unique_ptr<AVFrame, ffmpeg::FrameDeleter> frame;
    std::unique_ptr<AVPacket, ffmpeg::PacketDeleter> packet;
    std::unique_ptr<SwsContext, ffmpeg::ScaleDeleter> scaler;
    // The source the scaler was made for.
    int sourceWidth = 0;
    int sourceHeight = 0;
    AVPixelFormat sourcePixelFormat = AV_PIX_FMT_NONE;
};

std::optional<VideoEncoder::Codec> VideoEncoder::preferredCodec() {
    // The search runs once, on the first call, and its answer holds for the life of the process.
    // The list's order is the preference: a later codec is chosen only if the earlier ones have no
    // encoder in this FFmpeg.
    static const std::optional<Codec> preferred = []() -> std::optional<Codec> {
        for (const Codec codec : {Codec::hevc, Codec::h264, Codec::mpeg4}) {
            if (avcodec_find_encoder_by_name(video_encoder::encoderName(codec))) return codec;
        }
        return std::nullopt;
    }();
    return preferred;
}

std::string_view VideoEncoder::codecName(Codec codec) {
    switch (codec) {
        case Codec::hevc: return "hevc";
        case Codec::h264: return "h264";
        case Codec::mpeg4: return "mpeg4";
    }
    return "";
}

foundation::Result<std::unique_ptr<VideoEncoder>> VideoEncoder::make(const Options& options) {
    const auto refuse = [](std::string message) -> foundation::Result<std::unique_ptr<VideoEncoder>> {
        return foundation::fail(std::move(message));
    };
    // 4:2:0 video stores colour at half the width and height, 960x540 for 1920x1080, so an odd
    // side would leave half a colour sample.
    if (options.width < 2 || options.height < 2 || options.width % 2 != 0 || options.height % 2 != 0 ||
        options.width > imaging::PixelBuffer::kMaxSide || options.height > imaging::PixelBuffer::kMaxSide) {
        return refuse("the video size " + std::to_string(options.width) + "x" + std::to_string(options.height) +
                      " is not an even size of at least 2x2");
    }
    // NaN compares false with both limits and would slip past them, so it needs the isfinite()
    // test.
    if (!std::isfinite(options.frameRate) || options.frameRate <= 0 || options.frameRate > 240) {
        return refuse("the frame rate must be above 0 and at most 240 frames per second");
    }
    ffmpeg::configureLogging();

    const char* name = video_encoder::encoderName(options.codec);
    const AVCodec* codec = avcodec_find_encoder_by_name(name);
    if (!codec) return refuse(std::string("no ") + name + " encoder on this machine");

    auto state = std::make_unique<State>();
    state->context.reset(avcodec_alloc_context3(codec));
    state->frame.reset(av_frame_alloc());
    state->packet.reset(av_packet_alloc());
    if (!state->context || !state->frame || !state->packet) return refuse("out of memory for the video encoder");

    AVCodecContext* context = state->context.get();
    // 29.97 becomes 2997/100. The time base is its inverse, 100/2997 s, so one tick is one frame
    // and timestamps can simply count frames.
    const AVRational rate = av_d2q(options.frameRate, 100000);
    context->width = options.width;
    context->height = options.height;
    context->pix_fmt = AV_PIX_FMT_YUV420P;
    context->framerate = rate;
    context->time_base = av_inv_q(rate);
    context->sample_aspect_ratio = AVRational{1, 1};
    // These fields only label the stream. The conversion in encode() has to produce the same range
    // and matrix, or players would show wrong colours.
    context->color_range = AVCOL_RANGE_MPEG;
    context->color_primaries = AVCOL_PRI_BT709;
    context->color_trc = AVCOL_TRC_BT709;
    context->colorspace = AVCOL_SPC_BT709;
    // No reordering: decode order is presentation order, and the frame asked to be a key frame
    // comes out as one where it was put.
    context->max_b_frames = 0;
    // Puts the codec's headers in the context's extradata instead of in the stream, as containers
    // such as MP4 expect.
    if (options.globalHeader) context->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;

    AVDictionary* settings = nullptr;
    switch (options.codec) {
        case Codec::hevc: {
            av_dict_set(&settings, "preset", "superfast", 0);
            av_dict_set(&settings, "forced-idr", "1", 0);
            // The HEVC encoder would count every core of the machine for its threads; it gets the
            // cores this process may use (none of its own when that is one: it encodes on this
            // thread).
            const int cores = foundation::coreBudget();
            // Four cores give "log-level=error:pools=4", one core gives
            // "log-level=error:pools=none".
            const std::string params =
                "log-level=error:pools=" + (cores > 1 ? std::to_string(cores) : std::string("none"));
            av_dict_set(&settings, "x265-params", params.c_str(), 0);
            break;
        }
        case Codec::h264:
            av_dict_set(&settings, "preset", "veryfast", 0);
            av_dict_set(&settings, "forced-idr", "1", 0);
            break;
        case Codec::mpeg4:
            // A fixed quantiser: good pictures at any size without a bit-rate guess.
            context->flags |= AV_CODEC_FLAG_QSCALE;
            // global_quality is in lambda units, so the quantiser of 4 is multiplied by FFmpeg's
            // scale factor.
            context->global_quality = FF_QP2LAMBDA * 4;
            // About one key frame a second: 29.97 rounds to 30, while a rate of 0.4 rounds to 0
            // and is raised to 1.
            context->gop_size = std::max(1, static_cast<int>(std::lround(options.frameRate)));
            break;
    }
    const int opened = avcodec_open2(context, codec, &settings);
    // avcodec_open2() leaves the options it did not use in the dictionary, so it is freed before
    // the result is looked at, on success and failure alike.
    av_dict_free(&settings);
    if (opened < 0) return refuse(std::string("cannot open the ") + name + " encoder: " + ffmpeg::errorText(opened));

    AVFrame* frame = state->frame.get();
    // av_frame_get_buffer() works out the planes from the format and size, so these must be set
    // before it is called.
    frame->format = AV_PIX_FMT_YUV420P;
    frame->width = options.width;
    frame->height = options.height;
    frame->color_range = context->color_range;
    frame->color_primaries = context->color_primaries;
    frame->color_trc = context->color_trc;
    frame->colorspace = context->colorspace;
    const int allocated = av_frame_get_buffer(frame, 0);
    if (allocated < 0) return refuse("cannot allocate a video frame: " + ffmpeg::errorText(allocated));

    return std::make_unique<VideoEncoder>(options, std::move(state));
}

VideoEncoder::VideoEncoder(Options options, std::unique_ptr<State> state)
    : options_(std::move(options)), state_(std::move(state)) {}

VideoEncoder::~VideoEncoder() = default;

int VideoEncoder::frameRateNumerator() const { return state_->context->framerate.num; }
int VideoEncoder::frameRateDenominator() const { return state_->context->framerate.den; }

bool VideoEncoder::encode(const imaging::PixelBuffer& frame, bool keyFrame, const PacketSink& sink) {
    if (finished_) return fail("the encoder has already been finished");
    const std::optional<AVPixelFormat> format = video_encoder::sourceFormat(frame.format());
    if (!format) {
        return fail(std::string("a video frame cannot be made from ") + imaging::pixelFormatName(frame.format()) +
                    " pixels");
    }

    State& state = *state_;
    // The scaler is built for one source size and format, so it is kept while they stay the same
    // and made anew when one of them changes. The output size is fixed by the options.
    if (!state.scaler || state.sourceWidth != frame.width() || state.sourceHeight != frame.height() ||
        state.sourcePixelFormat != *format) {
        state.scaler.reset(sws_getContext(frame.width(), frame.height(), *format, options_.width, options_.height,
                                          AV_PIX_FMT_YUV420P, SWS_BILINEAR | SWS_ACCURATE_RND, nullptr, nullptr,
                                          nullptr));
        if (!state.scaler) return fail("cannot convert the frame's pixels for the video encoder");
        // Full-range RGB in, video-range YUV out with the BT.709 matrix the stream is tagged with.
        const int* matrix = sws_getCoefficients(SWS_CS_ITU709);
        // The 1 marks the source as full range and the first 0 the output as video range. The rest
        // is neutral: brightness 0, and contrast and saturation of 1 << 16, which is 1.0 in 16.16
        // fixed point.
        sws_setColorspaceDetails(state.scaler.get(), matrix, 1, matrix, 0, 0, 1 << 16, 1 << 16);
        state.sourceWidth = frame.width();
        state.sourceHeight = frame.height();
        state.sourcePixelFormat = *format;
    }

    AVFrame* picture = state.frame.get();
    // The encoder may still hold a reference to the last picture's buffer. In that case this gives
    // the frame a buffer of its own; writing into the shared one would change a picture still
    // being encoded.
    const int writable = av_frame_make_writable(picture);
    if (writable < 0) return fail("cannot reuse the video frame: " + ffmpeg::errorText(writable));
    const std::uint8_t* sourcePlanes[1] = {frame.data()};
    const int sourceStrides[1] = {static_cast<int>(frame.bytesPerRow())};
    sws_scale(state.scaler.get(), sourcePlanes, sourceStrides, 0, frame.height(), picture->data, picture->linesize);

    picture->pts = framesEncoded_;
    picture->pict_type = keyFrame ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
    const int sent = avcodec_send_frame(state.context.get(), picture);
    if (sent < 0) return fail("the video encoder refused a frame: " + ffmpeg::errorText(sent));
    // Counted only once the encoder has accepted the frame, so a refused one leaves no gap in the
    // timestamps.
    ++framesEncoded_;
    return drain(sink);
}

bool VideoEncoder::finish(const PacketSink& sink) {
    if (finished_) return fail("the encoder has already been finished");
    // Set before the flush, so a finish() that fails cannot be repeated.
    finished_ = true;
    // A null frame tells the encoder that no more input follows and that it should release its
    // remaining packets.
    const int sent = avcodec_send_frame(state_->context.get(), nullptr);
    if (sent < 0) return fail("the video encoder could not be drained: " + ffmpeg::errorText(sent));
    return drain(sink);
}

bool VideoEncoder::drain(const PacketSink& sink) {
    AVPacket* packet = state_->packet.get();
    for (;;) {
        const int received = avcodec_receive_packet(state_->context.get(), packet);
        // Both are normal ends: AVERROR(EAGAIN) after encode(), when the encoder wants another
        // frame first, and AVERROR_EOF after finish(), when all is out. One frame may therefore
        // yield no packet or several.
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) return fail("the video encoder failed: " + ffmpeg::errorText(received));
        Packet out;
        // The bytes are copied, so the packet can be released and used again before the sink runs.
        out.data.assign(packet->data, packet->data + packet->size);
        out.pts = packet->pts;
        // A packet without a duration lasts one tick, which is one frame.
        out.duration = packet->duration > 0 ? packet->duration : 1;
        out.keyFrame = (packet->flags & AV_PKT_FLAG_KEY) != 0;
        av_packet_unref(packet);
        // With an empty sink the packets are dropped. A sink that returns false stops the
        // draining, and packets not yet received stay in the encoder.
        if (sink && !sink(out)) return fail("the encoded video could not be stored");
    }
}

bool VideoEncoder::copyParameters(AVCodecParameters* parameters) const {
    // False for a null target as well as for a failed copy.
    return parameters && avcodec_parameters_from_context(parameters, state_->context.get()) >= 0;
}

// Returns false so that callers can record a message and leave in one statement; a later failure
// replaces the message.
bool VideoEncoder::fail(std::string message) {
    error_ = std::move(message);
    return false;
}

}  // namespace media
