// The capture session: configuration with duplicate refusal, running state and its notifications
// from the capture thread, injected runtime errors and interruptions, and frame delivery to video
// and depth data outputs on their queues with late frames dropped.
#include "platform/capture/DepthDataOutput.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/NotificationCenter.h"
#include "support/FrameProbe.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace session_tests {
namespace {

using namespace capture;
using dispatch::Clock;

// Wraps the default video device of that type and position in a new input. Every call makes a
// separate input object, so a test of duplicate refusal has to keep the pointer and add that same
// one again.
std::shared_ptr<DeviceInput> inputFor(const DeviceType& type, DevicePosition position = DevicePosition::back) {
    return std::make_shared<DeviceInput>(Device::defaultDevice(type, MediaType::video, position));
}

// Records every session notification with the thread it came on.
struct NotificationLog {
    struct Entry {
        std::string name;
        foundation::ValueDictionary userInfo;
        bool onMainThread;
    };
    // Guards the entries, which are appended on the posting thread while the test's own thread may
    // be copying the names.
    std::mutex mutex;
    std::vector<Entry> entries;
    std::vector<foundation::ObserverToken> tokens;

    // Observes with the session as the object, so that another session's notifications stay out of
    // the log. One shared list takes all five names, which lets the tests compare the order across
    // different notifications.
    explicit NotificationLog(const std::shared_ptr<Session>& session) {
        auto center = foundation::NotificationCenter::defaultCenter();
        for (const char* name : {Session::didStartRunningNotification, Session::didStopRunningNotification,
                                 Session::runtimeErrorNotification, Session::wasInterruptedNotification,
                                 Session::interruptionEndedNotification})
            tokens.push_back(center->addObserver(name, session, [this](const foundation::Notification& n) {
                std::lock_guard lock(mutex);
                // The queue is asked here, inside the callback, because the answer depends on the
                // thread that runs it.
                entries.push_back({n.name(), n.userInfo(), dispatch::Queue::main()->isCurrent()});
            }));
    }
    // The observers hold a plain pointer to this log, so they must be gone before it is.
    ~NotificationLog() {
        for (auto token : tokens) foundation::NotificationCenter::defaultCenter()->removeObserver(token);
    }
    // Copies the names under the lock, so the caller compares a list that later posts cannot
    // change.
    std::vector<std::string> names() {
        std::lock_guard lock(mutex);
        std::vector<std::string> result;
        for (const auto& e : entries) result.push_back(e.name);
        return result;
    }
};

// A delegate that counts frames and drops, and can be held busy.
class Recorder : public VideoDataOutputSampleBufferDelegate {
public:
    // Stores the frame first and only then waits while held, so a held frame already counts as
    // delivered. The wait gives up the mutex, which lets drops be counted and release() be called
    // meanwhile. The queue is serial, so a frame held here also keeps back whatever is queued
    // behind it.
    void captureOutput(const std::shared_ptr<VideoDataOutput>&, const std::shared_ptr<SampleBuffer>& buffer,
                       const std::shared_ptr<Connection>&) override {
        std::unique_lock lock(mutex_);
        frames.push_back(buffer);
        // Once false it stays false: a single delivery off the queue is enough to fail the test.
        onQueue = onQueue && queue->isCurrent();
        released_.wait(lock, [this] { return !hold_; });
    }
    void captureOutputDidDrop(const std::shared_ptr<VideoDataOutput>&, const std::shared_ptr<SampleBuffer>&,
                              const std::shared_ptr<Connection>&) override {
        std::lock_guard lock(mutex_);
        ++drops;
    }
    // Takes effect at the next frame, which is recorded and then blocks. Call release() before
    // waiting for the queue, or that wait has nothing to end it.
    void hold() {
        std::lock_guard lock(mutex_);
        hold_ = true;
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            hold_ = false;
        }
        // Notified after the inner block has let go of the mutex, so the woken delegate can take
        // it at once.
        released_.notify_all();
    }
    std::size_t frameCount() {
        std::lock_guard lock(mutex_);
        return frames.size();
    }
    // Frames that fell due: delivered, or dropped as late because the delegate was still busy with
    // the one before (which a loaded machine may do at any beat).
    std::size_t beats() {
        std::lock_guard lock(mutex_);
        return frames.size() + static_cast<std::size_t>(drops);
    }

    std::shared_ptr<dispatch::Queue> queue = dispatch::Queue::serial("test.frames");
    // The tests read the frames directly, without the lock, and do so only after queue->wait() has
    // let the deliveries finish.
    std::vector<std::shared_ptr<SampleBuffer>> frames;
    int drops = 0;
    bool onQueue = true;

private:
    std::mutex mutex_;
    std::condition_variable released_;
    bool hold_ = false;
};

class SessionTest : public ::testing::Test {
protected:
    // The profile and the devices are static state that outlives a fixture. A test may change
    // them, as the depth test does with its device's format and frame duration, so each test
    // begins from a reset.
    void SetUp() override {
        device::DeviceProfile::resetCurrent();
        Device::resetAll();
    }
    void TearDown() override {
        // Some tests end with the session still running, so it is stopped before the devices under
        // it are reset.
        session->stopRunning();
        Device::resetAll();
    }
    std::shared_ptr<Session> session = std::make_shared<Session>();
};

// One session goes through three configurations in turn, and the later steps rely on what the
// earlier ones left: the microphone and the video output stay in while the camera changes.
TEST_F(SessionTest, ConfigurationRefusesDuplicatesAndSecondInputsOfAMedia) {
    const auto wide = inputFor(DeviceType::builtInWideAngleCamera());
    const auto tele = inputFor(DeviceType::builtInTelephotoCamera());
    const auto microphone = std::make_shared<DeviceInput>(Device::defaultDevice(MediaType::audio));
    const auto photo = std::make_shared<PhotoOutput>();
    const auto video = std::make_shared<VideoDataOutput>();

    session->beginConfiguration();
    EXPECT_TRUE(session->setSessionPreset(session_preset::photo));
    EXPECT_FALSE(session->setSessionPreset("cinema"));
    // A refused preset leaves the one set before it in place.
    EXPECT_EQ(session->sessionPreset(), session_preset::photo);
    EXPECT_TRUE(session->addInput(wide));
    EXPECT_FALSE(session->canAddInput(wide));
    EXPECT_FALSE(session->addInput(wide));
    EXPECT_FALSE(session->canAddInput(tele));  // one camera at a time
    EXPECT_FALSE(session->canAddInput(nullptr));
    EXPECT_TRUE(session->addInput(microphone));
    EXPECT_TRUE(session->addOutput(photo));
    EXPECT_FALSE(session->addOutput(photo));
    // This is a different object from the photo output already added and is still refused, so the
    // rule is more than a check for the same pointer.
    EXPECT_FALSE(session->canAddOutput(std::make_shared<PhotoOutput>()));
    EXPECT_TRUE(session->addOutput(video));
    // The wide camera has no depth: a depth output is refused.
    EXPECT_FALSE(session->canAddOutput(std::make_shared<DepthDataOutput>()));
    // Connections come at the commit.
    EXPECT_EQ(video->connection(MediaType::video), nullptr);
    session->commitConfiguration();
    ASSERT_NE(video->connection(MediaType::video), nullptr);
    EXPECT_EQ(video->connection(MediaType::video)->device(), wide->device());

    // Another session cannot take an output of this one.
    const auto other = std::make_shared<Session>();
    EXPECT_FALSE(other->canAddOutput(video));

    // Swapping the camera: the old input out, the new one in; the output's connection follows.
    session->beginConfiguration();
    // The old camera has to leave first: with it still in the session, the second one was refused
    // above.
    session->removeInput(wide);
    EXPECT_TRUE(session->addInput(tele));
    session->commitConfiguration();
    EXPECT_EQ(video->connection(MediaType::video)->device(), tele->device());
    // The microphone and the new camera: the swap left the audio input alone.
    EXPECT_EQ(session->inputs().size(), 2u);

    // A camera with depth takes a depth output.
    session->beginConfiguration();
    session->removeInput(tele);
    EXPECT_TRUE(session->addInput(inputFor(DeviceType::builtInDualWideCamera())));
    const auto depth = std::make_shared<DepthDataOutput>();
    EXPECT_TRUE(session->addOutput(depth));
    session->commitConfiguration();
    EXPECT_NE(depth->connection(MediaType::depthData), nullptr);
    // No configuration is open here, so the removal shows at once, in the connection and in the
    // output's session.
    session->removeOutput(depth);
    EXPECT_EQ(depth->connection(MediaType::depthData), nullptr);
    EXPECT_EQ(depth->session(), nullptr);
}

TEST_F(SessionTest, StartAndStopPostFromTheCaptureThreadBeforeReturning) {
    NotificationLog log(session);
    session->addInput(inputFor(DeviceType::builtInWideAngleCamera()));
    session->startRunning();
    EXPECT_TRUE(session->isRunning());
    EXPECT_EQ(log.names(), std::vector<std::string>{Session::didStartRunningNotification});
    session->startRunning();  // already running: nothing
    session->stopRunning();
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(log.names(), (std::vector<std::string>{Session::didStartRunningNotification,
                                                     Session::didStopRunningNotification}));
    // Read without the lock: stopRunning() has returned, and its notification was posted before
    // that.
    for (const auto& entry : log.entries) EXPECT_FALSE(entry.onMainThread) << entry.name;

    // From another thread, as the application's session queue does.
    auto queue = dispatch::Queue::serial("test.session");
    // sync returns only when the block has run, so the third entry, after one start and one stop,
    // is there to be counted.
    queue->sync([&] { session->startRunning(); });
    EXPECT_EQ(log.names().size(), 3u);
}

// The two kinds of trouble differ: an interruption leaves the session running and only marks it
// interrupted, while a runtime error stops it and posts the stop after the error.
TEST_F(SessionTest, RuntimeErrorsAndInterruptionsAreReportedWithTheirDetails) {
    NotificationLog log(session);
    session->addInput(inputFor(DeviceType::builtInWideAngleCamera()));
    session->startRunning();
    session->simulateInterruption(SessionInterruptionReason::videoDeviceInUseByAnotherClient);
    EXPECT_TRUE(session->isInterrupted());
    EXPECT_TRUE(session->isRunning());
    session->simulateInterruptionEnded();
    EXPECT_FALSE(session->isInterrupted());
    session->simulateRuntimeError(Error(ErrorCode::mediaServicesWereReset));
    EXPECT_FALSE(session->isRunning());
    EXPECT_EQ(log.names(), (std::vector<std::string>{
                               Session::didStartRunningNotification, Session::wasInterruptedNotification,
                               Session::interruptionEndedNotification, Session::runtimeErrorNotification,
                               Session::didStopRunningNotification}));
    // The indexes follow the order checked just above: entry 1 is the interruption and entry 3 the
    // runtime error. The reason travels as its integer value.
    EXPECT_EQ(log.entries[1].userInfo[Session::interruptionReasonKey].intValue(), 3);
    const auto error = Error::fromValue(log.entries[3].userInfo[Session::errorKey]);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->code(), -11819);
    // A restart after the reset runs again.
    session->startRunning();
    EXPECT_TRUE(session->isRunning());
}

TEST_F(SessionTest, VideoFramesArriveOnTheDelegateQueueAtTheFrameRate) {
    const auto input = inputFor(DeviceType::builtInWideAngleCamera());
    const auto video = std::make_shared<VideoDataOutput>();
    const auto recorder = std::make_shared<Recorder>();
    video->setSampleBufferDelegate(recorder, recorder->queue);
    session->addInput(input);
    session->addOutput(video);
    // The connection is there without a commit, because the output was added outside any
    // configuration.
    video->connection(MediaType::video)->setVideoOrientation(VideoOrientation::portrait);
    Clock::advance(0.5);
    EXPECT_EQ(recorder->frameCount(), 0u);  // not running yet

    session->startRunning();
    // One second at 30 frames a second makes 30 beats. The extra microsecond keeps rounding from
    // leaving out the last one, due right at the end.
    Clock::advance(1.0 + 1e-6);
    // The frames are handled on another queue, so it is drained before anything is counted.
    recorder->queue->wait();
    EXPECT_EQ(recorder->beats(), 30u);
    // With two frames, the loop over the time stamps below has at least one pair to compare.
    EXPECT_GE(recorder->frameCount(), 2u);
    EXPECT_TRUE(recorder->onQueue);
    const auto& frame = recorder->frames.back();
    ASSERT_NE(frame->imageBuffer(), nullptr);
    // The 4:3 format's preview size, turned to portrait.
    EXPECT_EQ(frame->imageBuffer()->width(), 480);
    EXPECT_EQ(frame->imageBuffer()->height(), 640);
    EXPECT_EQ(frame->imageBuffer()->format(), imaging::PixelFormat::bgra8);
    // Frames are stamped on the 30 fps beat; a late one dropped leaves a gap of whole beats.
    for (std::size_t i = 1; i < recorder->frames.size(); ++i) {
        // The gap in beats: stamps 0.1 s apart give 3, which means two frames between them were
        // dropped.
        const double beats = (recorder->frames[i]->presentationTimeStamp().seconds() -
                              recorder->frames[i - 1]->presentationTimeStamp().seconds()) * 30;
        // Without this bound, two frames with the same stamp would pass the next check, since 0 is
        // a whole number too.
        EXPECT_GE(beats, 1 - 1e-4);
        EXPECT_NEAR(beats, std::round(beats), 1e-4);
    }
    capture_test::writeFrame(*frame->imageBuffer(), "session", "portrait-frame");

    // Stopped, interrupted, disabled or inside a configuration: nothing comes.
    auto countAfter = [&](const std::function<void()>& change, const std::function<void()>& undo) {
        // The count starts after the change and is read after the undo. The clock stands still
        // during the undo, so only the half second in between can bring beats, and drops are
        // counted with the frames.
        change();
        const auto before = recorder->beats();
        Clock::advance(0.5);
        recorder->queue->wait();
        undo();
        return recorder->beats() - before;
    };
    const auto connection = video->connection(MediaType::video);
    EXPECT_EQ(countAfter([&] { session->stopRunning(); }, [&] { session->startRunning(); }), 0u);
    EXPECT_EQ(countAfter([&] { session->simulateInterruption(SessionInterruptionReason::videoDeviceNotAvailableInBackground); },
                         [&] { session->simulateInterruptionEnded(); }),
              0u);
    EXPECT_EQ(countAfter([&] { connection->setEnabled(false); }, [&] { connection->setEnabled(true); }), 0u);
    EXPECT_EQ(countAfter([&] { session->beginConfiguration(); }, [&] { session->commitConfiguration(); }), 0u);
    // The control: with nothing changed, half a second brings 0.5 × 30 = 15 beats. It also shows
    // that the undo steps above brought delivery back.
    EXPECT_EQ(countAfter([] {}, [] {}), 15u);
}

// Holding the delegate makes the split between frames and drops exact, so here both are checked
// separately and not as a sum.
TEST_F(SessionTest, LateFramesAreDroppedWhileTheDelegateIsBusy) {
    const auto video = std::make_shared<VideoDataOutput>();
    const auto recorder = std::make_shared<Recorder>();
    video->setSampleBufferDelegate(recorder, recorder->queue);
    session->addInput(inputFor(DeviceType::builtInWideAngleCamera()));
    session->addOutput(video);
    session->startRunning();

    recorder->hold();
    Clock::advance(10.0 / 30 + 1e-6);  // ten frames fall due; the first keeps the delegate busy
    recorder->release();
    recorder->queue->wait();
    EXPECT_EQ(recorder->frameCount(), 1u);
    EXPECT_EQ(recorder->drops, 9);

    // Keeping late frames: they wait, a few at most.
    video->setAlwaysDiscardsLateVideoFrames(false);
    // Released and drained above, the recorder is held again, so the next ten beats also begin
    // with one frame that blocks.
    recorder->hold();
    Clock::advance(10.0 / 30 + 1e-6);
    recorder->release();
    recorder->queue->wait();
    // One frame from the first round, the one held now, and those that waited behind it. The rest
    // of the ten are drops, so frames and drops together make 20.
    EXPECT_EQ(recorder->frameCount(), 1u + 1u + VideoDataOutput::kMaxQueuedFrames);
    EXPECT_EQ(recorder->drops, 9 + 10 - 1 - VideoDataOutput::kMaxQueuedFrames);
}

// Keeps maps and drops apart by overload: the one with a reason as its last argument reports a
// drop. The using declaration keeps the base's other overloads of the name from being hidden by
// these two.
class DepthRecorder : public DepthDataOutputDelegate {
public:
    using DepthDataOutputDelegate::depthDataOutput;
    void depthDataOutput(const std::shared_ptr<DepthDataOutput>&, const std::shared_ptr<imaging::DepthData>& depth,
                         MediaTime, const std::shared_ptr<Connection>&) override {
        std::lock_guard lock(mutex);
        maps.push_back(depth);
    }
    // A map that arrives while the previous one is still being handled is dropped as late: on a
    // slow machine some of them are, so the tests count the drops beside the maps.
    void depthDataOutput(const std::shared_ptr<DepthDataOutput>&, const std::shared_ptr<imaging::DepthData>&,
                         MediaTime, const std::shared_ptr<Connection>&, DataDroppedReason) override {
        std::lock_guard lock(mutex);
        ++dropped;
    }
    std::mutex mutex;
    std::vector<std::shared_ptr<imaging::DepthData>> maps;
    std::size_t dropped = 0;
    std::shared_ptr<dispatch::Queue> queue = dispatch::Queue::serial("test.depth");
};

// Adding the output and starting the session is not enough: maps come only once the device has an
// active depth format, which is set here while the session runs.
TEST_F(SessionTest, DepthMapsFollowTheActiveDepthFormat) {
    const auto input = inputFor(DeviceType::builtInDualWideCamera());
    const auto device = input->device();
    const auto depth = std::make_shared<DepthDataOutput>();
    const auto recorder = std::make_shared<DepthRecorder>();
    depth->setDelegate(recorder, recorder->queue);
    session->addInput(input);
    ASSERT_TRUE(session->addOutput(depth));
    session->startRunning();
    Clock::advance(0.5);
    recorder->queue->wait();
    EXPECT_TRUE(recorder->maps.empty());  // no depth format active
    EXPECT_EQ(recorder->dropped, 0u);

    std::shared_ptr<const DeviceFormat> chosen;
    // Picks the widest format of the half-float disparity type among those the active video format
    // supports. The comparison is strict, so of two equally wide ones the first stays.
    for (const auto& format : device->activeFormat()->supportedDepthDataFormats())
        if (format->mediaSubType() == "hdis" && (!chosen || format->dimensions().width > chosen->dimensions().width))
            chosen = format;
    ASSERT_NE(chosen, nullptr);
    // The device's formats and frame duration are changed between this lock and the unlock below.
    ASSERT_TRUE(device->lockForConfiguration());
    ASSERT_TRUE(device->setActiveDepthDataFormat(chosen));
    // A shortest frame duration of 1/20 s caps the rate at 20 frames a second, which is where the
    // 20 maps in the following second come from.
    ASSERT_TRUE(device->setActiveVideoMinFrameDuration(MediaTime(1, 20)));
    device->unlockForConfiguration();
    depth->connection(MediaType::depthData)->setVideoOrientation(VideoOrientation::portrait);
    Clock::advance(1.0 + 1e-6);
    recorder->queue->wait();
    EXPECT_EQ(recorder->maps.size() + recorder->dropped, 20u);  // one per frame at 20 frames a second
    // Stops the test here if every map was dropped, since back() on an empty vector is undefined.
    ASSERT_FALSE(recorder->maps.empty());
    const auto& map = recorder->maps.back()->depthDataMap();
    EXPECT_EQ(map.format(), imaging::PixelFormat::disparityFloat16);
    EXPECT_EQ(map.width(), chosen->dimensions().height);  // turned to portrait
    EXPECT_EQ(map.height(), chosen->dimensions().width);
}

}  // namespace
}  // namespace session_tests
