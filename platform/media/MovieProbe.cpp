/*
 * Collects the facts about a movie through libavformat. open() checks the path, opens the
 * container and reads its stream information, then describe() fills the fields from it. probe()
 * passes open() a context that closes on return, while a caller that wants to go on reading passes
 * one it keeps. A failure comes back as a probe with its error and message set, and what the movie
 * does not supply keeps its default or stays empty.
 */
#include "platform/media/MovieProbe.h"

#include "platform/media/FfmpegSupport.h"
#include "platform/media/LivePhotoMovieWriter.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/display.h>
}

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <memory>

namespace media {

// Lets through only the values the enum names, so a stored number is never cast to a tag that does
// not exist.
std::optional<AudioChannelLayoutTag> audioChannelLayoutTagFromRaw(std::uint32_t raw) {
    switch (raw) {
        case 0: return AudioChannelLayoutTag::none;
        case static_cast<std::uint32_t>(AudioChannelLayoutTag::mono): return AudioChannelLayoutTag::mono;
        case static_cast<std::uint32_t>(AudioChannelLayoutTag::stereo): return AudioChannelLayoutTag::stereo;
        default: return std::nullopt;
    }
}

namespace movie_probe {

std::string formatNameOf(AVCodecID id) {
    switch (id) {
        case AV_CODEC_ID_HEVC: return "HEVC";
        case AV_CODEC_ID_H264: return "H.264";
        case AV_CODEC_ID_MPEG4: return "MPEG-4";
        default: {
            std::string name = avcodec_get_name(id);
            // std::toupper() is undefined for negative values, which a plain char can hold, hence
            // the cast to unsigned char.
            for (auto& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            return name;
        }
    }
}

std::string primariesOf(AVColorPrimaries primaries) {
    switch (primaries) {
        case AVCOL_PRI_BT709: return "R_709";
        case AVCOL_PRI_BT2020: return "R_2020";
        // The two P3 variants differ in white point but share one name here.
        case AVCOL_PRI_SMPTE431:
        case AVCOL_PRI_SMPTE432: return "P3";
        default: return "";
    }
}

// "2026-05-01T10:20:30.000000Z" (the movie header's date, in UTC) to seconds since 1970.
std::optional<double> parseUTC(const std::string& text) {
    std::tm parts{};
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    // All six numbers must be there. Reading stops after the whole seconds, so the fraction is
    // dropped and the zone letter is not looked at.
    if (std::sscanf(text.c_str(), "%d-%d-%dT%d:%d:%d", &year, &month, &day, &hour, &minute, &second) != 6) {
        return std::nullopt;
    }
    // std::tm counts years from 1900 and months from 0: May 2026 is 126 and 4.
    parts.tm_year = year - 1900;
    parts.tm_mon = month - 1;
    parts.tm_mday = day;
    parts.tm_hour = hour;
    parts.tm_min = minute;
    parts.tm_sec = second;
    // timegm() takes the parts as UTC; mktime() would shift them by the machine's time zone.
    return static_cast<double>(timegm(&parts));
}

MovieProbe failed(MovieProbe::Error error, std::string message) {
    MovieProbe probe;
    probe.error = error;
    probe.message = std::move(message);
    return probe;
}

}  // namespace movie_probe

// Orientations 5 to 8 include a quarter turn: 1920x1080 stored with orientation 6 is shown as
// 1080x1920.
int MovieProbe::displayWidth() const { return orientation >= 5 ? height : width; }
int MovieProbe::displayHeight() const { return orientation >= 5 ? width : height; }

MovieProbe MovieProbe::probe(const foundation::URL& url) {
    std::unique_ptr<AVFormatContext, ffmpeg::InputCloser> format;
    return open(url, format);
}

MovieProbe MovieProbe::open(const foundation::URL& url, std::unique_ptr<AVFormatContext, ffmpeg::InputCloser>& format) {
    ffmpeg::configureLogging();
    const std::string path = url.path();
    std::error_code code;
    // The overload with an error code returns false for a path that cannot be examined instead of
    // throwing.
    if (!url.isFileURL() || !std::filesystem::is_regular_file(path, code)) {
        return movie_probe::failed(Error::notFound, "no movie at " + path);
    }
    // Kept as a raw pointer until the open succeeds, because avformat_open_input() frees the
    // context itself when it fails.
    AVFormatContext* opened = nullptr;
    if (const int status = avformat_open_input(&opened, path.c_str(), nullptr, nullptr); status < 0) {
        return movie_probe::failed(Error::notAMovie, path + " is not a movie: " + ffmpeg::errorText(status));
    }
    format.reset(opened);
    // On failure the caller's `format` still owns the opened movie, although the probe carries an
    // error.
    if (const int status = avformat_find_stream_info(format.get(), nullptr); status < 0) {
        return movie_probe::failed(Error::notAMovie, path + " is not a movie: " + ffmpeg::errorText(status));
    }
    return describe(*format, path);
}

MovieProbe MovieProbe::describe(AVFormatContext& opened, const std::string& path) {
    AVFormatContext* const format = &opened;
    const int videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (videoIndex < 0) return movie_probe::failed(Error::noVideo, path + " holds no video track");
    const AVStream* video = format->streams[videoIndex];
    const AVCodecParameters* parameters = video->codecpar;

    MovieProbe probe;
    // The container's duration is in microseconds (12500000 is 12.5 s); the track's is in its own
    // time base and is used only when the container has none.
    if (format->duration > 0) {
        probe.duration = static_cast<double>(format->duration) / AV_TIME_BASE;
    } else if (video->duration > 0) {
        probe.duration = static_cast<double>(video->duration) * av_q2d(video->time_base);
    }
    // The average rate is preferred; the stream's base rate is the fallback. Without a usable one
    // the frame rate is 0, which callers must test before dividing.
    const AVRational rate = video->avg_frame_rate.num > 0 ? video->avg_frame_rate : video->r_frame_rate;
    probe.frameRate = rate.num > 0 && rate.den > 0 ? av_q2d(rate) : 0;
    probe.dataRate = static_cast<double>(parameters->bit_rate);
    if (probe.dataRate <= 0 && probe.duration > 0) {
        // The track's size over its length, when the container gives no rate.
        std::int64_t bytes = 0;
        AVStream* track = format->streams[videoIndex];
        // Adds up the packet sizes in the demuxer's index: 1000000 bytes over 8 s make 1000000
        // bits per second. An empty index gives 0.
        for (int i = 0; i < avformat_index_get_entries_count(track); ++i) bytes += avformat_index_get_entry(track, i)->size;
        probe.dataRate = static_cast<double>(bytes) * 8 / probe.duration;
    }
    probe.formatName = movie_probe::formatNameOf(parameters->codec_id);
    probe.width = parameters->width;
    probe.height = parameters->height;
    probe.orientation = ffmpeg::orientationOfDisplayMatrix(reinterpret_cast<const std::int32_t*>(
        av_stream_get_side_data(video, AV_PKT_DATA_DISPLAYMATRIX, nullptr)));
    probe.colorPrimaries = movie_probe::primariesOf(parameters->color_primaries);
    // Only the transfer function decides; wide BT.2020 primaries alone do not make a movie HDR.
    probe.isHDR = parameters->color_trc == AVCOL_TRC_SMPTE2084 || parameters->color_trc == AVCOL_TRC_ARIB_STD_B67;

    const int audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
    if (audioIndex >= 0) {
        probe.hasAudio = true;
        const int channels = format->streams[audioIndex]->codecpar->ch_layout.nb_channels;
        // More than two channels give the tag none while hasAudio stays true, so the tag alone
        // does not tell whether there is sound.
        probe.audioChannelLayoutTag = channels == 1   ? AudioChannelLayoutTag::mono
                                      : channels == 2 ? AudioChannelLayoutTag::stereo
                                                      : AudioChannelLayoutTag::none;
    }

    const AVDictionaryEntry* entry = nullptr;
    // Each call continues from the entry before it and gives null after the last. If a key occurs
    // twice, the later value replaces the earlier.
    while ((entry = av_dict_get(format->metadata, "", entry, AV_DICT_IGNORE_SUFFIX))) {
        probe.metadata[entry->key] = entry->value;
    }
    // Gives an empty string for a missing key, so a missing item and an empty one are treated
    // alike below.
    const auto item = [&](const char* key) {
        const auto found = probe.metadata.find(key);
        return found == probe.metadata.end() ? std::string() : found->second;
    };
    probe.make = item(LivePhotoMovieWriter::kMakeKey);
    probe.model = item(LivePhotoMovieWriter::kModelKey);
    probe.contentIdentifier = item(LivePhotoMovieWriter::kContentIdentifierKey);
    if (const auto still = item(LivePhotoMovieWriter::kStillDisplayTimeKey); !still.empty()) {
        char* end = nullptr;
        const double seconds = std::strtod(still.c_str(), &end);
        // strtod() leaves `end` at the start when it finds no number; the time then stays unset
        // instead of becoming 0.
        if (end != still.c_str() && std::isfinite(seconds)) probe.stillDisplayTime = seconds;
    }
    if (const auto created = item("creation_time"); !created.empty()) probe.creationTime = movie_probe::parseUTC(created);
    return probe;
}

}  // namespace media
