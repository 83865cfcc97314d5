#pragma once
// The exposure-bias screen over the preview: the first screen the camera controller shows.

#include "camera_screen/PreviewButtonType.h"
#include "manual_screens/ExposureScreenVCDelegate.h"
#include "platform/capture/ExposureMode.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>

class HistogramDisplay;
class HistogramDisplayDelegate;
namespace defaults {
class UserDefaults;
}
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
    // The live histogram, while shown, and its owner's side (the camera controller's feed).
    std::shared_ptr<HistogramDisplay> histogramView;
    std::shared_ptr<HistogramDisplayDelegate> histogramDelegate;
    // Set by the camera controller: brings back the histogram that was open when the screen was
    // last left. Run each time the screen has appeared.
    std::function<void(ExposureScreenVC&)> restoreHistogram;
    void viewDidAppear(bool animated) override;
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

    // ---- Clipping aid ----
    // The camera controller. A screen placed in a controller that serves it takes that controller
    // unless one was given.
    std::weak_ptr<ExposureScreenVCDelegate> delegate;
    std::shared_ptr<defaults::UserDefaults> settings;
    // The highlight and shadow clipping preview is on. It is remembered under
    // "HighlightShadowAlertVisible" (by presence) and comes back when a screen next appears.
    bool highlightAlertVisible = false;
    static constexpr const char* kHighlightAlertKey = "HighlightShadowAlertVisible";
    void showHighlightAlert();
    void hideHighlightAlert();
    // A press of one of the screen's buttons (or the control strip's, forwarded): the clipping
    // button toggles the clipping preview. Other kinds: nothing.
    void previewScreenButtonPressed(PreviewButtonType type);
    // Before the screen is taken away: the clipping preview goes, what is remembered stays. Runs
    // once; leaving the parent runs it too.
    void prepareForRemoval();

    // ---- Quick guide ----
    // The screen's buttons leave while a quick guide explains the screen, and come back.
    void hideButtonsForOnboarding();
    void showButtonsForOnboarding(bool isFinal);

    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    void willMove(const std::shared_ptr<ui::ViewController>& parent) override;
    void didMove(const std::shared_ptr<ui::ViewController>& parent) override;

private:
    void restoreHighlightAlert();
    void setHighlightButtonHighlighted(bool highlighted);
    bool removalPrepared_ = false;
};
