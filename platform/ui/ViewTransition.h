#pragma once
// A change of a view's whole look shown as a transition: the view's look before `animations`
// gives way to its look after them, by the transition of the options (flip from the left, right,
// top or bottom, or a cross-dissolve; curls and no transition cross-dissolve too) over
// `duration`, with the options' curve. The changes themselves are made at once, without
// animation. The completion runs on the main queue with whether the transition ran to its end.
// Main thread only.

#include "platform/ui/ViewAnimation.h"

#include <functional>
#include <memory>

namespace ui {

class View;

void transition(const std::shared_ptr<View>& view, double duration, ViewAnimationOptions options,
                const std::function<void()>& animations, std::function<void(bool finished)> completion = {});

}  // namespace ui
