#include "platform/gfx/ScaledImageCache.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace gfx {

namespace scaled_image_cache {
namespace {

// Pictures kept at most, and their bytes: more than the frames a camera hands out in turn, within
// a few screens' worth of memory.
constexpr std::size_t kMostPictures = 10;
constexpr std::size_t kMostBytes = std::size_t{96} << 20;

bool wholePixels(double v) { return std::isfinite(v) && v == std::floor(v); }

// Whether the clip in force is made of whole device pixels (or there is none).
bool clipOnPixels(cairo_t* cr) {
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* list = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    bool onPixels = list->status == CAIRO_STATUS_SUCCESS;
    for (int i = 0; onPixels && i < list->num_rectangles; ++i) {
        const cairo_rectangle_t& r = list->rectangles[i];
        onPixels = wholePixels(r.x) && wholePixels(r.y) && wholePixels(r.width) && wholePixels(r.height);
    }
    cairo_rectangle_list_destroy(list);
    return onPixels;
}

std::size_t bytesOf(cairo_surface_t* surface) {
    return std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(cairo_image_surface_get_height(surface));
}

}  // namespace
}  // namespace scaled_image_cache

bool ScaledImageCache::Key::operator==(const Key& other) const {
    return pixels == other.pixels && width == other.width && height == other.height &&
           std::equal(std::begin(matrix), std::end(matrix), std::begin(other.matrix)) &&
           targetWidth == other.targetWidth && targetHeight == other.targetHeight && offsetX == other.offsetX &&
           offsetY == other.offsetY;
}

ScaledImageCache::ScaledImageCache() = default;

ScaledImageCache::~ScaledImageCache() {
    for (auto& picture : pictures_) cairo_surface_destroy(picture.surface);
    if (spare_.surface) cairo_surface_destroy(spare_.surface);
}

bool ScaledImageCache::draw(cairo_t* cr, const Bitmap& image, const Painter& paint) {
    if (!image.sharesPixels() || image.isEmpty()) return false;
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return false;
    if (!scaled_image_cache::clipOnPixels(cr)) return false;
    Key key;
    key.pixels = image.data();
    key.width = image.pixelWidth();
    key.height = image.pixelHeight();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    const double values[6] = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    std::copy(std::begin(values), std::end(values), std::begin(key.matrix));
    key.targetWidth = cairo_image_surface_get_width(target);
    key.targetHeight = cairo_image_surface_get_height(target);
    cairo_surface_get_device_offset(target, &key.offsetX, &key.offsetY);
    Picture* picture = pictureFor(key, image, cr, paint);
    if (!picture) return false;
    picture->lastUse = ++uses_;
    const int* e = picture->extent;
    if (e[2] <= e[0] || e[3] <= e[1]) return true;  // it draws nothing
    // The picture shares the target's pixel grid: laid on it unscaled, its pixels land where they
    // were worked out for.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, e[0], e[1], e[2] - e[0], e[3] - e[1]);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, picture->surface, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

ScaledImageCache::Picture* ScaledImageCache::pictureFor(const Key& key, const Bitmap& image, cairo_t* cr,
                                                        const Painter& paint) {
    // Clears the part of a picture's surface its bitmap drew in, to draw another picture in it, if
    // it fits one for `key`; else lets it go. Null when it does not fit.
    const auto reusable = [&](const Picture& p) -> cairo_surface_t* {
        if (cairo_image_surface_get_width(p.surface) != key.targetWidth ||
            cairo_image_surface_get_height(p.surface) != key.targetHeight) {
            cairo_surface_destroy(p.surface);
            return nullptr;
        }
        const int* e = p.extent;
        if (e[2] > e[0] && e[3] > e[1]) {
            cairo_t* clear = cairo_create(p.surface);
            cairo_identity_matrix(clear);
            cairo_rectangle(clear, e[0], e[1], e[2] - e[0], e[3] - e[1]);
            cairo_set_operator(clear, CAIRO_OPERATOR_CLEAR);
            cairo_fill(clear);
            cairo_destroy(clear);
        }
        return p.surface;
    };
    // Pictures of bitmaps whose owner has gone are of pixels that may be used again: they go, and
    // the surface of one is kept for the next picture (a camera whose frames never come round
    // again has one made at every frame).
    std::erase_if(pictures_, [&](Picture& p) {
        if (!p.pixels.expired()) return false;
        if (!spare_.surface) spare_ = p;
        else cairo_surface_destroy(p.surface);
        return true;
    });
    for (auto& p : pictures_) {
        if (!(p.key == key)) continue;
        const auto alive = p.pixels.lock();
        if (alive && alive.get() == key.pixels) return &p;
    }
    const std::size_t bytes =
        std::size_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, key.targetWidth)) * std::size_t(key.targetHeight);
    if (bytes > scaled_image_cache::kMostBytes) return nullptr;
    cairo_surface_t* reused = nullptr;
    if (spare_.surface) {
        reused = reusable(spare_);
        spare_ = {};
    }
    // Room for one more: the least used pictures go (a surface of theirs is used again).
    const auto lessUsed = [](const Picture& a, const Picture& b) { return a.lastUse < b.lastUse; };
    for (;;) {
        std::size_t held = 0;
        for (const auto& p : pictures_) held += scaled_image_cache::bytesOf(p.surface);
        if (pictures_.empty() || (pictures_.size() < scaled_image_cache::kMostPictures && held + bytes <= scaled_image_cache::kMostBytes))
            break;
        const auto oldest = std::min_element(pictures_.begin(), pictures_.end(), lessUsed);
        if (!reused) reused = reusable(*oldest);
        else cairo_surface_destroy(oldest->surface);
        pictures_.erase(oldest);
    }
    cairo_surface_t* surface =
        reused ? reused : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, key.targetWidth, key.targetHeight);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    cairo_surface_set_device_offset(surface, key.offsetX, key.offsetY);
    cairo_t* own = cairo_create(surface);
    const cairo_matrix_t m{key.matrix[0], key.matrix[1], key.matrix[2], key.matrix[3], key.matrix[4], key.matrix[5]};
    cairo_set_matrix(own, &m);
    const bool drawn = paint(own);
    // Where the bitmap may have drawn: its clip, on whole pixels.
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_identity_matrix(own);
    cairo_clip_extents(own, &x0, &y0, &x1, &y1);
    const cairo_status_t status = cairo_status(own);
    cairo_destroy(own);
    cairo_surface_flush(surface);
    if (!drawn || status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    Picture picture;
    picture.key = key;
    picture.pixels = image.sharedPixels();
    picture.surface = surface;
    picture.extent[0] = static_cast<int>(std::floor(x0));
    picture.extent[1] = static_cast<int>(std::floor(y0));
    picture.extent[2] = static_cast<int>(std::ceil(x1));
    picture.extent[3] = static_cast<int>(std::ceil(y1));
    pictures_.push_back(std::move(picture));
    return &pictures_.back();
}

}  // namespace gfx
