// The capture graph, built once at start-up on the session queue: the camera, the video input, the
// photo and video data outputs, the shooting mode's extras, the audio session, and the depth output
// that feeds the depth preview.
#include "capture/MainViewController.h"
#include "capture/DeviceConfigurationLock.h"
#include "common/KeptShootingModes.h"
#include "common/SettingsKey.h"
#include "common/StoredPhotoQuality.h"
#include "capture/DepthFrameDuration.h"

#include "camera_screen/CameraPicker.h"
#include "capture/SecondTelephotoDeviceType.h"
#include "platform/capture/AudioSession.h"
#include "platform/capture/Authorization.h"
#include "platform/capture/DepthDataOutput.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceInput.h"
#include "platform/capture/PhotoOutput.h"
#include "platform/capture/Session.h"
#include "platform/capture/VideoDataOutput.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Queue.h"
#include "platform/foundation/DebugLog.h"
#include "platform/imaging/PixelFormat.h"
#include "platform/ui/Device.h"
#include "platform/capture/MediaTime.h"

#include <cstdint>

namespace main_view_controller_session_configuration {

// Builds the capture session in one begin and commit pair: it picks a camera, adds its input and
// the photo and video outputs, then switches on what the kept shooting mode needs. Capabilities
// are set only after input and output are in the session, because what the photo output supports
// depends on the camera it is connected to. A fatal failure marks the setup as failed and commits
// before leaving. Work on the picker and the depth preview is handed to the main queue. The depth
// output has its own pair of methods to add and remove it, and the one that adds it also serves
// the first configuration.
std::shared_ptr<capture::Device> backDevice(const capture::DeviceType& type) {
    return capture::Device::defaultDevice(type, capture::MediaType::video, capture::DevicePosition::back);
}

// Null when the device has no wide-angle camera on either side.
std::shared_ptr<capture::Device> wideAngleDevice() {
    if (auto back = backDevice(capture::DeviceType::builtInWideAngleCamera())) return back;
    return capture::Device::defaultDevice(capture::DeviceType::builtInWideAngleCamera(), capture::MediaType::video,
                                          capture::DevicePosition::front);
}

}  // namespace main_view_controller_session_configuration

// Does nothing once the setup result is no longer success. After the begin below, each early
// return must be matched by a commit, made here or in the depth step; a new exit has to keep to
// that or the session stays in an open configuration.
void MainViewController::configureSession() {
    if (setupResult != SessionSetupResult::success) return;

    session->beginConfiguration();
    session->setSessionPreset(capture::session_preset::photo);
    session->setAutomaticallyConfiguresCaptureDeviceForWideColor(true);

    // The camera: a stored back-camera choice on devices with more than one back lens, else the
    // wide-angle camera, back before front.
    std::shared_ptr<capture::Device> chosen;
    // Either extra back lens is enough to count as a device with a choice of cameras.
    if (main_view_controller_session_configuration::backDevice(capture::DeviceType::builtInTelephotoCamera()) ||
        main_view_controller_session_configuration::backDevice(capture::DeviceType::builtInUltraWideCamera())) {
        isDualCameraDevice = true;
        // A stored type this device does not have yields no camera, and the wide-angle one takes
        // its place below.
        if (const auto choice = settings_key::cameraChoice.stored(*settings))
            chosen = main_view_controller_session_configuration::backDevice(capture::DeviceType(*choice));
        if (!chosen) chosen = main_view_controller_session_configuration::wideAngleDevice();
    } else {
        isDualCameraDevice = false;
        chosen = main_view_controller_session_configuration::wideAngleDevice();
    }
    // The pointer is also read from other queues, so the new camera is published in one atomic
    // step. With no camera found the field keeps what it held, and the check below decides on
    // that.
    if (chosen) std::atomic_store(&videoDevice, chosen);

    if (!videoDevice) {
        // A device without a camera has nothing to configure.
        foundation::logDebug("Could not find a camera.");
        setupResult = SessionSetupResult::configurationFailed;
        session->commitConfiguration();
        return;
    }
    {
        std::weak_ptr<MainViewController> weak = weakSelf();
        // The picker belongs to the main queue, and this queue does not wait for it. The block may
        // run before the configuration is committed, which is fine because it needs only the
        // camera and the dual-camera flag, both set by now.
        dispatch::Queue::main()->async([weak] {
            if (const auto self = weak.lock()) self->selectConfiguredCamera();
        });
    }

    capture::Error inputError(capture::ErrorCode::unknown);
    auto input = capture::DeviceInput::make(videoDevice, &inputError);
    if (!input) {
        foundation::logDebug("Could not create video device input: ", inputError.description(), ".");
        setupResult = SessionSetupResult::configurationFailed;
        session->commitConfiguration();
        return;
    }
    if (session->canAddInput(input)) {
        session->addInput(input);
        // Kept only once the session has taken the input, so the field never names an input the
        // session refused here.
        videoDeviceInput = input;
    } else {
        foundation::logDebug("Could not add video device input to the session.");
        setupResult = SessionSetupResult::configurationFailed;
        session->commitConfiguration();
        return;
    }

    // Must come before the settings below, since the output reports its support for live photos,
    // depth and the rest only in terms of the session it belongs to.
    if (session->canAddOutput(photoOutput)) {
        session->addOutput(photoOutput);
    } else {
        foundation::logDebug("Could not add photo output to the session.");
        setupResult = SessionSetupResult::configurationFailed;
        session->commitConfiguration();
        return;
    }

    // The largest photo the active format takes, or the smallest of its sizes unless the user
    // asked for the largest.
    photoOutput->setHighResolutionCaptureEnabled(true);
    const auto format = videoDevice->activeFormat();
    if (ui::Device::current()->isSystemVersionAtLeast(16) && format &&
        !format->supportedMaxPhotoDimensions().empty()) {
        const auto& sizes = format->supportedMaxPhotoDimensions();
        // The output gets the largest size as its ceiling whatever the user chose, so a single
        // photo can ask for any size up to it.
        photoOutput->setMaxPhotoDimensions(sizes.back());
        // With sizes of 4032 by 3024 and 8064 by 6048, photos take 4032 by 3024 unless the setting
        // asks for the largest. This relies on the list running from smallest to largest.
        maxPhotoResolution = sizes.front();
        if (settings_key::maxResolutionEnabled.read(*defaults::UserDefaults::standard())) maxPhotoResolution = sizes.back();
    }
    if (ui::Device::current()->isSystemVersionAtLeast(17))
        photoOutput->setResponsiveCaptureEnabled(photoOutput->isResponsiveCaptureSupported());
    {
        // This too is a ceiling: the photo output rejects photo settings that ask for a higher
        // quality priority than its maximum.
        photoOutput->setMaxPhotoQualityPrioritization(StoredPhotoQuality(*settings).forNewOutput());
    }

    videoDataOutput = std::make_shared<capture::VideoDataOutput>();
    // Unlike the photo output, a refused video data output does not end the setup; the session
    // goes on without its frames.
    if (session->canAddOutput(videoDataOutput)) {
        session->addOutput(videoDataOutput);
        videoDataOutput->setSampleBufferDelegate(weakSelf().lock(),
                                                 bufferFrameQueue);
        // Drops frames that arrive while the delegate is still busy, so a slow handler costs
        // frames instead of building up a backlog and memory.
        videoDataOutput->setAlwaysDiscardsLateVideoFrames(true);
        if (const auto connection = videoDataOutput->connection(capture::MediaType::video))
            connection->setVideoOrientation(capture::VideoOrientation::portrait);
        foundation::ValueDictionary videoSettings;
        videoSettings.set(capture::VideoDataOutput::pixelFormatTypeKey, foundation::Value(static_cast<std::int64_t>(imaging::PixelFormat::bgra8)));
        videoDataOutput->setVideoSettings(std::move(videoSettings));
    }

    // Nothing kept (or a number that names no mode) reads as single shot, the keys' default.
    switch (KeptShootingModes(*settings).mode(true)) {
        case ShootingMode::livePhoto: {
            // Enabling a feature the output does not support raises an exception, so the support
            // flag itself is passed as the value.
            photoOutput->setLivePhotoCaptureEnabled(photoOutput->isLivePhotoCaptureSupported());
            photoOutput->setLivePhotoAutoTrimmingEnabled(photoOutput->isLivePhotoCaptureSupported());
            const auto microphone = capture::Authorization::authorizationStatus(capture::MediaType::audio);
            // Without microphone access no audio input is tried, but live photo capture stays
            // enabled. The warning waits a second and runs on the main queue because it shows
            // interface.
            if (microphone == capture::AuthorizationStatus::restricted ||
                microphone == capture::AuthorizationStatus::denied) {
                std::weak_ptr<MainViewController> weak = weakSelf();
                dispatch::Queue::main()->after(1.0, [weak] {
                    if (const auto self = weak.lock()) self->showMicrophoneWarning();
                });
            } else if (const auto audioDevice = capture::Device::defaultDevice(capture::MediaType::audio)) {
                capture::Error audioError(capture::ErrorCode::unknown);
                // Trouble with the audio input is only logged: the setup result stays success and
                // the camera works without sound.
                if (const auto audioInput = capture::DeviceInput::make(audioDevice, &audioError)) {
                    if (session->canAddInput(audioInput))
                        session->addInput(audioInput);
                    else
                        foundation::logDebug("Could not add audio device input to the session.");
                } else {
                    foundation::logDebug("Could not create audio device input: ", audioError.description(), ".");
                }
            }
            break;
        }
        case ShootingMode::depth:
            photoOutput->setDepthDataDeliveryEnabled(photoOutput->isDepthDataDeliverySupported());
            if (settings_key::portraitEffectsMatte.read(*settings)) {
                photoOutput->setPortraitEffectsMatteDeliveryEnabled(photoOutput->isPortraitEffectsMatteDeliverySupported());
                photoOutput->setEnabledSemanticSegmentationMatteTypes(photoOutput->availableSemanticSegmentationMatteTypes());
            }
            // The frame rate of the depth format the camera already has; a camera without one gets it
            // with the depth output below.
            if (photoOutput->isDepthDataDeliverySupported()) {
                if (const auto depthFormat = videoDevice->activeDepthDataFormat()) adoptDepthFrameDuration(*videoDevice, *depthFormat);
            }
            // A failure there has already committed the configuration.
            if (!configureDepthDataOutput(false)) return;
            break;
        case ShootingMode::dualPhoto:
            photoOutput->setDepthDataDeliveryEnabled(false);
            photoOutput->setHighResolutionCaptureEnabled(true);
            photoOutput->setVirtualDeviceConstituentPhotoDeliveryEnabled(
                photoOutput->isVirtualDeviceConstituentPhotoDeliverySupported());
            break;
        case ShootingMode::singleShot:
        case ShootingMode::timer5:
        case ShootingMode::timer10:
        case ShootingMode::timer30:
        case ShootingMode::bracket:
            // The version is tested first because ProRAW exists only from iOS 14.3; on older
            // systems the support query is not reached. The timer and bracket modes share this
            // step with single shot.
            if (ui::Device::current()->isSystemVersionAtLeast(14, 3) && photoOutput->isProRAWSupported())
                photoOutput->setProRAWEnabled(true);
            break;
        case ShootingMode::burst: break;
    }

    session->commitConfiguration();

    // The outputs' connections are made at the commit: the frames and depth maps come upright
    // from the first one on.
    turnDataConnectionsUpright();
    // The output exists only if the depth step made one, and its connection can be missing as
    // well, so both are checked.
    if (depthDataOutput)
        if (const auto connection = depthDataOutput->connection(capture::MediaType::depthData)) connection->setEnabled(true);

    // The audio session was made on the main queue before this configuration was queued.
    if (audioSession &&
        audioSession->setCategory(capture::audio_session_category::ambient, capture::audio_session_mode::defaultMode, 0))
        (void)audioSession->setActive(true);

    // These settings take no picture. They tell the output what to watch the scene for, here
    // whether automatic flash would fire.
    auto monitoring = capture::PhotoSettings::make();
    monitoring->setFlashMode(capture::FlashMode::automatic);
    photoOutput->setPhotoSettingsForSceneMonitoring(monitoring);
}

// Makes the session at most once. From 17.2 on the field stays null, and the configuration then
// skips the category and activation.
void MainViewController::makeAudioSession() {
    if (!audioSession && !ui::Device::current()->isSystemVersionAtLeast(17, 2))
        audioSession = capture::AudioSession::shared();
}

// Runs on the main queue after the camera is chosen. It needs both the camera and the picker, and
// without either it leaves things as they are.
void MainViewController::selectConfiguredCamera() {
    if (!videoDevice || !cameraPicker) return;
    // The second telephoto is a choice only beside other back lenses: a single wide camera opens
    // as itself whatever zoom was kept.
    if (nativeZoomFactor == 2.0 && isDualCameraDevice) {
        // Written on the session queue, as every device write is, so that it never takes the lock
        // a manual screen's drag holds there.
        sessionQueue->async([self = weakSelf().lock()] {
            // Read again when the block runs, because the camera may have been switched while the
            // block was waiting.
            const auto device = self->videoDevice;
            if (!device) return;
            // The zoom may be written only while the device is locked for configuration. If the
            // lock fails the zoom stays as it is; otherwise it is released when the block ends.
            const DeviceConfigurationLock lock(*device);
            if (lock) device->setVideoZoomFactor(self->nativeZoomFactor);
        });
        // The second telephoto is not a device of its own, so the picker is given its own
        // identifier instead of the device's type. It is updated at once, without waiting for the
        // zoom to be written.
        cameraPicker->updateCameraList(builtInSecondTelePhoto().rawValue(), videoDevice->position(), false);
        return;
    }
    cameraPicker->updateCameraList(videoDevice->deviceType().rawValue(), videoDevice->position(), false);
}

// True means the caller may carry on, also when no depth output was wanted. False means the setup
// has been marked as failed and the configuration already committed, so the caller must return
// without committing again.
bool MainViewController::configureDepthDataOutput(bool hidesDepthPreview) {
    if (!settings_key::showDepthPreview.read(*settings)) return true;
    // A plain wide-angle camera gets no depth output.
    if (!videoDevice || videoDevice->deviceType() == capture::DeviceType::builtInWideAngleCamera()) return true;
    // The preview is set up on the main queue. A caller already there calls directly, since a
    // synchronous call onto its own queue would deadlock. Any other caller waits, so the main
    // queue must not be waiting on that caller's queue at the same time.
    if (dispatch::Queue::main()->isCurrent())
        setUpDepthPreview(hidesDepthPreview);
    else
        dispatch::Queue::main()->sync([this, hidesDepthPreview] { setUpDepthPreview(hidesDepthPreview); });
    // An output from an earlier call is kept; only the preview above is set up again.
    if (depthDataOutput) return true;

    depthDataOutput = std::make_shared<capture::DepthDataOutput>();
    if (!session->canAddOutput(depthDataOutput)) {
        foundation::logDebug("Could not add depth data output to the session");
        return true;
    }
    session->addOutput(depthDataOutput);
    depthDataOutput->setDelegate(depthDataDelegate(), depthDataQueue);
    // Filtering smooths the depth maps and fills in missing values.
    depthDataOutput->setFilteringEnabled(true);
    depthDataOutput->setAlwaysDiscardsLateDepthData(true);
    const auto connection = depthDataOutput->connection(capture::MediaType::depthData);
    if (connection) connection->setVideoOrientation(capture::VideoOrientation::portrait);
    if (!connection)
        foundation::logDebug("No AVCaptureConnection");
    else
        connection->setEnabled(true);

    // The widest half-float disparity format; the first of equal widths.
    std::shared_ptr<const capture::DeviceFormat> chosen;
    if (const auto format = videoDevice->activeFormat()) {
        for (const auto& candidate : format->supportedDepthDataFormats()) {
            if (candidate->mediaSubType() != "hdis") continue;
            // The strict comparison keeps the first of equals: widths of 320, 640 and 640 end with
            // the second candidate.
            if (!chosen || candidate->dimensions().width > chosen->dimensions().width) chosen = candidate;
        }
    }
    if (!chosen) {
        foundation::logDebug("Device does not support Float16 depth format");
        setupResult = SessionSetupResult::configurationFailed;
        session->commitConfiguration();
        return false;
    }

    {
        // The braces keep the device locked just for the two writes below.
        const DeviceConfigurationLock lock(*videoDevice, DeviceConfigurationLock::FailureLog::debug);
        if (!lock) {
            setupResult = SessionSetupResult::configurationFailed;
            session->commitConfiguration();
            return false;
        }
        videoDevice->setActiveDepthDataFormat(chosen);
        // A shortest frame duration of 1/20 second caps the video at 20 frames per second.
        videoDevice->setActiveVideoMinFrameDuration(capture::MediaTime(1, 20));
    }
    return true;
}

// Skips an output or connection that is not there and can be repeated without harm. Frames and
// depth maps get the same orientation, so they line up.
void MainViewController::turnDataConnectionsUpright() {
    if (videoDataOutput)
        if (const auto connection = videoDataOutput->connection(capture::MediaType::video))
            connection->setVideoOrientation(capture::VideoOrientation::portrait);
    if (depthDataOutput)
        if (const auto connection = depthDataOutput->connection(capture::MediaType::depthData))
            connection->setVideoOrientation(capture::VideoOrientation::portrait);
}

// The preview goes later on the main queue without being waited for, while the output leaves the
// session right away.
void MainViewController::removeDepthDataOutput() {
    std::weak_ptr<MainViewController> weak = weakSelf();
    dispatch::Queue::main()->async([weak] {
        if (const auto self = weak.lock()) self->removeDepthPreview();
    });
    if (depthDataOutput) {
        session->removeOutput(depthDataOutput);
        // Clearing the field lets the next depth configuration build a fresh output instead of
        // stopping at its check for an existing one.
        depthDataOutput.reset();
    }
}
