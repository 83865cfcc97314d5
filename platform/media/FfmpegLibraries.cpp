// The FFmpeg functions the media service calls, each a forwarder to the real one in the system's
// libraries, which are opened on first use rather than when the process starts: they bring in
// some hundred and thirty shared libraries, whose loading and symbol lookups were about half of
// every process start, and most runs never read or write a movie.
//
// Each forwarder is declared by the libraries' own headers (a definition that does not match them
// does not compile). A library is opened once, by the name of the major version the headers
// describe, and each function is looked up in it once. Where either fails, the reason goes to the
// log and the call fails as the library itself would: a null object, an error code, nothing done.
// The forwarders are hidden: a program that also links the libraries directly (the tests that
// read movies back) calls them itself, while the libraries' calls among themselves stay their own.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mathematics.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswscale/swscale.h>
}

#include "platform/foundation/SharedLibrary.h"

#include <cerrno>

namespace media::ffmpeg_libraries {

#define MEDIA_LIBRARY(function, name, major)                                                           \
    const foundation::SharedLibrary& function() {                                                      \
        static const foundation::SharedLibrary library(name AV_STRINGIFY(major), "Movies unavailable"); \
        return library;                                                                                \
    }
MEDIA_LIBRARY(avformat, "libavformat.so.", LIBAVFORMAT_VERSION_MAJOR)
MEDIA_LIBRARY(avcodec, "libavcodec.so.", LIBAVCODEC_VERSION_MAJOR)
MEDIA_LIBRARY(avutil, "libavutil.so.", LIBAVUTIL_VERSION_MAJOR)
MEDIA_LIBRARY(swscale, "libswscale.so.", LIBSWSCALE_VERSION_MAJOR)
#undef MEDIA_LIBRARY

// What a call returns when its function cannot be reached.
constexpr int kUnavailable = AVERROR(ENOSYS);

}  // namespace media::ffmpeg_libraries

// Defines `name` with the header's `result` and `parameters`, passing on `arguments`; returns
// `failure` when the function cannot be reached. A function-local static looks it up once, safely
// from any thread.
#define MEDIA_FORWARD(library, failure, result, name, parameters, arguments)                                   \
    extern "C" __attribute__((visibility("hidden"))) result name parameters {                                  \
        using media::ffmpeg_libraries::kUnavailable;                                                           \
        static const auto real = media::ffmpeg_libraries::library().find(#name, &::name);                     \
        if (!real) return failure;                                                                             \
        return real arguments;                                                                                 \
    }

// libavformat
MEDIA_FORWARD(avformat, kUnavailable, int, av_find_best_stream,
              (AVFormatContext * ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
               const AVCodec** decoder_ret, int flags),
              (ic, type, wanted_stream_nb, related_stream, decoder_ret, flags))
MEDIA_FORWARD(avformat, kUnavailable, int, av_interleaved_write_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt))
MEDIA_FORWARD(avformat, kUnavailable, int, av_read_frame, (AVFormatContext * s, AVPacket* pkt), (s, pkt))
MEDIA_FORWARD(avformat, kUnavailable, int, av_seek_frame,
              (AVFormatContext * s, int stream_index, int64_t timestamp, int flags), (s, stream_index, timestamp, flags))
MEDIA_FORWARD(avformat, nullptr, uint8_t*, av_stream_get_side_data,
              (const AVStream* stream, enum AVPacketSideDataType type, size_t* size), (stream, type, size))
MEDIA_FORWARD(avformat, nullptr, uint8_t*, av_stream_new_side_data,
              (AVStream * stream, enum AVPacketSideDataType type, size_t size), (stream, type, size))
MEDIA_FORWARD(avformat, kUnavailable, int, av_write_trailer, (AVFormatContext * s), (s))
MEDIA_FORWARD(avformat, kUnavailable, int, avformat_alloc_output_context2,
              (AVFormatContext * *ctx, const AVOutputFormat* oformat, const char* format_name, const char* filename),
              (ctx, oformat, format_name, filename))
MEDIA_FORWARD(avformat, void(), void, avformat_close_input, (AVFormatContext * *s), (s))
MEDIA_FORWARD(avformat, kUnavailable, int, avformat_find_stream_info, (AVFormatContext * ic, AVDictionary** options),
              (ic, options))
MEDIA_FORWARD(avformat, void(), void, avformat_free_context, (AVFormatContext * s), (s))
MEDIA_FORWARD(avformat, 0, int, avformat_index_get_entries_count, (const AVStream* st), (st))
MEDIA_FORWARD(avformat, nullptr, const AVIndexEntry*, avformat_index_get_entry, (AVStream * st, int idx), (st, idx))
MEDIA_FORWARD(avformat, nullptr, AVStream*, avformat_new_stream, (AVFormatContext * s, const AVCodec* c), (s, c))
MEDIA_FORWARD(avformat, kUnavailable, int, avformat_open_input,
              (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),
              (ps, url, fmt, options))
MEDIA_FORWARD(avformat, kUnavailable, int, avformat_write_header, (AVFormatContext * s, AVDictionary** options),
              (s, options))
MEDIA_FORWARD(avformat, nullptr, AVIOContext*, avio_alloc_context,
              (unsigned char* buffer, int buffer_size, int write_flag, void* opaque,
               int (*read_packet)(void* opaque, uint8_t* buf, int buf_size),
               int (*write_packet)(void* opaque, uint8_t* buf, int buf_size),
               int64_t (*seek)(void* opaque, int64_t offset, int whence)),
              (buffer, buffer_size, write_flag, opaque, read_packet, write_packet, seek))
MEDIA_FORWARD(avformat, void(), void, avio_context_free, (AVIOContext * *s), (s))
MEDIA_FORWARD(avformat, void(), void, avio_flush, (AVIOContext * s), (s))

// libavcodec
MEDIA_FORWARD(avcodec, kUnavailable, int, av_new_packet, (AVPacket * pkt, int size), (pkt, size))
MEDIA_FORWARD(avcodec, nullptr, AVPacket*, av_packet_alloc, (void), ())
MEDIA_FORWARD(avcodec, void(), void, av_packet_free, (AVPacket * *pkt), (pkt))
MEDIA_FORWARD(avcodec, void(), void, av_packet_rescale_ts, (AVPacket * pkt, AVRational tb_src, AVRational tb_dst),
              (pkt, tb_src, tb_dst))
MEDIA_FORWARD(avcodec, void(), void, av_packet_unref, (AVPacket * pkt), (pkt))
MEDIA_FORWARD(avcodec, nullptr, AVCodecContext*, avcodec_alloc_context3, (const AVCodec* codec), (codec))
MEDIA_FORWARD(avcodec, nullptr, const AVCodec*, avcodec_find_encoder, (enum AVCodecID id), (id))
MEDIA_FORWARD(avcodec, nullptr, const AVCodec*, avcodec_find_encoder_by_name, (const char* name), (name))
MEDIA_FORWARD(avcodec, void(), void, avcodec_flush_buffers, (AVCodecContext * avctx), (avctx))
MEDIA_FORWARD(avcodec, void(), void, avcodec_free_context, (AVCodecContext * *avctx), (avctx))
// The library names a codec it does not know "unknown_codec" rather than giving no name.
MEDIA_FORWARD(avcodec, "unknown_codec", const char*, avcodec_get_name, (enum AVCodecID id), (id))
MEDIA_FORWARD(avcodec, kUnavailable, int, avcodec_open2,
              (AVCodecContext * avctx, const AVCodec* codec, AVDictionary** options), (avctx, codec, options))
MEDIA_FORWARD(avcodec, kUnavailable, int, avcodec_parameters_from_context,
              (AVCodecParameters * par, const AVCodecContext* codec), (par, codec))
MEDIA_FORWARD(avcodec, kUnavailable, int, avcodec_parameters_to_context,
              (AVCodecContext * codec, const AVCodecParameters* par), (codec, par))
MEDIA_FORWARD(avcodec, kUnavailable, int, avcodec_receive_frame, (AVCodecContext * avctx, AVFrame* frame),
              (avctx, frame))
MEDIA_FORWARD(avcodec, kUnavailable, int, avcodec_receive_packet, (AVCodecContext * avctx, AVPacket* avpkt),
              (avctx, avpkt))
MEDIA_FORWARD(avcodec, kUnavailable, int, avcodec_send_frame, (AVCodecContext * avctx, const AVFrame* frame),
              (avctx, frame))
MEDIA_FORWARD(avcodec, kUnavailable, int, avcodec_send_packet, (AVCodecContext * avctx, const AVPacket* avpkt),
              (avctx, avpkt))

// libavutil
MEDIA_FORWARD(avutil, kUnavailable, int, av_channel_layout_copy, (AVChannelLayout * dst, const AVChannelLayout* src),
              (dst, src))
MEDIA_FORWARD(avutil, void(), void, av_channel_layout_default, (AVChannelLayout * ch_layout, int nb_channels),
              (ch_layout, nb_channels))
// The library's own answer for a number it cannot express.
MEDIA_FORWARD(avutil, (AVRational{0, 0}), AVRational, av_d2q, (double d, int max), (d, max))
MEDIA_FORWARD(avutil, void(), void, av_dict_free, (AVDictionary * *m), (m))
MEDIA_FORWARD(avutil, nullptr, AVDictionaryEntry*, av_dict_get,
              (const AVDictionary* m, const char* key, const AVDictionaryEntry* prev, int flags), (m, key, prev, flags))
MEDIA_FORWARD(avutil, kUnavailable, int, av_dict_set,
              (AVDictionary * *pm, const char* key, const char* value, int flags), (pm, key, value, flags))
MEDIA_FORWARD(avutil, void(), void, av_display_matrix_flip, (int32_t matrix[9], int hflip, int vflip),
              (matrix, hflip, vflip))
MEDIA_FORWARD(avutil, void(), void, av_display_rotation_set, (int32_t matrix[9], double angle), (matrix, angle))
MEDIA_FORWARD(avutil, nullptr, AVFrame*, av_frame_alloc, (void), ())
MEDIA_FORWARD(avutil, void(), void, av_frame_free, (AVFrame * *frame), (frame))
MEDIA_FORWARD(avutil, kUnavailable, int, av_frame_get_buffer, (AVFrame * frame, int align), (frame, align))
MEDIA_FORWARD(avutil, kUnavailable, int, av_frame_make_writable, (AVFrame * frame), (frame))
MEDIA_FORWARD(avutil, void(), void, av_frame_unref, (AVFrame * frame), (frame))
MEDIA_FORWARD(avutil, void(), void, av_free, (void* ptr), (ptr))
MEDIA_FORWARD(avutil, void(), void, av_freep, (void* ptr), (ptr))
MEDIA_FORWARD(avutil, kUnavailable, int, av_log_format_line2,
              (void* ptr, int level, const char* fmt, va_list vl, char* line, int line_size, int* print_prefix),
              (ptr, level, fmt, vl, line, line_size, print_prefix))
// Nothing is logged by a library that is not there.
MEDIA_FORWARD(avutil, AV_LOG_QUIET, int, av_log_get_level, (void), ())
MEDIA_FORWARD(avutil, void(), void, av_log_set_callback, (void (*callback)(void*, int, const char*, va_list)),
              (callback))
MEDIA_FORWARD(avutil, void(), void, av_log_set_level, (int level), (level))
MEDIA_FORWARD(avutil, nullptr, void*, av_malloc, (size_t size), (size))
MEDIA_FORWARD(avutil, kUnavailable, int, av_samples_set_silence,
              (uint8_t * *audio_data, int offset, int nb_samples, int nb_channels, enum AVSampleFormat sample_fmt),
              (audio_data, offset, nb_samples, nb_channels, sample_fmt))
MEDIA_FORWARD(avutil, kUnavailable, int, av_strerror, (int errnum, char* errbuf, size_t errbuf_size),
              (errnum, errbuf, errbuf_size))

// libswscale
MEDIA_FORWARD(swscale, void(), void, sws_freeContext, (struct SwsContext * swsContext), (swsContext))
MEDIA_FORWARD(swscale, nullptr, struct SwsContext*, sws_getCachedContext,
              (struct SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,
               enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),
              (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
MEDIA_FORWARD(swscale, nullptr, const int*, sws_getCoefficients, (int colorspace), (colorspace))
MEDIA_FORWARD(swscale, nullptr, struct SwsContext*, sws_getContext,
              (int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH, enum AVPixelFormat dstFormat,
               int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),
              (srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))
MEDIA_FORWARD(swscale, kUnavailable, int, sws_scale,
              (struct SwsContext * c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,
               int srcSliceH, uint8_t* const dst[], const int dstStride[]),
              (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))
MEDIA_FORWARD(swscale, kUnavailable, int, sws_setColorspaceDetails,
              (struct SwsContext * c, const int inv_table[4], int srcRange, const int table[4], int dstRange,
               int brightness, int contrast, int saturation),
              (c, inv_table, srcRange, table, dstRange, brightness, contrast, saturation))

#undef MEDIA_FORWARD
