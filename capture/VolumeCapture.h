#pragma once
// The volume capture's own state: the hidden volume view that moves the system volume, the first
// adjustment of that volume, and the hardware capture buttons' registrations. The controller owns
// one; the volume-capture, lifecycle, view-setup and capture-button code reach it. Main queue.

#include <cstdint>
#include <memory>

namespace capture {
class VolumeView;
}
namespace ui {
class Interaction;
}

class VolumeCapture {
public:
    VolumeCapture();
    ~VolumeCapture();
    VolumeCapture(const VolumeCapture&) = delete;
    VolumeCapture& operator=(const VolumeCapture&) = delete;

    std::shared_ptr<capture::VolumeView> volumeView;
    bool isAdjustingInitialVolume = false;
    float initialVolume = 0;
    std::shared_ptr<void> volumeDownEvent;
    std::shared_ptr<void> volumeUpEvent;
    std::shared_ptr<ui::Interaction> volumeButtonInteraction;
    // The hardware-button handler that setUpVolumeButtonInteraction() registered (0: none).
    std::uint64_t captureButtonsHandlerID = 0;
};
