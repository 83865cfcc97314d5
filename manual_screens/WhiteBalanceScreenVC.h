#pragma once
// The manual white-balance screen over the preview: the colour temperature on a vertical ruler
// (2000...10000 K) and the tint on a horizontal one (+150 at the left end ... -150 at the right,
// shown r25 / g30), five presets in a turned picker, a lock toggle, the gray-card screen and a live
// histogram (on a notched phone those buttons live in the control strip); long press resets to
// automatic white balance, pinch zooms.
//
// Each ruler is the one source of its value: an observation of its layer's position turns every
// position into the value, the label and, while listenToScroll is set (a drag, a flick or a crown
// step), a device call. Device reports move the rulers with listenToScroll clear. Main queue.

#include "camera_screen/PreviewScreenButton.h"
#include "manual_screens/ManualWBScreenVC.h"
#include "manual_screens/ManualWBScreenVCDelegate.h"
#include "manual_screens/ManualScreenVC.h"
#include "manual_screens/WhiteBalanceScreenVCDelegate.h"
#include "manual_screens/ZoomPinch.h"
#include "platform/capture/WhiteBalanceMode.h"
#include "platform/foundation/ObserverToken.h"
#include "platform/ui/PickerView.h"
#include "preview/HistogramDisplay.h"

#include <array>

namespace ui {
class LayoutConstraint;
}  // namespace ui
class TemperatureRulerBar;
class TintRulerBar;

class WhiteBalanceScreenVC : public ManualScreenVC,
                             public HistogramDisplayDelegate,
                             public ManualWBScreenVCDelegate,
                             public ui::PickerViewDataSource,
                             public ui::PickerViewDelegate {
public:
    // No behaviour reads the screen's preset field; the stored preset number is the picker row.
    enum class WhiteBalancePreset { none = 0, tungstenButton, flourescentButton, daylightButton, cloudyButton, shadeButton };
    static std::optional<WhiteBalancePreset> presetFromRaw(int raw);
    // The picker's rows: tungsten, fluorescent, daylight, cloudy, shade.
    static constexpr std::array<float, 5> kPresetTemperatures{3200, 4000, 5200, 6000, 7000};
    // The row the preset button opens on for a temperature.
    static int presetRow(float temperature);

    explicit WhiteBalanceScreenVC(bool isNotchPhone = false);
    ~WhiteBalanceScreenVC() override;

    // While the camera cannot take custom gains: a drag explains why (the restriction action, which
    // the camera controller sets, shows the notice) instead of moving the rulers.
    static constexpr const char* kRestrictionMessage = "Current camera mode does not support manual white balance.";

    // ---- Rulers ----
    // Temperature for a ruler centre y in a container of height h, tint for a centre x in a
    // container of width w, and back.
    static float temperature(double y, double h);
    static float tintValue(double x, double w);
    static double temperatureCentre(float temperature, double h);
    static double tintCentre(float tint_, double w);
    // Stores the values and moves both rulers to them, in 0.2 s when animated; a confirmed
    // animated move shows the temperature and ticks once it has landed.
    void setAdjusterPositions(bool animated, bool confirmation, float temperature, float tintValue);
    void updateFromDevice(bool animated);
    void adjustTemperature(double crownDelta);
    void panGestureDetected(ui::PanGestureRecognizer& recognizer);
    void temperatureRulerMoved(const layers::Layer& layer);
    void tintRulerMoved(const layers::Layer& layer);

    // ---- Buttons, presets, lock and reset ----
    void previewScreenButtonPressed(PreviewButtonType type) override;
    void updateControls(capture::WhiteBalanceMode mode);
    using ManualScreenVC::adjusterRestrictionPop;
    void openPresetPicker();
    void restorePresetPicker(int row);
    void closePresetPicker();
    void longPressGestureDetected(ui::LongPressGestureRecognizer& recognizer);
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    double widthForComponent(ui::PickerView& picker, int component) override;
    double rowHeightForComponent(ui::PickerView& picker, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         const std::shared_ptr<ui::View>& reusing) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

    // ---- Histogram, gray card and zoom ----
    void pauseHistogramTimer() override;
    void resumeHistogramTimer() override;
    void histogramTypeChanged(int type) override;
    void manualWBScreenDidSet() override;
    void manualWBScreenWillClose() override;
    void manualWBScreenDidCancel() override;
    // The gray card's standard close, from the screen after Set, the camera switch or a request.
    void closeManualWBScreen();
    void pinchGestureDetected(ui::PinchGestureRecognizer& recognizer);

    // ---- Life cycle ----
    // Before the screen is taken away; `animated` chooses whether the gray-card button shrinks
    // with the other controls. Safe to run twice.
    void prepareForRemoval(bool animated);
    void hideControls(bool includingGrayCardButton);
    void showControls();
    bool shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) override { return false; }

    // ---- The turning interface ----
    // The turn that keeps the screen upright over the portrait preview for an interface
    // orientation (none for an unknown one): landscape turns a quarter and swaps the sides.
    using ManualScreenVC::counterRotationAngle;

    void loadView() override;
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

    // ---- State the camera controller reads and sets ----
    const std::weak_ptr<WhiteBalanceScreenVCDelegate>& delegate() const { return delegate_; }
    void setDelegate(std::weak_ptr<WhiteBalanceScreenVCDelegate> value) { delegate_ = std::move(value); }
    const std::shared_ptr<ui::View>& adjusterContainerView() const { return adjusterContainerView_; }
    const std::shared_ptr<TemperatureRulerBar>& adjusterView() const { return adjusterView_; }
    const std::shared_ptr<ui::View>& adjusterContainerView2() const { return adjusterContainerView2_; }
    const std::shared_ptr<ManualWBScreenVC>& manualWBVC() const { return manualWBVC_; }
    void setManualWBVC(std::shared_ptr<ManualWBScreenVC> value) { manualWBVC_ = std::move(value); }
    const std::shared_ptr<ui::PanGestureRecognizer>& panGesture() const { return panGesture_; }
    const std::shared_ptr<ui::PinchGestureRecognizer>& pinchGesture() const { return pinchGesture_; }
    const std::shared_ptr<PreviewScreenButton>& wbManualButton() const { return wbManualButton_; }
    const std::shared_ptr<PreviewScreenButton>& histogramButton() const { return histogramButton_; }
    const std::shared_ptr<PreviewScreenButton>& lockUnlockButton() const { return lockUnlockButton_; }
    const std::shared_ptr<PreviewScreenButton>& horizontalPickerButton() const { return horizontalPickerButton_; }
    const std::shared_ptr<ui::PickerView>& horizontalPicker() const { return horizontalPicker_; }
    const std::shared_ptr<HistogramDisplay>& histogramView() const { return histogramView_; }
    void setHistogramView(std::shared_ptr<HistogramDisplay> value) { histogramView_ = std::move(value); }
    float wb() const { return wb_; }
    void setWb(float value) { wb_ = value; }
    float tint() const { return tint_; }
    bool listenToScroll() const { return listenToScroll_; }
    void setListenToScroll(bool value) { listenToScroll_ = value; }
    bool allowScrollEdgeFeedback() const { return allowScrollEdgeFeedback_; }
    bool isHorizontalPickerVisible() const { return isHorizontalPickerVisible_; }
    bool isHistogramVisible() const { return isHistogramVisible_; }
    bool isSnapping() const { return isSnapping_; }
    int snappedScrollTimerCounter() const { return snappedScrollTimerCounter_; }
    capture::WhiteBalanceMode whiteBalanceMode() const { return whiteBalanceMode_; }

    // ---- What the camera controller has the screen do ----
    // The temperature ruler takes drags only where the camera takes custom gains.
    void setTemperatureDragsEnabled(bool enabled);
    // The preset and gray-card buttons, and the lock button, shown with their touches or hidden
    // without them (on a notched phone the control strip carries them instead).
    void setPresetButtonsAvailable(bool available);
    void setLockButtonAvailable(bool available);
    // The open gray card closes (nothing happens without one), or takes touches or not while
    // the camera sets its gains.
    void closeGrayCard();
    void setGrayCardTakesTouches(bool takes);
    // The histogram takes this frame (none clears its curves).
    void showHistogramFrame(std::shared_ptr<imaging::Image> frame);

protected:
    std::vector<std::shared_ptr<ui::GestureRecognizer>> adjustingGestures() const override;
    const char* restrictionMessage() const override { return kRestrictionMessage; }
    void restrictedWithoutAction() override;
    // Touches and the rulers' edge haptics are off while the interface turns; the histogram stays
    // centred.
    void willTurn() override { allowScrollEdgeFeedback_ = false; }
    void turnAlongside(bool quarterTurn) override;
    void finishTurn() override;
    void adoptDelegate(const std::shared_ptr<ui::ViewController>& parent) override;
    void prepareForLeaving() override { prepareForRemoval(true); }
    std::vector<std::shared_ptr<ui::View>> onboardingButtons() const override;
    std::vector<std::shared_ptr<ui::View>> onboardingFadedViews() const override;
    std::shared_ptr<ControlStripView> controlStrip() const override;
    void crownDidHitEdge() override;
    void lockDeviceForRuler(bool locked) override;
    // The gray-card, histogram and preset buttons.
    std::shared_ptr<PreviewScreenButton> ownButton(PreviewButtonType type) const override;
    // What the camera cannot do fades out again.
    bool settlesControlsAfterGuide() const override { return true; }
    void controlsBackAfterGuide() override;

private:
    std::shared_ptr<WhiteBalanceScreenVC> self() { return selfAs<WhiteBalanceScreenVC>(); }
    double containerHeight() const;
    double containerWidth() const;
    void applyFonts();
    void setLabelTexts();
    void setTemperatureText(float temperature);
    // The tint read-out: `letterOnly` styles it as a new look does (the number's style, its first
    // character in the tint's); otherwise as the ruler moves (a tint wholly in the tint's style).
    void setTintText(bool letterOnly);
    void showTintLabel();
    void hideTintLabel();
    void expandRuler(bool vertical, double scale);
    void collapseRulers();
    void flick(bool vertical, double velocity);
    void swipingEnded();
    void followPresentation(bool vertical);
    void showHistogram(bool restoring, int storedType);
    void hideHistogram();
    void openGrayCard();
    void donateActivity();
    std::vector<std::shared_ptr<ui::View>> buttons() const;
    foundation::ObserverToken adjusterViewObservation_;
    foundation::ObserverToken adjusterView2Observation_;
    bool observing_ = false;
    bool removalPrepared_ = false;

    // ---- State ----
    std::weak_ptr<WhiteBalanceScreenVCDelegate> delegate_;
    std::shared_ptr<ui::View> containerView_;
    std::shared_ptr<ui::View> adjusterContainerView_;
    std::shared_ptr<TemperatureRulerBar> adjusterView_;
    std::shared_ptr<layers::Layer> indicator_;
    std::shared_ptr<layers::Layer> labelContainerView_;
    std::shared_ptr<layers::TextLayer> mainLabel_;
    std::shared_ptr<layers::TextLayer> postLabel_;
    std::shared_ptr<layers::Layer> centerAdjusterDot_;
    std::shared_ptr<ui::View> adjusterContainerView2_;
    std::shared_ptr<TintRulerBar> adjusterView2_;
    std::shared_ptr<layers::Layer> indicator2_;
    std::shared_ptr<layers::Layer> labelContainerView2_;
    std::shared_ptr<layers::TextLayer> mainLabel2_;
    std::shared_ptr<ManualWBScreenVC> manualWBVC_;
    std::optional<WhiteBalancePreset> whiteBalancePreset_;
    std::shared_ptr<ui::TapGestureRecognizer> mainTapGesture_;
    std::shared_ptr<ui::PanGestureRecognizer> panGesture_;
    std::shared_ptr<ui::LongPressGestureRecognizer> longPressGesture_;
    std::shared_ptr<ui::PinchGestureRecognizer> pinchGesture_;
    bool isPanningVertical_ = true;
    std::shared_ptr<dispatch::Timer> swipeEndedTimer_;
    std::optional<double> initialPanGestureValue_;
    std::optional<gfx::Point> lastPanGestureTranslation_;
    // The screen's own buttons and preset picker; none on a notched phone.
    std::shared_ptr<PreviewScreenButton> histogramButton_;
    std::shared_ptr<PreviewScreenButton> wbManualButton_;
    std::shared_ptr<PreviewScreenButton> lockUnlockButton_;
    std::shared_ptr<PreviewScreenButton> horizontalPickerButton_;
    double horizontalPickerButtonWidth_ = 80;
    std::shared_ptr<ui::PickerView> horizontalPicker_;
    std::shared_ptr<HistogramDisplay> histogramView_;
    // Temperature (kelvin) and tint as the screen shows them.
    float wb_ = 0;
    float tint_ = 0;
    bool snapping_ = false;
    bool listenToScroll_ = false;
    bool allowScrollEdgeFeedback_ = true;
    bool isTintLabelInvisible_ = false;
    bool isHorizontalPickerVisible_ = false;
    bool isHistogramVisible_ = false;
    // The tint ruler is held at tint 0 for a number of drag updates.
    bool isSnapping_ = false;
    int snappedScrollTimerCounter_ = 0;
    gfx::TextAttributes mainLabelAttributes_;
    gfx::TextAttributes postLabelAttributes_;
    gfx::TextAttributes tintLabelAttributes_;
    // The pinch that zooms the camera, with its read-out.
    ZoomPinch zoomPinch_;
    // The white-balance mode the controls show.
    capture::WhiteBalanceMode whiteBalanceMode_ = capture::WhiteBalanceMode::continuousAutoWhiteBalance;
};
