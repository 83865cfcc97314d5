#pragma once
// The move of a top bar's exposure offset fill, shared by the exposure screen and the camera's
// offset reports. The fill is a plain layer, which takes no part in a view animation and whose own
// implicit move would run 0.25 s at the display's rate.

#include <functional>
#include <memory>

namespace layers {
class Layer;
}

namespace manual_screens {

// Moves `fill` to where `layout` puts it: animated, over 0.2 s from where it shows now, eased and
// drawn at 30 frames a second; otherwise at once.
void moveOffsetFill(const std::shared_ptr<layers::Layer>& fill, const std::function<void()>& layout, bool animated = true);

}  // namespace manual_screens
