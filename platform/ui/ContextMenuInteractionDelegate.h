#pragma once
// What a context-menu interaction asks of its delegate. Only the configuration is required; the
// others have defaults (the view lifted as it is, nothing done for a tap on the preview).

#include "platform/gfx/Geometry.h"

#include <memory>
#include <optional>

namespace ui {

class ContextMenuConfiguration;
class ContextMenuInteraction;
class ContextMenuInteractionAnimator;
struct TargetedPreview;

class ContextMenuInteractionDelegate {
public:
    virtual ~ContextMenuInteractionDelegate() = default;

    // The menu for a long press at `location` (in the interaction's view), or none.
    virtual std::shared_ptr<ContextMenuConfiguration> contextMenuConfiguration(ContextMenuInteraction& interaction,
                                                                               gfx::Point location) = 0;
    // The lifted copy while the menu is open, and as it closes.
    virtual std::optional<TargetedPreview> previewForHighlightingMenu(ContextMenuInteraction& interaction,
                                                                      const ContextMenuConfiguration& configuration);
    virtual std::optional<TargetedPreview> previewForDismissingMenu(ContextMenuInteraction& interaction,
                                                                    const ContextMenuConfiguration& configuration);
    // The preview was tapped: add to the animator what is to happen.
    virtual void willPerformPreviewAction(ContextMenuInteraction& interaction, const ContextMenuConfiguration& configuration,
                                          ContextMenuInteractionAnimator& animator) {}
    // The menu is shown; the menu is about to go (picked, tapped outside, preview tapped).
    virtual void willDisplayMenu(ContextMenuInteraction& interaction, const ContextMenuConfiguration& configuration) {}
    virtual void willEndMenu(ContextMenuInteraction& interaction, const ContextMenuConfiguration& configuration) {}
};

}  // namespace ui
