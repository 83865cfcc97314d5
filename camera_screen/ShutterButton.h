#pragma once
// The shutter: a white ring around a round centre. It holds the current shooting-mode number and
// reports presses to its owner.

#include "camera_screen/ShutterButtonDelegate.h"
#include "platform/ui/View.h"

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
    // Stops a running self-timer countdown.
    void cancelTimer();

    void layoutSubviews() override;
};
