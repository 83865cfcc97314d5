/*
 * Makes flat-coloured frames for the media tests and decodes a written movie from start to end
 * with FFmpeg, so that a test can compare what went in with what came out. readMovie opens the
 * container, picks one video and one sound stream, and passes their packets to decode, which hands
 * frames to takeVideoFrame or takeAudioFrame to be added to a single MovieInfo. The FFmpeg objects
 * belong to one Reader, whose frame and packet are reused for the whole run. Each decoder is
 * drained after the last packet. The remaining helpers give a test its folder and run command-line
 * tools.
 */
#include "tests/platform/media/support/MovieFixtures.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <sys/wait.h>

namespace media_test {

namespace fs = std::filesystem;

fs::path outputDir() {
    // GoogleTest gives a null pointer here when no test is running, so call this from a test body
    // or fixture, not from a static initialiser.
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name();
    // Parameterised tests have slashes in their names, which would make nested folders:
    // "All/Movie.Plays/0" becomes "All_Movie.Plays_0".
    for (char& c : name)
        if (c == '/') c = '_';
    const fs::path dir = fs::path(ORVELA_TEST_OUTPUT_DIR) / "media" / name;
    // A failed removal is ignored, but create_directories below has no error code and throws when
    // the folder cannot be made.
    std::error_code ignored;
    fs::remove_all(dir, ignored);
    fs::create_directories(dir);
    return dir;
}

Colour frameColour(int index) {
    static constexpr Colour kColours[] = {{220, 40, 30}, {30, 180, 60},  {40, 70, 210}, {240, 240, 240},
                                          {250, 200, 0}, {0, 200, 220},  {200, 0, 180}, {128, 128, 128},
                                          {90, 50, 10},  {255, 140, 160}};
    // The index wraps after the ten colours, so 12 gives the same colour as 2, {40, 70, 210}.
    return kColours[static_cast<std::size_t>(index) % std::size(kColours)];
}

std::shared_ptr<imaging::PixelBuffer> solidFrame(int width, int height, Colour colour) {
    auto buffer = imaging::PixelBuffer::make(width, height, imaging::PixelFormat::bgra8);
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = buffer->row(y);
        for (int x = 0; x < width; ++x) {
            // Halves round down: in a frame 5 wide the black square covers columns 0 and 1.
            const bool corner = x < width / 2 && y < height / 2;
            // The buffer's bytes run blue, green, red, alpha while Colour runs red, green, blue,
            // hence the reversed indices.
            row[x * 4 + 0] = corner ? 0 : static_cast<std::uint8_t>(colour[2]);
            row[x * 4 + 1] = corner ? 0 : static_cast<std::uint8_t>(colour[1]);
            row[x * 4 + 2] = corner ? 0 : static_cast<std::uint8_t>(colour[0]);
            row[x * 4 + 3] = 255;
        }
    }
    return buffer;
}

bool near(const Colour& a, const Colour& b, int tolerance) {
    for (std::size_t i = 0; i < 3; ++i)
        if (std::abs(a[i] - b[i]) > tolerance) return false;
    return true;
}

std::string describe(const Colour& colour) {
    return "(" + std::to_string(colour[0]) + ", " + std::to_string(colour[1]) + ", " + std::to_string(colour[2]) + ")";
}

namespace movie_fixtures {

std::string fourCharacters(std::uint32_t tag) {
    std::string text;
    // The first character sits in the lowest byte, so 0x31637668 reads "hvc1".
    for (int i = 0; i < 4; ++i)
        text += static_cast<char>((tag >> (8 * i)) & 0xFF);
    return text;
}

// Owns every FFmpeg object of one read, so readMovie can return at any step without cleaning up.
// The pointers start null and the free functions accept null, which covers a read that stops
// before the decoders or the scaler exist.
struct Reader {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* scaler = nullptr;
    ~Reader() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }
};

// The context is stored through the pointer before it is configured, so the Reader frees it even
// when a later step fails. The stream's parameters must be copied in before the decoder is opened,
// because they carry the setup data that is kept outside the packets.
bool openDecoder(AVStream* stream, AVCodecContext** context) {
    const AVCodec* decoder = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!decoder) return false;
    *context = avcodec_alloc_context3(decoder);
    return *context && avcodec_parameters_to_context(*context, stream->codecpar) >= 0 &&
           avcodec_open2(*context, decoder, nullptr) >= 0;
}

Colour sample(const std::vector<std::uint8_t>& rgb, int width, int x, int y) {
    // Pixels are packed three bytes each with no padding between rows: in a picture 4 wide, x 1
    // and y 2 start at byte (2 * 4 + 1) * 3 = 27.
    const std::size_t at =
        (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 3;
    return {rgb[at], rgb[at + 1], rgb[at + 2]};
}

void takeVideoFrame(Reader& reader, AVStream* stream, MovieInfo& info) {
    AVFrame* frame = reader.frame;
    // Decoded pictures back to RGB with the BT.709 matrix and video range.
    reader.scaler =
        sws_getCachedContext(reader.scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format),
                             frame->width, frame->height, AV_PIX_FMT_RGB24, SWS_POINT, nullptr, nullptr, nullptr);
    // The cached context is replaced when the picture's size or format changes, so the colour
    // details are set again for every frame. Without them the scaler would use its default matrix
    // and the sampled colours would shift. The 0 and 1 select video range in and full range out; 1
    // << 16 is a contrast and saturation of 1.0 in fixed point.
    const int* matrix = sws_getCoefficients(SWS_CS_ITU709);
    sws_setColorspaceDetails(reader.scaler, matrix, 0, matrix, 1, 0, 1 << 16, 1 << 16);
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(frame->width) * static_cast<std::size_t>(frame->height) * 3);
    std::uint8_t* planes[1] = {rgb.data()};
    const int strides[1] = {frame->width * 3};
    sws_scale(reader.scaler, frame->data, frame->linesize, 0, frame->height, planes, strides);
    // Both samples are taken in the middle of a quarter, away from the edges that lossy coding
    // blurs. In a 64 by 48 frame they are (48, 36) in the flat colour and (16, 12) in the black
    // square.
    info.centreColours.push_back(sample(rgb, frame->width, frame->width * 3 / 4, frame->height * 3 / 4));
    info.cornerColours.push_back(sample(rgb, frame->width, frame->width / 4, frame->height / 4));
    // Timestamps count in the stream's own time base: 300 at 1/600 is 0.5 seconds.
    info.frameTimes.push_back(static_cast<double>(frame->best_effort_timestamp) * av_q2d(stream->time_base));
    info.keyFrames.push_back(frame->key_frame != 0);
}

void takeAudioFrame(Reader& reader, MovieInfo& info) {
    AVFrame* frame = reader.frame;
    // nb_samples is per channel, so the channel count does not lengthen the sound: 1024 samples at
    // 44100 Hz add about 0.023 seconds.
    info.audioSeconds += static_cast<double>(frame->nb_samples) / frame->sample_rate;
    if (frame->format != AV_SAMPLE_FMT_FLTP) {
        info.loudestSample = 1;  // not what the writer makes: count it as not silent
        return;
    }
    // Planar float keeps one array per channel, and extended_data reaches them all even when there
    // are more than the frame's fixed data array holds.
    for (int channel = 0; channel < frame->ch_layout.nb_channels; ++channel) {
        const auto* samples = reinterpret_cast<const float*>(frame->extended_data[channel]);
        for (int i = 0; i < frame->nb_samples; ++i)
            info.loudestSample = std::max(info.loudestSample, static_cast<double>(std::fabs(samples[i])));
    }
}

// Sends one packet and takes every frame it releases, which may be none or several. A null packet
// starts the drain. EAGAIN means that the decoder wants more input and EOF that it is empty; both
// are success.
bool decode(Reader& reader, AVCodecContext* context, AVPacket* packet, AVStream* stream, MovieInfo& info) {
    if (avcodec_send_packet(context, packet) < 0) return false;
    for (;;) {
        const int received = avcodec_receive_frame(context, reader.frame);
        if (received == AVERROR(EAGAIN) || received == AVERROR_EOF) return true;
        if (received < 0) return false;
        if (context == reader.video)
            takeVideoFrame(reader, stream, info);
        else
            takeAudioFrame(reader, info);
        av_frame_unref(reader.frame);
    }
}

}  // namespace movie_fixtures

foundation::Result<MovieInfo> readMovie(const fs::path& path) {
    const auto fail = [](std::string message) -> foundation::Result<MovieInfo> { return foundation::fail(std::move(message)); };
    movie_fixtures::Reader reader;
    if (avformat_open_input(&reader.format, path.c_str(), nullptr, nullptr) < 0)
        return fail("cannot open " + path.string());
    if (avformat_find_stream_info(reader.format, nullptr) < 0) return fail("no stream information");

    MovieInfo info;
    info.container = reader.format->iformat->name;
    // The container's length is in microseconds, so 1500000 becomes 1.5; an unknown length is
    // negative and is reported as 0.
    info.duration = reader.format->duration > 0 ? static_cast<double>(reader.format->duration) / AV_TIME_BASE : 0;
    const AVDictionaryEntry* entry = nullptr;
    // Each call continues after the entry passed in, and null ends the loop. A repeated key keeps
    // its last value.
    while ((entry = av_dict_get(reader.format->metadata, "", entry, AV_DICT_IGNORE_SUFFIX)))
        info.metadata[entry->key] = entry->value;

    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    for (unsigned i = 0; i < reader.format->nb_streams; ++i) {
        AVStream* stream = reader.format->streams[i];
        // The first stream of each kind wins; packets of other streams are read and dropped below.
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_VIDEO && !videoStream) videoStream = stream;
        if (stream->codecpar->codec_type == AVMEDIA_TYPE_AUDIO && !audioStream) audioStream = stream;
    }
    if (!videoStream) return fail("no video track");
    info.videoCodec = avcodec_get_name(videoStream->codecpar->codec_id);
    info.videoCodecTag = movie_fixtures::fourCharacters(videoStream->codecpar->codec_tag);
    info.width = videoStream->codecpar->width;
    info.height = videoStream->codecpar->height;
    info.frameRate = av_q2d(videoStream->avg_frame_rate);
    if (!movie_fixtures::openDecoder(videoStream, &reader.video)) return fail("cannot decode the video track");
    if (audioStream) {
        info.hasAudio = true;
        info.audioCodec = avcodec_get_name(audioStream->codecpar->codec_id);
        info.audioSampleRate = audioStream->codecpar->sample_rate;
        if (!movie_fixtures::openDecoder(audioStream, &reader.audio)) return fail("cannot decode the sound track");
    }

    while (av_read_frame(reader.format, reader.packet) >= 0) {
        bool decoded = true;
        if (reader.packet->stream_index == videoStream->index)
            decoded = movie_fixtures::decode(reader, reader.video, reader.packet, videoStream, info);
        else if (audioStream && reader.packet->stream_index == audioStream->index)
            decoded = movie_fixtures::decode(reader, reader.audio, reader.packet, audioStream, info);
        // The packet is released before the result is checked, as each av_read_frame fills it
        // anew.
        av_packet_unref(reader.packet);
        if (!decoded) return fail("a packet does not decode");
    }
    // Decoders hold frames back to put them in display order, so without the drain the last frames
    // would be missing from the lists.
    if (!movie_fixtures::decode(reader, reader.video, nullptr, videoStream, info))
        return fail("the video decoder does not drain");
    if (audioStream && !movie_fixtures::decode(reader, reader.audio, nullptr, audioStream, info))
        return fail("the sound decoder does not drain");
    return info;
}

bool toolAvailable(const std::string& tool) {
    return std::system(("command -v " + tool + " >/dev/null 2>&1").c_str()) == 0;
}

std::optional<std::string> runTool(const std::string& commandLine) {
    FILE* pipe = ::popen(commandLine.c_str(), "r");
    if (!pipe) return std::nullopt;
    std::string output;
    char buffer[4096];
    std::size_t read = 0;
    // The pipe is read to its end before pclose, so a tool with much output is not cut off or left
    // blocked on a full pipe.
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, read);
    const int status = ::pclose(pipe);
    // Death by a signal counts as failure like a non-zero exit, and the output read so far is
    // discarded.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return std::nullopt;
    return output;
}

std::vector<std::string> folderEntries(const fs::path& folder) {
    std::vector<std::string> names;
    std::error_code ignored;
    // With an error code given, a folder that cannot be opened yields an empty list instead of an
    // exception. The iteration order is unspecified, hence the sort.
    for (const auto& entry : fs::directory_iterator(folder, ignored))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace media_test
