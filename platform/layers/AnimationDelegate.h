#pragma once
// Told when an animation added to a layer starts and stops. Calls come on the main thread, on a
// turn of the main run loop after the event (never from inside add or remove).

namespace layers {

class Animation;

class AnimationDelegate {
public:
    virtual ~AnimationDelegate() = default;
    virtual void animationDidStart(const Animation& animation) = 0;
    // finished: the animation ran its whole active duration; false when it was removed, replaced
    // under its key or its layer went away first.
    virtual void animationDidStop(const Animation& animation, bool finished) = 0;
};

}  // namespace layers
