#pragma once
// Draws a layer tree into a graphics context, as it looks now: for each layer its presentation
// values (animations applied), shadow, background, contents, own content, sublayers in order,
// border, clipped to its bounds (and corner radius) when it masks to bounds, through its mask
// layer's alpha, and composited with its opacity.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"

#include <memory>

namespace layers {

class Layer;

class LayerRenderer {
public:
    // Renders the layer and its tree into ctx, in the layer's own coordinates (its bounds; the
    // layer's own position and transform are not applied, its opacity is).
    static void render(Layer& layer, gfx::Context& ctx);
    // Renders the layer into a new bitmap of its bounds' size at `scale` pixels per point
    // (transparent where nothing is drawn).
    static gfx::Bitmap renderToBitmap(Layer& layer, double scale = 1.0);
    static gfx::Bitmap renderToBitmap(const std::shared_ptr<Layer>& layer, double scale = 1.0);

private:
    // Draws a layer as a sublayer: its geometry relative to the superlayer's coordinates.
    static void renderInParent(Layer& layer, gfx::Context& ctx);
    static void renderContent(Layer& model, Layer& shown, gfx::Context& ctx);
};

}  // namespace layers
