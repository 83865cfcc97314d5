#pragma once
// The blocker a manual screen lays over its rulers while the current camera cannot do what the
// rulers set: a one-finger pan that neither cancels nor delays touches. When a drag begins the
// recogniser is switched off, `began` runs (the controller warns and shows its alert), and the
// recogniser is switched on again, so one drag shows one alert.

#include "platform/ui/PanGestureRecognizer.h"

#include <functional>
#include <memory>

namespace ui {
class View;
}

namespace manual_screens {

std::shared_ptr<ui::PanGestureRecognizer> makeRestrictionPan(std::function<void()> began);

// Clears the blocker's delegate, takes it off `view` (when given) and drops it.
void removeRestrictionPan(std::shared_ptr<ui::PanGestureRecognizer>& blocker, ui::View* view);

}  // namespace manual_screens
