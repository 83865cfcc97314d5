#pragma once
// A context menu on a view: a press held for kPressDuration asks the delegate for a
// configuration (none: no menu); the menu's builders run each time it opens; the menu is shown
// over everything, with the lifted view (or the preview controller's view, sized by its preferred
// content size) above its rows. Picking a row dismisses the menu, then runs the action; a tap
// outside only dismisses; a tap on the preview asks the delegate's willPerformPreviewAction with
// an animator whose blocks run once the menu has gone. The rows are labelled views (their
// accessibility labels are the titles), so scripts find and tap them like any other view.

#include "platform/foundation/ObserverToken.h"
#include "platform/gfx/Geometry.h"
#include "platform/ui/ContextMenuInteractionDelegate.h"
#include "platform/ui/GestureRecognizerDelegate.h"

#include <functional>
#include <memory>
#include <optional>

namespace ui {

class ContextMenuConfiguration;
class ContextMenuViewController;
class View;

class ContextMenuInteraction : public std::enable_shared_from_this<ContextMenuInteraction>, public GestureRecognizerDelegate {
    struct Key {};

public:
    static constexpr double kPressDuration = 0.5;

    ContextMenuInteraction(Key, const std::shared_ptr<ContextMenuInteractionDelegate>& delegate);
    static std::shared_ptr<ContextMenuInteraction> make(const std::shared_ptr<ContextMenuInteractionDelegate>& delegate);
    ~ContextMenuInteraction() override;

    // Attaches the interaction to a view (its long press); the view keeps it alive.
    void addTo(const std::shared_ptr<View>& view);
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<ContextMenuInteractionDelegate> delegate() const { return delegate_.lock(); }

    // What the held press does: asks for a configuration and shows its menu. Returns whether a
    // menu opened. `location` is in the view's coordinates.
    bool presentMenu(gfx::Point location);
    // The hold opens the menu even where the view has a long press of its own; any other
    // gesture on the same touch (a tap that would select what was pressed, a pan) gives way to it.
    bool shouldRecognizeSimultaneouslyWith(GestureRecognizer& recognizer, GestureRecognizer& other) override;
    // Closes an open menu as a tap outside it does. An open menu also closes so when the
    // application stops being active (the user leaves it, or the system takes the screen).
    void dismissMenu();
    // The open menu's controller (none when closed).
    std::shared_ptr<ContextMenuViewController> menuViewController() const { return menu_; }

private:
    friend class ContextMenuViewController;
    // From the menu controller.
    void pick(const std::shared_ptr<class Action>& action);
    void tapPreview();
    void close(std::function<void()> after);
    // The menu went without a close of ours (something else dismissed it, or what lay under it):
    // the delegate hears the end and the interaction lets the menu go, so the next hold opens one.
    void menuDismissedElsewhere(const std::shared_ptr<ContextMenuViewController>& menu);
    void release(const std::shared_ptr<ContextMenuViewController>& menu);

    std::weak_ptr<ContextMenuInteractionDelegate> delegate_;
    std::weak_ptr<View> view_;
    std::shared_ptr<ContextMenuConfiguration> configuration_;
    std::shared_ptr<ContextMenuViewController> menu_;
    bool closing_ = false;
    // Observes the application resigning active while a menu is open.
    foundation::ObserverToken resignObserver_;
};

}  // namespace ui
