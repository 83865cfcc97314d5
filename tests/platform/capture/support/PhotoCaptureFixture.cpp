/*
 * Runs a capture session on a device profile with tiny pictures and records the photo output's
 * callbacks for a test to inspect. The delegate's callbacks all go through record, which appends
 * an event word under the same mutex that the readers take, so a test may read while callbacks
 * arrive. The fixture replaces shared state (the current profile, the devices, the simulated
 * scene) and resets it in its destructor. Captures progress on a virtual clock, so a test calls
 * finishCaptures before it looks at what was recorded.
 */
#include "PhotoCaptureFixture.h"

#include "platform/capture/SceneSimulator.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"

#include <algorithm>
#include <stdexcept>

namespace capture_test {

std::shared_ptr<const device::DeviceProfile> smallPhotoProfile() {
    // The sizes are changed in a copy, so the profile that load returns stays as it is.
    auto profile = std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load("phone-notched"));
    for (auto& camera : profile->cameras)
        for (auto& format : camera.formats) {
            // The high-resolution size equals the largest supported size, so the two descriptions
            // of a format's biggest still agree. The depth size keeps the same 4:3 shape.
            format.supportedMaxPhotoDimensions = {{64, 48}, {128, 96}};
            format.highResolutionStillImageDimensions = {128, 96};
            for (auto& depth : format.supportedDepthDataFormats) depth.dimensions = {32, 24};
        }
    return profile;
}

// ---- Delegate ----------------------------------------------------------------------------------

void RecordingPhotoDelegate::record(const std::shared_ptr<capture::PhotoOutput>& output, std::string event,
                                    const capture::Outcome& outcome,
                                    const capture::ResolvedPhotoSettings& resolved) {
    // The error becomes part of the word, so count("finish") counts only captures that ended well;
    // a failure with code 3 is stored as "finish error 3".
    if (!outcome) event += " error " + std::to_string(static_cast<int>(outcome.code()));
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
    resolved_ = resolved;
    // Once false it stays false: a single callback off the queue, or without an output, is enough.
    // It starts true, so it also holds when no callback has come at all.
    onQueue_ = onQueue_ && output && output->callbackQueue()->isCurrent();
}

void RecordingPhotoDelegate::willBeginCapture(const std::shared_ptr<capture::PhotoOutput>& output,
                                              const capture::ResolvedPhotoSettings& resolved) {
    record(output, "willBegin", {}, resolved);
}

void RecordingPhotoDelegate::willCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                                              const capture::ResolvedPhotoSettings& resolved) {
    record(output, "willCapture", {}, resolved);
}

void RecordingPhotoDelegate::didCapturePhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                                             const capture::ResolvedPhotoSettings& resolved) {
    record(output, "didCapture", {}, resolved);
}

void RecordingPhotoDelegate::didFinishRecordingLivePhotoMovie(const std::shared_ptr<capture::PhotoOutput>& output,
                                                              const foundation::URL&,
                                                              const capture::ResolvedPhotoSettings& resolved) {
    record(output, "movieRecorded", {}, resolved);
}

void RecordingPhotoDelegate::didFinishProcessingLivePhotoMovie(const std::shared_ptr<capture::PhotoOutput>& output,
                                                               const foundation::URL&, capture::MediaTime,
                                                               capture::MediaTime photoDisplayTime,
                                                               const capture::ResolvedPhotoSettings& resolved,
                                                               const capture::Outcome& outcome) {
    record(output, "movieProcessed", outcome, resolved);
    // Locked only after record has returned, because record takes the same non-recursive mutex and
    // holding it across the call would deadlock.
    std::lock_guard lock(mutex_);
    displayTime_ = photoDisplayTime;
}

void RecordingPhotoDelegate::didFinishProcessingPhoto(const std::shared_ptr<capture::PhotoOutput>& output,
                                                      const std::shared_ptr<const capture::Photo>& photo,
                                                      const capture::Outcome& outcome) {
    // The photo is used whatever the outcome, so a failed one must still arrive as an object with
    // resolved settings.
    record(output, photo->isRawPhoto() ? "photo raw" : "photo", outcome, photo->resolvedSettings());
    std::lock_guard lock(mutex_);
    // Failed photos are kept too, so the number of photos alone does not show success.
    photos_.push_back(photo);
}

void RecordingPhotoDelegate::didFinishCapture(const std::shared_ptr<capture::PhotoOutput>& output,
                                              const capture::ResolvedPhotoSettings& resolved,
                                              const capture::Outcome& outcome) {
    record(output, "finish", outcome, resolved);
}

std::vector<std::string> RecordingPhotoDelegate::events() const {
    std::lock_guard lock(mutex_);
    return events_;
}

long RecordingPhotoDelegate::count(const std::string& event) const {
    std::lock_guard lock(mutex_);
    // Matches whole words: "photo" counts neither "photo raw" nor "photo error 3".
    return std::count(events_.begin(), events_.end(), event);
}

std::vector<std::shared_ptr<const capture::Photo>> RecordingPhotoDelegate::photos() const {
    std::lock_guard lock(mutex_);
    return photos_;
}

capture::ResolvedPhotoSettings RecordingPhotoDelegate::resolved() const {
    std::lock_guard lock(mutex_);
    return resolved_;
}

bool RecordingPhotoDelegate::allOnCallbackQueue() const {
    std::lock_guard lock(mutex_);
    return onQueue_;
}

std::optional<capture::MediaTime> RecordingPhotoDelegate::movieDisplayTime() const {
    std::lock_guard lock(mutex_);
    return displayTime_;
}

// ---- Session -----------------------------------------------------------------------------------

PhotoSessionFixture::PhotoSessionFixture(const capture::DeviceType& type, capture::DevicePosition position,
                                         bool withMicrophone) {
    // The small profile has to be current before the camera is looked up, so that the session runs
    // with its sizes.
    device::DeviceProfile::setCurrent(smallPhotoProfile());
    capture::Device::resetAll();
    camera = capture::Device::defaultDevice(type, capture::MediaType::video, position);
    // A camera the profile lacks stops the test here, before a null device reaches DeviceInput.
    if (!camera) throw std::runtime_error("the small phone has no such camera");
    session->beginConfiguration();
    session->setSessionPreset(capture::session_preset::photo);
    session->addInput(std::make_shared<capture::DeviceInput>(camera));
    if (withMicrophone) session->addInput(std::make_shared<capture::DeviceInput>(capture::Device::microphone()));
    session->addOutput(output);
    session->commitConfiguration();
    session->startRunning();
}

PhotoSessionFixture::~PhotoSessionFixture() {
    // The session stops first, then captures under way run to their end while the scene, devices
    // and profile are still the test's own. Resetting those earlier would change them under a
    // capture.
    session->stopRunning();
    finishCaptures();
    capture::SceneSimulator::shared().setScene(nullptr);
    capture::Device::resetAll();
    device::DeviceProfile::resetCurrent();
}

void PhotoSessionFixture::finishCaptures(double seconds) const {
    // The clock has to move before the wait: a wait alone would return without the callbacks of
    // captures whose time has not come. The output is a public member that a test may have
    // cleared, hence the check.
    dispatch::Clock::advance(seconds);
    if (output) output->callbackQueue()->wait();
}

}  // namespace capture_test
