#pragma once
// The exposure-bias screen over the preview: the first screen the camera controller shows.

#include "platform/capture/ExposureMode.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>

class HistogramDisplay;
namespace layers {
class Layer;
}
namespace ui {
class Button;
}

class ExposureScreenVC : public ui::ViewController {
public:
    ExposureScreenVC(bool isNotchPhone, bool animateBarsIn);

    // Laid out for a notched phone; whether the bars animate in when shown.
    bool isNotchPhone = false;
    bool animateBarsIn = false;
    // False while the camera is being reconfigured.
    bool canTakeStatusUpdates = true;
    float exposureBias = 0;
    float exposureOffset = 0;
    // The exposure mode the controls show.
    capture::ExposureMode exposureMode = capture::ExposureMode::continuousAutoExposure;
    // The bar of the exposure offset: its container (whose width spans -8...8 EV), the width last
    // taken from it, and the fill from the bar's centre to the offset.
    std::shared_ptr<ui::View> adjusterBarContainerView2;
    double adjusterBar2Width = 0;
    std::shared_ptr<layers::Layer> indicatorFill2Layer;
    // The values the ISO-and-duration button's two labels show.
    std::optional<float> isoLabelValue;
    std::optional<double> durationLabelValue;
    // The bias ruler in its container; it moves by its layer's position, and bias 0 is at half
    // the container's height.
    std::shared_ptr<ui::View> adjusterContainerView;
    std::shared_ptr<ui::View> adjusterView;
    // The live histogram, while shown.
    std::shared_ptr<HistogramDisplay> histogramView;
    // The exposure lock button and the highlight and shadow clipping button (off a notched
    // phone; there the control strip carries them), and whether the clipping button is offered.
    std::shared_ptr<ui::Button> lockUnlockButton;
    std::shared_ptr<ui::Button> highlightAlertButton;
    bool shouldDisplayHighlightAlertButton = true;

    // Removes the marks of a tap to expose.
    void removeTapToExposeLayers();
    // The controls follow the camera's exposure mode. Main queue.
    void updateControls(capture::ExposureMode mode);
    void updateISOLabel(float iso);
    // Seconds.
    void updateDurationLabel(double duration);
    // The offset fill, 2 points high, from 3 points beside the centre `centre` to the end `end`
    // (points along the bar). An end within the 3-point gap leaves no fill. Used inside an
    // animation block.
    void layoutOffsetFill(double end, double centre);
    // Hides the bias ruler (0.3 s), unless it is already hidden. Main queue.
    void moveBiasAdjusterOut();
};
