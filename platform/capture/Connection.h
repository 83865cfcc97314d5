#pragma once
// A connection carries one input's media to one output (or to a preview layer) in a session:
// whether it is enabled, and the orientation and mirroring its frames get.
//
// Frames leave the sensor in landscape (videoOrientation landscapeRight for a back camera); the
// connection turns them to its orientation. A connection of a front camera mirrors by default
// (automaticallyAdjustsVideoMirroring). Thread-safe.

#include "platform/capture/MediaType.h"
#include "platform/capture/VideoOrientation.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace capture {

class Device;
class Output;
class PreviewLayer;

class Connection {
public:
    // Made by the session when it links an input to an output or a preview layer.
    Connection(MediaType mediaType, std::shared_ptr<Device> device, VideoOrientation orientation);
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    MediaType mediaType() const { return mediaType_; }
    // The device whose frames it carries.
    const std::shared_ptr<Device>& device() const { return device_; }
    std::shared_ptr<Output> output() const;
    std::shared_ptr<PreviewLayer> videoPreviewLayer() const;

    // Enabled connections carry frames; a disabled one carries none (a preview layer then keeps
    // its last frame).
    bool isEnabled() const { return enabled_.load(); }
    void setEnabled(bool enabled) { enabled_.store(enabled); }
    // Whether frames flow: enabled, and its session running and not interrupted.
    bool isActive() const;

    bool isVideoOrientationSupported() const { return mediaType_ != MediaType::audio; }
    VideoOrientation videoOrientation() const;
    void setVideoOrientation(VideoOrientation orientation);

    bool isVideoMirroringSupported() const { return mediaType_ != MediaType::audio; }
    bool automaticallyAdjustsVideoMirroring() const;
    void setAutomaticallyAdjustsVideoMirroring(bool value);
    // With automatic adjustment: true for a front camera. Setting it turns the adjustment off.
    bool isVideoMirrored() const;
    void setVideoMirrored(bool mirrored);

    // For the session.
    void attach(std::weak_ptr<Output> output, std::weak_ptr<PreviewLayer> layer, std::function<bool()> isActive);

private:
    const MediaType mediaType_;
    const std::shared_ptr<Device> device_;
    std::atomic<bool> enabled_{true};
    mutable std::mutex mutex_;
    VideoOrientation orientation_;
    bool automaticallyAdjustsMirroring_ = true;
    bool mirrored_ = false;
    std::weak_ptr<Output> output_;
    std::weak_ptr<PreviewLayer> layer_;
    std::function<bool()> isActive_;
};

}  // namespace capture
