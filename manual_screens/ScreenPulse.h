#pragma once
// The white pulse a manual screen plays where a long press reset its values: a 20-point dot at the
// lowest layer of the view that grows fifty-fold and fades out in half a second, then goes.

#include "platform/gfx/Geometry.h"

#include <memory>

namespace layers {
class Animation;
class AnimationDelegate;
}
namespace ui {
class View;
}

namespace manual_screens {

// The pulse's animation carries "id" = "PulseAnimation" and its layer as the object
// "animationLayer"; the delegate removes the layer when told it stopped (see removePulseLayer).
void showPulse(ui::View& view, gfx::Point point, const std::shared_ptr<layers::AnimationDelegate>& delegate);
// For an animation delegate: takes the pulse's layer away when the stopped animation is a pulse.
void removePulseLayer(const layers::Animation& animation);

}  // namespace manual_screens
