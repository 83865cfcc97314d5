// The encoders' pipeline between the photo output and the saves: photos handed over wait for an
// encoder in their order, and the pixels held never pass the budget: a hand-over that would pass
// it waits until an encoder has freed enough, and a photo larger than the whole budget goes once
// nothing else is held; a photo whose encoder keeps up with the camera waits while anything is
// held, however much room the budget has.
#include "capture/PhotoEncodingPipeline.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace photo_encoding_pipeline_tests {
namespace {

// Waits (without a timer) until the condition holds.
template <class Condition>
void spinUntil(Condition condition) {
    while (!condition()) std::this_thread::yield();
}

TEST(PhotoEncodingPipeline, AHandOverPastTheBudgetWaitsForRoomAndPhotosRunInTheirOrder) {
    PhotoEncodingPipeline pipeline(100, 1);
    std::mutex mutex;
    std::vector<char> order;
    const auto record = [&](char name) {
        const std::lock_guard lock(mutex);
        order.push_back(name);
    };
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::promise<void> lastDone;

    pipeline.submit(60, [&, opened] {
        opened.wait();
        record('a');
    });
    pipeline.submit(30, [&] { record('b'); });
    EXPECT_EQ(pipeline.heldBytes(), 90u);
    // 90 + 30 passes the budget: the third hand-over waits while the first photo is encoded.
    auto third = std::async(std::launch::async, [&] {
        pipeline.submit(30, [&] {
            record('c');
            lastDone.set_value();
        });
    });
    spinUntil([&] { return pipeline.waitingForRoom() == 1; });
    EXPECT_EQ(pipeline.heldBytes(), 90u);
    gate.set_value();
    third.get();
    lastDone.get_future().get();
    EXPECT_EQ(order, (std::vector<char>{'a', 'b', 'c'}));
    EXPECT_EQ(pipeline.peakHeldBytes(), 90u);
}

TEST(PhotoEncodingPipeline, APhotoLargerThanTheBudgetGoesOnceNothingElseIsHeld) {
    PhotoEncodingPipeline pipeline(100, 2);
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::promise<void> done;
    pipeline.submit(10, [opened] { opened.wait(); });
    auto large = std::async(std::launch::async, [&] { pipeline.submit(250, [&] { done.set_value(); }); });
    spinUntil([&] { return pipeline.waitingForRoom() == 1; });
    gate.set_value();
    large.get();
    done.get_future().get();
    EXPECT_EQ(pipeline.peakHeldBytes(), 250u);
}

TEST(PhotoEncodingPipeline, APhotoWhoseEncoderKeepsUpWaitsUntilNothingIsHeld) {
    PhotoEncodingPipeline pipeline(100, 1);
    std::promise<void> gate;
    std::shared_future<void> opened = gate.get_future().share();
    std::promise<void> done;
    pipeline.submit(10, [opened] { opened.wait(); }, PhotoEncodingPipeline::Pace::keepsUp);
    auto next = std::async(std::launch::async, [&] {
        pipeline.submit(10, [&] { done.set_value(); }, PhotoEncodingPipeline::Pace::keepsUp);
    });
    spinUntil([&] { return pipeline.waitingForRoom() == 1; });
    EXPECT_EQ(pipeline.heldBytes(), 10u);
    gate.set_value();
    next.get();
    done.get_future().get();
    EXPECT_EQ(pipeline.peakHeldBytes(), 10u);
}

}  // namespace
}  // namespace photo_encoding_pipeline_tests
