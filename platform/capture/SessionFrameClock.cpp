#include "platform/capture/SessionFrameClock.h"

#include "platform/capture/DeviceSimulation.h"
#include "platform/capture/FrameSettings.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace capture {

namespace session_frame_clock {

bool isPortrait(VideoOrientation orientation) {
    return orientation == VideoOrientation::portrait || orientation == VideoOrientation::portraitUpsideDown;
}

// The preview layer's frames: the format's aspect with the long side at most the device's
// preview size (near its screen's pixels), and at most the screen's long side in the pixels it is
// shown at (a window showing a large screen at a pixel a point shows a frame of that size, and a
// larger one would be rendered and shrunk again at every frame for nothing).
VideoDimensions previewDimensions(VideoDimensions format) {
    const auto profile = ui::Screen::profile();
    const double shownLongSide = std::max(profile->screenSize.width, profile->screenSize.height) * ui::Screen::shownScale();
    const int longSide = std::max(2, static_cast<int>(std::min<double>(profile->previewLongSide, std::ceil(shownLongSide))));
    if (format.width <= 0 || format.height <= 0) return {longSide, longSide * 3 / 4};
    const double scale = std::min(1.0, double(longSide) / std::max(format.width, format.height));
    auto even = [](double v) { return std::max(2, static_cast<int>(std::lround(v / 2)) * 2); };
    return {even(format.width * scale), even(format.height * scale)};
}

// The frame as the preview layer's bitmap, read in place (the frame is shared, and no longer
// written, once rendered). BGRA bytes in memory are Cairo's ARGB32 words on a little-endian
// machine, and the rows lie one after another as a bitmap's do; the frames are opaque, so
// premultiplication changes nothing.
gfx::Bitmap bitmapOf(const std::shared_ptr<imaging::PixelBuffer>& buffer) {
    if (!buffer || buffer->format() != imaging::PixelFormat::bgra8 ||
        buffer->bytesPerRow() != std::size_t(buffer->width()) * 4)
        return {};
    return gfx::Bitmap::sharing(buffer, reinterpret_cast<const std::uint32_t*>(buffer->data()), buffer->width(),
                                buffer->height(), 1.0, gfx::Bitmap::Opacity::opaque);
}

}  // namespace session_frame_clock

SessionFrameClock::SessionFrameClock(std::shared_ptr<dispatch::Queue> queue) : queue_(std::move(queue)) {}

std::uint64_t SessionFrameClock::frameCount() const {
    std::lock_guard lock(mutex_);
    return frameIndex_;
}

void SessionFrameClock::setPlan(Plan plan) {
    std::shared_ptr<Device> wake;
    {
        std::lock_guard lock(mutex_);
        const bool wasActive = plan_.active && plan_.device;
        const bool changedDevice = plan_.device != plan.device;
        plan_ = std::move(plan);
        const bool active = plan_.active && plan_.device;
        if (!active) {
            ++generation_;  // scheduled beats find a newer generation and stop
        } else if (!wasActive || changedDevice) {
            ++generation_;
            lastDepthDate_ = -1;
            const auto duration = plan_.device->activeVideoMinFrameDuration().seconds();
            scheduleLocked(dispatch::Clock::now() + (duration > 0 ? duration : 1.0 / 30.0));
            wake = plan_.device;
        }
    }
    if (wake) DeviceSimulation::wake(*wake);
}

void SessionFrameClock::scheduleLocked(double date) {
    std::weak_ptr<SessionFrameClock> weak = weak_from_this();
    const auto generation = generation_;
    dispatch::Clock::scheduleOnQueue(date, queue_, [weak, generation, date] {
        if (auto self = weak.lock()) self->tick(generation, date);
    });
}

void SessionFrameClock::tick(std::uint64_t generation, double date) {
    Plan plan;
    std::uint64_t index = 0;
    bool depthDue = false;
    {
        std::lock_guard lock(mutex_);
        if (generation != generation_ || !plan_.active || !plan_.device) return;
        plan = plan_;
        index = frameIndex_++;
        const auto depthFormat = plan.device->activeDepthDataFormat();
        double depthInterval = 1.0 / 30.0;
        if (depthFormat && !depthFormat->videoSupportedFrameRateRanges().empty())
            depthInterval = 1.0 / std::max(1.0, std::min(30.0, depthFormat->videoSupportedFrameRateRanges().front().maxFrameRate()));
        depthDue = depthFormat && (lastDepthDate_ < 0 || date - lastDepthDate_ >= depthInterval - 1e-6);
        if (depthDue) lastDepthDate_ = date;
        const double duration = plan.device->activeVideoMinFrameDuration().seconds();
        scheduleLocked(date + (duration > 0 ? duration : 1.0 / 30.0));
    }

    const auto& simulator = SceneSimulator::shared();
    const FrameSettings settings = plan.device->frameSettings();
    const auto format = plan.device->activeFormat();
    const VideoDimensions sensor = format ? format->dimensions() : VideoDimensions{640, 480};
    const MediaTime timestamp = MediaTime::fromSeconds(date);

    // Frames rendered this beat, by size, orientation and mirroring, shared between targets.
    std::map<std::tuple<int, int, int, bool>, std::shared_ptr<imaging::PixelBuffer>> rendered;
    auto frame = [&](VideoDimensions size, VideoOrientation orientation, bool mirrored) {
        int width = size.width, height = size.height;
        if (session_frame_clock::isPortrait(orientation)) std::swap(width, height);
        const auto key = std::make_tuple(width, height, static_cast<int>(orientation), mirrored);
        auto& slot = rendered[key];
        if (!slot) slot = simulator.renderLive(settings, width, height, orientation, mirrored, index);
        return slot;
    };

    for (const auto& target : plan.targets) {
        const auto& connection = target.connection;
        if (!connection || !connection->isEnabled()) continue;
        if (target.video && target.video->wantsFrames()) {
            auto buffer = frame(target.video->deliveredDimensions(sensor), connection->videoOrientation(),
                                connection->isVideoMirrored());
            target.video->deliver(std::make_shared<SampleBuffer>(buffer, timestamp), connection);
        } else if (target.depth && depthDue && target.depth->wantsFrames()) {
            const auto depthFormat = plan.device->activeDepthDataFormat();
            if (!depthFormat) continue;
            VideoDimensions size = depthFormat->dimensions();
            int width = size.width, height = size.height;
            if (session_frame_clock::isPortrait(connection->videoOrientation())) std::swap(width, height);
            auto map = simulator.renderDisparity(settings, width, height, connection->videoOrientation(),
                                                 connection->isVideoMirrored());
            if (auto depth = imaging::DepthData::make(map).valueOr(nullptr)) target.depth->deliver(depth, timestamp, connection);
        } else if (auto layer = target.layer.lock()) {
            auto buffer = frame(session_frame_clock::previewDimensions(sensor), connection->videoOrientation(),
                                connection->isVideoMirrored());
            std::shared_ptr<const gfx::Bitmap> bitmap =
                std::make_shared<const gfx::Bitmap>(session_frame_clock::bitmapOf(buffer));
            if (bitmap->isEmpty()) continue;
            std::weak_ptr<PreviewLayer> weakLayer = layer;
            layer.reset();
            dispatch::Queue::main()->async([weakLayer, bitmap] {
                if (auto l = weakLayer.lock()) l->showFrame(bitmap);
            });
        }
    }
}

}  // namespace capture
