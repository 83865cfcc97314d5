#include "platform/media/FfmpegSupport.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <mutex>
#include <string>
#include <string_view>

namespace media::ffmpeg {

namespace ffmpeg_support {

// Where this thread's error lines go while errorsDuring runs; nowhere else.
thread_local std::vector<std::string>* collectedErrors = nullptr;

// The libraries' own lines go through the log: what failed is reported by the caller in its own
// words, so they are details for a verbose run, not lines on the console.
void logLine(void* context, int level, const char* format, va_list arguments) {
    if (level > av_log_get_level()) return;
    char line[1024];
    int prefix = 1;
    av_log_format_line2(context, level, format, arguments, line, sizeof line, &prefix);
    std::string_view text(line);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.remove_suffix(1);
    if (!text.empty() && level <= AV_LOG_ERROR && collectedErrors) {
        // A line kept for a message people read loses the prefixes that name the library's
        // component and its address in memory ("[h264 @ 0x55d0…] "): the cause alone is said.
        std::string_view cause = text;
        while (cause.size() > 1 && cause.front() == '[' && cause.find("] ") != std::string_view::npos)
            cause.remove_prefix(cause.find("] ") + 2);
        collectedErrors->emplace_back(cause);
    }
    if (!text.empty()) foundation::logMessage(foundation::LogLevel::Debug, "media: " + std::string(text));
}

}  // namespace ffmpeg_support

void configureLogging() {
    static std::once_flag once;
    std::call_once(once, [] {
        av_log_set_level(AV_LOG_ERROR);
        av_log_set_callback(ffmpeg_support::logLine);
    });
}

std::vector<std::string> errorsDuring(const std::function<void()>& work) {
    configureLogging();
    std::vector<std::string> lines;
    std::vector<std::string>* const outer = ffmpeg_support::collectedErrors;
    ffmpeg_support::collectedErrors = &lines;
    try {
        work();
    } catch (...) {
        ffmpeg_support::collectedErrors = outer;
        throw;
    }
    ffmpeg_support::collectedErrors = outer;
    return lines;
}

std::string errorText(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (av_strerror(code, text, sizeof text) < 0) return "error " + std::to_string(code);
    return text;
}

// The turn (clockwise degrees on the screen, as the matrix takes it), then whether the turned
// frame is mirrored left to right.
void setDisplayMatrix(std::int32_t matrix[9], int orientation) {
    struct Turn {
        double degrees;
        bool mirrored;
    };
    static constexpr Turn kTurns[9] = {{0, false}, {0, false}, {0, true},    {180, false}, {180, true},
                                       {90, true}, {90, false}, {-90, true}, {-90, false}};
    const Turn turn = kTurns[std::clamp(orientation, 1, 8)];
    av_display_rotation_set(matrix, turn.degrees);
    if (turn.mirrored) av_display_matrix_flip(matrix, 1, 0);
}

int orientationOfDisplayMatrix(const std::int32_t* matrix) {
    if (!matrix) return 1;
    // Only the 2 x 2 part turns and mirrors; compare it, rounded, with each orientation's.
    const auto unit = [](std::int32_t v) { return static_cast<int>(std::lround(v / 65536.0)); };
    for (int orientation = 1; orientation <= 8; ++orientation) {
        std::int32_t candidate[9] = {};
        setDisplayMatrix(candidate, orientation);
        if (unit(candidate[0]) == unit(matrix[0]) && unit(candidate[1]) == unit(matrix[1]) &&
            unit(candidate[3]) == unit(matrix[3]) && unit(candidate[4]) == unit(matrix[4])) {
            return orientation;
        }
    }
    return 1;
}

void FormatContextDeleter::operator()(AVFormatContext* context) const { avformat_free_context(context); }
void InputCloser::operator()(AVFormatContext* context) const { avformat_close_input(&context); }
void CodecContextDeleter::operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
void FrameDeleter::operator()(AVFrame* frame) const { av_frame_free(&frame); }
void PacketDeleter::operator()(AVPacket* packet) const { av_packet_free(&packet); }
void ScaleDeleter::operator()(SwsContext* context) const { sws_freeContext(context); }

}  // namespace media::ffmpeg
