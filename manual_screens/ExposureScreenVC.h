#pragma once
// The exposure-bias screen over the preview: the first screen the camera controller shows. A
// vertical bias ruler on the left that the user drags anywhere on the screen (with fine
// adjustment, a snap at 0 EV, rubber-band ends and flicks), the bias value beside the column's
// mark, the metering-offset bar at the top, and off a notched phone four buttons of its own (on a
// notched phone the control strip carries them). A tap meters at a point, a pinch zooms and a long
// press resets the bias.

#include "manual_screens/ExposureScreenVCDelegate.h"
#include "manual_screens/ManualScreenVC.h"
#include "preview/HistogramDisplay.h"
#include "platform/capture/ExposureMode.h"

namespace imaging {
class Image;
}
class AdjuterBar;
class BiasRulerBar;
class TapToFocusLayer;

class ExposureScreenVC : public ManualScreenVC, public HistogramDisplayDelegate {
public:
    ExposureScreenVC(bool isNotchPhone, bool animateBarsIn_);
    ~ExposureScreenVC() override;

    // ---- Device state ----
    // The controls follow the camera's exposure mode. Main queue.
    void updateControls(capture::ExposureMode mode);
    void updateISOLabel(float iso);
    // Seconds.
    void updateDurationLabel(double duration);
    // Re-reads the limits, the bias, the offset and the mode from the camera.
    void updateFromDevice(bool animated);
    // The offset bar's fill for an offset in EV (−8 ... 8 across the bar).
    void updateOffsetIndicator(float offset, bool willAnimate);
    // The offset fill, 2 points high, from 3 points beside the centre `centre` to `position`
    // (points along the bar). A position within the 3-point gap leaves no fill.
    void setOffsetFillFrame(double position, double centre);
    // The ruler moved: the bias, the labels and (while listening) the device. `y` is the ruler's
    // centre (its presentation while a flick glides).
    void rulerPositionChanged(std::optional<double> y = std::nullopt);
    // Ruler position of the current bias scale.
    double positionForBias(double bias) const;
    double columnHeight() const;

    // ---- Movements ----
    // Back to 0 EV (the router's reset); the column hides after.
    void resetBias(bool withFeedback);
    // The watch crown: a delta of 1 moves the ruler 140 points up.
    void adjustBias(double crownDelta);
    // The camera switch: gestures end, the tap marks fade; optionally the clipping preview closes.
    void cancelAdjustment(bool closingOverlay);
    void moveBiasAdjusterIn();
    // Hides the bias column (0.3 s) unless a finger is on the ruler or it is already hidden.
    void moveBiasAdjusterOut();
    // The bracket's metering points go at once, or fade out in 0.15 s (the kept exposures with them).
    void removeTapToExposeLayers();
    void fadeOutTapToExposeLayers();

    // ---- Buttons, histogram and clipping aid ----
    void previewScreenButtonPressed(PreviewButtonType type) override;
    void showHistogram();
    void hideHistogram();
    // The display's side: the owner's feed held while the display switches its kind, and the kind
    // remembered for the next appearance, with or without an owner.
    void pauseHistogramTimer() override;
    void resumeHistogramTimer() override;
    void histogramTypeChanged(int type) override;
    void showHighlightAlert();
    void hideHighlightAlert();
    // Before the screen is taken away: the clipping preview and the histogram feed go, what is
    // remembered stays, a flick in flight stops. Runs once; leaving the parent runs it too.
    void prepareForRemoval();
    // "1/60", "1/8K", "1/2.0" (the locale's separator), "2.0"; empty for a duration that is not
    // a positive number.
    static std::string formattedDuration(double seconds);
    // The tip that a tap switches the histogram's kind, once, two days after the first launch.
    void showHistogramTipIfDue();

    // ---- Gesture and animation delegate ----
    // No gesture of the screen runs with another; a tap never meters on or around the screen's
    // buttons (or, on a notched phone, while a pan runs).
    bool gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) override;
    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer& recognizer, ui::GestureRecognizer& other) override;
    void animationDidStart(const layers::Animation& animation) override;
    // Removes the faded bracket points ("topToExpososeIconsRemoval").
    void animationDidStop(const layers::Animation& animation, bool finished) override;

    void loadView() override;
    void viewDidLoad() override;
    // Turned upright for the interface orientation when shown; while the interface turns, taps
    // wait, the bracket points fade and the histogram stays centred.
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void viewDidLayoutSubviews() override;
    // A new text size sets the fonts and positions again and rewrites the texts; the unit label
    // draws again when the contrast changes.
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

    // ---- State the camera controller reads and sets ----
    float exposureBias() const { return exposureBias_; }
    void setExposureBias(float value) { exposureBias_ = value; }
    float exposureOffset() const { return exposureOffset_; }
    void setExposureOffset(float value) { exposureOffset_ = value; }
    const std::optional<capture::ExposureMode>& exposureMode() const { return exposureMode_; }
    bool listenToScroll() const { return listenToScroll_; }
    void setListenToScroll(bool value) { listenToScroll_ = value; }
    bool histogramVisible() const { return histogramVisible_; }
    const std::shared_ptr<ui::View>& adjusterContainerView() const { return adjusterContainerView_; }
    const std::shared_ptr<BiasRulerBar>& adjusterView() const { return adjusterView_; }
    const std::shared_ptr<AdjuterBar>& adjusterBarContainerView2() const { return adjusterBarContainerView2_; }
    double adjusterBar2Width() const { return adjusterBar2Width_; }
    void setAdjusterBar2Width(double value) { adjusterBar2Width_ = value; }
    const std::shared_ptr<layers::Layer>& indicatorFill2Layer() const { return indicatorFill2Layer_; }
    const std::shared_ptr<PreviewScreenButton>& isoDurationButton() const { return isoDurationButton_; }
    const std::shared_ptr<layers::TextLayer>& preLabel() const { return preLabel_; }
    const std::shared_ptr<layers::TextLayer>& mainLabel() const { return mainLabel_; }
    const std::shared_ptr<layers::TextLayer>& postLabel() const { return postLabel_; }
    const gfx::TextAttributes& mainLabelAttributes() const { return mainLabelAttributes_; }
    const std::shared_ptr<PreviewScreenButton>& lockUnlockButton() const { return lockUnlockButton_; }
    const std::shared_ptr<PreviewScreenButton>& highlightAlertButton() const { return highlightAlertButton_; }
    const std::shared_ptr<PreviewScreenButton>& histogramButton() const { return histogramButton_; }
    bool shouldDisplayHighlightAlertButton() const { return shouldDisplayHighlightAlertButton_; }
    void setShouldDisplayHighlightAlertButton(bool value) { shouldDisplayHighlightAlertButton_ = value; }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGesture() const { return panGesture_; }
    const std::shared_ptr<ui::PinchGestureRecognizer>& pinchGesture() const { return pinchGesture_; }
    const std::optional<std::vector<std::shared_ptr<TapToFocusLayer>>>& tapToExposeLayers() const { return tapToExposeLayers_; }
    std::shared_ptr<ui::Label> zoomLabel() const { return zoomPinch_.label(); }
    const std::shared_ptr<HistogramDisplay>& histogramView() const { return histogramView_; }
    void setHistogramView(std::shared_ptr<HistogramDisplay> value) { histogramView_ = std::move(value); }
    const std::optional<float>& isoLabelValue() const { return isoLabelValue_; }
    const std::optional<double>& durationLabelValue() const { return durationLabelValue_; }
    const std::weak_ptr<ExposureScreenVCDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<ExposureScreenVCDelegate> value) { delegate_ = std::move(value); }

    // ---- What the camera controller has the screen do ----
    // The lock and clipping buttons shown with their touches or hidden without them (on a notched
    // phone the control strip carries them instead).
    void setLockButtonAvailable(bool available);
    void setHighlightAlertButtonAvailable(bool available);
    // The exposure reset: the bias ruler glides back to the column's middle (0.2 s), then the
    // column hides if the screen is still shown.
    void recentreBiasRuler();
    // The offset bar's width as laid out now.
    double offsetBarWidth() const;
    // The histogram takes this frame (none clears its curves).
    void showHistogramFrame(std::shared_ptr<imaging::Image> frame);

protected:
    std::vector<std::shared_ptr<ui::GestureRecognizer>> adjustingGestures() const override;
    void willTurn() override { fadeOutTapToExposeLayers(); }
    void turnAlongside(bool quarterTurn) override;
    // After a turn: the ruler, the offset fill and the histogram where the device and the new
    // bounds put them.
    void finishTurn() override;
    void adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) override;
    void prepareForLeaving() override { prepareForRemoval(); }
    // After the quick guide the camera settles the lock and clipping buttons again.
    bool settlesControlsAfterGuide() const override { return true; }
    void controlsBackAfterGuide() override;
    std::vector<std::shared_ptr<ui::View>> onboardingButtons() const override;

private:
    void setRulerY(double y);
    void panGestureDetected(ui::PanGestureRecognizer& pan);
    void rulerPanBegan(ui::PanGestureRecognizer& pan);
    void rulerPanChanged(ui::PanGestureRecognizer& pan);
    void rulerPanEnded(ui::PanGestureRecognizer& pan);
    void finishDrag();
    void swipingEnded();
    void longPressDetected(ui::LongPressGestureRecognizer& press);
    void pinchDetected(ui::PinchGestureRecognizer& pinch);
    void tapToExposeTapped(ui::TapGestureRecognizer& tap);
    void placeBracketPoints(gfx::Point tap);
    // The first point whose frame holds the location, or null.
    std::shared_ptr<TapToFocusLayer> pointAt(gfx::Point location) const;
    void pointPanBegan(ui::PanGestureRecognizer& pan);
    void pointPanChanged(ui::PanGestureRecognizer& pan);
    void pointPanEnded();
    void meterAtPoint(TapToFocusLayer& point);
    // The tap-to-expose point in the frame the controller works in.
    gfx::Point mappedPoint(gfx::Point point) const;
    void showResetPulse(gfx::Point point);
    void restoreHighlightAlert();
    // The histogram left open on the last visit, back in the kind it showed.
    void restoreHistogram();
    // The state the bars appear from: the bias column shrunk and clear, and when the bars animate
    // in, the offset bar raised and clear and the buttons shrunk.
    void prepareBarsForAppearance();
    // The buttons shown; the bars and the histogram spring in unless this is the first, plain
    // appearance. An animated appearance offers the screen as a voice shortcut.
    void showBarsAnimated();
    void setStripHighlight(PreviewButtonType type, bool highlighted);
    void setButtonHighlight(const std::shared_ptr<PreviewScreenButton>& button, bool highlighted);
    // The fixed colours and strokes of the three value attributes.
    void applyTextStyle();
    // The ISO-and-duration button's value and unit texts: the screen's own colours on the button's
    // plain background; on its lit (orange) background in custom exposure, where orange text would
    // not read, dark ink.
    gfx::TextAttributes readOutValueAttributes() const;
    gfx::TextAttributes readOutUnitAttributes() const;
    // The button's four texts again in those attributes.
    void applyReadOutAttributes();
    // Fonts and text positions for the preferred text size (larger above extra large).
    void applyTextSize();
    bool removalPrepared_ = false;
    bool isSnapping_ = false;
    int snappedScrollTimerCounter_ = 0;
    gfx::Point lastPanGestureTranslation_;
    // The kind of the pan in progress, fixed when it begins.
    bool panIsRuler_ = false;
    bool dragLocked_ = false;
    std::shared_ptr<dispatch::Timer> swipeEndedTimer_;
    std::shared_ptr<ui::PropertyAnimator> flickAnimator_;
    bool layoutDone_ = false;

    // ---- State ----
    // Whether the bars animate in when shown.
    bool animateBarsIn_ = false;
    float exposureBias_ = 0;
    float exposureOffset_ = 0;
    // The device's bias limits (read when the screen appears).
    float biasMin_ = -8;
    float biasMax_ = 8;
    // The exposure mode the controls show (none before the first update).
    std::optional<capture::ExposureMode> exposureMode_;
    // True while ruler moves are sent to the device.
    bool listenToScroll_ = false;
    bool isTopBarVisible_ = false;
    bool verticalAdjusterVisible_ = false;
    bool histogramVisible_ = false;
    // The sign shown before the value: "+", "-" or " ".
    std::string preLabelChar_ = " ";
    gfx::TextAttributes preLabelAttributes_;
    gfx::TextAttributes mainLabelAttributes_;
    gfx::TextAttributes postLabelAttributes_;

    // The screen's views: the gesture surface, the bias column with its ruler and the value, the
    // metering-offset bar with its fill.
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::View> adjusterContainerView_;
    std::shared_ptr<BiasRulerBar> adjusterView_;
    std::shared_ptr<layers::Layer> centerAdjusterDot_;
    std::shared_ptr<layers::Layer> labelContainerView_;
    std::shared_ptr<layers::Layer> indicator_;
    std::shared_ptr<layers::TextLayer> preLabel_;
    std::shared_ptr<layers::TextLayer> mainLabel_;
    std::shared_ptr<layers::TextLayer> postLabel_;
    std::shared_ptr<AdjuterBar> adjusterBarContainerView2_;
    double adjusterBar2Width_ = 0;
    std::shared_ptr<layers::Layer> indicatorFill2Layer_;
    // Off a notched phone: the screen's own buttons.
    std::shared_ptr<ui::View> centerStackView_;
    std::shared_ptr<PreviewScreenButton> isoDurationButton_;
    std::shared_ptr<PreviewScreenButton> lockUnlockButton_;
    std::shared_ptr<PreviewScreenButton> highlightAlertButton_;
    std::shared_ptr<PreviewScreenButton> histogramButton_;
    bool shouldDisplayHighlightAlertButton_ = true;
    // Gestures.
    std::shared_ptr<ui::PanGestureRecognizer> panGesture_;
    std::shared_ptr<ui::PinchGestureRecognizer> pinchGesture_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture_;
    // The bracket's metering points: none, or exactly three (bracket slots 1 to 3), from the first
    // tap in the bracket mode until they fade.
    std::optional<std::vector<std::shared_ptr<TapToFocusLayer>>> tapToExposeLayers_;
    // A pan that began on a point moves that point.
    bool isTapToExposePointDragging_ = false;
    // The pinch that zooms the camera, with its read-out.
    ZoomPinch zoomPinch_;
    // The live histogram, while shown, and its owner's side (the camera controller's feed).
    std::shared_ptr<HistogramDisplay> histogramView_;
    std::shared_ptr<HistogramDisplayDelegate> histogramDelegate_;
    // The values the ISO-and-duration button's two labels show.
    std::optional<float> isoLabelValue_;
    std::optional<double> durationLabelValue_;

    std::weak_ptr<ExposureScreenVCDelegate> delegate_;
    // The highlight and shadow clipping preview is on. It is remembered under
    // `settings_key::highlightShadowAlertVisible` (by presence) and comes back when a screen next
    // appears.
    bool highlightAlertVisible_ = false;
};
