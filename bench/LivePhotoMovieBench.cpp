// What the Live Photo companion movie costs: writing one (three seconds at 30 frames a second at
// the preview's 480 x 640, into a file), beside encoding the same frames to packets in memory
// without a container, which is the floor the muxing and the file sit on.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "platform/foundation/FileSystem.h"
#include "platform/foundation/URL.h"
#include "platform/media/LivePhotoMovieWriter.h"
#include "platform/media/VideoEncoder.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

namespace live_photo_movie_bench {

using media::LivePhotoMovieWriter;
using media::VideoEncoder;

// Width and height are shared by the frames and the encoder's options, so both benchmarks work on
// the same picture size; 90 frames at 30 a second make the three seconds.
constexpr int kWidth = 480;
constexpr int kHeight = 640;
constexpr int kFrames = 90;

// Preview-like frames: a gradient that drifts from frame to frame, with a little grain.
const std::vector<LivePhotoMovieWriter::Frame>& frames() {
    // Built on the first call and kept until exit, about 110 MB of pixels (90 x 480 x 640 x 4).
    // Both benchmarks call this before their loops, so the building is not timed.
    static const std::vector<LivePhotoMovieWriter::Frame> list = [] {
        std::vector<LivePhotoMovieWriter::Frame> made;
        std::uint32_t noise = 12345;
        for (int i = 0; i < kFrames; ++i) {
            auto buffer = imaging::PixelBuffer::make(kWidth, kHeight, imaging::PixelFormat::bgra8);
            for (int y = 0; y < kHeight; ++y) {
                std::uint8_t* p = buffer->row(y);
                for (int x = 0; x < kWidth; ++x, p += 4) {
                    // The unsigned product wraps at 32 bits, and the fixed seed makes the grain
                    // the same in every run. The state carries over between frames, so the grain
                    // does not simply repeat from one to the next.
                    noise = noise * 1664525u + 1013904223u;
                    // The top three bits give 0 to 7, so the grain runs from -4 to 3.
                    const int grain = static_cast<int>(noise >> 29) - 4;
                    // The clamp matters here: at x = 479 in frame 89 the sum is 40 + 219 + 3 =
                    // 262, which would wrap to 6 in a byte.
                    p[0] = static_cast<std::uint8_t>(std::clamp(40 + (x + 2 * i) * 160 / kWidth + grain, 0, 255));
                    p[1] = static_cast<std::uint8_t>(std::clamp(60 + (y + i) * 150 / kHeight + grain, 0, 255));
                    // Red has no term in i, so it stays still while blue and green drift.
                    p[2] =
                        static_cast<std::uint8_t>(std::clamp(200 - (x + y) * 120 / (kWidth + kHeight) + grain, 0, 255));
                    p[3] = 255;
                }
            }
            made.push_back(buffer);
        }
        return made;
    }();
    return list;
}

void writeCompanionMovie(benchmark::State& state) {
    LivePhotoMovieWriter::Settings settings;
    settings.includesAudio = state.range(0) != 0;
    settings.contentIdentifier = "8A5B5E2C-1F3D-4C59-9E57-3B1E2F6A7C10";
    const LivePhotoMovieWriter writer(settings);
    const auto url = foundation::URL::fileURL(foundation::FileSystem::temporaryDirectory() / "bench.mov");
    const auto& list = frames();
    for (auto _ : bench::counted(state)) {
        // Each pass writes to the same path, so the runs do not pile up files.
        const auto result = writer.write(url, list);
        if (!result.ok()) {
            state.SkipWithError(result.message.c_str());
            return;
        }
    }
    state.SetLabel(
        VideoEncoder::preferredCodec() ? std::string(VideoEncoder::codecName(*VideoEncoder::preferredCodec())) : "");
}

void encodeFramesToMemory(benchmark::State& state) {
    const auto codec = VideoEncoder::preferredCodec();
    if (!codec) {
        state.SkipWithError("no video encoder");
        return;
    }
    VideoEncoder::Options options;
    options.codec = *codec;
    options.width = kWidth;
    options.height = kHeight;
    options.frameRate = 30;
    options.globalHeader = true;
    const auto& list = frames();
    std::size_t bytes = 0;
    for (auto _ : bench::counted(state)) {
        // A new encoder is made for each pass and finished at its end, so its set-up is part of
        // the measured time.
        auto made = VideoEncoder::make(options);
        if (!made) {
            state.SkipWithError(made.error().c_str());
            return;
        }
        auto encoder = std::move(made).value();
        std::vector<VideoEncoder::Packet> packets;
        // Copies the packet, so the list holds its own entries after the callback returns.
        const auto keep = [&](const VideoEncoder::Packet& packet) {
            packets.push_back(packet);
            return true;
        };
        for (int i = 0; i < kFrames; ++i)
            encoder->encode(*list[static_cast<std::size_t>(i)], i == kFrames / 2, keep);
        // Takes the same callback, so packets handed over only at the end are counted too.
        encoder->finish(keep);
        // Reset in each pass, so the KB counter gives the size of one encoding and not the sum
        // over the iterations.
        bytes = 0;
        for (const auto& packet : packets)
            bytes += packet.data.size();
        benchmark::DoNotOptimize(packets.data());
    }
    state.counters["KB"] = static_cast<double>(bytes) / 1e3;
    state.SetLabel(std::string(VideoEncoder::codecName(*codec)));
}

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"writeCompanionMovie", "encodeFramesToMemory"},
});

// Runs twice, without the audio track and then with it.
BENCHMARK(writeCompanionMovie)->Arg(0)->Arg(1)->ArgName("audio")->Unit(benchmark::kMillisecond);
BENCHMARK(encodeFramesToMemory)->Unit(benchmark::kMillisecond);

}  // namespace live_photo_movie_bench
