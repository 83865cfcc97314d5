#pragma once
// A running camera controller for the capture-request tests: the notched phone with tiny stills
// (so a capture renders and encodes in a moment), camera access granted, the photo output set up
// as the session configuration sets it for the stored shooting mode, and a photo library of the
// test's own. settle() runs the virtual clock and every queue a capture passes through.

#include "CameraScreenHarness.h"

#include "capture/MainViewController.h"
#include "platform/capture/PhotoCaptureDelegate.h"
#include "platform/device/DeviceProfile.h"
#include "platform/photos/Asset.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace ui {
class Window;
}

namespace testing_support {

// The notched phone with every still shrunk to 64 × 48 (smallest) and 128 × 96 (largest), then
// changed by `tweak`.
std::shared_ptr<device::DeviceProfile> smallStillProfile(const std::function<void(device::DeviceProfile&)>& tweak = {});

// A photo-capture delegate that ignores every callback, for captures a test makes itself.
std::shared_ptr<capture::PhotoCaptureDelegate> makeIgnoringDelegate();

class CaptureRig {
public:
    // `beforeStart` may store settings (shooting mode, file format, camera choice) before the
    // controller starts.
    // `make` builds the controller (a test's own subclass), a plain one when empty.
    explicit CaptureRig(std::shared_ptr<device::DeviceProfile> profile = smallStillProfile(),
                        const std::function<void()>& beforeStart = {},
                        const std::function<std::shared_ptr<MainViewController>()>& make = {});
    ~CaptureRig();
    CaptureRig(const CaptureRig&) = delete;
    CaptureRig& operator=(const CaptureRig&) = delete;

    // Runs the session queue, the virtual clock (in steps of 0.1 s), the photo output's
    // callbacks and the library's saves for `seconds` of virtual time.
    void settle(double seconds = 3);
    // Runs the session queue and the main queue's work due now, without moving the clock.
    void drain();
    // Settles until nothing is in flight any more, for at most `seconds`. Returns whether it got there.
    bool settleUntilIdle(double seconds = 20);

    std::size_t inFlight() const;
    // The one delegate in flight (null unless there is exactly one).
    std::shared_ptr<capture::PhotoCaptureDelegate> onlyInFlight() const;
    std::vector<photos::Asset> assets() const;
    int shotCount() const;

    MainViewController& camera() const { return *controller_; }
    const std::shared_ptr<MainViewController>& controller() const { return controller_; }

private:
    CameraScreenHarness harness_;
    std::filesystem::path libraryFolder_;
    std::shared_ptr<MainViewController> controller_;
    std::shared_ptr<ui::Window> window_;
};

}  // namespace testing_support
