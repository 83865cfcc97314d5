/*
 * Draws a small text badge as the layer's own content and fades it in or out. Drawing takes its
 * measures from the current bounds and the font, while the opacity change affects only how
 * strongly the finished drawing shows.
 */
#include "camera_screen/MaxResIndicator.h"

#include "common/CatalogColors.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/Transaction.h"

MaxResIndicator::MaxResIndicator() {
    // The base draws only layers with a draw hook or a delegate: the hook marks this one as drawing.
    drawHook = [](layers::Layer&, gfx::Context&) {};
    name = "Maximum Resolution Indicator";
}

std::shared_ptr<layers::Layer> MaxResIndicator::clone() const {
    return std::shared_ptr<layers::Layer>(new MaxResIndicator(*this));
}

void MaxResIndicator::drawInContext(gfx::Context& ctx) {
    layers::Layer::drawInContext(ctx);
    gfx::ContextScope scope(ctx.shared_from_this());
    const auto font =
        gfx::Font::named("SofiaSansSemiCondensed-Regular", 14).value_or(gfx::Font::systemFont(14, gfx::FontWeight::regular));
    gfx::TextAttributes attributes;
    attributes.font = font;
    attributes.foregroundColor = app::orange();
    attributes.kern = -0.1;
    attributes.alignment = gfx::TextAlignment::center;
    ctx.saveGState();
    // Centres the line by its font height: in bounds 30 high with a line height of 17, the text
    // starts at y = 6.5.
    gfx::AttributedString("48", attributes)
        .drawInRect({{0, (bounds().size.height - font.lineHeight()) / 2}, {bounds().size.width - 1, 16}});
    ctx.restoreGState();
}

void MaxResIndicator::setOpacity(float opacity, bool animated) {
    layers::Transaction::begin();
    if (animated)
        layers::Transaction::setAnimationDuration(0.5);
    else
        layers::Transaction::setDisableActions(true);
    layers::Layer::setOpacity(opacity);
    layers::Transaction::commit();
}
