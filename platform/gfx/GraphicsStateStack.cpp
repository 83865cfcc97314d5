/*
 * Keeps nested paint states and marks where each transparency layer began, so that ending a layer
 * discards what was saved inside it. At least one state remains at all times, which top() relies
 * on.
 */
#include "platform/gfx/GraphicsStateStack.h"

namespace gfx {

void GraphicsStateStack::save() {
    states_.push_back(states_.back());
}

bool GraphicsStateStack::restore() {
    // Without a layer the base state must stay; inside one, so must the states present at its
    // beginning.
    const std::size_t floor = layers_.empty() ? 1 : layers_.back().depth;
    if (states_.size() <= floor) return false;
    states_.pop_back();
    return true;
}

void GraphicsStateStack::beginLayer() {
    layers_.push_back({states_.size(), states_.back()});
    GraphicsState& s = states_.back();
    s.alpha = 1;
    s.blend = BlendMode::normal;
    s.shadow = Shadow{};
}

std::optional<int> GraphicsStateStack::endLayer() {
    if (layers_.empty()) return std::nullopt;
    const LayerStart start = layers_.back();
    layers_.pop_back();
    const int dropped = static_cast<int>(states_.size() - start.depth);
    states_.resize(start.depth);
    // The layer's start reset this state and drawing may have changed it since, so the saved copy
    // replaces it.
    states_.back() = start.state;
    return dropped;
}

void GraphicsStateStack::clear() {
    states_.assign(1, GraphicsState{});
    layers_.clear();
}

}  // namespace gfx
