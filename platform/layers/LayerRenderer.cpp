#include "platform/layers/LayerRenderer.h"
#include "platform/layers/Layer.h"
namespace layers {
void LayerRenderer::render(Layer&, gfx::Context&) {}
gfx::Bitmap LayerRenderer::renderToBitmap(Layer&, double) { return {}; }
gfx::Bitmap LayerRenderer::renderToBitmap(const std::shared_ptr<Layer>& l, double s) { return renderToBitmap(*l, s); }
void LayerRenderer::renderInParent(Layer&, gfx::Context&) {}
void LayerRenderer::renderContent(Layer&, Layer&, gfx::Context&) {}
}  // namespace layers
