#include "capture/ErrorAlertQueue.h"

#include "platform/dispatch/NoDestructor.h"
#include "platform/dispatch/Queue.h"
#include "platform/resources/Localization.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/ApplicationDelegate.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <utility>

namespace error_alert_queue {

// The controller on top of the root's presentations, or null without a root.
std::shared_ptr<ui::ViewController> topController() {
    const auto delegate = ui::Application::shared()->delegate();
    const auto window = delegate ? delegate->window() : nullptr;
    auto top = window ? window->rootViewController() : nullptr;
    while (top) {
        auto above = top->presentedViewController();
        if (!above) break;
        top = std::move(above);
    }
    return top;
}

bool isMoving(const ui::ViewController& controller) {
    if (controller.isBeingPresented() || controller.isBeingDismissed()) return true;
    const auto coordinator = controller.transitionCoordinator();
    return coordinator && !coordinator->isCompleted();
}

}  // namespace error_alert_queue

ErrorAlertQueue& ErrorAlertQueue::shared() {
    static dispatch::NoDestructor<ErrorAlertQueue> queue;
    return queue.get();
}

void ErrorAlertQueue::present(std::string message) {
    // The same words up now or waiting their turn say it: photos of a burst that all wait for the
    // library are told once, not once each.
    if (const auto shown = showing_.lock();
        shown && shown->message() == message && (shown->presentingViewController() || shown->isBeingPresented()))
        return;
    if (std::find(waiting_.begin(), waiting_.end(), message) != waiting_.end()) return showNext();
    waiting_.push_back(std::move(message));
    showNext();
}

void ErrorAlertQueue::showNext() {
    if (const auto shown = showing_.lock(); shown && (shown->presentingViewController() || shown->isBeingPresented()))
        return;
    showing_.reset();
    if (waiting_.empty()) return;
    const auto top = error_alert_queue::topController();
    if (!top) {
        // No screen to show it on: nothing can be shown, and nothing waits for one.
        waiting_.clear();
        return;
    }
    if (error_alert_queue::isMoving(*top)) {
        if (retryQueued_) return;
        retryQueued_ = true;
        dispatch::Queue::main()->after(kRetryDelay, [this] {
            retryQueued_ = false;
            showNext();
        });
        return;
    }
    const auto alert = ui::AlertController::make(std::nullopt, waiting_.front(), ui::AlertController::Style::alert);
    waiting_.pop_front();
    // The handler runs once the alert has gone.
    alert->addAction(ui::AlertAction::make(resources::localizedString("OK", "Alert button title."),
                                           ui::AlertAction::Style::cancel, [this](ui::AlertAction&) {
                                               showing_.reset();
                                               showNext();
                                           }));
    showing_ = alert;
    top->present(alert, true);
}
