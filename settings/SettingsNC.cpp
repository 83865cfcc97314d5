/*
 * Runs the settings sheet: its bar, its page margins after a turn, the reports on a swipe-down and
 * the feedback mail. viewDidLoad makes the sheet the delegate of its own presentation controller,
 * and from then on the dismissal callbacks pass each stage to delegate2. That delegate is held
 * weakly and looked up for each report, so a report with no delegate left is dropped. The blocks
 * given to transition coordinators hold the sheet weakly too and do nothing once it is gone.
 */
#include "settings/SettingsNC.h"

#include "common/CurrentDevice.h"
#include "platform/foundation/Bundle.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Device.h"
#include "settings/DeviceModelName.h"
#include "settings/SettingsPageInsets.h"
#include "platform/resources/Localization.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"

namespace settings_nc {

constexpr const char* kBoldFont = "SofiaSansSemiCondensed-Regular_Bold";

// Scales for the traits passed in, not for the system's text size, so a limit set on the sheet's
// view also holds for the bar.
gfx::Font boldFont(double size, ui::TextStyle style, const ui::TraitCollection& traits) {
    const auto font = gfx::Font::named(kBoldFont, size).value_or(gfx::Font::systemFont(size, gfx::FontWeight::bold));
    return ui::FontMetrics(style).scaledFont(font, traits);
}

}  // namespace settings_nc

SettingsNC::SettingsNC() = default;

SettingsNC::SettingsNC(std::shared_ptr<ui::ViewController> root) : ui::NavigationController(std::move(root)) {}

void SettingsNC::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    // Told of the user's swipes on the sheet, to report them to the camera screen.
    if (const auto presentation = presentationController())
        presentation->setDelegate(std::static_pointer_cast<SettingsNC>(sharedThis()));
    prefersLargeTitles = true;
    // The sheet's rows are laid out for text up to the largest size before the accessibility ones;
    // beyond it they would wrap and crowd their switches, so every page stops growing there.
    if (ui::Device::current()->isSystemVersionAtLeast(15))
        view()->setMaximumContentSizeCategory(kLargestTextSize);
    // Comes after the size limit because it reads the view's traits; called earlier, it could
    // scale the bar's fonts past the limit.
    applyBarAppearance();
}

void SettingsNC::traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) {
    ui::NavigationController::traitCollectionDidChange(previous);
    // Changes of other traits, such as light to dark, leave the bar alone; with no previous traits
    // the look is rebuilt.
    if (previous && previous->preferredContentSizeCategory == traitCollection().preferredContentSizeCategory) return;
    applyBarAppearance();
}

void SettingsNC::applyBarAppearance() {
    // A transparent bar on a thin blur, without a hairline, in the application's bold face at the
    // sheet's own text size (which the sheet holds within its limit).
    const auto traits = view()->traitCollection();
    ui::NavigationBarAppearance look;
    look.backgroundColor = gfx::Color::clear();
    look.blurredBackground = true;
    look.titleFont = settings_nc::boldFont(18, ui::TextStyle::title2, traits);
    look.largeTitleFont = settings_nc::boldFont(36, ui::TextStyle::largeTitle, traits);
    look.buttonFont = settings_nc::boldFont(18, ui::TextStyle::title2, traits);
    look.titleColor = gfx::Color::label();
    standardAppearance = look;
    view()->setNeedsLayout();
}

unsigned SettingsNC::supportedInterfaceOrientations() const { return ui::interfaceOrientationMaskAll; }

void SettingsNC::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::NavigationController::viewWillTransition(size, coordinator);
    const std::weak_ptr<SettingsNC> weak = std::static_pointer_cast<SettingsNC>(sharedThis());
    // The work sits in the completion block, with nothing to animate, because SettingsPageInsets
    // reads the page's width and the window's orientation, which must be those after the turn.
    coordinator->animate({}, [weak](ui::TransitionCoordinator&) {
        const auto self = weak.lock();
        if (!self) return;
        // Goes through the whole stack so that a page returned to later has the right margins too;
        // a table whose view is not loaded is passed over, as apply works on its table and width.
        for (const auto& page : self->viewControllers())
            if (const auto table = std::dynamic_pointer_cast<ui::TableViewController>(page); table && table->isViewLoaded())
                SettingsPageInsets::apply(*table);
    });
}

// A swipe that completes leads to fullSettingsWillDismiss and finally fullSettingsDidDismiss; one
// that is abandoned leads to fullSettingsDismissalCancelled instead. Without a coordinator nothing
// is reported here, and only presentationControllerDidDismiss speaks.
void SettingsNC::presentationControllerWillDismiss(ui::PresentationController&) {
    const auto coordinator = transitionCoordinator();
    if (!coordinator) return;
    std::weak_ptr<SettingsNC> weak = std::static_pointer_cast<SettingsNC>(sharedThis());
    // By the time the interaction changes, the finger has let go and isCancelled tells whether the
    // sheet goes or stays.
    coordinator->notifyWhenInteractionChanges([weak](ui::TransitionCoordinator& context) {
        const auto self = weak.lock();
        if (!self || context.isCancelled()) return;
        if (const auto delegate = self->delegate2()) delegate->fullSettingsWillDismiss();
    });
    // The completion block runs for both outcomes, so it reports only a cancelled one; a completed
    // one is left to presentationControllerDidDismiss.
    coordinator->animate(
        [weak](ui::TransitionCoordinator& context) {
            const auto self = weak.lock();
            if (!self || context.isCancelled()) return;
            if (const auto delegate = self->delegate2()) delegate->fullSettingsDismissalAnimationTasks();
        },
        [weak](ui::TransitionCoordinator& context) {
            const auto self = weak.lock();
            if (!self || !context.isCancelled()) return;
            if (const auto delegate = self->delegate2()) delegate->fullSettingsDismissalCancelled();
        });
}

void SettingsNC::presentationControllerDidDismiss(ui::PresentationController&) {
    if (const auto delegate = delegate2()) delegate->fullSettingsDidDismiss();
}

void SettingsNC::showMailComposerWith(const std::string& subject) {
    if (!mail::MailComposeViewController::canSendMail()) {
        // This device has no mail account to send from: the alert names the address to write to.
        auto alert = ui::AlertController::make(std::string("Mail message could not be sent."), std::string(kContactAddress),
                                               ui::AlertController::Style::alert);
        alert->addAction(ui::AlertAction::make(std::string("OK"), ui::AlertAction::Style::standard));
        alert->view()->setTintColor(gfx::Color::label());
        present(alert, true);
        return;
    }
    // The composer's bar buttons: bold and in the label colour, as the sheet's own bar.
    gfx::TextAttributes buttonText;
    buttonText.font = gfx::Font::systemFont(16, gfx::FontWeight::bold);
    buttonText.foregroundColor = gfx::Color::label();
    // These attributes are set for bar buttons in general, not for this composer, so they stay in
    // force after it closes; setting them before the composer is made lets its buttons take them
    // up.
    for (const auto state : {ui::ControlState::normal, ui::ControlState::highlighted})
        ui::BarButtonItem::setAppearanceTitleTextAttributes(buttonText, state);
    auto composer = std::make_shared<mail::MailComposeViewController>();
    composer->setMailComposeDelegate(std::static_pointer_cast<SettingsNC>(sharedThis()));
    composer->setToRecipients({kContactAddress});
    composer->setSubject(subject);
    composer->view()->setTintColor(gfx::Color::label());
    // False marks the body as plain text, so its line breaks stay line breaks.
    composer->setMessageBody(feedbackMailBody(), false);
    const bool phone = app::isPhone();
    composer->setModalPresentationStyle(phone ? ui::ModalPresentationStyle::overCurrentContext
                                              : ui::ModalPresentationStyle::formSheet);
    composer->setModalTransitionStyle(ui::ModalTransitionStyle::coverVertical);
    present(composer, true);
}

std::string SettingsNC::feedbackMailBody() {
    return "\n\n\n\n\n\n.......\nOrvela " + foundation::Bundle::shortVersion() + "\niOS " +
           ui::Device::current()->systemVersion() + "\n" + deviceModelName();
}

void SettingsNC::mailComposeControllerDidFinish(mail::MailComposeViewController& controller, mail::MailComposeResult,
                                                const std::string&) {
    controller.dismiss(true);
}
