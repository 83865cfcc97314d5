/*
 * Draws one of two small read-outs through a hook set at construction, with imageType choosing
 * between them at each draw. The hook is handed its layer and captures nothing.
 */
#include "manual_screens/PostLabelLayer.h"

#include "platform/foundation/CFormat.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/Font.h"

PostLabelLayer::PostLabelLayer() {
    drawHook = [](layers::Layer& layer, gfx::Context& ctx) { static_cast<PostLabelLayer&>(layer).drawLabel(ctx); };
}

// Copies only the base part; imageType starts again at 0, so drawLabel on a copy draws nothing.
PostLabelLayer::PostLabelLayer(const PostLabelLayer& other) : layers::Layer(other) {}

std::shared_ptr<layers::Layer> PostLabelLayer::clone() const {
    return std::shared_ptr<layers::Layer>(new PostLabelLayer(*this));
}

// 124 mm gives 12.4 and reads 12 cm; 126 mm reads 13 cm.
std::string PostLabelLayer::centimetresText(int millimetres) {
    // U+00A0 between the number and its unit, so the two never part.
    return foundation::CFormat::format("%0.0f\u00a0cm", millimetres * 0.1);
}

void PostLabelLayer::drawLabel(gfx::Context& ctx) const {
    const auto b = bounds();
    switch (imageType) {
        case static_cast<int>(ImageType::infinity): {
            gfx::TextAttributes attributes;
            attributes.alignment = gfx::TextAlignment::left;
            attributes.font = gfx::Font::systemFont(16, gfx::FontWeight::medium);
            attributes.foregroundColor = highlightColor.value_or(gfx::Color::white());
            // The width shrinks by the 1 pt inset, which keeps the right edge on the bounds.
            ctx.drawText(gfx::AttributedString("\u221e", attributes), {1, -4, b.size.width - 1, b.size.height});
            return;
        }
        case static_cast<int>(ImageType::text):
            if (labelText.empty()) return;
            ctx.drawText(gfx::AttributedString(labelText, postLabelAttributes), {0, 0, b.size.width, b.size.height});
            return;
        default: return;
    }
}
