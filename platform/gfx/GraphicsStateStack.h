#pragma once
// The saved states of a context and its open transparency layers.
//
// A restore without a matching save, or one that would cross the start of the innermost open
// transparency layer, is refused. Inside a layer, drawing starts with full alpha, the normal blend
// mode and no shadow; the state of the begin comes back at the layer's end, to composite it with.

#include "platform/gfx/GraphicsState.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace gfx {

class GraphicsStateStack {
public:
    GraphicsState& top() { return states_.back(); }
    const GraphicsState& top() const { return states_.back(); }

    // The number of saved states, and of open transparency layers.
    int depth() const { return static_cast<int>(states_.size()) - 1; }
    int layerDepth() const { return static_cast<int>(layers_.size()); }

    void save();
    // Returns false, and changes nothing, when the restore is refused.
    bool restore();

    void beginLayer();
    // Ends the innermost layer, dropping the states saved inside it, and returns how many there
    // were; nothing when no layer is open.
    std::optional<int> endLayer();

    // Back to a single default state with no layer open.
    void clear();

private:
    // Where a transparency layer began: the number of states then, and the state to return to.
    struct LayerStart {
        std::size_t depth;
        GraphicsState state;
    };
    std::vector<GraphicsState> states_{GraphicsState{}};
    std::vector<LayerStart> layers_;
};

}  // namespace gfx
