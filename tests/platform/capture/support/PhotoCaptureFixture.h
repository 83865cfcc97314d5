#pragma once
// For the photo output tests: a phone whose cameras take tiny pictures (so a capture renders in
// a moment), a running session around one of its cameras, and a delegate that writes down every
// callback in order.

#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/device/DeviceProfile.h"

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace capture_test {

// The default phone with every still size shrunk: each format's smallest still is 64 × 48 and its
// largest 128 × 96, depth maps are 32 × 24.
std::shared_ptr<const device::DeviceProfile> smallPhotoProfile();

// Writes down each callback as a word: "willBegin", "willCapture", "didCapture", "movieRecorded",
// "photo" (with " raw" for a RAW photo), "movieProcessed", "finish"; an error adds " error <code>".
class RecordingPhotoDelegate : public capture::PhotoCaptureDelegate {
public:
    void willBeginCapture(const std::shared_ptr<capture::PhotoOutput>& output,
                          const capture::ResolvedPhotoSettings& resolved) override;
    void willCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                          const capture::ResolvedPhotoSettings& resolved) override;
    void didCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                         const capture::ResolvedPhotoSettings& resolved) override;
    void didFinishRecordingLivePhotoMovie(const std::shared_ptr<capture::PhotoOutput>& output,
                                          const foundation::URL& url,
                                          const capture::ResolvedPhotoSettings& resolved) override;
    void didFinishProcessingLivePhotoMovie(const std::shared_ptr<capture::PhotoOutput>& output,
                                           const foundation::URL& url, capture::MediaTime duration,
                                           capture::MediaTime photoDisplayTime,
                                           const capture::ResolvedPhotoSettings& resolved,
                                           const capture::Outcome& outcome) override;
    void didFinishProcessingPhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                                  const std::shared_ptr<const capture::Photo>& photo,
                                  const capture::Outcome& outcome) override;
    void didFinishCapture(const std::shared_ptr<capture::PhotoOutput>& output,
                          const capture::ResolvedPhotoSettings& resolved,
                          const capture::Outcome& outcome) override;

    std::vector<std::string> events() const;
    // How many times the event came.
    long count(const std::string& event) const;
    std::vector<std::shared_ptr<const capture::Photo>> photos() const;
    // The resolved settings of the last callback.
    capture::ResolvedPhotoSettings resolved() const;
    // Whether every callback came on the output's callback queue.
    bool allOnCallbackQueue() const;
    std::optional<capture::MediaTime> movieDisplayTime() const;

private:
    void record(const std::shared_ptr<capture::PhotoOutput>& output, std::string event,
                const capture::Outcome& outcome, const capture::ResolvedPhotoSettings& resolved);

    mutable std::mutex mutex_;
    std::vector<std::string> events_;
    std::vector<std::shared_ptr<const capture::Photo>> photos_;
    capture::ResolvedPhotoSettings resolved_;
    bool onQueue_ = true;
    std::optional<capture::MediaTime> displayTime_;
};

// A running session with a photo output on the small phone's camera of the type and position.
// The profile stays current and the scene at its default until the fixture goes.
class PhotoSessionFixture {
public:
    explicit PhotoSessionFixture(const capture::DeviceType& type = capture::DeviceType::builtInWideAngleCamera(),
                                 capture::DevicePosition position = capture::DevicePosition::back,
                                 bool withMicrophone = false);
    ~PhotoSessionFixture();
    PhotoSessionFixture(const PhotoSessionFixture&) = delete;
    PhotoSessionFixture& operator=(const PhotoSessionFixture&) = delete;

    // Moves the virtual clock on far enough for every capture under way to finish, and waits for
    // the callbacks.
    void finishCaptures(double seconds = 10) const;

    std::shared_ptr<capture::Device> camera;
    std::shared_ptr<capture::Session> session = std::make_shared<capture::Session>();
    std::shared_ptr<capture::PhotoOutput> output = std::make_shared<capture::PhotoOutput>();
};

}  // namespace capture_test
