#pragma once
// The settings sheet: a navigation stack with the settings table at its root, under a transparent
// bar on a thin material. It reports every stage of a swipe-down dismissal to its delegate and
// composes the feedback mail for the pages it carries.

#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationController.h"
#include "settings/SettingsNCDelegate.h"

#include <memory>
#include <string>

class SettingsNC : public ui::NavigationController, public ui::AdaptivePresentationControllerDelegate {
public:
    SettingsNC();
    explicit SettingsNC(std::shared_ptr<ui::ViewController> root);

    // The camera controller, told of the dismissals.
    std::weak_ptr<SettingsNCDelegate> delegate2;

    void viewDidLoad() override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }
    ui::StatusBarAnimation preferredStatusBarUpdateAnimation() const override { return ui::StatusBarAnimation::slide; }

    void presentationControllerWillDismiss(ui::PresentationController& controller) override;
    void presentationControllerDidDismiss(ui::PresentationController& controller) override;

    // The feedback mail with the subject; without a mail account an alert names the address.
    void showMailComposerWith(const std::string& subject);
};
