#pragma once
// The object a layer asks to draw its contents, to lay out its sublayers, and for the action
// (implicit animation) of a property change. A view is the delegate of its backing layer.

#include "platform/gfx/Context.h"

#include <memory>
#include <optional>
#include <string_view>

namespace layers {

class Animation;
class Layer;

class LayerDelegate {
public:
    virtual ~LayerDelegate() = default;

    // Draws the layer's contents into ctx, in the layer's coordinates (its bounds).
    virtual void drawLayer(Layer& layer, gfx::Context& ctx) = 0;

    // Lays out the layer's sublayers (called by Layer::layoutIfNeeded in place of the layer's own
    // layoutSublayers()).
    virtual void layoutSublayersOfLayer(Layer& /*layer*/) {}

    // The action for a change of `key`: nothing (std::nullopt) lets the layer use its default;
    // a null animation means no action; an animation is added for the change (its key path and,
    // for a basic animation without from value, the old value are filled in).
    virtual std::optional<std::shared_ptr<Animation>> actionForLayer(Layer& /*layer*/, std::string_view /*key*/) {
        return std::nullopt;
    }
};

}  // namespace layers
