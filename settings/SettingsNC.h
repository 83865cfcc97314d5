#pragma once
// The settings sheet: a navigation stack with the settings table at its root, under a transparent
// bar on a thin material. It reports every stage of a swipe-down dismissal to its delegate and
// composes the feedback mail for the pages it carries.

#include "platform/mail/MailComposeViewController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/TraitCollection.h"
#include "settings/SettingsNCDelegate.h"

#include <memory>
#include <optional>
#include <string>

class SettingsNC : public ui::NavigationController,
                   public ui::AdaptivePresentationControllerDelegate,
                   public mail::MailComposeViewControllerDelegate {
public:
    SettingsNC();
    explicit SettingsNC(std::shared_ptr<ui::ViewController> root);

    // The camera controller, told of the dismissals.
    void setDelegate2(std::weak_ptr<SettingsNCDelegate> delegate) { delegate2_ = std::move(delegate); }
    std::shared_ptr<SettingsNCDelegate> delegate2() const { return delegate2_.lock(); }

    void viewDidLoad() override;
    // A new text size scales the bar's title, large title and buttons again.
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override;
    // Once the device has turned, every page takes the side margins of the new orientation: a
    // turn that leaves the window's safe area as it was (a phone without a notch) does not tell
    // the pages otherwise.
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override;
    unsigned supportedInterfaceOrientations() const override;
    bool shouldAutorotate() const override { return true; }
    ui::StatusBarAnimation preferredStatusBarUpdateAnimation() const override { return ui::StatusBarAnimation::slide; }

    void presentationControllerWillDismiss(ui::PresentationController& controller) override;
    void presentationControllerDidDismiss(ui::PresentationController& controller) override;

    // The feedback mail with the subject; without a mail account an alert names the address.
    void showMailComposerWith(const std::string& subject);
    // Dismisses the composer, whatever came of it.
    void mailComposeControllerDidFinish(mail::MailComposeViewController& controller, mail::MailComposeResult result,
                                        const std::string& error) override;

    // The largest text size the sheet's pages take, whatever larger size the reader prefers.
    static constexpr ui::ContentSizeCategory kLargestTextSize = ui::ContentSizeCategory::extraExtraExtraLarge;

    // The address the feedback goes to.
    static constexpr const char* kContactAddress = "hello@orvela.app";
    // The feedback mail's body: six empty lines for the user to write in, a line of dots, then the
    // application's version, the system's version and the device's name.
    static std::string feedbackMailBody();

private:
    void applyBarAppearance();

    std::weak_ptr<SettingsNCDelegate> delegate2_;
};
