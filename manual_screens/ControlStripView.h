#pragma once
// The strip of manual-control buttons above the control centre on phones with a notch: a band
// 56 points high carrying the open manual screen's mode button and read-outs. Its buttons are the
// subviews of its view in a fixed order (the owner and the screens address them by position or
// find them by kind). The white-balance strip also carries a picker of five light presets.

#include "capture/ActivePreviewViewController.h"
#include "manual_screens/ControlStripButtonDelegate.h"
#include "manual_screens/ControlStripViewDelegate.h"
#include "platform/capture/ExposureMode.h"
#include "platform/capture/FocusMode.h"
#include "platform/capture/WhiteBalanceMode.h"
#include "platform/gfx/AttributedString.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ControlStripButton;
namespace ui {
class TransitionCoordinator;
}
enum class PreviewButtonType : int;

class ControlStripView : public ui::ViewController,
                         public ControlStripButtonDelegate,
                         public ui::PickerViewDataSource,
                         public ui::PickerViewDelegate {
public:
    ControlStripView(ActivePreviewViewController activePreviewView, bool shouldAnimateIn, const gfx::Rect& frame);
    // An empty strip (no kind, no buttons).
    ControlStripView();
    static std::shared_ptr<ControlStripView> make(ActivePreviewViewController activePreviewView,
                                                  bool shouldAnimateIn, const gfx::Rect& frame);

    std::weak_ptr<ControlStripViewDelegate> delegate;
    ActivePreviewViewController activePreviewView = ActivePreviewViewController::none;
    // Text attributes of the ISO-and-duration button's values and units (exposure-bias strip).
    gfx::TextAttributes mainLabelAttributes;
    gfx::TextAttributes postLabelAttributes;
    // The white-balance preset picker and whether it shows in place of the presets button.
    std::shared_ptr<ui::PickerView> horizontalPicker;
    bool isHorizontalPickerVisible = false;
    std::vector<std::shared_ptr<ui::View>> pickerSubviewArray;
    bool shouldAnimateIn = true;

    // The strip's buttons in order (the picker excluded).
    std::vector<std::shared_ptr<ControlStripButton>> buttons() const;
    // The first button of that kind, or null.
    std::shared_ptr<ControlStripButton> button(PreviewButtonType type) const;

    // ---- Device state ----
    // A focus, exposure or white-balance mode number: 1 and 2 automatic, 0 and 3 locked.
    void updateButtonStates(int mode);
    // The same from the camera's mode of the open screen.
    void updateButtonStates(capture::FocusMode mode);
    void updateButtonStates(capture::ExposureMode mode);
    void updateButtonStates(capture::WhiteBalanceMode mode);
    void updateISOLabel(float iso);
    // Seconds.
    void updateDurationLabel(double duration);
    // Slot 1 the ISO toggle, 2 the centre mode button, 3 the duration toggle.
    void setIsoDurationButton(int slot, int rawValue);
    // "1/60", "1/8k", "1/2.0" (the locale's separator), "2.0"; empty for a duration that is not
    // a positive number.
    static std::string formattedDuration(double seconds, const std::string& decimalSeparator = ".");

    // ---- Preset picker ----
    void showHorizontalPicker();
    void hideHorizontalPicker();
    static constexpr int kPresetTemperatures[5] = {3200, 4000, 5200, 6000, 7000};

    // ---- Appearance ----
    // Shrinks and fades the buttons before a manual screen closes.
    void animateButtonsOut();
    // On a notched phone the strip's buttons leave while a quick guide runs, and come back.
    void hideButtonsForOnboarding();
    void showButtonsForOnboarding();

    void controlStripButtonTapped(ControlStripButton& button) override;
    int numberOfRowsInComponent(ui::PickerView& picker, int component) override;
    double widthForComponent(ui::PickerView& picker, int component) override;
    double rowHeightForComponent(ui::PickerView& picker, int component) override;
    std::shared_ptr<ui::View> viewForRow(ui::PickerView& picker, int row, int component,
                                         const std::shared_ptr<ui::View>& reusing) override;
    void didSelectRow(ui::PickerView& picker, int row, int component) override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    // The buttons (or the value button's two read-outs, or the picker's rows) turn with the
    // interface, each about its centre; the strip stays where it is.
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

private:
    // The centre mode button and the read-outs for an automatic or a locked mode.
    void showAutomatic(bool automatic);
    void addButton(PreviewButtonType type, const gfx::Rect& frame, bool reports = true);
    void chooseFonts();
    void rewriteLabels();
    // The buttons shrink away or come back; `appearing` when the strip comes on screen.
    void runHideShow(bool show, bool appearing = false);
    gfx::Rect frame_;
    std::optional<int> storedPreset_;
};
