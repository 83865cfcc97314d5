// The first frame of a Live Photo after the press: from the start of the full playback until the
// view shows the movie's first frame (opening the movie, decoding, turning it upright and making
// the picture the view shows), beside the plain decode of that frame by the movie reader alone.
#include "bench/CountedLoop.h"
#include "bench/RatioReporter.h"
#include "platform/dispatch/Clock.h"
#include "platform/media/LivePhotoMovieWriter.h"
#include "platform/media/MovieFrameReader.h"
#include "platform/ui/LivePhotoView.h"

#include <benchmark/benchmark.h>

#include <filesystem>

namespace live_photo_playback_bench {

// A 3 s Live Photo movie of 480 x 640 preview frames, turned as a portrait still is.
const foundation::URL& movie() {
    static const foundation::URL url = [] {
        const auto path = std::filesystem::temp_directory_path() / "orvela-live-photo-bench.mov";
        media::LivePhotoMovieWriter::Settings settings;
        settings.orientation = 6;
        std::vector<media::LivePhotoMovieWriter::Frame> frames;
        for (int i = 0; i < 8; ++i) {
            auto frame = imaging::PixelBuffer::make(640, 480, imaging::PixelFormat::bgra8);
            for (std::size_t b = 0; b < frame->size(); ++b) frame->data()[b] = static_cast<std::uint8_t>((b * 13 + i * 31) % 251);
            frames.push_back(frame);
        }
        const auto written = foundation::URL::fileURL(path);
        media::LivePhotoMovieWriter(settings).write(written, frames);
        return written;
    }();
    return url;
}

void BM_LivePhotoFirstFrameShown(benchmark::State& state) {
    dispatch::Clock::useVirtualTime();
    const auto view = ui::LivePhotoView::make({0, 0, 390, 844});
    const auto still = ui::Image::withBitmap(gfx::Bitmap(480, 640));
    const auto& url = movie();
    for (auto _ : bench::counted(state)) {
        view->setLivePhoto(ui::LivePhotoView::LivePhoto{still, url, 1.5, {480, 640}});
        view->startPlayback(ui::LivePhotoViewPlaybackStyle::full);
        benchmark::DoNotOptimize(view->contentView()->image());
        view->stopPlayback();
    }
}
BENCHMARK(BM_LivePhotoFirstFrameShown)->Unit(benchmark::kMillisecond);

void BM_MovieFirstFrameDecodedAlone(benchmark::State& state) {
    const auto& url = movie();
    for (auto _ : bench::counted(state)) {
        auto frame = media::MovieFrameReader::still(url, 0);
        benchmark::DoNotOptimize(frame);
    }
}
BENCHMARK(BM_MovieFirstFrameDecodedAlone)->Unit(benchmark::kMillisecond);

[[maybe_unused]] const bool kCompared = bench::RatioReporter::compare({
    {"BM_LivePhotoFirstFrameShown", "BM_MovieFirstFrameDecodedAlone"},
});

}  // namespace live_photo_playback_bench
