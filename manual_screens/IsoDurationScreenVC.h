#pragma once
// The ISO-and-duration screen over the preview.

#include "manual_screens/IsoDurationScreenVCDelegate.h"
#include "platform/capture/ExposureMode.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>
#include <optional>

class HistogramDisplay;
namespace defaults {
class UserDefaults;
}
namespace layers {
class Layer;
}
namespace ui {
class Button;
class Label;
class PanGestureRecognizer;
}  // namespace ui

class IsoDurationScreenVC : public ui::ViewController {
public:
    IsoDurationScreenVC();

    bool canTakeStatusUpdates = true;
    float iso = 0;
    float isoMin = 0;
    float isoMax = 0;
    // Seconds.
    double duration = 0;
    double durationMin = 0;
    double durationMax = 0;
    // The exposure mode the controls show.
    capture::ExposureMode exposureMode = capture::ExposureMode::continuousAutoExposure;
    // The rulers' container (its height is the rulers' height), the ISO ruler and the duration
    // ruler, which move by their layers' positions.
    std::shared_ptr<ui::View> adjusterContainerView1;
    std::shared_ptr<ui::View> adjusterView1;
    std::shared_ptr<ui::View> adjusterView2;
    // The exposure-offset bar (its width spans -8...8 EV) and its fill.
    std::shared_ptr<ui::View> horizontalBarContainerView;
    std::shared_ptr<layers::Layer> indicatorFill2Layer;
    // The ISO and the duration values.
    std::shared_ptr<ui::Label> mainLabel1;
    std::shared_ptr<ui::Label> mainLabel2;
    // The live histogram, while shown.
    std::shared_ptr<HistogramDisplay> histogramView;
    // The rulers' pans, the auto and lock buttons (off a notched phone), and the blocker laid
    // over the rulers while the camera cannot expose by hand.
    std::shared_ptr<ui::PanGestureRecognizer> isoPanGesture;
    std::shared_ptr<ui::PanGestureRecognizer> durationPanGesture;
    std::shared_ptr<ui::Button> isoAutoLockButton;
    std::shared_ptr<ui::Button> durationAutoLockButton;
    std::shared_ptr<ui::Button> allAutoButton;
    std::shared_ptr<ui::PanGestureRecognizer> adjusterRestrictPanGesture;
    // A drag on the blocked rulers calls restrictionAction with the screen's message.
    std::function<void(const std::string& message)> restrictionAction;
    static constexpr const char* kRestrictionMessage = "Current camera mode does not support manual ISO or manual exposure duration.";

    // The controls follow the camera's exposure mode. Main queue.
    void updateControls(capture::ExposureMode mode);
    // The y of the ISO ruler's (duration ruler's) position; x stays. Used inside an animation
    // block.
    void setISOAdjusterPosition(double y);
    void setDurationAdjusterPosition(double y);
    // The end of a ruler's move: nothing unless the screen is in a window; with `updateLabel`
    // true the value label is rewritten, with `haptic` true a selection tick plays.
    void finishISOAdjusterMove(std::optional<bool> updateLabel, bool haptic, float isoValue);
    void finishDurationAdjusterMove(std::optional<bool> updateLabel, bool haptic, double durationValue);
    // As the exposure-bias screen's offset fill.
    void layoutOffsetFill(double end, double centre);
    // With true, lays the blocking pan over the screen (once). Main queue.
    void adjusterRestrictionPop(bool byadding);

    // ---- Clipping aid ----
    // The camera controller. A screen placed in a controller that serves it takes that controller
    // unless one was given.
    std::weak_ptr<IsoDurationScreenVCDelegate> delegate;
    std::shared_ptr<defaults::UserDefaults> settings;
    // The clipping preview is on: brought back when the screen appears with
    // "HighlightShadowAlertVisible" present (the exposure-bias screen's switch writes it).
    bool isHighlightAlertVisible = false;
    static constexpr const char* kHighlightAlertKey = "HighlightShadowAlertVisible";
    // Before the screen is taken away: the clipping preview goes, the key stays. Runs once;
    // leaving the parent runs it too.
    void prepareForRemoval(bool animated);
    // Ends an adjustment; with `closingOverlay` the clipping preview goes as well (the key stays).
    void cancelAdjustment(bool closingOverlay);

    // ---- Quick guide ----
    // The screen's buttons leave while a quick guide explains the screen, and come back.
    void hideButtonsForOnboarding();
    void showButtonsForOnboarding(bool isFinal);

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void willMove(const std::shared_ptr<ui::ViewController>& parent) override;
    void didMove(const std::shared_ptr<ui::ViewController>& parent) override;

private:
    bool removalPrepared_ = false;
};
