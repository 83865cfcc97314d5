#pragma once
// What every capture request does once its photo settings are built: the photo connection's
// orientation, the capture request with the values read now and the request's capture steps, its
// delegate, the in-flight table and the capture call. Session queue.

#include "capture/CaptureRequest.h"
#include "capture/PhotoCaptureDelegate.h"
#include "platform/capture/VideoOrientation.h"

#include <memory>
#include <optional>
#include <string>

class MainViewController;

namespace capture {
class PhotoCaptureDelegate;
class PhotoSettings;
}  // namespace capture

namespace capture_request {

using Steps = CaptureRequest::Steps;

// The orientation a photo is given: the way the device is held as the request runs, so that
// every photo stands as the world does however the device is held, upside down on a phone whose
// screen does not turn that way or in the middle of a turn the screen has not finished. A device
// lying flat (or without motion sensors) says nothing of it: the screen's orientation stands.
capture::VideoOrientation photoOrientation(MainViewController& camera);

// The photo connection takes the photo orientation; nothing without a connection.
void orientPhotoConnection(MainViewController& camera);

// The single shot's steps, which the self-timer, depth and dual-photo requests share: the
// preview back over 0.3 s, the controls free at the capture (17 and later) or at the processed
// photo, the thumbnail without badge, the shot counted at completion, the waiting state.
Steps singleShotSteps(MainViewController& camera);

// "Orvela " and the application's short version, taken literally.
std::string softwareText();
// The user's copyright text: `settings_key::copyright` when it holds a string.
std::optional<std::string> copyrightText(MainViewController& camera);
// The GPS dictionary while geotagging is on, else nothing.
std::optional<foundation::ValueDictionary> gpsDictionary(MainViewController& camera);

// The request of a capture with these settings and steps and the values read now: the file
// format, the TIFF texts, the GPS dictionary and the colour space. One photo, not a depth photo.
CaptureRequest makeRequest(MainViewController& camera, std::shared_ptr<const capture::PhotoSettings> settings,
                           Steps steps);

// Makes the request (with the photo count, the depth mark and the burst a shot belongs to),
// creates its photo-capture delegate, records it and captures.
std::shared_ptr<PhotoCaptureDelegate> startPhotoCapture(MainViewController& camera,
                                                        const std::shared_ptr<capture::PhotoSettings>& settings,
                                                        int photoCount, Steps steps, bool isDepthPhoto,
                                                        const std::string& burstIdentifier = {});

// Records the delegate under the settings' identifier and asks the photo output to capture. When
// the output refuses the settings, the entry goes again, the refusal is printed, and the preview
// and the controls come back as a completed capture would bring them.
void recordAndCapture(MainViewController& camera, const std::shared_ptr<capture::PhotoSettings>& settings,
                      const std::shared_ptr<capture::PhotoCaptureDelegate>& delegate);

// The preview and the controls given back when a press ends without a capture (the camera refused
// it, or had stopped before its turn came).
void giveCameraBack(MainViewController& camera);

}  // namespace capture_request
