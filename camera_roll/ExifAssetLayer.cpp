#include "camera_roll/ExifAssetLayer.h"

#include "artwork/MetadataBadges.h"
#include "platform/gfx/Context.h"

ExifAssetLayer::ExifAssetLayer() {
    // The base draws only layers with a draw hook; drawInContext does the work.
    drawHook = [](layers::Layer&, gfx::Context&) {};
}

void ExifAssetLayer::drawInContext(gfx::Context& ctx) {
    layers::Layer::drawInContext(ctx);
    gfx::ContextScope scope(ctx.shared_from_this());
    drawExifAssetLayerIcon(iconNumber_, string_);
}

std::shared_ptr<layers::Layer> ExifAssetLayer::clone() const {
    auto copy = std::make_shared<ExifAssetLayer>();
    copy->setFrame(frame());
    copy->setContentsScale(contentsScale());
    return copy;
}
