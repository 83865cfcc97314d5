#pragma once
// Draws a layer tree into a graphics context, as it looks now: for each layer its presentation
// values (animations applied), shadow, background, contents, own content, sublayers in order of
// zPosition (then of the list), border, clipped to its bounds (and corner radius) when it masks to
// bounds, through its mask layer's alpha, and composited with its opacity.
//
// Transforms: the affine part of each 3D transform is applied; perspective and z terms are left
// out. Corners are drawn circular whatever the corner curve.

#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Context.h"

#include <functional>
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
    // The layer's look within its bounds, without its own opacity and shadow: what a transition
    // shows of the layer it replaces.
    static gfx::Bitmap snapshot(Layer& layer, double scale = 1.0);
    // As render(), leaving out the sublayers (with their trees) for which `drawn` answers false:
    // a renderer that draws part of a tree again skips what lies outside that part.
    static void render(Layer& layer, gfx::Context& ctx, const std::function<bool(const Layer& model)>& drawn);
    // As that, where `cover` (a layer of the tree, or null) paints opaquely, with its background,
    // every pixel the caller keeps of the render: what lies under it is left out, the layers drawn
    // before it and its superlayers' own drawing under their sublayers. Renders and snapshots
    // made within (a blur's backdrop, a transition's picture) are drawn whole.
    static void render(Layer& layer, gfx::Context& ctx, const std::function<bool(const Layer& model)>& drawn,
                       const Layer* cover);
    // Where a contents bitmap lands in the layer's bounds, by its gravity and contents scale.
    static gfx::Rect contentsRect(const Layer& shown, const gfx::Bitmap& contents);
    // Draws the layer's background and contents (a cross-fade of them in progress included) in
    // its own coordinates, as its render draws them under its own drawing: what a blur it draws
    // over them reads of its own layer.
    static void drawBackgroundAndContents(const Layer& shown, gfx::Context& ctx);

private:
    // render(), within whatever partial render is in force.
    static void renderTree(Layer& layer, gfx::Context& ctx);
    // Draws a layer as a sublayer: its geometry relative to the superlayer's coordinates.
    static void renderInParent(Layer& layer, gfx::Context& ctx);
    // Draws a layer in its own coordinates: `model` for the tree, `shown` for the values; a
    // snapshot leaves out the layer's own opacity and shadow.
    static void renderContent(Layer& model, Layer& shown, gfx::Context& ctx, bool withOpacityAndShadow = true);
    static void renderBody(Layer& model, Layer& shown, gfx::Context& ctx);
};

}  // namespace layers
