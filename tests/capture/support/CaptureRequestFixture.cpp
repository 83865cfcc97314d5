/*
 * Sets up a whole capture environment around one started controller and tears it down again.
 * Construction goes from the screen profile to devices, permissions and a private library folder,
 * then the caller's settings, the controller and its photo output. Tests then ask for captures and
 * call the settling methods, which alternate queue waits with small clock steps until the
 * controller's map of in-progress delegates is empty. That map, guarded by the controller's mutex,
 * is what the in-flight queries read.
 */
#include "CaptureRequestFixture.h"

#include "CameraStartup.h"
#include "capture/PhotoEncodingPipeline.h"

#include "platform/capture/Authorization.h"
#include "platform/capture/Device.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/SceneSimulator.h"
#include "platform/capture/Session.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/device/DeviceStorage.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/UUID.h"
#include "platform/photos/FetchOptions.h"
#include "platform/photos/Library.h"
#include "platform/ui/Window.h"
#include "tests/support/MainViewControllerPeer.h"

namespace testing_support {

namespace capture_request_fixture {

// What the session configuration asks of the photo output for the stored shooting mode.
void preparePhotoOutput(MainViewController& camera) {
    auto& output = *MainViewControllerPeer::photoOutput(camera);
    output.setHighResolutionCaptureEnabled(true);
    // With no stored mode this is 1, which falls through to the ProRAW branch where the output
    // supports it. Modes 6, 7 and 8 turn on their own features instead, and mode 0 adds none.
    const int mode = static_cast<int>(camera.settings->intValue("SettingsShootingModeNumber").value_or(1));
    if (mode == 6) {
        output.setLivePhotoCaptureEnabled(output.isLivePhotoCaptureSupported());
    } else if (mode == 7) {
        output.setDepthDataDeliveryEnabled(output.isDepthDataDeliverySupported());
        output.setPortraitEffectsMatteDeliveryEnabled(output.isPortraitEffectsMatteDeliverySupported());
        output.setEnabledSemanticSegmentationMatteTypes(output.availableSemanticSegmentationMatteTypes());
    } else if (mode == 8) {
        output.setVirtualDeviceConstituentPhotoDeliveryEnabled(output.isVirtualDeviceConstituentPhotoDeliverySupported());
    } else if (mode != 0 && output.isProRAWSupported()) {
        output.setProRAWEnabled(true);
    }
    // Monitoring settings already on the output are kept; flash set to automatic is just the
    // fallback.
    if (!output.photoSettingsForSceneMonitoring()) {
        auto monitoring = capture::PhotoSettings::make();
        monitoring->setFlashMode(capture::FlashMode::automatic);
        output.setPhotoSettingsForSceneMonitoring(monitoring);
    }
}

class IgnoringDelegate : public capture::PhotoCaptureDelegate {};

}  // namespace capture_request_fixture

std::shared_ptr<capture::PhotoCaptureDelegate> makeIgnoringDelegate() {
    return std::make_shared<capture_request_fixture::IgnoringDelegate>();
}

std::shared_ptr<device::DeviceProfile> smallStillProfile(const std::function<void(device::DeviceProfile&)>& tweak) {
    // Capturing `tweak` by reference is enough, because loadProfile() calls the lambda before it
    // returns.
    return loadProfile("phone-notched", [&tweak](device::DeviceProfile& profile) {
        for (auto& cameraProfile : profile.cameras)
            for (auto& format : cameraProfile.formats) {
                // Stills and depth maps all keep a 4:3 shape: 64 × 48, 128 × 96 and 32 × 24.
                format.supportedMaxPhotoDimensions = {{64, 48}, {128, 96}};
                format.highResolutionStillImageDimensions = {128, 96};
                for (auto& depth : format.supportedDepthDataFormats) depth.dimensions = {32, 24};
            }
        // Runs last, so a test's tweak can override the shrunken sizes.
        if (tweak) tweak(profile);
    });
}

CaptureRig::CaptureRig(std::shared_ptr<device::DeviceProfile> profile, const std::function<void()>& beforeStart,
                       const std::function<std::shared_ptr<MainViewController>()>& make)
    : harness_(std::move(profile)) {
    // harness_ is already built by the initializer list, so the given profile is current when the
    // devices are reset.
    capture::Device::resetAll();
    capture::Authorization::reset();
    capture::Authorization::setAuthorizationStatus(capture::MediaType::video, capture::AuthorizationStatus::authorized);
    capture::Authorization::setAuthorizationStatus(capture::MediaType::audio, capture::AuthorizationStatus::authorized);
    // A random name gives each rig its own folder. The folder is set before the shared library is
    // reset and next opened, so that library belongs to this rig.
    libraryFolder_ = std::filesystem::temp_directory_path() / ("orvela-capture-" + foundation::UUID::random().string());
    device::DeviceStorage::setDataFolder(libraryFolder_);
    photos::Library::resetShared();
    photos::Library::shared()->setAuthorizationStatus(photos::AuthorizationStatus::authorized);
    // Comes after the resets and before the controller is built, so what the callback stores is
    // there when the start reads it.
    if (beforeStart) beforeStart();
    controller_ = make ? make() : std::make_shared<MainViewController>();
    window_ = startCamera(controller_);
    // Waits for startCamera() to return, by which time the session queue's start-up work has been
    // drained.
    capture_request_fixture::preparePhotoOutput(*controller_);
    drain();
}

CaptureRig::~CaptureRig() {
    // Gives captures still in flight up to ten virtual seconds to finish while the controller and
    // library exist. Teardown goes on whatever the result.
    settleUntilIdle(10);
    MainViewControllerPeer::session(*controller_)->stopRunning();
    // stopRunning() may leave work on the session queue, so it is waited out before the controller
    // is released.
    MainViewControllerPeer::sessionQueue(*controller_)->wait();
    window_.reset();
    controller_.reset();
    // A library opened after this rig (by work left queued, or by the next test before it sets a
    // folder of its own) goes to the process's temporary folder, not back into this one.
    device::DeviceStorage::setDataFolder({});
    photos::Library::resetShared();
    capture::SceneSimulator::shared().setScene(nullptr);
    capture::Device::resetAll();
    capture::Authorization::reset();
    // The error_code overload reports a failed removal instead of throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(libraryFolder_, ignored);
}

void CaptureRig::drain() { drainCameraQueues(*controller_); }

void CaptureRig::settle(double seconds) {
    const auto library = photos::Library::shared();
    // Each step follows a capture along its way: session queue, clock, output callbacks, encoding,
    // session queue again, then the library, where an empty change waits behind earlier ones.
    // Utility work and main-queue work due now come last. Spans round up to whole steps, so 0.25
    // takes three and moves the clock 0.3 s.
    for (double passed = 0; passed < seconds; passed += 0.1) {
        MainViewControllerPeer::sessionQueue(*controller_)->wait();
        dispatch::Clock::advance(0.1);
        MainViewControllerPeer::photoOutput(*controller_)->callbackQueue()->wait();
        PhotoEncodingPipeline::shared().waitUntilEmpty();
        MainViewControllerPeer::sessionQueue(*controller_)->wait();
        (void)library->performChangesAndWait([] {});
        dispatch::Queue::global(dispatch::QualityOfService::utility)->wait();
        dispatch::Clock::advance(0);
    }
}

bool CaptureRig::settleUntilIdle(double seconds) {
    for (double passed = 0; passed < seconds; passed += 0.1) {
        // A capture asked for a moment ago is in flight only once the session queue has run its
        // request: a busy machine may not have got to it yet, so the queue goes first.
        drain();
        if (inFlight() == 0) {
            drain();  // the main-queue follow-ups of the last completion
            return true;
        }
        // Exactly one step, after which the loop looks again.
        settle(0.1);
    }
    drain();
    // A last look after the time is up, so a capture that ended in the final step still counts as
    // done.
    return inFlight() == 0;
}

std::size_t CaptureRig::inFlight() const {
    const std::lock_guard lock(MainViewControllerPeer::inProgressPhotoCaptureDelegatesMutex(*controller_));
    return MainViewControllerPeer::inProgressPhotoCaptureDelegates(*controller_).size();
}

std::shared_ptr<capture::PhotoCaptureDelegate> CaptureRig::onlyInFlight() const {
    // One lock covers both the size check and the lookup, so the entry cannot go away between
    // them. The returned shared pointer keeps the delegate alive after the map drops it.
    const std::lock_guard lock(MainViewControllerPeer::inProgressPhotoCaptureDelegatesMutex(*controller_));
    if (MainViewControllerPeer::inProgressPhotoCaptureDelegates(*controller_).size() != 1) return nullptr;
    return MainViewControllerPeer::inProgressPhotoCaptureDelegates(*controller_).begin()->second;
}

std::vector<photos::Asset> CaptureRig::assets() const {
    const auto result = photos::Library::shared()->fetchAssets();
    return {result.begin(), result.end()};
}

int CaptureRig::shotCount() const {
    // A count that was never stored reads as zero.
    return static_cast<int>(controller_->settings->intValue("settingShotCount").value_or(0));
}

}  // namespace testing_support
