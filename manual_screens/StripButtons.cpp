/*
 * Looks up a control-strip button by its kind and switches its highlighted look.
 * highlightStripButton() relies on findStripButton(), sets the flag at once and animates the
 * background after it.
 */
#include "manual_screens/StripButtons.h"

#include "manual_screens/ControlStripButton.h"
#include "manual_screens/ControlStripView.h"
#include "platform/ui/View.h"

namespace manual_screens {

std::shared_ptr<ControlStripButton> findStripButton(const std::shared_ptr<ControlStripView>& strip,
                                                    PreviewButtonType type) {
    // viewIfLoaded() keeps the search from loading the strip's view merely to look through it.
    const auto stripView = strip ? strip->viewIfLoaded() : nullptr;
    if (!stripView) return nullptr;
    for (const auto& subview : stripView->subviews()) {
        auto button = std::dynamic_pointer_cast<ControlStripButton>(subview);
        if (button && button->buttonType == type) return button;
    }
    return nullptr;
}

void highlightStripButton(const std::shared_ptr<ControlStripView>& strip, PreviewButtonType type, bool highlighted) {
    const auto button = findStripButton(strip, type);
    if (!button) return;
    button->isHighlighted = highlighted;
    // Stops the highlighting case alone: a button with label1 still gets its normal background set
    // when the highlight ends.
    if (highlighted && button->label1) return;
    ui::View::animate(0.2, 0, ui::ViewAnimationOptions::curveEaseOut | ui::ViewAnimationOptions::beginFromCurrentState,
                      [button, highlighted] {
                          if (highlighted) {
                              button->setHighlightedBackground();
                          } else {
                              button->setNormalBackground();
                          }
                      });
}

}  // namespace manual_screens
