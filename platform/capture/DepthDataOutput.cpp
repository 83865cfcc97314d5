/*
 * Passes depth maps to a delegate on its queue and limits how many may wait there. deliver()
 * decides under the mutex whether a map is handed over or reported as late, and counts those
 * handed over in inFlight_; the queued block lowers the count again. The delegate is held weakly,
 * the queue strongly.
 */
#include "platform/capture/DepthDataOutput.h"

#include "platform/dispatch/Queue.h"

namespace capture {

void DepthDataOutput::setDelegate(std::weak_ptr<DepthDataOutputDelegate> delegate, std::shared_ptr<dispatch::Queue> queue) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
    queue_ = std::move(queue);
}

std::shared_ptr<DepthDataOutputDelegate> DepthDataOutput::delegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

std::shared_ptr<dispatch::Queue> DepthDataOutput::delegateCallbackQueue() const {
    std::lock_guard lock(mutex_);
    return queue_;
}

bool DepthDataOutput::isFilteringEnabled() const {
    std::lock_guard lock(mutex_);
    return filtering_;
}

void DepthDataOutput::setFilteringEnabled(bool value) {
    std::lock_guard lock(mutex_);
    filtering_ = value;
}

bool DepthDataOutput::alwaysDiscardsLateDepthData() const {
    std::lock_guard lock(mutex_);
    return discardsLate_;
}

void DepthDataOutput::setAlwaysDiscardsLateDepthData(bool value) {
    std::lock_guard lock(mutex_);
    discardsLate_ = value;
}

bool DepthDataOutput::wantsFrames() const {
    std::lock_guard lock(mutex_);
    return queue_ && !delegate_.expired();
}

void DepthDataOutput::deliver(std::shared_ptr<imaging::DepthData> depth, MediaTime timestamp,
                              std::shared_ptr<Connection> connection) {
    std::shared_ptr<dispatch::Queue> queue;
    std::weak_ptr<DepthDataOutputDelegate> weakDelegate;
    bool drop = false;
    {
        std::lock_guard lock(mutex_);
        if (delegate_.expired() || !queue_) return;
        queue = queue_;
        weakDelegate = delegate_;
        // With discarding on, one pending map makes the next one late. With it off, a map arriving
        // at a count of 3 is taken and makes it 4, and the next is dropped.
        drop = (inFlight_ > 0 && discardsLate_) || inFlight_ > 3;
        if (!drop) ++inFlight_;
    }
    auto self = std::static_pointer_cast<DepthDataOutput>(shared_from_this());
    if (drop) {
        // A dropped map was not counted, so this block leaves inFlight_ alone.
        queue->async([self, weakDelegate, depth, timestamp, connection] {
            if (auto d = weakDelegate.lock()) d->depthDataOutput(self, depth, timestamp, connection, DataDroppedReason::lateData);
        });
        return;
    }
    queue->async([self, weakDelegate, depth, timestamp, connection] {
        if (auto d = weakDelegate.lock()) d->depthDataOutput(self, depth, timestamp, connection);
        // Lowered after the callback, so a slow delegate makes later maps late, and lowered even
        // if the delegate has gone.
        std::lock_guard lock(self->mutex_);
        --self->inFlight_;
    });
}

}  // namespace capture
