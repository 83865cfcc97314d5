#pragma once
// The beat of a running session: at the video device's frame rate, on the dispatch clock, it
// renders the scene through the device and hands the frames to the session's video data outputs
// and preview layers, and depth maps to its depth data outputs. Runs on the session's capture
// queue. Internal to the capture service.

#include "platform/capture/Connection.h"
#include "platform/capture/Device.h"
#include "platform/capture/DepthDataOutput.h"
#include "platform/capture/PreviewLayer.h"
#include "platform/capture/VideoDataOutput.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace dispatch {
class Queue;
}

namespace capture {

class SessionFrameClock : public std::enable_shared_from_this<SessionFrameClock> {
public:
    struct Target {
        std::shared_ptr<VideoDataOutput> video;
        std::shared_ptr<DepthDataOutput> depth;
        std::weak_ptr<PreviewLayer> layer;
        std::shared_ptr<Connection> connection;
    };
    struct Plan {
        // Frames flow (running, not interrupted, not configuring).
        bool active = false;
        std::shared_ptr<Device> device;
        std::vector<Target> targets;
    };

    explicit SessionFrameClock(std::shared_ptr<dispatch::Queue> queue);

    // Starts, changes or stops the beat.
    void setPlan(Plan plan);
    std::uint64_t frameCount() const;

private:
    void scheduleLocked(double date);
    void tick(std::uint64_t generation, double date);

    std::shared_ptr<dispatch::Queue> queue_;
    mutable std::mutex mutex_;
    Plan plan_;
    std::uint64_t generation_ = 0;
    std::uint64_t frameIndex_ = 0;
    double lastDepthDate_ = -1;
};

}  // namespace capture
