/*
 * Gives Cairo a bitmap's ARGB32 pixels, either copied row by row or wrapped in place, with the
 * copy standing in when the row lengths disagree.
 */
#include "platform/gfx/CairoBitmap.h"

#include <cstddef>
#include <cstring>

namespace gfx {

cairo_surface_t* makeCairoSurfaceCopy(const Bitmap& image) {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.pixelWidth(), image.pixelHeight());
    // Cairo reports failure through an error surface, never null, so the status is what tells.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_flush(surface);
    unsigned char* dst = cairo_image_surface_get_data(surface);
    const int dstStride = cairo_image_surface_get_stride(surface);
    const auto* src = reinterpret_cast<const unsigned char*>(image.data());
    // Row by row, since Cairo chooses its own stride, which need not equal the bitmap's.
    for (int y = 0; y < image.pixelHeight(); ++y)
        std::memcpy(dst + static_cast<std::ptrdiff_t>(y) * dstStride, src + static_cast<std::ptrdiff_t>(y) * image.stride(),
                    static_cast<std::size_t>(image.stride()));
    // Pixels written behind Cairo's back must be announced, or it may use stale cached contents.
    cairo_surface_mark_dirty(surface);
    return surface;
}

cairo_surface_t* makeCairoSurfaceView(const Bitmap& image) {
    // A 100-pixel row takes 400 bytes here; Cairo must agree to read it in place.
    if (cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, image.pixelWidth()) != image.stride())
        return makeCairoSurfaceCopy(image);
    // Cairo only reads a source's pixels.
    cairo_surface_t* surface = cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<std::uint32_t*>(image.data())), CAIRO_FORMAT_ARGB32,
        image.pixelWidth(), image.pixelHeight(), image.stride());
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    return surface;
}

}  // namespace gfx
