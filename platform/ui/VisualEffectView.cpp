#include "platform/ui/VisualEffectView.h"

#include "platform/gfx/ImageContext.h"
#include "platform/gfx/Path.h"
#include "platform/layers/Layer.h"
#include "platform/layers/LayerRenderer.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ui {

namespace visual_effect_view {

// Where contents of a size land in a layer's bounds under its gravity.
gfx::Rect gravityRect(const gfx::Rect& bounds, gfx::Size size, layers::ContentsGravity gravity) {
    using G = layers::ContentsGravity;
    const double bw = bounds.width(), bh = bounds.height();
    const double x0 = bounds.minX(), y0 = bounds.minY();
    if (gravity == G::resize || size.width <= 0 || size.height <= 0) return bounds.standardized();
    if (gravity == G::resizeAspect || gravity == G::resizeAspectFill) {
        const double sx = bw / size.width, sy = bh / size.height;
        const double k = gravity == G::resizeAspect ? std::min(sx, sy) : std::max(sx, sy);
        return {x0 + (bw - size.width * k) / 2, y0 + (bh - size.height * k) / 2, size.width * k, size.height * k};
    }
    double x = x0 + (bw - size.width) / 2, y = y0 + (bh - size.height) / 2;
    if (gravity == G::top || gravity == G::topLeft || gravity == G::topRight) y = y0;
    if (gravity == G::bottom || gravity == G::bottomLeft || gravity == G::bottomRight) y = y0 + bh - size.height;
    if (gravity == G::left || gravity == G::topLeft || gravity == G::bottomLeft) x = x0;
    if (gravity == G::right || gravity == G::topRight || gravity == G::bottomRight) x = x0 + bw - size.width;
    return {x, y, size.width, size.height};
}

// What a layer itself shows under its sublayers: background, contents and own content.
void drawBody(const layers::Layer& layer, gfx::Context& ctx) {
    const gfx::Rect bounds = layer.bounds();
    if (auto background = layer.backgroundColor()) {
        ctx.setFillColor(*background);
        if (layer.cornerRadius() > 0) {
            ctx.fillPath(layer.cornerOutline(bounds, layer.cornerRadius()));
        } else {
            ctx.fillRect(bounds);
        }
    }
    if (const layers::Contents contents = layer.contents(); contents && !contents->isEmpty()) {
        const double scale = layer.contentsScale();
        const gfx::Size size{contents->pixelWidth() / scale, contents->pixelHeight() / scale};
        ctx.drawImage(*contents, gravityRect(bounds, size, layer.contentsGravity()));
    }
    layer.drawOwnContent(ctx);
}

// The sublayers in drawing order: by zPosition, then as listed.
std::vector<std::shared_ptr<layers::Layer>> inDrawingOrder(const layers::Layer& layer) {
    std::vector<std::shared_ptr<layers::Layer>> out = layer.sublayers();
    std::stable_sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a->zPosition() < b->zPosition(); });
    return out;
}

// Draws, in the target's coordinates, everything that its tree draws before the target: at
// each level from the root down, the ancestor's own body and the sublayers that come before the
// branch leading to the target.
void drawBehind(const layers::Layer& target, gfx::Context& ctx) {
    std::vector<const layers::Layer*> chain{&target};
    for (auto up = target.superlayer(); up; up = up->superlayer()) chain.push_back(up.get());
    std::reverse(chain.begin(), chain.end());  // root first

    // target -> root, then its inverse takes the context into root coordinates.
    gfx::AffineTransform toRoot;
    for (std::size_t i = chain.size() - 1; i > 0; --i) {
        toRoot = toRoot.concatenating(chain[i]->transformToSuperlayer());
    }
    const std::optional<gfx::AffineTransform> fromRoot = toRoot.inverted();
    if (!fromRoot) return;
    ctx.saveGState();
    ctx.concatCTM(*fromRoot);
    for (std::size_t i = 0; i + 1 < chain.size(); ++i) {
        const layers::Layer& level = *chain[i];
        const layers::Layer* next = chain[i + 1];
        if (level.isHidden() || level.opacity() <= 0) break;
        if (level.masksToBounds()) ctx.clipToRect(level.bounds());
        drawBody(level, ctx);
        for (const auto& sub : inDrawingOrder(level)) {
            if (sub.get() == next) break;
            if (sub->isHidden()) continue;
            ctx.saveGState();
            ctx.concatCTM(sub->transformToSuperlayer());
            layers::LayerRenderer::render(*sub, ctx);
            ctx.restoreGState();
        }
        ctx.concatCTM(next->transformToSuperlayer());
    }
    ctx.restoreGState();
}

// The root layer's bounds in a layer's coordinates.
gfx::Rect rootBoundsIn(const layers::Layer& layer) {
    gfx::AffineTransform toRoot;
    const layers::Layer* root = &layer;
    for (const layers::Layer* at = &layer; at->superlayer(); at = at->superlayer().get()) {
        toRoot = toRoot.concatenating(at->transformToSuperlayer());
        root = at->superlayer().get();
    }
    const std::optional<gfx::AffineTransform> fromRoot = toRoot.inverted();
    if (!fromRoot) return {};
    return fromRoot->applyToRect(root->bounds());
}

}  // namespace visual_effect_view

// The view's own layer: it draws the effect over the backdrop at every render.
class VisualEffectView::BackdropLayer : public layers::Layer {
public:
    BackdropLayer() = default;
    BackdropLayer(const BackdropLayer& other) : Layer(other), owner(other.owner) {}

    std::shared_ptr<Layer> clone() const override { return std::make_shared<BackdropLayer>(*this); }

    // The blur reads what lies behind it, and as far again as the margins drawOwnContent takes.
    // With transparency reduced it reads nothing: the tint stands alone.
    double backdropReach() const override {
        const auto blurEffect = owner ? std::dynamic_pointer_cast<BlurEffect>(owner->effect()) : nullptr;
        if (!blurEffect || Screen::main()->isReduceTransparencyEnabled()) return -1;
        return std::ceil(2 * blurEffect->radius());
    }

    void drawOwnContent(gfx::Context& ctx) const override {
        if (!owner) return;
        auto blurEffect = std::dynamic_pointer_cast<BlurEffect>(owner->effect());
        if (!blurEffect) return;
        const gfx::Rect bounds = this->bounds();
        if (bounds.isEmpty()) return;
        const auto style = owner->traitCollection().userInterfaceStyle == UserInterfaceStyle::dark
                               ? gfx::InterfaceStyle::dark
                               : gfx::InterfaceStyle::light;
        const gfx::Color tint = blurEffect->tintColor().resolved(style);
        if (Screen::main()->isReduceTransparencyEnabled()) {
            // Nothing shows through: the tint, made opaque, in place of the blurred backdrop.
            ctx.setFillColor(tint.withAlphaComponent(1));
            ctx.fillRect(bounds);
            return;
        }
        // A presentation copy stands outside the tree: the model layer is the one in it.
        auto model = const_cast<BackdropLayer*>(this)->modelLayer();
        const layers::Layer& inTree = model ? *model : static_cast<const layers::Layer&>(*this);

        const double scale = kBlurResolution;
        const double sigma = blurEffect->radius() * scale;
        // Margins beyond the bounds, so that the blur near the edges sees what lies outside.
        // Nothing is drawn beyond the root (the window): there the edge repeats instead.
        const double margin = std::ceil(2 * blurEffect->radius());
        const gfx::Rect area = bounds.insetBy(-margin, -margin).intersection(visual_effect_view::rootBoundsIn(inTree));
        if (area.isEmpty()) return;
        // The blur reads what lies behind the view and, over it, the view's own background and
        // contents (a picture set on its layer shows through the blur, blurred).
        const gfx::Bitmap& backdrop = owner->blurs_.blurred(
            area, scale, sigma,
            [&](gfx::Context& offscreen) {
                visual_effect_view::drawBehind(inTree, offscreen);
                layers::LayerRenderer::drawBackgroundAndContents(*this, offscreen);
            },
            &VisualEffectView::blur);

        ctx.saveGState();
        ctx.clipToRect(bounds);
        ctx.drawImage(backdrop, area);
        ctx.setFillColor(tint);
        ctx.fillRect(bounds);
        ctx.restoreGState();
    }

    // What it draws changed though no property of its own did: a render draws it again.
    void noteEffectChanged() {
        willChangeValue("effect");
        didChangeValue("effect");
    }

    const VisualEffectView* owner = nullptr;
};

VisualEffectView::VisualEffectView(std::shared_ptr<VisualEffect> effect)
    : View(std::make_shared<BackdropLayer>(), gfx::Rect{}), effect_(std::move(effect)), contentView_(View::make()) {
    backdrop_ = std::static_pointer_cast<BackdropLayer>(layer());
    backdrop_->owner = this;
}

std::shared_ptr<VisualEffectView> VisualEffectView::make(std::shared_ptr<VisualEffect> effect, const gfx::Rect& frame) {
    auto view = std::make_shared<VisualEffectView>(std::move(effect));
    view->setFrame(frame);
    view->attachContentView();
    return view;
}

VisualEffectView::~VisualEffectView() {
    // The layer may outlive the view (someone may hold it): it forgets its owner.
    backdrop_->owner = nullptr;
}

void VisualEffectView::setEffect(std::shared_ptr<VisualEffect> effect) {
    effect_ = std::move(effect);
    redrawEffect();
}

void VisualEffectView::redrawEffect() { backdrop_->noteEffectChanged(); }

const std::shared_ptr<View>& VisualEffectView::contentView() {
    attachContentView();
    return contentView_;
}

void VisualEffectView::attachContentView() {
    if (weak_from_this().expired() || contentView_->superview().get() == this) return;
    contentView_->setFrame(bounds());
    addSubview(contentView_);
}

void VisualEffectView::didMoveToSuperview() {
    View::didMoveToSuperview();
    attachContentView();
}

void VisualEffectView::layoutSubviews() {
    attachContentView();
    View::layoutSubviews();
    contentView_->setFrame(bounds());
}

void VisualEffectView::blur(gfx::Bitmap& bitmap, double sigma) {
    const int w = bitmap.pixelWidth(), h = bitmap.pixelHeight();
    if (w == 0 || h == 0 || !(sigma > 0.3)) return;
    // Three passes of a box of 2r+1 pixels have the variance of the Gaussian. Beyond the edges
    // the edge pixels repeat. Each pass keeps running sums per channel: along a row over a copy
    // of it padded with its edge pixels, and down the columns a row at a time over a copy of the
    // picture, so that memory is read in order. A sum is divided by the box with a
    // multiplication by its reciprocal, exact for sums this small.
    const int r = std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
    const std::uint32_t size = static_cast<std::uint32_t>(2 * r + 1);
    const std::uint64_t reciprocal = ((std::uint64_t{1} << 32) + size - 1) / size;
    const auto divided = [&](std::uint32_t sum) {
        return static_cast<std::uint32_t>((std::uint64_t(sum + size / 2) * reciprocal) >> 32);
    };
    const auto width = static_cast<std::size_t>(w), height = static_cast<std::size_t>(h);
    const auto reach = static_cast<std::size_t>(r);
    std::uint32_t* px = bitmap.data();
    std::vector<std::uint32_t> padded(width + 2 * reach + 1);
    std::vector<std::uint32_t> picture(width * height);
    std::vector<std::uint32_t> sums(4 * width);
    const auto add = [](std::uint32_t* sum, std::uint32_t p) {
        for (int c = 0; c < 4; ++c) sum[c] += (p >> (8 * c)) & 0xFF;
    };
    const auto subtract = [](std::uint32_t* sum, std::uint32_t p) {
        for (int c = 0; c < 4; ++c) sum[c] -= (p >> (8 * c)) & 0xFF;
    };
    for (int round = 0; round < 3; ++round) {
        for (std::size_t y = 0; y < height; ++y) {
            std::uint32_t* row = px + y * width;
            std::fill(padded.begin(), padded.begin() + static_cast<std::ptrdiff_t>(reach), row[0]);
            std::copy(row, row + width, padded.begin() + static_cast<std::ptrdiff_t>(reach));
            std::fill(padded.begin() + static_cast<std::ptrdiff_t>(reach + width), padded.end(), row[width - 1]);
            std::uint32_t sum[4] = {0, 0, 0, 0};
            for (std::size_t i = 0; i < 2 * reach + 1; ++i) add(sum, padded[i]);
            for (std::size_t i = 0; i < width; ++i) {
                row[i] = divided(sum[0]) | divided(sum[1]) << 8 | divided(sum[2]) << 16 | divided(sum[3]) << 24;
                add(sum, padded[i + 2 * reach + 1]);
                subtract(sum, padded[i]);
            }
        }
        std::copy(px, px + width * height, picture.begin());
        const auto rowOf = [&](std::ptrdiff_t y) {
            return picture.data() + static_cast<std::size_t>(std::clamp<std::ptrdiff_t>(y, 0, h - 1)) * width;
        };
        std::fill(sums.begin(), sums.end(), 0);
        for (std::ptrdiff_t y = -r; y <= r; ++y) {
            const std::uint32_t* in = rowOf(y);
            for (std::size_t x = 0; x < width; ++x) add(&sums[4 * x], in[x]);
        }
        for (std::size_t y = 0; y < height; ++y) {
            std::uint32_t* row = px + y * width;
            for (std::size_t x = 0; x < width; ++x) {
                const std::uint32_t* sum = &sums[4 * x];
                row[x] = divided(sum[0]) | divided(sum[1]) << 8 | divided(sum[2]) << 16 | divided(sum[3]) << 24;
            }
            const std::uint32_t* entering = rowOf(static_cast<std::ptrdiff_t>(y) + r + 1);
            const std::uint32_t* leaving = rowOf(static_cast<std::ptrdiff_t>(y) - r);
            for (std::size_t x = 0; x < width; ++x) {
                add(&sums[4 * x], entering[x]);
                subtract(&sums[4 * x], leaving[x]);
            }
        }
    }
}

}  // namespace ui
