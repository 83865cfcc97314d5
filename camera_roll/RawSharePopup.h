#pragma once
// The choice the photo pager offers when a RAW photo with a processed companion is shared: two
// blurred, rounded buttons near the top-right corner over a dimmed screen, the processed format
// first and "DNG" second. It only reports which button was pressed, or that a touch began outside
// both; each of the three ends dismisses it. It animates its own presentation (the buttons drop
// into place, the second a little after the first) and dismissal (the second leaves first).

#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include <functional>
#include <memory>
#include <string>

namespace ui {
class Label;
class VisualEffectView;
}  // namespace ui

class RawSharePopup : public ui::ViewController,
                      public ui::ViewControllerTransitioningDelegate,
                      public ui::ViewControllerAnimatedTransitioning {
public:
    static constexpr double kButtonWidth = 96;
    static constexpr double kButtonHeight = 48;

    RawSharePopup(std::string button1Title, std::string button2Title);

    // What each end runs once the popup is gone: a press of either button, or a touch outside both.
    void setDidPressButton1(std::function<void()> action) { didPressButton1_ = std::move(action); }
    void setDidPressButton2(std::function<void()> action) { didPressButton2_ = std::move(action); }
    void setDidDismiss(std::function<void()> action) { didDismiss_ = std::move(action); }

    void loadView() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;

    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresented(
        const std::shared_ptr<ui::ViewController>& presented, const std::shared_ptr<ui::ViewController>& presenting,
        const std::shared_ptr<ui::ViewController>& source) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissed(
        const std::shared_ptr<ui::ViewController>& dismissed) override;
    double transitionDuration(const std::shared_ptr<ui::ContextTransitioning>&) override { return 0.5; }
    void animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) override;

private:
    std::shared_ptr<ui::VisualEffectView> button1View_;
    std::shared_ptr<ui::VisualEffectView> button2View_;
    std::shared_ptr<ui::Label> label1_;
    std::shared_ptr<ui::Label> label2_;
    // The button the current touch pressed: 0 none, 1 first, 2 second.
    int selectedButton_ = 0;
    // The direction of the next transition: true presents, false dismisses.
    bool presenting_ = true;
    std::function<void()> didPressButton1_;
    std::function<void()> didPressButton2_;
    std::function<void()> didDismiss_;

    void dismissThen(const std::function<void()>& then);
    int buttonAt(gfx::Point point) const;
};
