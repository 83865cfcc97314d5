#pragma once
// An output that hands depth maps (disparity, 16-bit float, in the active depth format's size,
// turned as its connection says) to a delegate on the delegate's serial queue, at the depth
// format's rate. Late maps are dropped as for video (alwaysDiscardsLateDepthData, on by
// default), and the delegate is told with the reason. With filtering on, holes in the map are
// filled. The session takes this output only when its video device has a depth format.

#include "platform/capture/Connection.h"
#include "platform/capture/MediaTime.h"
#include "platform/capture/Output.h"
#include "platform/imaging/DepthData.h"

#include <memory>
#include <mutex>

namespace dispatch {
class Queue;
}

namespace capture {

class DepthDataOutput;

enum class DataDroppedReason : int { none = 0, lateData = 1, outOfBuffers = 2, discontinuity = 3 };

// The two calls share a name: a delegate that overrides only one brings in the other with
// `using DepthDataOutputDelegate::depthDataOutput;`.
class DepthDataOutputDelegate {
public:
    virtual ~DepthDataOutputDelegate() = default;
    virtual void depthDataOutput(const std::shared_ptr<DepthDataOutput>& output,
                                 const std::shared_ptr<imaging::DepthData>& didOutput, MediaTime timestamp,
                                 const std::shared_ptr<Connection>& connection) = 0;
    virtual void depthDataOutput(const std::shared_ptr<DepthDataOutput>& /*output*/,
                                 const std::shared_ptr<imaging::DepthData>& /*didDrop*/, MediaTime /*timestamp*/,
                                 const std::shared_ptr<Connection>& /*connection*/, DataDroppedReason /*reason*/) {}

protected:
    DepthDataOutputDelegate() = default;
};

class DepthDataOutput : public Output {
public:
    DepthDataOutput() = default;

    MediaType mediaType() const override { return MediaType::depthData; }

    void setDelegate(std::weak_ptr<DepthDataOutputDelegate> delegate, std::shared_ptr<dispatch::Queue> queue);
    std::shared_ptr<DepthDataOutputDelegate> delegate() const;
    std::shared_ptr<dispatch::Queue> delegateCallbackQueue() const;

    bool isFilteringEnabled() const;
    void setFilteringEnabled(bool value);
    bool alwaysDiscardsLateDepthData() const;
    void setAlwaysDiscardsLateDepthData(bool value);

    // For the session's frame clock.
    void deliver(std::shared_ptr<imaging::DepthData> depth, MediaTime timestamp, std::shared_ptr<Connection> connection);
    bool wantsFrames() const;

private:
    mutable std::mutex mutex_;
    std::weak_ptr<DepthDataOutputDelegate> delegate_;
    std::shared_ptr<dispatch::Queue> queue_;
    bool filtering_ = true;
    bool discardsLate_ = true;
    int inFlight_ = 0;
};

}  // namespace capture
