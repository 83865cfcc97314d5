/*
 * Keeps a connection's links, orientation and mirroring behind one mutex, while the enabled flag
 * is an atomic outside it. The output and the preview layer are held weakly, so the getters return
 * null once their object is gone. Whether frames flow is asked of a callback given to attach();
 * before that call isActive() is false.
 */
#include "platform/capture/Connection.h"

#include "platform/capture/Device.h"
#include "platform/capture/Output.h"
#include "platform/capture/PreviewLayer.h"

namespace capture {

Connection::Connection(MediaType mediaType, std::shared_ptr<Device> device, VideoOrientation orientation)
    : mediaType_(mediaType), device_(std::move(device)), orientation_(orientation) {}

std::shared_ptr<Output> Connection::output() const {
    std::lock_guard lock(mutex_);
    return output_.lock();
}

std::shared_ptr<PreviewLayer> Connection::videoPreviewLayer() const {
    std::lock_guard lock(mutex_);
    return layer_.lock();
}

bool Connection::isActive() const {
    std::function<bool()> active;
    {
        // Copied under the mutex but called without it, so the callback may use this connection's
        // locking methods without a deadlock.
        std::lock_guard lock(mutex_);
        active = isActive_;
    }
    return isEnabled() && active && active();
}

VideoOrientation Connection::videoOrientation() const {
    std::lock_guard lock(mutex_);
    return orientation_;
}

void Connection::setVideoOrientation(VideoOrientation orientation) {
    std::lock_guard lock(mutex_);
    orientation_ = orientation;
}

bool Connection::automaticallyAdjustsVideoMirroring() const {
    std::lock_guard lock(mutex_);
    return automaticallyAdjustsMirroring_;
}

void Connection::setAutomaticallyAdjustsVideoMirroring(bool value) {
    std::lock_guard lock(mutex_);
    automaticallyAdjustsMirroring_ = value;
}

bool Connection::isVideoMirrored() const {
    std::lock_guard lock(mutex_);
    // While adjustment is automatic, mirrored_ is ignored but kept, and it counts again once
    // adjustment is turned off.
    if (automaticallyAdjustsMirroring_) return device_ && device_->position() == DevicePosition::front;
    return mirrored_;
}

void Connection::setVideoMirrored(bool mirrored) {
    std::lock_guard lock(mutex_);
    // Without this, isVideoMirrored() would go on answering from the device's position.
    automaticallyAdjustsMirroring_ = false;
    mirrored_ = mirrored;
}

void Connection::attach(std::weak_ptr<Output> output, std::weak_ptr<PreviewLayer> layer, std::function<bool()> isActive) {
    std::lock_guard lock(mutex_);
    output_ = std::move(output);
    layer_ = std::move(layer);
    isActive_ = std::move(isActive);
}

}  // namespace capture
