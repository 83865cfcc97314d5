#include "platform/gfx/ScaledImageCache.h"

#include "platform/gfx/TargetGrid.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace gfx {

namespace scaled_image_cache {
namespace {

// Pictures kept at most, and their bytes: more than the frames a camera hands out in turn and the
// bitmaps drawn over them, within a few screens' worth of memory.
constexpr std::size_t kMostPictures = 64;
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
    if (!surface) return 0;
    return std::size_t(cairo_image_surface_get_stride(surface)) * std::size_t(cairo_image_surface_get_height(surface));
}

// Clears a picture's surface for another picture of its size.
void clear(cairo_surface_t* surface) {
    cairo_surface_flush(surface);
    std::fill_n(cairo_image_surface_get_data(surface), bytesOf(surface), static_cast<unsigned char>(0));
    cairo_surface_mark_dirty(surface);
}

}  // namespace
}  // namespace scaled_image_cache

bool ScaledImageCache::Key::operator==(const Key& other) const {
    return pixels == other.pixels && width == other.width && height == other.height &&
           std::equal(std::begin(matrix), std::end(matrix), std::begin(other.matrix)) &&
           targetWidth == other.targetWidth && targetHeight == other.targetHeight && offsetX == other.offsetX &&
           offsetY == other.offsetY && std::equal(std::begin(rect), std::end(rect), std::begin(other.rect));
}

ScaledImageCache::ScaledImageCache() = default;

ScaledImageCache::~ScaledImageCache() {
    for (auto& picture : pictures_) cairo_surface_destroy(picture.surface);
    if (spare_.surface) cairo_surface_destroy(spare_.surface);
}

bool ScaledImageCache::draw(cairo_t* cr, const Bitmap& image, const Rect& rect, const Painter& paint, bool alikeInParts) {
    if (!image.sharesPixels() || image.isEmpty()) return false;
    // A picture shares the target's pixel grid only where device pixels fall on whole pixels of it.
    const auto grid = TargetGrid::of(cr);
    if (!grid) return false;
    Key key;
    key.offsetX = grid->offsetX();
    key.offsetY = grid->offsetY();
    // A picture laid through a clip off the pixels matches the bitmap drawn through it only where
    // the bitmap's own drawing is a picture laid through the clip.
    if (!alikeInParts && !scaled_image_cache::clipOnPixels(cr)) return false;
    key.pixels = image.data();
    key.width = image.pixelWidth();
    key.height = image.pixelHeight();
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    // A bitmap laid at its own size on whole device pixels is copied by the caller's drawing, less
    // work than any picture of it.
    if (grid->laysPixelForPixel(m, image.pixelWidth(), image.pixelHeight(), rect)) return false;
    const double values[6] = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    std::copy(std::begin(values), std::end(values), std::begin(key.matrix));
    key.targetWidth = grid->width();
    key.targetHeight = grid->height();
    const double where[4] = {rect.origin.x, rect.origin.y, rect.size.width, rect.size.height};
    std::copy(std::begin(where), std::end(where), std::begin(key.rect));
    Picture* picture = pictureFor(key, *grid, image, paint, alikeInParts);
    if (!picture) return false;
    picture->lastUse = ++uses_;
    if (!picture->surface) return true;  // it draws nothing
    const int* e = picture->extent;
    // The picture lies on the target's pixel grid: laid on it unscaled, its pixels land where they
    // were worked out for.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, e[0], e[1], e[2] - e[0], e[3] - e[1]);
    cairo_clip(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_OVER);
    cairo_set_source_surface(cr, picture->surface, 0, 0);  // its device offset places it
    cairo_paint(cr);
    cairo_restore(cr);
    return true;
}

ScaledImageCache::Picture* ScaledImageCache::pictureFor(const Key& key, const TargetGrid& grid, const Bitmap& image,
                                                       const Painter& paint, bool firstByCaller) {
    // Pictures of bitmaps whose owner has gone are of pixels that may be used again: they go, and
    // the surface of one is kept for the next picture (a camera whose frames never come round
    // again has one made at every frame).
    std::erase_if(pictures_, [&](Picture& p) {
        if (!p.pixels.expired()) return false;
        if (!spare_.surface) spare_ = p;
        else cairo_surface_destroy(p.surface);
        return true;
    });
    // Room for one more: the least used pictures go, their surfaces to `letGo`.
    const auto lessUsed = [](const Picture& a, const Picture& b) { return a.lastUse < b.lastUse; };
    const auto makeRoom = [&](std::size_t bytes, const std::function<void(cairo_surface_t*)>& letGo) {
        for (;;) {
            std::size_t held = 0;
            for (const auto& p : pictures_) held += scaled_image_cache::bytesOf(p.surface);
            if (pictures_.empty() ||
                (pictures_.size() < scaled_image_cache::kMostPictures && held + bytes <= scaled_image_cache::kMostBytes))
                return;
            const auto oldest = std::min_element(pictures_.begin(), pictures_.end(), lessUsed);
            letGo(oldest->surface);
            pictures_.erase(oldest);
        }
    };
    Picture* seen = nullptr;
    for (auto& p : pictures_) {
        if (!(p.key == key)) continue;
        const auto alive = p.pixels.lock();
        if (alive && alive.get() == key.pixels) {
            seen = &p;
            break;
        }
    }
    if (seen && seen->made) return seen;
    if (!seen && firstByCaller) {
        // A bitmap drawn here once is drawn by the caller: a camera frame shown once and gone
        // would cost a picture made, cleared and laid. Its second drawing makes the picture.
        Picture first;
        first.key = key;
        first.pixels = image.sharedPixels();
        first.lastUse = ++uses_;
        makeRoom(0, [](cairo_surface_t* surface) { cairo_surface_destroy(surface); });
        pictures_.push_back(std::move(first));
        return nullptr;
    }
    Picture picture;
    if (seen) {
        picture = std::move(*seen);
        pictures_.erase(pictures_.begin() + (seen - pictures_.data()));
    } else {
        picture.key = key;
        picture.pixels = image.sharedPixels();
    }
    picture.made = true;
    // The device pixels the rectangle touches (the painter clips the bitmap to it), within the
    // target's.
    const cairo_matrix_t m{key.matrix[0], key.matrix[1], key.matrix[2], key.matrix[3], key.matrix[4], key.matrix[5]};
    const auto touched = grid.touched(m, Rect{key.rect[0], key.rect[1], key.rect[2], key.rect[3]});
    if (!touched) return nullptr;
    double x0 = touched->x0, y0 = touched->y0, x1 = touched->x1, y1 = touched->y1;
    if (x1 <= x0 || y1 <= y0) {
        // A picture of nothing, kept as the others are.
        makeRoom(0, [](cairo_surface_t* surface) { cairo_surface_destroy(surface); });
        pictures_.push_back(std::move(picture));
        return &pictures_.back();
    }
    picture.extent[0] = static_cast<int>(x0), picture.extent[1] = static_cast<int>(y0);
    picture.extent[2] = static_cast<int>(x1), picture.extent[3] = static_cast<int>(y1);
    // A rectangle moved and scaled has a picture of its own pixels. One turned (by quarters too,
    // where Cairo's samples fall a hair apart on surfaces of other offsets) is drawn with pixels
    // that depend on the surface it is drawn in: its picture is of the target's size, as the
    // target's own drawing would be.
    if (!(m.xy == 0 && m.yx == 0)) {
        x0 = -key.offsetX, y0 = -key.offsetY;
        x1 = key.targetWidth - key.offsetX, y1 = key.targetHeight - key.offsetY;
    }
    const int width = static_cast<int>(x1 - x0), height = static_cast<int>(y1 - y0);
    const std::size_t bytes =
        std::size_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width)) * std::size_t(height);
    if (bytes > scaled_image_cache::kMostBytes) return nullptr;
    // A surface let go of is used again for a picture of its size.
    cairo_surface_t* reused = nullptr;
    const auto reuse = [&](cairo_surface_t* surface) {
        if (!surface) return;
        if (!reused && cairo_image_surface_get_width(surface) == width && cairo_image_surface_get_height(surface) == height) {
            scaled_image_cache::clear(surface);
            reused = surface;
        } else {
            cairo_surface_destroy(surface);
        }
    };
    reuse(spare_.surface);
    spare_ = {};
    makeRoom(bytes, reuse);
    cairo_surface_t* surface = reused ? reused : cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // Device pixel (x0, y0) is the picture's first.
    cairo_surface_set_device_offset(surface, -x0, -y0);
    cairo_t* own = cairo_create(surface);
    cairo_set_matrix(own, &m);
    const bool drawn = paint(own);
    const cairo_status_t status = cairo_status(own);
    cairo_destroy(own);
    cairo_surface_flush(surface);
    if (!drawn || status != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    picture.surface = surface;
    pictures_.push_back(std::move(picture));
    return &pictures_.back();
}

}  // namespace gfx
