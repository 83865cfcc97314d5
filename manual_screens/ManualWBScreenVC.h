#pragma once
// The gray-card screen: a transparent child of the white-balance screen over the dimmed preview,
// with an instruction above the cut-out window and Set and Cancel below it (beside it on a
// tablet). Set takes white balance from the gray-world gains; either way the screen then closes:
// its controls fade, the dimming opens out and the owner removes it. A close that comes while one
// is under way is ignored. Main queue.

#include "common/PreviewButtonType.h"
#include "camera_screen/PreviewScreenButtonDelegate.h"
#include "manual_screens/ManualWBScreenVCDelegate.h"
#include "platform/ui/ViewController.h"

#include <memory>
#include <optional>

class PreviewScreenButton;
namespace ui {
class Label;
class TransitionCoordinator;
}  // namespace ui

class ManualWBScreenVC : public ui::ViewController, public PreviewScreenButtonDelegate {
public:
    explicit ManualWBScreenVC(bool isNotchPhone = false);

    std::weak_ptr<ManualWBScreenVCDelegate> delegate;
    // Side of the cut-out window: half the screen's shorter side.
    std::optional<double> centerCutoutWidth;
    std::shared_ptr<ui::Label> manualWBLabel;
    std::shared_ptr<PreviewScreenButton> manualWBSetButton;
    std::shared_ptr<PreviewScreenButton> manualWBCancelButton;
    const bool isNotchPhone;

    void previewScreenButtonPressed(PreviewButtonType type) override;
    void animateControlsIn();
    void didAnimateControlsIn();
    void animateControlsOut();
    void closeWithCutoutAnimation();
    // Cancel's close, which every other closer runs too: touches off, the controls fade (0.2 s),
    // then closeWithCutoutAnimation. Runs once.
    void close();
    bool isClosing() const { return closing_; }

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    // Touches are refused while the interface turns; the screen is laid out for the new
    // orientation and then takes touches as it did before (a closing screen stays untouchable).
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;

private:
    void finishClose();
    void finishTransition();
    bool isInWindow() const;
    bool closing_ = false;
    // While the interface turns: whether the screen took touches when the turn began.
    bool turning_ = false;
    bool tookTouchesBeforeTurn_ = false;
};
