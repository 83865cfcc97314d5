#pragma once
// The white-balance screen over the preview.

#include "platform/capture/WhiteBalanceMode.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>

class HistogramDisplay;
namespace ui {
class Button;
class PanGestureRecognizer;
}  // namespace ui

class WhiteBalanceScreenVC : public ui::ViewController {
public:
    WhiteBalanceScreenVC();

    bool canTakeStatusUpdates = true;
    bool listenToScroll = false;
    // Temperature in kelvin and tint.
    float wb = 0;
    float tint = 0;
    // The white-balance mode the controls show.
    capture::WhiteBalanceMode whiteBalanceMode = capture::WhiteBalanceMode::continuousAutoWhiteBalance;
    // The temperature ruler in its container (the container's height spans 2000...10000 K) and
    // the tint ruler in its own (the width spans +150...-150).
    std::shared_ptr<ui::View> adjusterContainerView;
    std::shared_ptr<ui::View> adjusterView;
    std::shared_ptr<ui::View> adjusterContainerView2;
    std::shared_ptr<ui::View> adjusterView2;
    // The live histogram, while shown.
    std::shared_ptr<HistogramDisplay> histogramView;
    // The rulers' pan; the preset picker, gray-card and lock buttons (off a notched phone); the
    // blocker laid over the rulers while the camera cannot take custom gains.
    std::shared_ptr<ui::PanGestureRecognizer> panGesture;
    std::shared_ptr<ui::Button> horizontalPickerButton;
    std::shared_ptr<ui::Button> wbManualButton;
    std::shared_ptr<ui::Button> lockUnlockButton;
    std::shared_ptr<ui::PanGestureRecognizer> adjusterRestrictPanGesture;
    // A drag on the blocked rulers calls restrictionAction with the screen's message.
    std::function<void(const std::string& message)> restrictionAction;
    static constexpr const char* kRestrictionMessage = "Current camera mode does not support manual white balance.";
    // The gray-card screen, while open.
    std::shared_ptr<ui::ViewController> manualWBVC;

    // ---- Quick guide ----
    // The first visit opens the white-balance screen's guide.
    void viewDidLoad() override;
    // The screen's buttons leave while a quick guide explains the screen, and come back.
    void hideButtonsForOnboarding();
    void showButtonsForOnboarding(bool isFinal);

    // The controls follow the camera's white-balance mode. Main queue.
    void updateControls(capture::WhiteBalanceMode mode);
    // Stores the temperature and tint and moves both rulers to them, in 0.2 s when animated.
    void setAdjusterPositions(bool animated, bool updateLabel, float temperature, float tintValue);
    // With true, lays the blocking pan over the screen (once). Main queue.
    void adjusterRestrictionPop(bool byadding);
    // Closes the gray-card screen: its view leaves and manualWBVC is dropped. Main queue.
    void closeManualWBScreen();
};
