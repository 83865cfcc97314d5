/*
 * Passes rendered frames from the session's frame clock to a weakly held delegate on that
 * delegate's queue. The clock asks wantsFrames() first, takes the size from deliveredDimensions(),
 * renders, then calls deliver(). The settings, the delegate and the count of unfinished deliveries
 * share one mutex, because the clock, the application and the delegate's queue all touch them.
 * Delegate calls are made without that mutex held, so a delegate may call back into the output.
 */
#include "platform/capture/VideoDataOutput.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"

#include <algorithm>
#include <cmath>

namespace capture {

void VideoDataOutput::setSampleBufferDelegate(std::weak_ptr<VideoDataOutputSampleBufferDelegate> delegate,
                                              std::shared_ptr<dispatch::Queue> queue) {
    std::lock_guard lock(mutex_);
    delegate_ = std::move(delegate);
    queue_ = std::move(queue);
}

std::shared_ptr<VideoDataOutputSampleBufferDelegate> VideoDataOutput::sampleBufferDelegate() const {
    std::lock_guard lock(mutex_);
    return delegate_.lock();
}

std::shared_ptr<dispatch::Queue> VideoDataOutput::sampleBufferCallbackQueue() const {
    std::lock_guard lock(mutex_);
    return queue_;
}

bool VideoDataOutput::alwaysDiscardsLateVideoFrames() const {
    std::lock_guard lock(mutex_);
    return discardsLate_;
}

void VideoDataOutput::setAlwaysDiscardsLateVideoFrames(bool value) {
    std::lock_guard lock(mutex_);
    discardsLate_ = value;
}

std::vector<imaging::PixelFormat> VideoDataOutput::availableVideoPixelFormatTypes() const {
    return {imaging::PixelFormat::bgra8};
}

foundation::ValueDictionary VideoDataOutput::videoSettings() const {
    std::lock_guard lock(mutex_);
    return settings_;
}

bool VideoDataOutput::setVideoSettings(foundation::ValueDictionary settings) {
    auto refuse = [](const std::string& why) {
        foundation::logMessage(foundation::LogLevel::Warning, "video data output refused its settings: " + why);
        return false;
    };
    const foundation::Value& format = settings[pixelFormatTypeKey];
    if (!format.isNull()) {
        const auto raw = format.intValue();
        if (!raw || *raw != static_cast<std::int64_t>(imaging::PixelFormat::bgra8))
            return refuse("only 32-bit BGRA frames are offered");
    }
    // Everything is checked before the lock is taken and a member is written, so refused settings
    // leave the earlier ones in force.
    const auto width = settings[widthKey].intValue();
    const auto height = settings[heightKey].intValue();
    const bool hasWidth = !settings[widthKey].isNull(), hasHeight = !settings[heightKey].isNull();
    if (hasWidth != hasHeight) return refuse("a width needs a height and a height a width");
    if (hasWidth && (!width || !height || *width < 16 || *width > 4096 || *height < 16 || *height > 4096))
        return refuse("the width and height must be whole numbers of 16 to 4096");
    std::lock_guard lock(mutex_);
    settings_ = std::move(settings);
    // Zero stands for no requested size and makes deliveredDimensions() derive one from the
    // format.
    width_ = hasWidth ? static_cast<int>(*width) : 0;
    height_ = hasHeight ? static_cast<int>(*height) : 0;
    return true;
}

VideoDimensions VideoDataOutput::deliveredDimensions(VideoDimensions format) const {
    {
        std::lock_guard lock(mutex_);
        // A requested size is used as it is, without fitting it to the format's aspect ratio.
        if (width_ > 0 && height_ > 0) return {width_, height_};
    }
    if (format.width <= 0 || format.height <= 0) return {kDefaultLongSide, kDefaultLongSide * 3 / 4};
    // The scale is capped at 1, so small formats are not enlarged. 1920 x 1080 gives a scale of
    // 1/3 and 640 x 360; 1000 x 333 gives 640 x 213.12, whose height rounds to 214.
    const double scale = std::min(1.0, double(kDefaultLongSide) / std::max(format.width, format.height));
    // Even sizes, as the hardware's scaler gives.
    auto even = [](double v) { return std::max(2, static_cast<int>(std::lround(v / 2)) * 2); };
    return {even(format.width * scale), even(format.height * scale)};
}

bool VideoDataOutput::wantsFrames() const {
    std::lock_guard lock(mutex_);
    return queue_ && !delegate_.expired();
}

void VideoDataOutput::deliver(std::shared_ptr<SampleBuffer> frame, std::shared_ptr<Connection> connection) {
    std::shared_ptr<VideoDataOutputSampleBufferDelegate> delegate;
    std::shared_ptr<dispatch::Queue> queue;
    bool drop = false;
    {
        std::lock_guard lock(mutex_);
        delegate = delegate_.lock();
        queue = queue_;
        // Checked again here because the delegate can go away between wantsFrames() and this call.
        if (!delegate || !queue) return;
        // inFlight_ counts the running frame and those waiting. When late frames are kept, counts
        // of 0 to 3 accept another, so one runs and three wait; at 4 the arriving frame is
        // dropped, not a queued one.
        drop = (inFlight_ > 0 && discardsLate_) || inFlight_ > kMaxQueuedFrames;
        if (!drop) ++inFlight_;
    }
    auto self = std::static_pointer_cast<VideoDataOutput>(shared_from_this());
    std::weak_ptr<VideoDataOutputSampleBufferDelegate> weakDelegate = delegate;
    // The queued block holds the delegate only weakly, so waiting frames do not prolong its life.
    delegate.reset();
    if (drop) {
        auto empty = std::make_shared<SampleBuffer>(nullptr, frame->presentationTimeStamp());
        queue->async([self, weakDelegate, empty, connection] {
            if (auto d = weakDelegate.lock()) d->captureOutputDidDrop(self, empty, connection);
        });
        return;
    }
    queue->async([self, weakDelegate, frame, connection] {
        if (auto d = weakDelegate.lock()) d->captureOutput(self, frame, connection);
        // The count falls only after the delegate returns, and also when the delegate has gone;
        // otherwise later frames would be taken for late ones.
        std::lock_guard lock(self->mutex_);
        --self->inFlight_;
    });
}

}  // namespace capture
