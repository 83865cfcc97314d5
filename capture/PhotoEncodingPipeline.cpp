#include "capture/PhotoEncodingPipeline.h"

#include "platform/capture/SceneSimulator.h"
#include "platform/dispatch/NoDestructor.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/ProcessHeap.h"
#include "platform/foundation/CoreBudget.h"
#include "platform/imaging/HeifEncoderPool.h"
#include "platform/imaging/PixelBuffer.h"

#include <algorithm>
#include <string>

PhotoEncodingPipeline& PhotoEncodingPipeline::shared() {
    // Never destroyed: an encoder may still finish a photo while the process exits.
    static dispatch::NoDestructor<PhotoEncodingPipeline> pipeline(
        kBudgetBytes, std::min(kMaxEncoders, foundation::coreBudget()));
    return pipeline.get();
}

PhotoEncodingPipeline::PhotoEncodingPipeline(std::size_t budgetBytes, int encoders)
    : budget_(budgetBytes) {
    for (int i = 0; i < std::max(1, encoders); ++i)
        encoders_.push_back(dispatch::Queue::serial(std::string(kQueueLabel) + " " + std::to_string(i + 1)));
}

PhotoEncodingPipeline::~PhotoEncodingPipeline() = default;

void PhotoEncodingPipeline::submit(std::size_t bytes, Job job, Pace pace) {
    std::shared_ptr<dispatch::Queue> encoder;
    {
        std::unique_lock lock(mutex_);
        ++waiting_;
        freed_.wait(lock, [&] { return held_ == 0 || (pace == Pace::fallsBehind && held_ + bytes <= budget_); });
        --waiting_;
        held_ += bytes;
        peak_ = std::max(peak_, held_);
        jobs_.emplace_back(bytes, std::move(job));
        encoder = encoders_[nextEncoder_++ % encoders_.size()];
    }
    // Each photo handed over queues one turn on an encoder; a turn takes the oldest photo waiting,
    // so photos begin in the order they came whichever encoder is free first.
    encoder->async([this] { runNext(); });
}

void PhotoEncodingPipeline::runNext() {
    std::pair<std::size_t, Job> next;
    {
        const std::lock_guard lock(mutex_);
        if (jobs_.empty()) return;
        next = std::move(jobs_.front());
        jobs_.pop_front();
    }
    if (next.first >= kLargePhotoBytes) releaseStillWorkingMemory();
    next.second();
    // The job's closure (and the photo it holds) goes before its pixels count as freed.
    next.second = nullptr;
    {
        const std::lock_guard lock(mutex_);
        held_ -= next.first;
    }
    freed_.notify_all();
}

std::size_t PhotoEncodingPipeline::heldBytes() const {
    const std::lock_guard lock(mutex_);
    return held_;
}

std::size_t PhotoEncodingPipeline::peakHeldBytes() const {
    const std::lock_guard lock(mutex_);
    return peak_;
}

int PhotoEncodingPipeline::waitingForRoom() const {
    const std::lock_guard lock(mutex_);
    return waiting_;
}

void PhotoEncodingPipeline::waitUntilEmpty() {
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return held_ == 0 && jobs_.empty(); });
}

void PhotoEncodingPipeline::releaseStillWorkingMemory() {
    imaging::PixelBuffer::releaseKeptStillStorage();
    capture::SceneSimulator::releaseKeptStillScratch();
}

void PhotoEncodingPipeline::handBackMemory() {
    imaging::HeifEncoderPool::releaseIdle();
    imaging::PixelBuffer::releaseKeptStorage();
    capture::SceneSimulator::releaseKeptStillScratch();
    foundation::ProcessHeap::handBackFreePages();
}
