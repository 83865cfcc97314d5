#pragma once
// A tip shown in a popover that points at a source view: a rounded panel with the tip's picture
// (drawn in the view's tint colour), title and message, placed below the source view when it fits
// there and above it otherwise, kept on screen, and placed again when the interface turns. A tap
// anywhere dismisses it. Present it with the popover style (the default of this controller).

#include "platform/ui/Tip.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>

namespace ui {

class ImageView;
class Label;
class View;

class TipPopoverViewController : public ViewController {
public:
    TipPopoverViewController(std::shared_ptr<const Tip> tip, const std::shared_ptr<View>& sourceView,
                             std::function<void()> actionHandler);

    const std::shared_ptr<const Tip>& tip() const { return tip_; }
    std::shared_ptr<View> sourceView() const { return sourceView_.lock(); }
    // Called with the tip's actions; the tip types here have none.
    const std::function<void()>& actionHandler() const { return actionHandler_; }

    // The panel and its parts, once the view is loaded.
    std::shared_ptr<View> panelView;
    std::shared_ptr<ImageView> imageView;
    std::shared_ptr<Label> titleLabel;
    std::shared_ptr<Label> messageLabel;

    static constexpr double kPanelWidth = 300;
    static constexpr double kMargin = 16;
    static constexpr double kArrowGap = 10;

protected:
    void loadView() override;
    void viewDidLayoutSubviews() override;
    void viewWillTransition(gfx::Size size, const std::shared_ptr<TransitionCoordinator>& coordinator) override;

private:
    std::shared_ptr<const Tip> tip_;
    std::weak_ptr<View> sourceView_;
    std::function<void()> actionHandler_;
};

}  // namespace ui
