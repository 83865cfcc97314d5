#pragma once
// The shutter: a white ring around a round centre. It holds the current shooting-mode number and
// reports presses to its owner.

#include "camera_screen/ShutterButtonDelegate.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

namespace layers {
class Layer;
class ShapeLayer;
}  // namespace layers

class ShutterButton : public ui::View {
public:
    ShutterButton();
    static std::shared_ptr<ShutterButton> make() { return std::make_shared<ShutterButton>(); }

    std::weak_ptr<ShutterButtonDelegate> delegate;
    // The current shooting mode, 0 to 8.
    int shootingModeNumber = 1;
    bool isShutterButtonPressed = false;
    // triggerShutter() acts only while this is true.
    bool enabled = true;
    // The centre disc and the white ring around it.
    std::shared_ptr<layers::ShapeLayer> centerShapeLayer;
    std::shared_ptr<layers::ShapeLayer> ringShapeLayer;
    std::shared_ptr<layers::Layer> shotModeInfoLayer;
    // Tablets: the dark backing behind the ring.
    std::shared_ptr<layers::Layer> containerForiPad;

    // Tablets: a black backing at alpha 0.4 at the screen's scale, below everything else.
    void setUpContainerForiPad();
    // Takes the shooting mode (0 to 8); the notched phones show it in the notch instead.
    void setShootingMode(int mode, bool animated, bool inNotch);
    // Stops a running self-timer countdown and tells the delegate.
    void cancelTimer();
    // One release of the shutter, as a touch-up performs it; nothing while `enabled` is false.
    // It clears `enabled` (the capture steps set it again), then by the shooting mode: 2, 3 and
    // 4 start the countdown of 5, 10 or 30 seconds, whose end asks the delegate to capture; 0
    // captures and is enabled again at once; 7 dims the centre and captures; every other mode
    // switches touches off, captures and dims the centre. Main queue.
    void triggerShutter();
    // Whether a self-timer countdown is running.
    bool isTimerRunning() const { return timerGeneration_ != 0; }

    void layoutSubviews() override;

private:
    // Identifies the running countdown (0: none), so that a cancelled one's end does nothing.
    std::uint64_t timerGeneration_ = 0;
    std::uint64_t lastTimerGeneration_ = 0;
};
