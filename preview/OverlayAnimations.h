#pragma once
// The bookkeeping of the animations over the preview: the delegate that forwards their ends to the
// controller, and the count of tap-mark presentations by which an animation of an earlier one is
// known as superseded. The controller owns one; the animation bookkeeping and the tap marks reach
// it. Main queue.

#include <cstdint>
#include <memory>

namespace layers {
class Animation;
class AnimationDelegate;
class Layer;
}  // namespace layers

class OverlayAnimations {
public:
    OverlayAnimations();
    ~OverlayAnimations();
    OverlayAnimations(const OverlayAnimations&) = delete;
    OverlayAnimations& operator=(const OverlayAnimations&) = delete;

    // Counts the tap mark's presentations; an animation of an earlier presentation is superseded.
    std::uint64_t tapFocusShapePresentation = 0;
    std::shared_ptr<layers::AnimationDelegate> animationDelegateForwarder;

    // The key under which an animation holds, weakly, the layer it was started on, and that layer
    // (null once it has gone).
    static constexpr const char* animatedLayerKey = "animatedLayer";
    static std::shared_ptr<layers::Layer> animatedLayer(const layers::Animation& animation);
};
