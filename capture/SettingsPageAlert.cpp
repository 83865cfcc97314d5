/*
 * Prepares an alert and presents it, with a first button that opens the application's settings
 * page. Style, transitioning delegate and handlers are set before presenting, because the
 * presentation starts from them.
 */
#include "capture/SettingsPageAlert.h"

#include "common/AlertVC.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"

void presentSettingsPageAlert(ui::ViewController& presenter, const std::shared_ptr<app::AlertVC>& alert) {
    alert->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
    alert->setTransitioningDelegate(alert);
    alert->setButtonHandlers(
        [] {
            if (const auto url = foundation::URL::parse(ui::Application::openSettingsURLString))
                ui::Application::shared()->open(*url);
        },
        {});
    // The second handler stays empty because the alert dismisses itself after either press.
    presenter.present(alert, true);
}
