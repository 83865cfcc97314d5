#include "settings/SettingsNC.h"

#include "platform/gfx/Font.h"
#include "platform/resources/Localization.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/NavigationBarAppearance.h"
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
    const auto bar = navigationBar();
    bar->setPrefersLargeTitles(true);
    auto appearance = std::make_shared<ui::NavigationBarAppearance>();
    appearance->configureWithTransparentBackground();
    appearance->backgroundEffect = ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::systemUltraThinMaterial);
    appearance->titleTextAttributes.font = boldFont(18, ui::TextStyle::title2);
    appearance->titleTextAttributes.foregroundColor = gfx::Color::label();
    appearance->largeTitleTextAttributes.font = boldFont(36, ui::TextStyle::largeTitle);
    appearance->largeTitleTextAttributes.foregroundColor = gfx::Color::label();
    appearance->buttonTextAttributes.font = boldFont(18, ui::TextStyle::title2);
    appearance->buttonTextAttributes.foregroundColor = gfx::Color::label();
    bar->setStandardAppearance(appearance);
    bar->setCompactAppearance(appearance);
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
