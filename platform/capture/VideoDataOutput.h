#pragma once
// An output that hands every video frame to a delegate on the delegate's serial queue, as a BGRA
// SampleBuffer turned and mirrored as its connection says.
//
// Frames come at the device's frame rate on the dispatch clock. A frame that falls due while the
// delegate is still busy with an earlier one is late: with alwaysDiscardsLateVideoFrames (the
// default) it is dropped and the delegate's captureOutputDidDrop is told, otherwise it waits in
// line behind the busy frame (at most a few frames; older ones are dropped beyond that).
//
// The frame size is the preview size of the active format (its long side at most
// kDefaultLongSide) unless the video settings give "Width" and "Height". Thread-safe.

#include "platform/capture/Connection.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/capture/Output.h"
#include "platform/capture/SampleBuffer.h"
#include "platform/foundation/ValueDictionary.h"
#include "platform/imaging/PixelFormat.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace dispatch {
class Queue;
}

namespace capture {

class VideoDataOutput;

class VideoDataOutputSampleBufferDelegate {
public:
    virtual ~VideoDataOutputSampleBufferDelegate() = default;
    virtual void captureOutput(const std::shared_ptr<VideoDataOutput>& output,
                               const std::shared_ptr<SampleBuffer>& didOutput,
                               const std::shared_ptr<Connection>& from) = 0;
    // A frame dropped because the delegate was still busy; the buffer carries no image.
    virtual void captureOutputDidDrop(const std::shared_ptr<VideoDataOutput>& /*output*/,
                                      const std::shared_ptr<SampleBuffer>& /*didDrop*/,
                                      const std::shared_ptr<Connection>& /*from*/) {}

protected:
    VideoDataOutputSampleBufferDelegate() = default;
};

class VideoDataOutput : public Output {
public:
    static constexpr const char* pixelFormatTypeKey = "PixelFormatType";
    static constexpr const char* widthKey = "Width";
    static constexpr const char* heightKey = "Height";
    static constexpr int kDefaultLongSide = 640;
    // How many late frames may wait behind a busy delegate when late frames are kept.
    static constexpr int kMaxQueuedFrames = 3;

    VideoDataOutput() = default;

    // The delegate is held weakly; its calls run on `queue` (a serial queue). A null delegate or
    // queue stops delivery.
    void setSampleBufferDelegate(std::weak_ptr<VideoDataOutputSampleBufferDelegate> delegate,
                                 std::shared_ptr<dispatch::Queue> queue);
    std::shared_ptr<VideoDataOutputSampleBufferDelegate> sampleBufferDelegate() const;
    std::shared_ptr<dispatch::Queue> sampleBufferCallbackQueue() const;

    bool alwaysDiscardsLateVideoFrames() const;
    void setAlwaysDiscardsLateVideoFrames(bool value);

    // Only 'BGRA' frames are offered.
    std::vector<imaging::PixelFormat> availableVideoPixelFormatTypes() const;
    foundation::ValueDictionary videoSettings() const;
    // Refuses (false, logged) a pixel format other than BGRA, or a width or height outside
    // 16...4096 or given without the other; an empty dictionary restores the defaults.
    bool setVideoSettings(foundation::ValueDictionary settings);

    // The size frames are delivered at for a sensor format (before the connection turns them).
    VideoDimensions deliveredDimensions(VideoDimensions formatDimensions) const;

    // For the session's frame clock: hands a frame to the delegate, or drops it when late.
    void deliver(std::shared_ptr<SampleBuffer> frame, std::shared_ptr<Connection> connection);
    // Whether anyone would receive a frame now.
    bool wantsFrames() const;

private:
    mutable std::mutex mutex_;
    std::weak_ptr<VideoDataOutputSampleBufferDelegate> delegate_;
    std::shared_ptr<dispatch::Queue> queue_;
    bool discardsLate_ = true;
    foundation::ValueDictionary settings_;
    int width_ = 0;
    int height_ = 0;
    int inFlight_ = 0;
};

}  // namespace capture
