#pragma once
// The pinch that zooms the camera from the exposure, focus and white-balance screens: twice the pinch's
// relative change is added to the zoom, held between 1 and the format's maximum (at most 10) with
// one light tap at either end, while a large orange read-out ("2.0×") grows in at the screen's
// middle and shrinks away at the end. Main thread.

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"

#include <functional>
#include <memory>

namespace capture {
class Device;
}
namespace ui {
class Label;
class PinchGestureRecognizer;
class View;
}  // namespace ui

class ZoomPinch {
public:
    // What the pinch asks of the camera.
    struct Camera {
        std::function<void()> began;
        std::function<void(double zoomFactor)> setZoomFactor;
        std::function<void()> ended;
        std::shared_ptr<capture::Device> device;
    };

    ZoomPinch();
    ~ZoomPinch();
    ZoomPinch(const ZoomPinch&) = delete;
    ZoomPinch& operator=(const ZoomPinch&) = delete;

    // One report of the recogniser; the read-out goes on `screen`, in `font` and `colour`.
    void update(ui::PinchGestureRecognizer& recognizer, const std::shared_ptr<ui::View>& screen, const Camera& camera,
                const gfx::Font& font, const gfx::Color& colour);

    // The pinch's scale at the last report (1 when a pinch begins).
    double lastScale() const;
    // The read-out while a pinch runs or shrinks away; none otherwise.
    std::shared_ptr<ui::Label> label() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};
