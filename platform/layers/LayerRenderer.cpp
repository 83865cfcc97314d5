#include "platform/layers/LayerRenderer.h"

#include "platform/gfx/ImageContext.h"
#include "platform/layers/Layer.h"
#include "platform/layers/Transition.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace layers {

namespace layer_renderer {

// The presentation of a layer when it has animations, else nothing (the model shows itself).
std::shared_ptr<Layer> presentationIfAnimated(Layer& model) {
    return model.hasAnimations() ? model.presentation() : nullptr;
}

bool isPlainRectangle(double radius, unsigned corners) { return radius <= 0 || (corners & allLayerCorners) == 0; }

gfx::Rect gravityRect(const gfx::Rect& bounds, gfx::Size size, ContentsGravity gravity) {
    const double bw = bounds.width(), bh = bounds.height();
    const double x0 = bounds.minX(), y0 = bounds.minY();
    switch (gravity) {
        case ContentsGravity::resize: return bounds.standardized();
        case ContentsGravity::resizeAspect:
        case ContentsGravity::resizeAspectFill: {
            if (size.width <= 0 || size.height <= 0) return bounds.standardized();
            const double sx = bw / size.width, sy = bh / size.height;
            const double k = gravity == ContentsGravity::resizeAspect ? std::min(sx, sy) : std::max(sx, sy);
            const double w = size.width * k, h = size.height * k;
            return {x0 + (bw - w) / 2, y0 + (bh - h) / 2, w, h};
        }
        default: break;
    }
    double x = x0 + (bw - size.width) / 2;
    double y = y0 + (bh - size.height) / 2;
    switch (gravity) {
        case ContentsGravity::top: y = y0; break;
        case ContentsGravity::bottom: y = y0 + bh - size.height; break;
        case ContentsGravity::left: x = x0; break;
        case ContentsGravity::right: x = x0 + bw - size.width; break;
        case ContentsGravity::topLeft: x = x0; y = y0; break;
        case ContentsGravity::topRight: x = x0 + bw - size.width; y = y0; break;
        case ContentsGravity::bottomLeft: x = x0; y = y0 + bh - size.height; break;
        case ContentsGravity::bottomRight: x = x0 + bw - size.width; y = y0 + bh - size.height; break;
        default: break;
    }
    return {x, y, size.width, size.height};
}

void drawBitmap(gfx::Context& ctx, const gfx::Bitmap& bitmap, const Layer& shown, double alpha) {
    if (bitmap.isEmpty() || alpha <= 0) return;
    ctx.saveGState();
    if (alpha < 1) ctx.setAlpha(ctx.alpha() * alpha);
    ctx.drawImage(bitmap, LayerRenderer::contentsRect(shown, bitmap));
    ctx.restoreGState();
}

// While a partial render runs on this thread: whether a sublayer's tree is drawn.
thread_local const std::function<bool(const Layer&)>* partialDrawn = nullptr;

// While a partial render over an opaque layer runs on this thread: that layer, its superlayers,
// and whether the render has reached it (before it, what is drawn lies under it).
struct Cover {
    const Layer* layer = nullptr;
    std::vector<const Layer*> superlayers;
    bool reached = false;
    bool holds(const Layer& candidate) const {
        return std::find(superlayers.begin(), superlayers.end(), &candidate) != superlayers.end();
    }
};
thread_local Cover* partialCover = nullptr;

// Sets the thread's cover for a scope, and the former one back after it.
class CoverScope {
public:
    explicit CoverScope(Cover* cover) : outer_(partialCover) { partialCover = cover; }
    ~CoverScope() { partialCover = outer_; }
    CoverScope(const CoverScope&) = delete;
    CoverScope& operator=(const CoverScope&) = delete;

private:
    Cover* outer_;
};

void drawContents(gfx::Context& ctx, const Layer& shown) {
    const Contents now = shown.contents();
    const Contents before = shown.crossfadeContents();
    const double f = std::clamp(shown.crossfadeFraction(), 0.0, 1.0);
    if (before && before != now && f < 1) {
        // A true cross-fade: the weighted sum of the two images.
        ctx.beginTransparencyLayer();
        drawBitmap(ctx, *before, shown, 1 - f);
        if (now) {
            ctx.saveGState();
            ctx.setBlendMode(gfx::BlendMode::plusLighter);
            drawBitmap(ctx, *now, shown, f);
            ctx.restoreGState();
        }
        ctx.endTransparencyLayer();
        return;
    }
    if (!now) return;
    if (now->sharesPixels()) {
        drawBitmap(ctx, *now, shown, 1);
        return;
    }
    // Contents never change once set: drawn as pixels shared with them, a context that keeps
    // pictures of what it scales (a window's) reuses their picture for as long as they live.
    const gfx::Bitmap watched =
        gfx::Bitmap::sharing(now, now->data(), now->pixelWidth(), now->pixelHeight(), now->scale(),
                             now->isOpaque() ? gfx::Bitmap::Opacity::opaque : gfx::Bitmap::Opacity::mixed);
    drawBitmap(ctx, watched, shown, 1);
}

// The bitmap drawContents() draws with full alpha and nothing else (no cross-fade under way).
std::shared_ptr<const gfx::Bitmap> plainContents(const Layer& shown) {
    const Contents now = shown.contents();
    const Contents before = shown.crossfadeContents();
    if (!now || now->isEmpty() || (before && before != now && shown.crossfadeFraction() < 1)) return nullptr;
    return now;
}

// The scale a transform gives lengths, for shadow blurs.
double lengthScale(const gfx::AffineTransform& t) { return std::sqrt(std::fabs(t.determinant())); }

struct ShadowStyle {
    gfx::Size offset;
    double blur = 0;
    gfx::Color color;
};

std::optional<ShadowStyle> shadowOf(const Layer& shown, const gfx::Context& ctx) {
    if (shown.shadowOpacity() <= 0 || !shown.shadowColor()) return std::nullopt;
    const gfx::Color c = *shown.shadowColor();
    const double alpha = c.alpha() * shown.shadowOpacity();
    if (alpha <= 0) return std::nullopt;
    // Shadows are set in the context's base space: offset and blur follow the layer's transforms.
    const gfx::AffineTransform ctm = ctx.ctm();
    ShadowStyle s;
    s.offset = ctm.applyToSize(shown.shadowOffset());
    s.blur = shown.shadowRadius() * lengthScale(ctm);
    s.color = c.withAlphaComponent(alpha);
    return s;
}

// The shadow of an explicit shadow path, without the path itself (it shows under content that
// does not cover the path). Made offscreen in the layer's coordinates: the path is drawn to the
// right of the shadow's area with its shadow thrown back into it, and only that area is kept.
void drawPathShadow(gfx::Context& ctx, const gfx::Path& path, const Layer& shown) {
    const gfx::Rect shape = path.bounds();
    if (shape.isNull() || !std::isfinite(shape.width()) || !std::isfinite(shape.height())) return;
    const gfx::Color color = shown.shadowColor()->withAlphaComponent(shown.shadowColor()->alpha() * shown.shadowOpacity());
    const gfx::Size offset = shown.shadowOffset();
    const double radius = shown.shadowRadius();
    const double margin = 1.5 * radius + 1;
    // The shadow's area, and the path's with room for its blur, moved clear to the right of it.
    const gfx::Rect area = shape.offsetBy(offset.width, offset.height).insetBy(-margin, -margin);
    const gfx::Rect around = shape.insetBy(-margin, -margin);
    const double shift = std::max(0.0, area.maxX() - around.minX()) + 1;
    const double top = std::min(area.minY(), around.minY());
    const gfx::Size size{around.maxX() + shift - area.minX(), std::max(area.maxY(), around.maxY()) - top};
    // Pixels as fine as the target's, within reason.
    double scale = ctx.scale() * lengthScale(ctx.ctm());
    if (!(scale > 0) || !std::isfinite(scale)) return;
    scale = std::min({scale, 8.0, 8192 / std::max(size.width, size.height)});
    gfx::ImageContext image(size, scale);
    auto offscreen = image.context();
    offscreen->translateCTM(shift - area.minX(), -top);
    offscreen->setShadow({offset.width - shift, offset.height}, radius, color);
    offscreen->setFillColor(gfx::Color::black());
    offscreen->fillPath(path);
    ctx.saveGState();
    ctx.clipToRect(area);
    ctx.drawImage(image.takeImage(), {area.minX(), top, size.width, size.height});
    ctx.restoreGState();
}

// A cube turning by a quarter, seen face on: the face leaving narrows towards the far side while
// the face arriving widens from the side the subtype names (from the left unless told otherwise),
// each a little darker the more it is turned away.
void drawCubeTurn(gfx::Context& ctx, const gfx::Rect& bounds, double p, const std::string& subtype,
                  const std::function<void(double)>& drawOld, const std::function<void()>& drawNew) {
    const bool vertical = subtype == TransitionSubtype::fromTop || subtype == TransitionSubtype::fromBottom;
    const bool newFirst = subtype != TransitionSubtype::fromRight && subtype != TransitionSubtype::fromBottom;
    const double length = vertical ? bounds.height() : bounds.width();
    // One face: squeezed to `share` of the length, starting `start` along it.
    const auto face = [&](double start, double share, const std::function<void()>& draw) {
        if (share <= 0) return;
        ctx.saveGState();
        ctx.translateCTM(bounds.minX() + (vertical ? 0 : start), bounds.minY() + (vertical ? start : 0));
        ctx.scaleCTM(vertical ? 1 : share, vertical ? share : 1);
        ctx.translateCTM(-bounds.minX(), -bounds.minY());
        ctx.setAlpha(ctx.alpha() * (0.6 + 0.4 * share));
        ctx.beginTransparencyLayer();
        draw();
        ctx.endTransparencyLayer();
        ctx.restoreGState();
    };
    ctx.saveGState();
    ctx.clipToRect(bounds);
    if (newFirst) {
        face(0, p, drawNew);
        face(p * length, 1 - p, [&] { drawOld(1); });
    } else {
        face(0, 1 - p, [&] { drawOld(1); });
        face((1 - p) * length, p, drawNew);
    }
    ctx.restoreGState();
}

// Draws the layer as a transition shows it: the snapshot giving way to `draw`.
void drawTransition(gfx::Context& ctx, const Layer& shown, const Layer::ActiveTransition& t,
                    const std::function<void()>& draw) {
    const double p = std::clamp(t.progress, 0.0, 1.0);
    const gfx::Rect bounds = shown.bounds().standardized();
    const auto drawOld = [&](double alpha) {
        if (!t.snapshot || alpha <= 0) return;
        ctx.saveGState();
        if (alpha < 1) ctx.setAlpha(ctx.alpha() * alpha);
        ctx.drawImage(*t.snapshot, bounds);
        ctx.restoreGState();
    };
    // A flip: the old look narrows to its middle line, then the new look widens from it.
    if (t.type == TransitionType::flip) {
        const bool aboutHorizontal =
            t.subtype == TransitionSubtype::fromTop || t.subtype == TransitionSubtype::fromBottom;
        const double k = std::max(std::abs(std::cos(p * std::numbers::pi)), 1e-3);
        ctx.saveGState();
        ctx.translateCTM(bounds.midX(), bounds.midY());
        ctx.scaleCTM(aboutHorizontal ? 1 : k, aboutHorizontal ? k : 1);
        ctx.translateCTM(-bounds.midX(), -bounds.midY());
        if (p < 0.5) {
            drawOld(1);
        } else {
            draw();
        }
        ctx.restoreGState();
        return;
    } else if (t.type == TransitionType::cube) {
        drawCubeTurn(ctx, bounds, p, t.subtype, drawOld, draw);
        return;
    }
    const bool moves = t.type == TransitionType::push || t.type == TransitionType::moveIn ||
                       t.type == TransitionType::reveal;
    if (!moves) {
        ctx.beginTransparencyLayer();
        drawOld(1 - p);
        ctx.saveGState();
        ctx.setBlendMode(gfx::BlendMode::plusLighter);
        ctx.setAlpha(p);
        ctx.beginTransparencyLayer();
        draw();
        ctx.endTransparencyLayer();
        ctx.restoreGState();
        ctx.endTransparencyLayer();
        return;
    }
    // The direction the new look travels in: from the named side towards the other.
    double dx = 1, dy = 0;
    if (t.subtype == TransitionSubtype::fromRight) dx = -1;
    else if (t.subtype == TransitionSubtype::fromTop) dx = 0, dy = 1;
    else if (t.subtype == TransitionSubtype::fromBottom) dx = 0, dy = -1;
    const double w = bounds.width() * dx, h = bounds.height() * dy;
    const auto drawNewAt = [&](double k) {
        ctx.saveGState();
        ctx.translateCTM(-k * w, -k * h);
        draw();
        ctx.restoreGState();
    };
    const auto drawOldAt = [&](double k) {
        ctx.saveGState();
        ctx.translateCTM(k * w, k * h);
        drawOld(1);
        ctx.restoreGState();
    };
    ctx.saveGState();
    ctx.clipToRect(bounds);
    if (t.type == TransitionType::push) {
        drawOldAt(p);
        drawNewAt(1 - p);
    } else if (t.type == TransitionType::moveIn) {
        drawOldAt(0);
        drawNewAt(1 - p);
    } else {
        drawNewAt(0);
        drawOldAt(p);
    }
    ctx.restoreGState();
}

}  // namespace layer_renderer

gfx::Rect LayerRenderer::contentsRect(const Layer& shown, const gfx::Bitmap& contents) {
    const double scale = shown.contentsScale();
    const gfx::Size size{contents.pixelWidth() / scale, contents.pixelHeight() / scale};
    return layer_renderer::gravityRect(shown.bounds(), size, shown.contentsGravity());
}

void LayerRenderer::render(Layer& layer, gfx::Context& ctx, const std::function<bool(const Layer& model)>& drawn) {
    render(layer, ctx, drawn, nullptr);
}

void LayerRenderer::render(Layer& layer, gfx::Context& ctx, const std::function<bool(const Layer& model)>& drawn,
                           const Layer* cover) {
    const auto* outer = layer_renderer::partialDrawn;
    layer_renderer::partialDrawn = &drawn;
    layer_renderer::Cover over;
    if (cover) {
        over.layer = cover;
        for (auto up = cover->superlayer(); up; up = up->superlayer()) over.superlayers.push_back(up.get());
    }
    try {
        const layer_renderer::CoverScope scope(cover ? &over : nullptr);
        renderTree(layer, ctx);
    } catch (...) {
        layer_renderer::partialDrawn = outer;
        throw;
    }
    layer_renderer::partialDrawn = outer;
}

void LayerRenderer::render(Layer& layer, gfx::Context& ctx) {
    const layer_renderer::CoverScope whole(nullptr);
    renderTree(layer, ctx);
}

void LayerRenderer::renderTree(Layer& layer, gfx::Context& ctx) {
    layer.displayIfNeeded();
    const auto presentation = layer_renderer::presentationIfAnimated(layer);
    Layer& shown = presentation ? *presentation : layer;
    if (shown.isHidden()) return;
    ctx.saveGState();
    renderContent(layer, shown, ctx);
    ctx.restoreGState();
}

gfx::Bitmap LayerRenderer::renderToBitmap(Layer& layer, double scale) {
    const gfx::Rect bounds = layer.bounds().standardized();
    gfx::ImageContext image(bounds.size, scale);
    auto ctx = image.context();
    gfx::ContextScope scope(ctx);
    ctx->translateCTM(-bounds.minX(), -bounds.minY());
    render(layer, *ctx);
    return image.takeImage();
}

gfx::Bitmap LayerRenderer::renderToBitmap(const std::shared_ptr<Layer>& layer, double scale) {
    if (!layer) return {};
    return renderToBitmap(*layer, scale);
}

gfx::Bitmap LayerRenderer::snapshot(Layer& layer, double scale) {
    const layer_renderer::CoverScope whole(nullptr);  // drawn whole, whatever render it is made in
    const gfx::Rect bounds = layer.bounds().standardized();
    gfx::ImageContext image(bounds.size, scale);
    auto ctx = image.context();
    gfx::ContextScope scope(ctx);
    ctx->translateCTM(-bounds.minX(), -bounds.minY());
    layer.displayIfNeeded();
    const auto presentation = layer_renderer::presentationIfAnimated(layer);
    Layer& shown = presentation ? *presentation : layer;
    if (!shown.isHidden()) renderContent(layer, shown, *ctx, false);
    return image.takeImage();
}

void LayerRenderer::renderInParent(Layer& layer, gfx::Context& ctx) {
    if (layer_renderer::partialDrawn && !(*layer_renderer::partialDrawn)(layer)) return;
    // Drawn before the opaque layer and not holding it: wholly under it.
    if (const auto* cover = layer_renderer::partialCover;
        cover && !cover->reached && &layer != cover->layer && !cover->holds(layer))
        return;
    layer.displayIfNeeded();
    const auto presentation = layer_renderer::presentationIfAnimated(layer);
    Layer& shown = presentation ? *presentation : layer;
    if (shown.isHidden()) return;
    ctx.saveGState();
    ctx.concatCTM(shown.transformToSuperlayer());
    renderContent(layer, shown, ctx);
    ctx.restoreGState();
}

namespace layer_renderer {
namespace {

// How far a layer's shadow reaches past what it shadows, in its own coordinates: generously, as
// the blur is measured in the pixels of the context.
double shadowReach(const Layer& shown, double scale) {
    if (shown.shadowOpacity() <= 0 || !shown.shadowColor()) return 0;
    const gfx::Size offset = shown.shadowOffset();
    return (3 * shown.shadowRadius() + 2 * std::max(std::fabs(offset.width), std::fabs(offset.height))) *
               std::max(1.0, scale) +
           2;
}

// Where a layer's tree draws, in its own coordinates: its own drawing, its sublayers' with their
// shadows, within its bounds where it clips to them. Null when it draws nothing.
gfx::Rect treeExtent(Layer& model, const Layer& shown, double scale) {
    gfx::Rect area = shown.drawingBounds().standardized();
    const gfx::Rect bounds = shown.bounds().standardized();
    gfx::AffineTransform inner;
    if (const Transform3D sublayer = shown.sublayerTransform(); !sublayer.isIdentity()) {
        const gfx::Point anchor{bounds.minX() + shown.anchorPoint().x * bounds.width(),
                                bounds.minY() + shown.anchorPoint().y * bounds.height()};
        inner = gfx::AffineTransform::translation(-anchor.x, -anchor.y)
                    .concatenating(sublayer.affine())
                    .concatenating(gfx::AffineTransform::translation(anchor.x, anchor.y));
    }
    for (const auto& sub : model.sublayers()) {
        if (!sub) continue;
        const auto presentation = presentationIfAnimated(*sub);
        const Layer& subShown = presentation ? *presentation : *sub;
        if (subShown.isHidden() || subShown.opacity() <= 0) continue;
        gfx::Rect extent = treeExtent(*sub, subShown, scale);
        if (extent.isNull() || extent.isEmpty()) continue;
        if (const double reach = shadowReach(subShown, scale); reach > 0) extent = extent.insetBy(-reach, -reach);
        const gfx::Rect placed = subShown.transformToSuperlayer().concatenating(inner).applyToRect(extent);
        area = area.isNull() || area.isEmpty() ? placed : area.unionWith(placed);
    }
    if (shown.masksToBounds()) area = area.intersection(bounds);
    return area;
}

// Keeps a transparency layer to what the layer's tree draws, on whole pixels of the device and a
// few more (antialiased edges): the layer's picture is made, and composited, over that part of
// the target alone rather than over all of it. Pixels are the same either way.
void clipToTree(gfx::Context& ctx, Layer& model, const Layer& shown) {
    if (ctx.blendMode() != gfx::BlendMode::normal) return;  // an unbounded blend reaches the whole clip
    const double scale = ctx.scale() > 0 ? ctx.scale() : 1;
    gfx::Rect extent = treeExtent(model, shown, scale);
    if (!std::isfinite(extent.minX()) || !std::isfinite(extent.minY()) || !std::isfinite(extent.width()) ||
        !std::isfinite(extent.height()))
        return;
    if (extent.isEmpty()) extent = {shown.bounds().midX(), shown.bounds().midY(), 0, 0};
    // The shadow of what the layer draws is painted under the same clip.
    if (const double reach = shadowReach(shown, scale); reach > 0) extent = extent.insetBy(-reach, -reach);
    const gfx::AffineTransform ctm = ctx.ctm();
    const auto fromBase = ctm.inverted();
    if (!fromBase) return;
    const gfx::Rect base = ctm.applyToRect(extent);
    constexpr double kMarginPixels = 2;
    const double x0 = std::floor(base.minX() * scale) - kMarginPixels, y0 = std::floor(base.minY() * scale) - kMarginPixels;
    const double x1 = std::ceil(base.maxX() * scale) + kMarginPixels, y1 = std::ceil(base.maxY() * scale) + kMarginPixels;
    ctx.clipToRect(fromBase->applyToRect({x0 / scale, y0 / scale, (x1 - x0) / scale, (y1 - y0) / scale}));
}

// The newest change of a layer's tree (its masks included) folded with the tree's size, when
// nothing in it animates, waits to be drawn or reads what lies behind it: what a picture kept
// of the tree is made from. Nothing otherwise.
std::optional<std::uint64_t> settledVersion(const Layer& layer) {
    std::uint64_t newest = 0, count = 0;
    const std::function<bool(const Layer&)> visit = [&](const Layer& l) {
        if (l.hasAnimations() || l.needsDisplay() || !l.activeTransitions().empty() || l.backdropReach() >= 0) return false;
        newest = std::max(newest, l.changeStamp());
        ++count;
        if (const auto mask = l.mask(); mask && !visit(*mask)) return false;
        for (const auto& sub : l.sublayers())
            if (sub && !visit(*sub)) return false;
        return true;
    };
    if (!visit(layer)) return std::nullopt;
    return newest ^ (count << 48);
}

// Clears the thread's partial render for a scope (a picture kept whole is drawn whole), and sets
// it back after.
class WholeScope {
public:
    WholeScope() : drawn_(partialDrawn), cover_(partialCover) { partialDrawn = nullptr, partialCover = nullptr; }
    ~WholeScope() { partialDrawn = drawn_, partialCover = cover_; }
    WholeScope(const WholeScope&) = delete;
    WholeScope& operator=(const WholeScope&) = delete;

private:
    const std::function<bool(const Layer&)>* drawn_;
    Cover* cover_;
};

}  // namespace
}  // namespace layer_renderer

void LayerRenderer::renderContent(Layer& model, Layer& shown, gfx::Context& ctx, bool withOpacityAndShadow) {
    const double opacity = withOpacityAndShadow ? shown.opacity() : 1.0;
    if (opacity <= 0) return;
    const auto shadow = withOpacityAndShadow ? layer_renderer::shadowOf(shown, ctx) : std::nullopt;
    const auto shadowPath = shown.shadowPath();
    const auto mask = shown.mask();
    const auto& transitions = shown.activeTransitions();
    const bool shadowOfContent = shadow && !shadowPath;
    const bool group = opacity < 1 || shadowOfContent || mask || !transitions.empty();
    // The mask's alpha keeps what it covers and clears the rest.
    const auto masked = [&](gfx::Context& c) {
        c.saveGState();
        c.setBlendMode(gfx::BlendMode::destinationIn);
        c.beginTransparencyLayer();
        renderInParent(*mask, c);
        c.endTransparencyLayer();
        c.restoreGState();
    };

    ctx.saveGState();
    if (opacity < 1) ctx.setAlpha(ctx.alpha() * opacity);
    if (shadow && shadowPath && withOpacityAndShadow) layer_renderer::drawPathShadow(ctx, *shadowPath, shown);
    if (shadowOfContent) ctx.setShadow(shadow->offset, shadow->blur, shadow->color);
    if (group && transitions.empty()) layer_renderer::clipToTree(ctx, model, shown);

    // A layer drawn as a transparency layer only for its shadow or its mask, with a settled tree,
    // is kept as a picture by a context that keeps pictures (a window's, whose controls over the
    // preview are drawn again at each of its frames): laid again, its shadow's blur with it,
    // rather than drawn, blurred and masked again. It is made whole, whatever part of it a
    // partial render draws.
    if (group && opacity >= 1 && transitions.empty()) {
        if (const auto version = layer_renderer::settledVersion(model)) {
            const double scale = ctx.scale() > 0 ? ctx.scale() : 1;
            gfx::Rect extent = layer_renderer::treeExtent(model, shown, scale);
            if (const double reach = layer_renderer::shadowReach(shown, scale); reach > 0 && !extent.isNull())
                extent = extent.insetBy(-reach, -reach);
            const auto whole = [&](gfx::Context& own) {
                const layer_renderer::WholeScope scope;
                renderBody(model, shown, own);
                if (mask) masked(own);
            };
            if (!extent.isNull() && ctx.drawKeptLayer(&model, *version, extent, whole)) {
                ctx.restoreGState();
                return;
            }
        }
    }
    if (group) ctx.beginTransparencyLayer();

    const auto body = [&] { renderBody(model, shown, ctx); };
    if (!transitions.empty()) layer_renderer::drawTransition(ctx, shown, transitions.back(), body);
    else body();

    if (mask) masked(ctx);
    if (group) ctx.endTransparencyLayer();
    ctx.restoreGState();
}

void LayerRenderer::drawBackgroundAndContents(const Layer& shown, gfx::Context& ctx) {
    const gfx::Rect bounds = shown.bounds().standardized();
    const gfx::Path outline = shown.cornerOutline(bounds, shown.cornerRadius());
    ctx.saveGState();
    if (const auto background = shown.backgroundColor()) {
        ctx.setFillColor(*background);
        ctx.fillPath(outline);
    }
    if (shown.masksToBounds()) ctx.clipToPath(outline);
    layer_renderer::drawContents(ctx, shown);
    ctx.restoreGState();
}

void LayerRenderer::renderBody(Layer& model, Layer& shown, gfx::Context& ctx) {
    const gfx::Rect bounds = shown.bounds().standardized();
    const double radius = std::min(shown.cornerRadius(), std::min(bounds.width(), bounds.height()) / 2);
    const unsigned corners = shown.maskedCorners();
    const gfx::Path outline = shown.cornerOutline(bounds, radius);

    // A superlayer of the opaque layer a partial render starts from draws nothing of its own
    // under its sublayers: the opaque layer covers it.
    auto* cover = layer_renderer::partialCover;
    if (cover && &model == cover->layer) cover->reached = true;
    const bool covered = cover && !cover->reached && cover->holds(model);

    // A clear background laid over what is there with the normal blend changes nothing and is not
    // drawn (with another, as a mask's destination-in, it clears what it covers, and is).
    const auto background = shown.backgroundColor();
    const bool clearOver = background && background->alpha() <= 0 && ctx.blendMode() == gfx::BlendMode::normal;
    if (background && !covered && !clearOver) {
        ctx.saveGState();
        ctx.setFillColor(*background);
        // Under contents drawn plainly over a plain rectangle, what they paint opaquely need not
        // be filled first.
        const auto plainly = layer_renderer::plainContents(shown);
        if (plainly && layer_renderer::isPlainRectangle(radius, corners))
            ctx.fillRectUnderImage(bounds, *plainly, contentsRect(shown, *plainly));
        else
            ctx.fillPath(outline);
        ctx.restoreGState();
    }

    ctx.saveGState();
    if (shown.masksToBounds()) ctx.clipToPath(outline);
    if (!covered) {
        layer_renderer::drawContents(ctx, shown);
        ctx.saveGState();
        shown.drawOwnContent(ctx);
        ctx.restoreGState();
    }

    std::vector<std::shared_ptr<Layer>> sublayers = model.sublayers();
    if (!sublayers.empty()) {
        std::stable_sort(sublayers.begin(), sublayers.end(),
                         [](const auto& a, const auto& b) { return a->zPosition() < b->zPosition(); });
        ctx.saveGState();
        const Transform3D sublayerTransform = shown.sublayerTransform();
        if (!sublayerTransform.isIdentity()) {
            const gfx::Point anchor{bounds.minX() + shown.anchorPoint().x * bounds.width(),
                                    bounds.minY() + shown.anchorPoint().y * bounds.height()};
            ctx.translateCTM(anchor.x, anchor.y);
            ctx.concatCTM(sublayerTransform.affine());
            ctx.translateCTM(-anchor.x, -anchor.y);
        }
        for (const auto& sub : sublayers) renderInParent(*sub, ctx);
        ctx.restoreGState();
    }
    ctx.restoreGState();

    const double width = shown.borderWidth();
    if (width > 0 && shown.borderColor()) {
        // The border lies inside the bounds, following the corners.
        const double inset = std::min(width, std::min(bounds.width(), bounds.height()) / 2) / 2;
        gfx::Path border = shown.cornerOutline(bounds.insetBy(inset, inset), std::max(0.0, radius - inset));
        border.lineWidth = 2 * inset;
        ctx.saveGState();
        ctx.setStrokeColor(*shown.borderColor());
        ctx.strokePath(border);
        ctx.restoreGState();
    }
}

}  // namespace layers
