#pragma once
// The ISO-and-duration screen over the preview: the ISO ruler at the left edge and the shutter
// duration ruler at the right, each dragged anywhere in its half of the screen. A ruler's position
// encodes its value on a quartic curve; dragging one makes that value manual and the camera's
// exposure custom, and while the other value stays automatic it follows so that the exposure holds.

#include "manual_screens/IsoDurationScreenVCDelegate.h"
#include "manual_screens/ManualScreenVC.h"
#include "platform/capture/ExposureMode.h"
#include "preview/HistogramDisplay.h"

namespace imaging {
class Image;
}
class AdjuterBar;
class DurationRulerBar;
class HistogramDisplay;
class ISORulerBar;
class RulerBar;

class IsoDurationScreenVC : public ManualScreenVC, public HistogramDisplayDelegate {
public:
    // Laid out for a notched phone (the control strip then carries the toggles) or with buttons
    // of its own; without the argument, as the device is.
    explicit IsoDurationScreenVC(bool isNotchPhone);
    IsoDurationScreenVC();
    ~IsoDurationScreenVC() override;

    // The blocker laid over the rulers while the camera cannot expose by hand: a drag calls the
    // restriction action with the screen's message.
    static constexpr const char* kRestrictionMessage = "Current camera mode does not support manual ISO or manual exposure duration.";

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

    // ---- The histogram's side ----
    // The feed rests while the histogram switches its kind and runs again after it; the kind is
    // remembered for the next visit.
    void pauseHistogramTimer() override;
    void resumeHistogramTimer() override;
    void histogramTypeChanged(int type) override;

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

    // ---- State the camera controller reads and sets ----
    float iso() const { return iso_; }
    void setIso(float value) { iso_ = value; }
    float isoMin() const { return isoMin_; }
    void setIsoMin(float value) { isoMin_ = value; }
    float isoMax() const { return isoMax_; }
    void setIsoMax(float value) { isoMax_ = value; }
    double duration() const { return duration_; }
    void setDuration(double value) { duration_ = value; }
    double durationMin() const { return durationMin_; }
    void setDurationMin(double value) { durationMin_ = value; }
    double durationMax() const { return durationMax_; }
    void setDurationMax(double value) { durationMax_ = value; }
    double autoDuration() const { return autoDuration_; }
    void setAutoDuration(double value) { autoDuration_ = value; }
    void setAutoIso(float value) { autoIso_ = value; }
    bool isISOAuto() const { return isISOAuto_; }
    void setIsISOAuto(bool value) { isISOAuto_ = value; }
    bool isDurationAuto() const { return isDurationAuto_; }
    void setIsDurationAuto(bool value) { isDurationAuto_ = value; }
    bool listenToISOScroll() const { return listenToISOScroll_; }
    void setListenToISOScroll(bool value) { listenToISOScroll_ = value; }
    void setListenToDurationScroll(bool value) { listenToDurationScroll_ = value; }
    bool isLockedForISO() const { return isLockedForISO_; }
    void setIsLockedForISO(bool value) { isLockedForISO_ = value; }
    capture::ExposureMode exposureMode() const { return exposureMode_; }
    const std::shared_ptr<ui::View>& adjusterContainerView1() const { return adjusterContainerView1_; }
    const std::shared_ptr<ISORulerBar>& adjusterView1() const { return adjusterView1_; }
    const std::shared_ptr<ui::View>& adjusterContainerView2() const { return adjusterContainerView2_; }
    const std::shared_ptr<DurationRulerBar>& adjusterView2() const { return adjusterView2_; }
    const std::shared_ptr<layers::TextLayer>& mainLabel1() const { return mainLabel1_; }
    const std::shared_ptr<layers::TextLayer>& mainLabel2() const { return mainLabel2_; }
    const std::shared_ptr<layers::TextLayer>& postLabel2() const { return postLabel2_; }
    const gfx::TextAttributes& mainLabel1Attributes() const { return mainLabel1Attributes_; }
    const gfx::TextAttributes& postLabel1Attributes() const { return postLabel1Attributes_; }
    const gfx::TextAttributes& mainLabel2Attributes() const { return mainLabel2Attributes_; }
    const std::shared_ptr<AdjuterBar>& horizontalBarContainerView() const { return horizontalBarContainerView_; }
    const std::shared_ptr<layers::Layer>& indicatorFill2Layer() const { return indicatorFill2Layer_; }
    const std::shared_ptr<HistogramDisplay>& histogramView() const { return histogramView_; }
    void setHistogramView(std::shared_ptr<HistogramDisplay> value) { histogramView_ = std::move(value); }
    const std::shared_ptr<ui::PanGestureRecognizer>& isoPanGesture() const { return isoPanGesture_; }
    const std::shared_ptr<ui::PanGestureRecognizer>& durationPanGesture() const { return durationPanGesture_; }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& isoLongPressGesture() const { return isoLongPressGesture_; }
    const std::shared_ptr<ui::LongPressGestureRecognizer>& durationLongPressGesture() const { return durationLongPressGesture_; }
    const std::shared_ptr<PreviewScreenButton>& isoAutoLockButton() const { return isoAutoLockButton_; }
    const std::shared_ptr<PreviewScreenButton>& durationAutoLockButton() const { return durationAutoLockButton_; }
    const std::shared_ptr<PreviewScreenButton>& allAutoButton() const { return allAutoButton_; }
    const std::weak_ptr<IsoDurationScreenVCDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<IsoDurationScreenVCDelegate> value) { delegate_ = std::move(value); }

    // ---- What the camera controller has the screen do ----
    // The ISO and duration rulers take drags only where the camera sets a custom exposure.
    void setRulerDragsEnabled(bool enabled);
    // The ISO and duration lock buttons follow custom exposure; the all-auto button is only ever
    // shown by it (on a notched phone the control strip carries them instead).
    void setLockButtonsAvailable(bool custom);
    // The rulers' column height and the offset bar's width, as laid out now.
    double rulerColumnHeight() const;
    double offsetBarWidth() const;
    // The histogram takes this frame (none clears its curves).
    void showHistogramFrame(std::shared_ptr<imaging::Image> frame);

protected:
    const char* restrictionMessage() const override { return kRestrictionMessage; }
    void turnAlongside(bool quarterTurn) override;
    void finishTurn() override;
    void adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) override;
    void prepareForLeaving() override { prepareForRemoval(false); }
    // After the quick guide the camera settles the rulers and toggles again.
    bool settlesControlsAfterGuide() const override { return true; }
    void controlsBackAfterGuide() override;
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

    // ---- State ----
    float iso_ = 100;
    float isoMin_ = 0;
    float isoMax_ = 0;
    // Seconds.
    double duration_ = 1.0 / 60;
    double durationMin_ = 0;
    double durationMax_ = 0;
    // The references that the automatic value follows from (they run on past the limits).
    float autoIso_ = 100;
    double autoDuration_ = 1.0 / 60;
    bool isISOAuto_ = true;
    bool isDurationAuto_ = true;
    bool listenToISOScroll_ = false;
    bool listenToDurationScroll_ = false;
    bool isLockedForISO_ = false;
    bool isLockedForDuration_ = false;
    // The exposure mode the controls show.
    capture::ExposureMode exposureMode_ = capture::ExposureMode::continuousAutoExposure;

    // The halves that take the pans, the columns with their rulers and read-outs, the top bar.
    std::shared_ptr<ui::View> leftContainerView_;
    std::shared_ptr<ui::View> rightContainerView_;
    std::shared_ptr<ui::View> adjusterContainerView1_;
    std::shared_ptr<ISORulerBar> adjusterView1_;
    std::shared_ptr<ui::View> adjusterContainerView2_;
    std::shared_ptr<DurationRulerBar> adjusterView2_;
    std::shared_ptr<layers::Layer> indicator1_;
    std::shared_ptr<layers::Layer> indicator2_;
    std::shared_ptr<layers::Layer> labelContainerView1_;
    std::shared_ptr<layers::Layer> labelContainerView2_;
    std::shared_ptr<layers::TextLayer> mainLabel1_;
    std::shared_ptr<layers::TextLayer> postLabel1_;
    std::shared_ptr<layers::TextLayer> mainLabel2_;
    std::shared_ptr<layers::TextLayer> postLabel2_;
    gfx::TextAttributes mainLabel1Attributes_;
    gfx::TextAttributes postLabel1Attributes_;
    gfx::TextAttributes mainLabel2Attributes_;
    gfx::TextAttributes postLabel2Attributes_;
    std::shared_ptr<AdjuterBar> horizontalBarContainerView_;
    std::shared_ptr<layers::Layer> indicatorFill2Layer_;
    std::shared_ptr<HistogramDisplay> histogramView_;
    // Gestures and (off a notched phone) the auto and lock toggles.
    std::shared_ptr<ui::PanGestureRecognizer> isoPanGesture_;
    std::shared_ptr<ui::PanGestureRecognizer> durationPanGesture_;
    std::shared_ptr<ui::TapGestureRecognizer> mainTapGesture_;
    std::shared_ptr<ui::LongPressGestureRecognizer> isoLongPressGesture_;
    std::shared_ptr<ui::LongPressGestureRecognizer> durationLongPressGesture_;
    std::shared_ptr<PreviewScreenButton> isoAutoLockButton_;
    std::shared_ptr<PreviewScreenButton> durationAutoLockButton_;
    std::shared_ptr<PreviewScreenButton> allAutoButton_;

    std::weak_ptr<IsoDurationScreenVCDelegate> delegate_;
    bool isHighlightAlertVisible_ = false;
};
