/*
 * Runs a view tree through render passes to draw it, list its leaves or find its URLs. The
 * environment is first completed by prepared, then the root node is sized and centred by placed,
 * and the tree is rendered into a RenderPass. Drawing passes carry a context, whereas listings use
 * a null one and read what the nodes left in the pass. In modes other than full colour, render
 * draws accent and non-accent content into separate bitmaps, recolours them and stacks them.
 */
#include "platform/widgets/Renderer.h"

#include "platform/gfx/ImageContext.h"
#include "platform/widgets/Node.h"
#include "platform/widgets/Paint.h"

#include <algorithm>
#include <cmath>

namespace widgets {

namespace renderer {

Environment prepared(const Environment& environment, gfx::Size size) {
    Environment e = environment;
    // A container frame set by the caller is kept; an empty one becomes the whole canvas.
    if (e.containerFrame.isEmpty()) e.containerFrame = gfx::Rect({0, 0}, size);
    if (e.widgetRenderingMode != WidgetRenderingMode::fullColor) e.showsWidgetContainerBackground = false;
    return e;
}

gfx::Rect placed(const Node& node, gfx::Size size, const Environment& e) {
    // The canvas size is just a proposal, and the node may choose another. On a 76 by 76 canvas a
    // node that picks 40 by 20 is placed at (18, 28).
    const gfx::Size s = node.sizeThatFits(ProposedSize(size), e);
    return gfx::Rect(alignedOrigin(s, gfx::Rect({0, 0}, size), Alignment::center), s);
}

void drawPass(const View& view, gfx::Size size, const Environment& e, gfx::Context& context, RenderPass::Group group) {
    const Node& node = *view.node();
    // The container background is known only once the tree has been walked, yet it must be painted
    // beneath the content. This first walk has no context, so it collects the background without
    // painting.
    RenderPass probe(nullptr);
    node.render(probe, placed(node, size, e), e);
    if (probe.containerBackground && e.showsWidgetContainerBackground) {
        // The background gets a pass of its own, which keeps its items and links out of the
        // content's pass.
        RenderPass bg(&context);
        bg.group = group;
        const Node& b = *probe.containerBackground->node();
        const gfx::Size s = b.sizeThatFits(ProposedSize(size), e);
        b.render(bg, gfx::Rect(alignedOrigin(s, gfx::Rect({0, 0}, size), probe.containerBackgroundAlignment), s), e);
    }
    RenderPass pass(&context);
    pass.group = group;
    node.render(pass, placed(node, size, e), e);
}

// The tinted modes keep only each pixel's opacity (vibrant: its brightness times its opacity).
void recolour(gfx::Bitmap& bitmap, WidgetRenderingMode mode, bool accent, const gfx::Color& accentColor) {
    for (int y = 0; y < bitmap.pixelHeight(); ++y) {
        for (int x = 0; x < bitmap.pixelWidth(); ++x) {
            gfx::RGBA8 p = bitmap.pixel(x, y);
            if (p.a == 0) continue;
            double alpha = p.a / 255.0;
            gfx::RGBA8 out{255, 255, 255, 0};
            // Vibrant is tested first, so accent content also comes out white in that mode. An
            // opaque pure red pixel has brightness 0.2126 and ends as white with alpha 54.
            if (mode == WidgetRenderingMode::vibrant) {
                const double lum = (0.2126 * p.r + 0.7152 * p.g + 0.0722 * p.b) / 255.0;
                alpha *= lum;
            } else if (accent) {
                // The tint's components are clamped before scaling because a value outside 0 to 1
                // would not fit the byte.
                out.r = static_cast<std::uint8_t>(std::lround(std::clamp(accentColor.red(), 0.0, 1.0) * 255));
                out.g = static_cast<std::uint8_t>(std::lround(std::clamp(accentColor.green(), 0.0, 1.0) * 255));
                out.b = static_cast<std::uint8_t>(std::lround(std::clamp(accentColor.blue(), 0.0, 1.0) * 255));
                alpha *= std::clamp(accentColor.alpha(), 0.0, 1.0);
            }
            out.a = static_cast<std::uint8_t>(std::lround(std::clamp(alpha, 0.0, 1.0) * 255));
            bitmap.setPixel(x, y, out);
        }
    }
}

RenderPass listingPass(const View& view, gfx::Size size, const Environment& environment) {
    const Environment e = prepared(environment, size);
    // The group stays at its default, all, so record accepts accentable and other leaves alike in
    // a single walk.
    RenderPass pass(nullptr);
    view.node()->render(pass, placed(*view.node(), size, e), e);
    return pass;
}

}  // namespace renderer

gfx::Size Renderer::sizeThatFits(const View& view, const ProposedSize& proposal, const Environment& environment) {
    return view.node()->sizeThatFits(proposal, environment);
}

void Renderer::draw(const View& view, gfx::Size size, const Environment& environment, gfx::Context& context) {
    renderer::drawPass(view, size, renderer::prepared(environment, size), context, RenderPass::Group::all);
}

gfx::Bitmap Renderer::render(const View& view, gfx::Size size, double scale, const Environment& environment) {
    const Environment e = renderer::prepared(environment, size);
    if (e.widgetRenderingMode == WidgetRenderingMode::fullColor) {
        gfx::ImageContext image(size, scale);
        renderer::drawPass(view, size, e, *image.context(), RenderPass::Group::all);
        return image.makeImage();
    }
    // A finished pixel no longer tells which group it came from, so the groups are drawn apart and
    // recoloured before they are combined.
    gfx::ImageContext others(size, scale);
    renderer::drawPass(view, size, e, *others.context(), RenderPass::Group::nonAccent);
    gfx::ImageContext accents(size, scale);
    renderer::drawPass(view, size, e, *accents.context(), RenderPass::Group::accent);
    gfx::Bitmap a = others.makeImage();
    gfx::Bitmap b = accents.makeImage();
    const gfx::Color tint = e.accentColor.resolved(e.colorScheme);
    renderer::recolour(a, e.widgetRenderingMode, false, tint);
    renderer::recolour(b, e.widgetRenderingMode, true, tint);
    gfx::ImageContext out(size, scale);
    out.context()->drawImage(a, gfx::Rect({0, 0}, size));
    // Accent content lands on top here, whatever its order in the tree.
    out.context()->drawImage(b, gfx::Rect({0, 0}, size));
    return out.makeImage();
}

foundation::Result<void> Renderer::renderPNG(const View& view, gfx::Size size, double scale,
                                             const Environment& environment, const std::filesystem::path& path) {
    return render(view, size, scale, environment).writePNG(path);
}

std::vector<RenderedItem> Renderer::layout(const View& view, gfx::Size size, const Environment& environment) {
    return renderer::listingPass(view, size, environment).items;
}

std::optional<std::string> Renderer::urlAt(const View& view, gfx::Size size, const Environment& environment,
                                           gfx::Point point) {
    if (!gfx::Rect({0, 0}, size).contains(point)) return std::nullopt;
    const RenderPass pass = renderer::listingPass(view, size, environment);
    const RenderPass::LinkRegion* best = nullptr;
    for (const auto& link : pass.links) {
        if (!link.frame.contains(point)) continue;
        // On equal depth the later link wins: with depths 1, 2, 2 all containing the point, the
        // third is chosen.
        if (!best || link.depth >= best->depth) best = &link;
    }
    if (best) return best->url;
    return pass.widgetURL;
}

std::optional<std::string> Renderer::widgetURL(const View& view, gfx::Size size, const Environment& environment) {
    return renderer::listingPass(view, size, environment).widgetURL;
}

}  // namespace widgets
