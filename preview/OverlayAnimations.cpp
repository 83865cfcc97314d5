/*
 * Finds the layer an animation was started on, giving null both when the key holds nothing and
 * when the layer has gone.
 */
#include "preview/OverlayAnimations.h"

#include "platform/layers/Animation.h"
#include "platform/layers/Layer.h"

OverlayAnimations::OverlayAnimations() = default;
OverlayAnimations::~OverlayAnimations() = default;

std::shared_ptr<layers::Layer> OverlayAnimations::animatedLayer(const layers::Animation& animation) {
    const auto held = animation.object<std::weak_ptr<layers::Layer>>(animatedLayerKey);
    return held ? held->lock() : nullptr;
}
