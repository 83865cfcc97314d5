#pragma once
// The ISO-and-duration screen over the preview: the ISO ruler at the left edge and the shutter
// duration ruler at the right, each dragged anywhere in its half of the screen. A ruler's position
// encodes its value on a quartic curve; dragging one makes that value manual and the camera's
// exposure custom, and while the other value stays automatic it follows so that the exposure holds.

#include "manual_screens/IsoDurationScreenVCDelegate.h"
#include "manual_screens/ManualScreenVC.h"
#include "platform/capture/ExposureMode.h"

class AdjuterBar;
class DurationRulerBar;
class HistogramDisplay;
class ISORulerBar;
class RulerBar;
namespace dispatch {
class Timer;
}
namespace layers {
class Layer;
}
namespace ui {
class LongPressGestureRecognizer;
class TapGestureRecognizer;
}  // namespace ui

class IsoDurationScreenVC : public ManualScreenVC {
public:
    // Laid out for a notched phone (the control strip then carries the toggles) or with buttons
    // of its own; without the argument, as the device is.
    explicit IsoDurationScreenVC(bool isNotchPhone);
    IsoDurationScreenVC();
    ~IsoDurationScreenVC() override;

    float iso = 100;
    float isoMin = 0;
    float isoMax = 0;
    // Seconds.
    double duration = 1.0 / 60;
    double durationMin = 0;
    double durationMax = 0;
    // The references that the automatic value follows from (they run on past the limits).
    float autoIso = 100;
    double autoDuration = 1.0 / 60;
    bool isISOAuto = true;
    bool isDurationAuto = true;
    bool listenToISOScroll = false;
    bool listenToDurationScroll = false;
    bool isLockedForISO = false;
    bool isLockedForDuration = false;
    // The exposure mode the controls show.
    capture::ExposureMode exposureMode = capture::ExposureMode::continuousAutoExposure;

    // The halves that take the pans, the columns with their rulers and read-outs, the top bar.
    std::shared_ptr<ui::View> leftContainerView;
    std::shared_ptr<ui::View> rightContainerView;
    std::shared_ptr<ui::View> adjusterContainerView1;
    std::shared_ptr<ISORulerBar> adjusterView1;
    std::shared_ptr<ui::View> adjusterContainerView2;
    std::shared_ptr<DurationRulerBar> adjusterView2;
    std::shared_ptr<layers::Layer> indicator1;
    std::shared_ptr<layers::Layer> indicator2;
    std::shared_ptr<layers::Layer> labelContainerView1;
    std::shared_ptr<layers::Layer> labelContainerView2;
    std::shared_ptr<layers::TextLayer> mainLabel1;
    std::shared_ptr<layers::TextLayer> postLabel1;
    std::shared_ptr<layers::TextLayer> mainLabel2;
    std::shared_ptr<layers::TextLayer> postLabel2;
    gfx::TextAttributes mainLabel1Attributes;
    gfx::TextAttributes postLabel1Attributes;
    gfx::TextAttributes mainLabel2Attributes;
    gfx::TextAttributes postLabel2Attributes;
    std::shared_ptr<AdjuterBar> horizontalBarContainerView;
    std::shared_ptr<layers::Layer> indicatorFill2Layer;
    std::shared_ptr<HistogramDisplay> histogramView;
    // Gestures and (off a notched phone) the auto and lock toggles.
    std::shared_ptr<ui::PanGestureRecognizer> isoPanGesture;
    std::shared_ptr<ui::PanGestureRecognizer> durationPanGesture;
    std::shared_ptr<ui::TapGestureRecognizer> mainTapGesture;
    std::shared_ptr<ui::LongPressGestureRecognizer> isoLongPressGesture;
    std::shared_ptr<ui::LongPressGestureRecognizer> durationLongPressGesture;
    std::shared_ptr<PreviewScreenButton> isoAutoLockButton;
    std::shared_ptr<PreviewScreenButton> durationAutoLockButton;
    std::shared_ptr<PreviewScreenButton> allAutoButton;
    // The blocker laid over the rulers while the camera cannot expose by hand: a drag calls the
    // restriction action with the screen's message.
    static constexpr const char* kRestrictionMessage = "Current camera mode does not support manual ISO or manual exposure duration.";

    std::weak_ptr<IsoDurationScreenVCDelegate> delegate;
    bool isHighlightAlertVisible = false;

    // ---- Device state ----
    // Ranges and values from the camera; both rulers move there.
    void updateFromDevice(bool animated);
    // The controls follow the camera's exposure mode. Main queue.
    void updateControls(capture::ExposureMode mode);
    // The camera controller's reports: the ruler's y (its x stays), used inside an animation.
    void moveIsoRuler(double y);
    void moveDurationRuler(double y);
    // Completions of ruler moves: only while the screen is shown; the label shows the value and/or
    // a selection tick plays.
    void isoRulerMoveFinished(bool showValue, bool haptic, float isoValue);
    void durationRulerMoveFinished(bool showValue, bool haptic, double durationValue);
    // The position handlers: the value from the ruler's centre (`y`, or its model position), the
    // compensation, the label and (while listening) the device.
    void isoRulerPositionChanged(std::optional<double> y = std::nullopt);
    void durationRulerPositionChanged(std::optional<double> y = std::nullopt);
    double columnHeight() const;
    // The offset fill, as on the exposure-bias screen.
    void setOffsetFillFrame(double position, double centre);
    // "1/60", "1/2.0", "1/4k", "2.0"; empty for a duration that is not a positive number.
    static std::string durationLabelText(double seconds);

    // ---- Controls ----
    void previewScreenButtonPressed(PreviewButtonType type) override;
    // The watch crown drives the duration ruler (making the duration manual first).
    void adjustDuration(double crownDelta);
    // With true, lays the blocking pan over the screen (once); with false takes it away.
    using ManualScreenVC::adjusterRestrictionPop;
    // Ends an adjustment; with `closingOverlay` the clipping preview goes as well (the key stays).
    void cancelAdjustment(bool closingOverlay);
    // Before the screen is taken away. Runs once; leaving the parent runs it too.
    void prepareForRemoval(bool animated);

    // ---- Gesture rules ----
    // A tap meters only away from the row of toggles; the ISO long press begins only in the left
    // half, the duration one only in the right.
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    // Touches on the histogram are its own (a tap switches its kind).
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    // The screen's gestures run together.
    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;

    // The start of the entry animation: the top bar 8 points up and clear, the columns at 0.8 and
    // clear, the toggles at 0.01.
    void prepareBarsForAppearance();
    // Its end: all back in place.
    void showBars();

    void loadView() override;
    void viewDidLoad() override;
    // Turned upright for the interface orientation when shown; while the interface turns, taps
    // wait and the histogram stays centred.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    // The values' and units' fonts follow the text size.
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

protected:
    const char* restrictionMessage() const override { return kRestrictionMessage; }
    void turnAlongside(bool quarterTurn) override;
    void finishTurn() override;
    void adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) override;
    void prepareForLeaving() override { prepareForRemoval(false); }
    std::vector<std::shared_ptr<ui::View>> onboardingButtons() const override;

private:
    void panDetected(ui::PanGestureRecognizer& pan, bool isoSide);
    void panBegan(ui::PanGestureRecognizer& pan, bool isoSide);
    void panChanged(ui::PanGestureRecognizer& pan, bool isoSide);
    void panEnded(ui::PanGestureRecognizer& pan, bool isoSide);
    void endListening(bool isoSide);
    void longPressDetected(ui::LongPressGestureRecognizer& press, bool isoSide);
    void tapDetected(ui::TapGestureRecognizer& tap);
    void showAdjustingState(bool isoSide);
    void setToggle(const std::shared_ptr<PreviewScreenButton>& button, int stripSlot, PreviewButtonType kind, int stripRaw);
    void rebuildLabels();
    void applyTextSize();
    void donateExposureScreenActivity();
    void seedReferences();
    void setRulerY(bool isoSide, double y);
    bool removalPrepared_ = false;
    bool layoutDone_ = false;
    gfx::Point lastISOPanGestureTranslation_;
    gfx::Point lastDurationPanGestureTranslation_;
    std::shared_ptr<dispatch::Timer> swipeEndedISOTimer_;
    std::shared_ptr<dispatch::Timer> swipeEndedDurationTimer_;
    std::shared_ptr<ui::PropertyAnimator> isoFlick_;
    std::shared_ptr<ui::PropertyAnimator> durationFlick_;
};
