/*
 * Draws through cairo into memory pixels and hands the result out as a Bitmap. The surface wraps
 * either the object's own bitmap, the caller's pixels, or a small surface of cairo's when neither
 * can be used; an empty bitmap member tells the later methods that the pixels must be copied from
 * the surface. The surface holds a raw pointer to wrapped pixels, so it is finished before they
 * are given away or freed. renderImage() runs the whole sequence: create, draw, finish, take.
 */
#include "platform/gfx/ImageContext.h"

#include "platform/gfx/CairoContext.h"

#include <cairo.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace gfx {

struct ImageContext::Impl {
    // The pixels the surface draws into: handed over as they are by takeImage().
    Bitmap bitmap;
    // Owned here: the destructor finishes it and drops this reference.
    cairo_surface_t* surface = nullptr;
    std::shared_ptr<CairoContext> context;
    double scale = 1;
    int width = 0, height = 0;
    // takeImage() has handed the pixels over.
    bool taken = false;
};

ImageContext::ImageContext(Size pointSize, double scale, bool opaque) : impl_(std::make_unique<Impl>()) {
    // An unusable scale falls back to one pixel per point, so the sizes computed below stay
    // finite.
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    impl_->scale = scale;
    auto pixels = [scale](double points) {
        if (!std::isfinite(points) || points <= 0) return 0;
        // Partial pixels round up, so 100.2 gives 101, but the small subtraction keeps
        // floating-point noise such as 100.0000000001 at 100. The cap applies before the cast, so
        // a huge size cannot overflow the int.
        return static_cast<int>(std::min(32767.0, std::ceil(points * scale - 1e-9)));
    };
    impl_->width = pixels(pointSize.width);
    impl_->height = pixels(pointSize.height);
    if (impl_->width > 0 && impl_->height > 0 &&
        cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, impl_->width) == impl_->width * 4) {
        // The bitmap must have its final storage before the surface is created, because cairo
        // keeps the pointer to it and draws straight into it.
        impl_->bitmap = Bitmap(impl_->width, impl_->height, scale);
        impl_->surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(impl_->bitmap.data()),
                                                             CAIRO_FORMAT_ARGB32, impl_->width, impl_->height,
                                                             impl_->bitmap.stride());
    } else {
        // A context of no size still works; it has one pixel that makeImage leaves out.
        impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, std::max(1, impl_->width),
                                                    std::max(1, impl_->height));
    }
    // Read back from the surface, since a zero width or height was raised to 1 there.
    const Size deviceSize{static_cast<double>(cairo_image_surface_get_width(impl_->surface)),
                          static_cast<double>(cairo_image_surface_get_height(impl_->surface))};
    impl_->context = std::make_shared<CairoContext>(impl_->surface, scale, deviceSize);
    // Fills with opaque black through a separate cairo_t, leaving the context's own drawing state
    // untouched.
    if (opaque) {
        cairo_t* cr = cairo_create(impl_->surface);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_destroy(cr);
    }
}

ImageContext::ImageContext(std::uint32_t* pixels, int pixelWidth, int pixelHeight, int stride, double scale)
    : impl_(std::make_unique<Impl>()) {
    if (!std::isfinite(scale) || scale <= 0) scale = 1;
    impl_->scale = scale;
    // Cairo needs rows that are 4-byte aligned and long enough: a width of 100 needs a stride of
    // at least 400. Pixels that fail any test are never touched, and width and height stay 0.
    const bool drawable = pixels && pixelWidth > 0 && pixelHeight > 0 && pixelWidth <= 32767 && pixelHeight <= 32767 &&
                          stride % 4 == 0 && stride >= cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, pixelWidth);
    if (drawable) {
        impl_->width = pixelWidth;
        impl_->height = pixelHeight;
        // The bitmap member stays empty here, which sends makeImage() and takeImage() down their
        // copying paths.
        impl_->surface = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels), CAIRO_FORMAT_ARGB32,
                                                             pixelWidth, pixelHeight, stride);
    } else {
        impl_->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    }
    const Size deviceSize{static_cast<double>(cairo_image_surface_get_width(impl_->surface)),
                          static_cast<double>(cairo_image_surface_get_height(impl_->surface))};
    impl_->context = std::make_shared<CairoContext>(impl_->surface, scale, deviceSize);
}

void ImageContext::keepScaledImages() {
    if (impl_->context) impl_->context->keepScaledImages();
}

ImageContext::~ImageContext() {
    // Others may still hold the context: it lets go of the pixels, which go with this object.
    if (impl_->context) impl_->context->detach();
    impl_->context.reset();
    // Finishing makes cairo let go of the pixel memory even if another reference to the surface
    // remains; the bitmap itself is freed only after this body, with impl_.
    cairo_surface_finish(impl_->surface);
    cairo_surface_destroy(impl_->surface);
}

std::shared_ptr<Context> ImageContext::context() const {
    return impl_->context;
}

const Bitmap& ImageContext::pixels() const {
    // Cairo may hold back drawing, so it must be flushed before the memory is read directly.
    cairo_surface_flush(impl_->surface);
    return impl_->bitmap;
}

Bitmap ImageContext::makeImage() const {
    if (impl_->taken) return Bitmap();
    cairo_surface_flush(impl_->surface);
    if (!impl_->bitmap.isEmpty()) return impl_->bitmap;
    // Drawn into a surface of cairo's own.
    Bitmap out(impl_->width, impl_->height, impl_->scale);
    // With a zero width or height there is nothing to copy, and the placeholder surface's pixel
    // stays out of the result.
    if (out.isEmpty()) return out;
    const unsigned char* src = cairo_image_surface_get_data(impl_->surface);
    const int srcStride = cairo_image_surface_get_stride(impl_->surface);
    auto* dst = reinterpret_cast<unsigned char*>(out.data());
    // Copied row by row because the source stride can be longer than the bitmap's, as with a
    // caller's padded rows.
    for (int y = 0; y < impl_->height; ++y)
        std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * out.stride(), src + static_cast<std::ptrdiff_t>(y) * srcStride,
                    static_cast<std::size_t>(out.stride()));
    return out;
}

Bitmap ImageContext::takeImage() {
    if (impl_->taken || impl_->bitmap.isEmpty()) {
        Bitmap copy = makeImage();
        // Set only after the copy, since makeImage() returns an empty image once this flag is up.
        impl_->taken = true;
        return copy;
    }
    impl_->taken = true;
    // The order matters: pending drawing reaches the pixels first, then the context and the
    // surface let go, and only then does the bitmap leave.
    cairo_surface_flush(impl_->surface);
    // The context draws nowhere from now on: the pixels are the image's alone.
    impl_->context->detach();
    cairo_surface_finish(impl_->surface);
    // Leaves an empty bitmap behind, so pixels() reads as empty from here on.
    return std::exchange(impl_->bitmap, Bitmap());
}

Bitmap renderImage(Size pointSize, double scale, bool opaque, const std::function<void()>& draw) {
    ImageContext image(pointSize, scale, opaque);
    // The cast holds because both constructors create a CairoContext.
    auto ctx = std::static_pointer_cast<CairoContext>(image.context());
    {
        // The inner block ends this scope before takeImage() detaches the context.
        ContextScope scope(ctx);
        ctx->saveGState();
        // An empty function is allowed and yields the blank image, transparent or black.
        if (draw) draw();
        // Close whatever the drawing left open, so everything drawn reaches the pixels.
        ctx->finish();
    }
    return image.takeImage();
}

}  // namespace gfx
