/*
 * Turns a bitmap or a named symbol into a shared image and draws it into the current graphics
 * context. Whether symbol_ is set decides the path: a symbol takes its square size from its
 * configuration and is painted as vector layers by drawSymbol, while a bitmap goes to the context
 * as pixels. isTemplate resolves the rendering mode for both drawInRect and rendered. rendered
 * either answers straight from the stored bitmap or runs drawInRect into a new one. The with…
 * operations change a fresh copy before handing it out, so other holders of the image see no
 * change.
 */
#include "platform/ui/Image.h"

#include "platform/gfx/Context.h"
#include "platform/gfx/ImageContext.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ui {

namespace image {

double scaleFactor(Image::SymbolScale scale) {
    switch (scale) {
        case Image::SymbolScale::small: return 0.8;
        case Image::SymbolScale::large: return 1.2;
        case Image::SymbolScale::unspecified:
        case Image::SymbolScale::medium: return 1.0;
    }
    // Reached by a value cast from outside the enum, which then counts as medium.
    return 1.0;
}

// How much heavier than the regular weight a symbol's strokes are drawn.
double strokeFactor(gfx::FontWeight weight) {
    switch (weight) {
        case gfx::FontWeight::ultraLight: return 0.45;
        case gfx::FontWeight::thin: return 0.6;
        case gfx::FontWeight::light: return 0.8;
        case gfx::FontWeight::regular: return 1.0;
        case gfx::FontWeight::medium: return 1.15;
        case gfx::FontWeight::semibold: return 1.3;
        case gfx::FontWeight::bold: return 1.5;
        case gfx::FontWeight::heavy: return 1.7;
        case gfx::FontWeight::black: return 1.9;
    }
    return 1.0;
}

// The bitmap's shape in one colour: every pixel takes the tint, with the pixel's alpha times the
// tint's.
gfx::Bitmap tinted(const gfx::Bitmap& source, const gfx::Color& tint) {
    gfx::Bitmap out(source.pixelWidth(), source.pixelHeight(), source.scale());
    // Resolved once before the loop, so the whole bitmap takes the same colour components.
    const gfx::Color c = tint.resolved();
    const double ta = c.alpha();
    const std::uint32_t* src = source.data();
    std::uint32_t* dst = out.data();
    const std::size_t count = static_cast<std::size_t>(source.pixelWidth()) * static_cast<std::size_t>(source.pixelHeight());
    for (std::size_t i = 0; i < count; ++i) {
        // The top byte of a pixel is its alpha; the source's own colour is ignored. The channels
        // are multiplied by the combined alpha, so the result is premultiplied: a source alpha of
        // 128 under an opaque pure red gives alpha 128, red 128, green and blue 0.
        const double a = static_cast<double>(src[i] >> 24) / 255.0 * ta;
        auto channel = [a](double v) { return static_cast<std::uint32_t>(std::lround(v * a * 255.0)); };
        dst[i] = (static_cast<std::uint32_t>(std::lround(a * 255.0)) << 24) | (channel(c.red()) << 16) |
                 (channel(c.green()) << 8) | channel(c.blue());
    }
    return out;
}

}  // namespace image

std::shared_ptr<Image> Image::withBitmap(gfx::Bitmap bitmap) {
    return std::make_shared<Image>(std::move(bitmap), ImageRenderingMode::automatic);
}

std::shared_ptr<Image> Image::systemImage(std::string_view name, std::optional<SymbolConfiguration> configuration) {
    std::optional<resources::Symbol> symbol = resources::Symbol::named(name);
    // An unknown name gives a null pointer, so callers must test the result.
    if (!symbol) return nullptr;
    return std::make_shared<Image>(std::string(name), std::move(*symbol), configuration,
                                   ImageRenderingMode::automatic);
}

Image::Image(gfx::Bitmap bitmap, ImageRenderingMode mode) : bitmap_(std::move(bitmap)), renderingMode_(mode) {}

Image::Image(std::string name, resources::Symbol symbol, std::optional<SymbolConfiguration> configuration,
             ImageRenderingMode mode)
    : symbolName_(std::move(name)), symbol_(std::move(symbol)), configuration_(configuration), renderingMode_(mode) {}

gfx::Size Image::size() const {
    if (symbol_) {
        const SymbolConfiguration config = configuration_.value_or(SymbolConfiguration{});
        // A negative point size counts as 0 and gives an empty square. The default 17 points at
        // large give 17 × 1.2 = 20.4 on each side.
        const double side = std::max(0.0, config.pointSize) * image::scaleFactor(config.scale);
        return {side, side};
    }
    return bitmap_.size();
}

double Image::scale() const {
    return symbol_ ? 1.0 : bitmap_.scale();
}

std::optional<Image::SymbolConfiguration> Image::symbolConfiguration() const {
    if (!symbol_) return std::nullopt;
    return configuration_.value_or(SymbolConfiguration{});
}

bool Image::isTemplate() const {
    switch (renderingMode_) {
        case ImageRenderingMode::alwaysTemplate: return true;
        case ImageRenderingMode::alwaysOriginal: return false;
        case ImageRenderingMode::automatic: return symbol_.has_value();
    }
    return false;
}

std::shared_ptr<Image> Image::withRenderingMode(ImageRenderingMode mode) const {
    auto copy = std::make_shared<Image>(*this);
    copy->renderingMode_ = mode;
    return copy;
}

std::shared_ptr<Image> Image::withConfiguration(const SymbolConfiguration& configuration) const {
    auto copy = std::make_shared<Image>(*this);
    if (symbol_) copy->configuration_ = configuration;
    return copy;
}

void Image::drawSymbol(const gfx::Rect& rect, const gfx::Color& color) const {
    auto ctx = gfx::currentContext();
    if (!ctx || !symbol_) return;
    const gfx::Rect r = rect.standardized();
    // The symbol stays square: it takes the shorter side and is centred along the longer one. In a
    // 40 × 20 rect it is 20 wide and starts 10 from the left.
    const double side = std::min(r.width(), r.height());
    // Written as a negation so that a NaN side is turned away together with zero.
    if (!(side > 0)) return;
    const double weight = image::strokeFactor(configuration_.value_or(SymbolConfiguration{}).weight);
    // The depth before the first save; the loop at the end restores down to exactly this level, so
    // the caller gets its own state back.
    const int depth = ctx->gStateDepth();
    ctx->saveGState();
    ctx->translateCTM(r.midX() - side / 2, r.midY() - side / 2);
    // One unit of a layer's path becomes the full side. Line widths grow with it, so strokes keep
    // their proportion at different sizes.
    ctx->scaleCTM(side, side);
    ctx->setFillColor(color);
    ctx->setStrokeColor(color);
    // One group for the whole drawing, so that erasing layers cut only the symbol.
    ctx->beginTransparencyLayer();
    for (const resources::Symbol::Layer& layer : symbol_->layers()) {
        // An erasing layer removes what earlier layers painted beneath it, so the order of the
        // layers matters. Its blend mode sits in a state of its own, so the next layer paints
        // normally again.
        if (layer.erase) {
            ctx->saveGState();
            ctx->setBlendMode(gfx::BlendMode::destinationOut);
        }
        if (layer.mode == resources::Symbol::Layer::Mode::fill) {
            ctx->fillPath(layer.path);
        } else {
            // The symbol's layers are const here, so the weight goes into a copy of the path: bold
            // multiplies the line width by 1.5. Filled layers are not affected by the weight.
            gfx::Path path = layer.path;
            path.lineWidth *= weight;
            ctx->strokePath(path);
        }
        if (layer.erase) ctx->restoreGState();
    }
    ctx->endTransparencyLayer();
    while (ctx->gStateDepth() > depth) ctx->restoreGState();
}

void Image::drawInRect(const gfx::Rect& rect, const gfx::Color& tint) const {
    auto ctx = gfx::currentContext();
    if (!ctx) return;
    if (symbol_) {
        drawSymbol(rect, isTemplate() ? tint : gfx::Color::label());
        return;
    }
    if (bitmap_.isEmpty()) return;
    if (isTemplate()) ctx->drawImage(image::tinted(bitmap_, tint), rect);
    else ctx->drawImage(bitmap_, rect);
}

gfx::Bitmap Image::rendered(const gfx::Color& tint, double scale) const {
    // A bitmap wanted at its own scale needs no drawing pass, which keeps its pixels exact; a
    // template still has to be tinted.
    if (!symbol_ && (scale <= 0 || scale == bitmap_.scale())) {
        return isTemplate() ? image::tinted(bitmap_, tint) : bitmap_;
    }
    // A symbol asked for at 0 ends up at scale 1 here. For bitmaps zero and negative scales have
    // already returned above, so this catches NaN and infinity.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    const gfx::Size s = size();
    return gfx::renderImage(s, scale, false, [&] { drawInRect({0, 0, s.width, s.height}, tint); });
}

}  // namespace ui
