/*
 * Makes image views from bitmaps, image files and symbols, then measures and draws them through
 * one node type. The modifiers change a copy of the node, because a view's node is const and other
 * views may share it. Drawing takes one of three paths: a symbol in a single colour, a bitmap as
 * it is, or a bitmap used as a stencil for the foreground style.
 */
#include "platform/resources/Symbol.h"
#include "platform/widgets/Node.h"
#include "platform/widgets/Paint.h"
#include "platform/widgets/Views.h"

#include "platform/foundation/Log.h"

#include <algorithm>
#include <filesystem>

namespace widgets {

namespace image {

class ImageNode : public Node {
public:
    // The functions below fill in a bitmap or a symbol, not both. With neither, the ideal size is
    // zero and nothing is drawn.
    std::shared_ptr<const gfx::Bitmap> bitmap;
    std::optional<resources::Symbol> symbol;
    std::string description;
    bool resizable = false;
    ImageRenderingMode mode = ImageRenderingMode::original;

    // A symbol asks for a square as high as one line of the environment's font, so it grows with
    // the text around it.
    gfx::Size idealSize(const Environment& e) const {
        if (symbol) {
            const double side = e.font.platformFont().lineHeight();
            return {side, side};
        }
        return bitmap ? bitmap->size() : gfx::Size{0, 0};
    }

    // Without `resizable` the proposal is ignored, and the image may exceed the space offered.
    // With it, each proposed dimension is taken as given and the aspect ratio isn't kept: a 40 by
    // 20 bitmap offered width 100 and no height becomes 100 by 20.
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        const gfx::Size ideal = idealSize(e);
        return resizable ? p.replacingUnspecified(ideal) : ideal;
    }

    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        RenderedItem item;
        item.kind = RenderedItem::Kind::image;
        item.description = description;
        item.frame = frame;
        // Recorded before the checks below, so the item is reported even when there is no context
        // or no bitmap to draw.
        pass.record(item, e);
        gfx::Context* ctx = pass.context();
        if (!ctx || !pass.draws(e)) return;
        if (symbol) {
            gfx::ContextScope scope(ctx->shared_from_this());
            symbol->draw(frame, representativeColor(foregroundStyle(e), e));
            return;
        }
        if (!bitmap || bitmap->isEmpty()) return;
        if (mode == ImageRenderingMode::original) {
            ctx->drawImage(*bitmap, frame);
            return;
        }
        // Saved so that the sourceIn blend mode set below doesn't stay on for later drawing.
        ctx->saveGState();
        // The layer starts empty, so sourceIn sees only the bitmap's pixels and not what is
        // already on the canvas. The style is kept in proportion to the bitmap's alpha: an opaque
        // red over a pixel of alpha 0.5 leaves red at 0.5.
        ctx->beginTransparencyLayer();
        ctx->drawImage(*bitmap, frame);
        ctx->setBlendMode(gfx::BlendMode::sourceIn);
        paintStyleIn(*ctx, foregroundStyle(e), frame, e);
        ctx->endTransparencyLayer();
        ctx->restoreGState();
    }
};

View imageView(std::shared_ptr<ImageNode> node) { return View(std::shared_ptr<const Node>(std::move(node))); }

}  // namespace image

View imageResizable(const View& view) {
    auto image = std::dynamic_pointer_cast<const image::ImageNode>(view.node());
    // A view whose node isn't an image comes back unchanged, so this has to be applied before
    // modifiers that wrap the image in another node.
    if (!image) return view;
    auto copy = std::make_shared<image::ImageNode>(*image);
    copy->resizable = true;
    return image::imageView(copy);
}

View imageRenderingMode(const View& view, ImageRenderingMode mode) {
    auto image = std::dynamic_pointer_cast<const image::ImageNode>(view.node());
    if (!image) return view;
    auto copy = std::make_shared<image::ImageNode>(*image);
    copy->mode = mode;
    return image::imageView(copy);
}

View Image(const gfx::Bitmap& bitmap) { return Image(std::make_shared<const gfx::Bitmap>(bitmap)); }

View Image(std::shared_ptr<const gfx::Bitmap> bitmap) {
    auto node = std::make_shared<image::ImageNode>();
    node->bitmap = std::move(bitmap);
    node->description = "bitmap";
    return image::imageView(node);
}

std::optional<gfx::Bitmap> loadImageNamed(std::string_view name) {
    const std::filesystem::path dir = std::filesystem::path(ORVELA_RESOURCE_DIR) / "images";
    for (int scale : {3, 2, 1}) {
        const std::string file = std::string(name) + (scale == 1 ? std::string() : "@" + std::to_string(scale) + "x") + ".png";
        // With an error code, a failed check counts as not found instead of throwing.
        std::error_code ec;
        if (!std::filesystem::exists(dir / file, ec)) continue;
        if (auto bitmap = gfx::Bitmap::readPNG(dir / file, scale)) return std::move(bitmap).value();
    }
    foundation::logOnce("widgets.image." + std::string(name), "Missing image: " + std::string(name));
    return std::nullopt;
}

View ImageNamed(std::string_view name) {
    auto node = std::make_shared<image::ImageNode>();
    if (auto bitmap = loadImageNamed(name)) node->bitmap = std::make_shared<const gfx::Bitmap>(std::move(*bitmap));
    node->description = "named:" + std::string(name);
    return image::imageView(node);
}

View SystemImage(std::string_view name) {
    auto node = std::make_shared<image::ImageNode>();
    node->symbol = resources::Symbol::named(name);
    node->description = "symbol:" + std::string(name);
    node->mode = ImageRenderingMode::template_;
    return image::imageView(node);
}

}  // namespace widgets
