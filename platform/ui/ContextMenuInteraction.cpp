/*
 * Opens a context menu on a long press and takes it down again, keeping the delegate informed.
 * presentMenu asks the delegate for a configuration, builds the menu and preview from it and
 * presents them. Picking an action, tapping the preview or the application resigning active all go
 * through close, which dismisses the menu, releases the state and then runs any follow-up. A menu
 * that vanished by other means goes through menuDismissedElsewhere instead. Both paths rely on
 * menu_ and closing_ to end a menu just once.
 */
#include "platform/ui/ContextMenuInteraction.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"

#include "platform/ui/ContextMenuConfiguration.h"
#include "platform/ui/ContextMenuInteractionAnimator.h"
#include "platform/ui/ContextMenuViewController.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/TargetedPreview.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

namespace ui {

std::optional<TargetedPreview> ContextMenuInteractionDelegate::previewForHighlightingMenu(ContextMenuInteraction&,
                                                                                         const ContextMenuConfiguration&) {
    return std::nullopt;
}

// close asks for this preview but discards the answer.
std::optional<TargetedPreview> ContextMenuInteractionDelegate::previewForDismissingMenu(ContextMenuInteraction&,
                                                                                       const ContextMenuConfiguration&) {
    return std::nullopt;
}

ContextMenuInteraction::ContextMenuInteraction(Key, const std::shared_ptr<ContextMenuInteractionDelegate>& delegate)
    : delegate_(delegate) {}

// The object must be owned by a shared_ptr, because addTo, close and others call shared_from_this.
std::shared_ptr<ContextMenuInteraction> ContextMenuInteraction::make(const std::shared_ptr<ContextMenuInteractionDelegate>& delegate) {
    return std::make_shared<ContextMenuInteraction>(Key{}, delegate);
}

ContextMenuInteraction::~ContextMenuInteraction() {
    if (resignObserver_.isValid()) foundation::NotificationCenter::defaultCenter()->removeObserver(resignObserver_);
}

void ContextMenuInteraction::addTo(const std::shared_ptr<View>& view) {
    if (!view) return;
    view_ = view;
    // The recogniser holds the interaction, so the view keeps it for as long as it lives; the
    // interaction keeps no hold on the recogniser, so both go with the view.
    const auto longPress =
        std::make_shared<LongPressGestureRecognizer>([self = shared_from_this()](GestureRecognizer& recognizer) {
            // Later states of the same press are ignored, so one press asks for one menu.
            if (recognizer.state() != GestureRecognizer::State::began) return;
            if (const auto pressed = self->view()) self->presentMenu(recognizer.location(pressed.get()));
        });
    longPress->setMinimumPressDuration(kPressDuration);
    longPress->setDelegate(shared_from_this());
    view->addGestureRecognizer(longPress);
}

// Lets other long presses on the view run alongside this one; other kinds of gesture are refused.
bool ContextMenuInteraction::shouldRecognizeSimultaneouslyWith(GestureRecognizer&, GestureRecognizer& other) {
    return dynamic_cast<LongPressGestureRecognizer*>(&other) != nullptr;
}

bool ContextMenuInteraction::presentMenu(gfx::Point location) {
    const auto view = this->view();
    const auto delegate = this->delegate();
    if (!view || !delegate) return false;
    // A menu that left the screen without telling us (taken down with what it was presented
    // over) is let go here.
    if (menu_ && !closing_ && !menu_->presentingViewController()) menuDismissedElsewhere(menu_);
    // Tested after the clean-up above, since a stale menu_ would otherwise block every later menu.
    // A menu still closing also blocks a new one.
    if (menu_) return false;
    const auto window = view->window();
    if (!window || !window->rootViewController()) return false;
    auto configuration = delegate->contextMenuConfiguration(*this, location);
    if (!configuration) return false;
    // The builders run every time the menu opens.
    std::shared_ptr<Menu> menu = configuration->actionProvider() ? configuration->actionProvider()({}) : nullptr;
    std::shared_ptr<ViewController> previewController = configuration->previewProvider() ? configuration->previewProvider()() : nullptr;
    // Either a menu or a preview controller is enough to go on.
    if (!menu && !previewController) return false;
    std::optional<TargetedPreview> preview;
    if (!previewController) {
        preview = delegate->previewForHighlightingMenu(*this, *configuration);
        // Without a usable preview from the delegate, the pressed view itself is shown.
        if (!preview || !preview->view) preview = TargetedPreview{view, {}, std::nullopt};
    }
    const auto presenter = window->rootViewController()->topmostPresentedViewController();
    configuration_ = configuration;
    menu_ = std::make_shared<ContextMenuViewController>(weak_from_this(), menu, previewController, preview);
    closing_ = false;
    presenter->present(menu_, false);
    // The weak capture keeps the notification centre from holding the interaction alive, so the
    // destructor can run and remove the observer.
    resignObserver_ = foundation::NotificationCenter::defaultCenter()->addObserver(
        Application::willResignActiveNotification, [weak = weak_from_this()](const foundation::Notification&) {
            if (const auto self = weak.lock()) self->dismissMenu();
        });
    delegate->willDisplayMenu(*this, *configuration);
    return true;
}

void ContextMenuInteraction::close(std::function<void()> after) {
    if (!menu_ || closing_) return;
    // Set before the delegate is called, so a dismissMenu made from inside its callbacks returns
    // at once.
    closing_ = true;
    const auto configuration = configuration_;
    if (const auto delegate = this->delegate()) {
        delegate->willEndMenu(*this, *configuration);
        // The copy settles where the dismissal preview says; this device shows no settling.
        (void)delegate->previewForDismissingMenu(*this, *configuration);
    }
    const auto menu = menu_;
    // The captured self keeps the interaction alive until the dismissal completes. State is
    // released before the follow-up runs, so an action may open a new menu from there.
    menu->dismiss(false, [self = shared_from_this(), menu, after = std::move(after)] {
        if (self->menu_ == menu) self->release(menu);
        if (after) after();
    });
}

void ContextMenuInteraction::release(const std::shared_ptr<ContextMenuViewController>& menu) {
    // Detaches the preview controller from the menu, leaving it free to be presented elsewhere by
    // the follow-up.
    if (const auto preview = menu->previewController()) {
        preview->willMove(nullptr);
        preview->removeFromParent();
    }
    menu_.reset();
    configuration_.reset();
    closing_ = false;
    if (resignObserver_.isValid()) foundation::NotificationCenter::defaultCenter()->removeObserver(resignObserver_);
    resignObserver_ = {};
}

void ContextMenuInteraction::menuDismissedElsewhere(const std::shared_ptr<ContextMenuViewController>& menu) {
    if (!menu || menu_ != menu || closing_) return;
    const auto configuration = configuration_;
    // Guards against the last outside reference going away during release or the delegate call.
    const auto keep = shared_from_this();
    // Released before the delegate hears of the end, so it finds no menu open and may start
    // another.
    release(menu);
    if (const auto delegate = this->delegate(); delegate && configuration) delegate->willEndMenu(*this, *configuration);
}

void ContextMenuInteraction::dismissMenu() { close({}); }

void ContextMenuInteraction::pick(const std::shared_ptr<Action>& action) {
    // A disabled action leaves the menu open.
    if (!action || action->attributes().disabled) return;
    close([action] { action->perform(); });
}

void ContextMenuInteraction::tapPreview() {
    if (!menu_ || closing_) return;
    auto animator = std::make_shared<ContextMenuInteractionAnimator>();
    animator->previewViewController = menu_->previewController();
    // The delegate gets the animator before the menu closes, while the preview controller is still
    // in place; what the animator holds runs once the menu is gone.
    if (const auto delegate = this->delegate()) delegate->willPerformPreviewAction(*this, *configuration_, *animator);
    close([animator] { animator->run(); });
}

}  // namespace ui
