// The application's own modal notice: an icon, an optional title, a body text and one or two
// buttons, each with an optional closure. Screens that must warn, explain or ask make one, present
// it over the controller on screen and forget it; the alert lives until its dismissal completes.
//
// Presenting, as every caller does it:
//     auto alert = AlertVC::make(icon, title, body, "OK", std::nullopt, 64, 24);
//     alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
//     alert->setTransitioningDelegate(alert);
//     presenter->present(alert, true);
//     alert->didPressButton1 = [] { ... };
//
// The alert animates its own presentation and dismissal: the screen behind is covered by a nearly
// opaque background while the content springs in from a slightly enlarged, transparent state. It
// is always dark, whatever the style of the screen behind. A press of either button gives a light
// haptic tick (unless haptics are off), calls the button's closure, then dismisses the alert.
#pragma once

#include "common/AlertButton.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/StackView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioning.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace app {

class AlertVC : public ui::ViewController,
                public ui::ViewControllerTransitioningDelegate,
                public ui::ViewControllerAnimatedTransitioning {
public:
    // The texts and image are set at once; the icon is iconWidth points square, iconTopMargin
    // points above the title. Without a second title the second button is hidden.
    AlertVC(std::shared_ptr<ui::Image> image, std::optional<std::string> title, std::string body,
            std::string button1Title, std::optional<std::string> button2Title, double iconWidth,
            double iconTopMargin);
    static std::shared_ptr<AlertVC> make(std::shared_ptr<ui::Image> image, std::optional<std::string> title,
                                         std::string body, std::string button1Title,
                                         std::optional<std::string> button2Title, double iconWidth,
                                         double iconTopMargin);
    ~AlertVC() override;

    // Called when button 1 or button 2 is pressed, before the alert dismisses itself.
    std::function<void()> didPressButton1;
    std::function<void()> didPressButton2;
    // Replaces both closures (either may be empty).
    void setButtonHandlers(std::function<void()> button1, std::function<void()> button2);

    const std::shared_ptr<ui::ImageView>& iconView() const { return iconView_; }
    const std::shared_ptr<ui::Label>& titleMain() const { return titleMain_; }
    const std::shared_ptr<ui::Label>& body() const { return body_; }
    const std::shared_ptr<AlertButton>& button1() const { return button1_; }
    const std::shared_ptr<AlertButton>& button2() const { return button2_; }
    // The title and the body, one above the other.
    const std::shared_ptr<ui::StackView>& topStack() const { return topStack_; }
    // The buttons: stacked, or side by side on a phone in landscape.
    const std::shared_ptr<ui::StackView>& bottomStack() const { return bottomStack_; }
    std::optional<double> iconWidth() const { return iconWidth_; }
    std::optional<double> iconTopMargin() const { return iconTopMargin_; }
    // The direction of the next transition: true presents, false dismisses.
    bool presenting() const { return presenting_; }

    // Button actions.
    void button1Pressed(ui::Control& sender);
    void button2Pressed(ui::Control& sender);

    // View life.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;

    // Its own transitioning delegate and animator.
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForPresented(
        const std::shared_ptr<ui::ViewController>& presented, const std::shared_ptr<ui::ViewController>& presenting,
        const std::shared_ptr<ui::ViewController>& source) override;
    std::shared_ptr<ui::ViewControllerAnimatedTransitioning> animationControllerForDismissed(
        const std::shared_ptr<ui::ViewController>& dismissed) override;
    double transitionDuration(const std::shared_ptr<ui::ContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) override;

private:
    std::shared_ptr<AlertVC> sharedAlert() { return std::static_pointer_cast<AlertVC>(sharedThis()); }
    // A press: the haptic tick at once; the closure and the dismissal once the alert has come.
    void buttonPressed(const std::function<void()>& handler);
    void act(const std::function<void()>& handler);
    // Sets the fonts for the current text size (no larger than extra-extra-extra-large).
    void applyFonts();
    // What springs in and out: the texts, the buttons and the icon.
    std::vector<std::shared_ptr<ui::View>> contentParts() const;
    void animatePresentation(const std::shared_ptr<ui::ContextTransitioning>& context);
    void animateDismissal(const std::shared_ptr<ui::ContextTransitioning>& context);

    std::shared_ptr<ui::ImageView> iconView_;
    std::shared_ptr<ui::Label> titleMain_;
    std::shared_ptr<ui::Label> body_;
    std::shared_ptr<AlertButton> button1_;
    std::shared_ptr<AlertButton> button2_;
    std::shared_ptr<ui::StackView> topStack_;
    std::shared_ptr<ui::StackView> bottomStack_;
    std::optional<double> iconWidth_;
    std::optional<double> iconTopMargin_;
    bool presenting_ = true;
    // A press made while the alert was coming in, waiting for the presentation's end.
    bool pressWaiting_ = false;
};

}  // namespace app
