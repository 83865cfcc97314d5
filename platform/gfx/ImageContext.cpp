#include "platform/gfx/ImageContext.h"

#include "platform/gfx/CairoContext.h"

#include <cairo.h>

#include <cmath>
#include <cstring>

namespace gfx {

struct ImageContext::Impl {
    cairo_surface_t* surface = nullptr;
    std::shared_ptr<CairoContext> context;
    double scale = 1;
    int width = 0, height = 0;
};

ImageContext::ImageContext(Size pointSize, double scale, bool opaque) : impl_(std::make_unique<Impl>()) {
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    impl_->scale = scale;
    auto pixels = [scale](double points) {
        if (!std::isfinite(points) || points <= 0) return 0;
        return static_cast<int>(std::min(32767.0, std::ceil(points * scale - 1e-9)));
    };
    impl_->width = pixels(pointSize.width);
    impl_->height = pixels(pointSize.height);
    // A context of no size still works; it has one pixel that makeImage leaves out.
    impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, impl_->width),
                                                std::max(1, impl_->height));
    impl_->context = std::make_shared<CairoContext>(impl_->surface, scale,
                                                    Size{static_cast<double>(std::max(1, impl_->width)),
                                                         static_cast<double>(std::max(1, impl_->height))});
    if (opaque) {
        cairo_t* cr = cairo_create(impl_->surface);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
}

ImageContext::~ImageContext() {
    impl_->context.reset();  // others may still hold it; it keeps its own reference to the surface
    cairo_surface_destroy(impl_->surface);
}

std::shared_ptr<Context> ImageContext::context() const {
    return impl_->context;
}

Bitmap ImageContext::makeImage() const {
    Bitmap out(impl_->width, impl_->height, impl_->scale);
    if (out.isEmpty()) return out;
    cairo_surface_flush(impl_->surface);
    const unsigned char* src = cairo_image_surface_get_data(impl_->surface);
    const int srcStride = cairo_image_surface_get_stride(impl_->surface);
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    for (int y = 0; y < impl_->height; ++y)
        std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * out.stride(), src + static_cast<std::ptrdiff_t>(y) * srcStride,
                    static_cast<std::size_t>(out.stride()));
    return out;
}

Bitmap renderImage(Size pointSize, double scale, bool opaque, const std::function<void()>& draw) {
    ImageContext image(pointSize, scale, opaque);
    auto ctx = std::static_pointer_cast<CairoContext>(image.context());
    {
        ContextScope scope(ctx);
        ctx->saveGState();
        if (draw) draw();
        // Close whatever the drawing left open, so everything drawn reaches the pixels.
        ctx->finish();
    }
    return image.makeImage();
}

}  // namespace gfx
