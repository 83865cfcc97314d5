#include "settings/SettingsNC.h"

#include "platform/gfx/Font.h"
#include "platform/resources/Localization.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/PresentationController.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"

namespace {

constexpr const char* kBoldFont = "SofiaSansSemiCondensed-Regular_Bold";
constexpr const char* kContactAddress = "hello@orvela.app";

gfx::Font boldFont(double size, ui::TextStyle style) {
    const auto font = gfx::Font::named(kBoldFont, size).value_or(gfx::Font::systemFont(size, gfx::FontWeight::bold));
    return ui::FontMetrics(style).scaledFont(font);
}

}  // namespace

SettingsNC::SettingsNC() = default;

SettingsNC::SettingsNC(std::shared_ptr<ui::ViewController> root) : ui::NavigationController(std::move(root)) {}

void SettingsNC::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    // Told of the user's swipes on the sheet, to report them to the camera screen.
    if (const auto presentation = presentationController())
        presentation->setDelegate(std::static_pointer_cast<SettingsNC>(sharedThis()));
    prefersLargeTitles = true;
    // A transparent bar on a thin blur, without a hairline, in the application's bold face.
    ui::NavigationBarAppearance look;
    look.backgroundColor = gfx::Color::clear();
    look.blurredBackground = true;
    look.titleFont = boldFont(18, ui::TextStyle::title2);
    look.largeTitleFont = boldFont(36, ui::TextStyle::largeTitle);
    look.buttonFont = boldFont(18, ui::TextStyle::title2);
    look.titleColor = gfx::Color::label();
    standardAppearance = look;
}

unsigned SettingsNC::supportedInterfaceOrientations() const { return ui::interfaceOrientationMaskAll; }

void SettingsNC::presentationControllerWillDismiss(ui::PresentationController&) {
    const auto coordinator = transitionCoordinator();
    if (!coordinator) return;
    std::weak_ptr<SettingsNC> weak = std::static_pointer_cast<SettingsNC>(sharedThis());
    coordinator->notifyWhenInteractionChanges([weak](ui::TransitionCoordinator& context) {
        const auto self = weak.lock();
        if (!self || context.isCancelled()) return;
        if (const auto delegate = self->delegate2.lock()) delegate->fullSettingsWillDismiss();
    });
    coordinator->animate(
        [weak](ui::TransitionCoordinator& context) {
            const auto self = weak.lock();
            if (!self || context.isCancelled()) return;
            if (const auto delegate = self->delegate2.lock()) delegate->fullSettingsDismissalAnimationTasks();
        },
        [weak](ui::TransitionCoordinator& context) {
            const auto self = weak.lock();
            if (!self || !context.isCancelled()) return;
            if (const auto delegate = self->delegate2.lock()) delegate->fullSettingsDismissalCancelled();
        });
}

void SettingsNC::presentationControllerDidDismiss(ui::PresentationController&) {
    if (const auto delegate = delegate2.lock()) delegate->fullSettingsDidDismiss();
}

void SettingsNC::showMailComposerWith(const std::string& subject) {
    // This device has no mail account to send from: the alert names the address to write to.
    auto alert = ui::AlertController::make(std::string("Mail message could not be sent."), std::string(kContactAddress),
                                           ui::AlertController::Style::alert);
    alert->addAction(ui::AlertAction::make(std::string("OK"), ui::AlertAction::Style::standard));
    alert->view()->setTintColor(gfx::Color::label());
    present(alert, true);
}
