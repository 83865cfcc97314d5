/*
 * Reads a cairo target's pixel layout once, then answers by arithmetic alone which device pixels a
 * user-space rectangle covers. The factory accepts a target and stores its size and offset, and
 * the other methods combine these with a matrix the caller passes in. Device coordinates here
 * leave the offset out, so the surface's own pixel is the device coordinate plus the offset. The
 * surface pointer is borrowed from cairo with no reference taken, so a grid must not outlive its
 * target.
 */
#include "platform/gfx/TargetGrid.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace gfx {

std::optional<TargetGrid> TargetGrid::of(cairo_t* cr) {
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE ||
        cairo_image_surface_get_format(target) != CAIRO_FORMAT_ARGB32)
        return std::nullopt;
    TargetGrid grid;
    double scaleX = 0, scaleY = 0;
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    cairo_surface_get_device_offset(target, &grid.offsetX_, &grid.offsetY_);
    // Infinity equals its own floor, so the finite test is needed as well.
    const auto whole = [](double v) { return std::isfinite(v) && v == std::floor(v); };
    if (scaleX != 1 || scaleY != 1 || !whole(grid.offsetX_) || !whole(grid.offsetY_)) return std::nullopt;
    grid.surface_ = target;
    grid.width_ = cairo_image_surface_get_width(target);
    grid.height_ = cairo_image_surface_get_height(target);
    return grid;
}

std::optional<TargetGrid::Pixels> TargetGrid::touched(const cairo_matrix_t& m, const Rect& rect) const {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    // All four corners are transformed because under a rotation or skew any of them can be the
    // extreme one.
    for (int corner = 0; corner < 4; ++corner) {
        double x = corner & 1 ? rect.maxX() : rect.minX(), y = corner & 2 ? rect.maxY() : rect.minY();
        cairo_matrix_transform_point(&m, &x, &y);
        x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return std::nullopt;
    // Rounds outward, then clamps to the target, which also keeps the int casts in range. With
    // offset -10 and width 100 the target spans 10 to 110, so 5.5 to 20.3 becomes 10 to 21.
    x0 = std::max(std::floor(x0), -offsetX_), y0 = std::max(std::floor(y0), -offsetY_);
    x1 = std::min(std::ceil(x1), width_ - offsetX_), y1 = std::min(std::ceil(y1), height_ - offsetY_);
    if (x1 <= x0 || y1 <= y0) return Pixels{};
    return Pixels{static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1), static_cast<int>(y1)};
}

// A 200-pixel bitmap in a rectangle 100 wide at scale 2 passes; a mirrored one fails, its product
// being negative.
bool TargetGrid::laysPixelForPixel(const cairo_matrix_t& m, int pixelWidth, int pixelHeight, const Rect& rect) const {
    constexpr double kNear = 1e-9;
    const auto near = [](double a, double b) { return std::abs(a - b) <= kNear; };
    const auto nearWhole = [&](double v) { return std::isfinite(v) && near(v, std::round(v)); };
    return m.xy == 0 && m.yx == 0 && near(m.xx * rect.size.width, pixelWidth) && near(m.yy * rect.size.height, pixelHeight) &&
           nearWhole(m.xx * rect.origin.x + m.x0 + offsetX_) && nearWhole(m.yy * rect.origin.y + m.y0 + offsetY_);
}

std::optional<TargetGrid::Pixels> TargetGrid::within(const cairo_matrix_t& m, const Rect& rect, double inset) const {
    if (m.xy != 0 || m.yx != 0) return std::nullopt;
    double x0 = rect.minX(), y0 = rect.minY(), x1 = rect.maxX(), y1 = rect.maxY();
    cairo_matrix_transform_point(&m, &x0, &y0);
    cairo_matrix_transform_point(&m, &x1, &y1);
    if (!std::isfinite(x0) || !std::isfinite(y0) || !std::isfinite(x1) || !std::isfinite(y1)) return std::nullopt;
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // Rounds inward: 10.2 to 20.7 gives 11 to 20, and with an inset of 1, 12 to 19.
    const double left = std::ceil(x0 + inset), top = std::ceil(y0 + inset);
    const double right = std::floor(x1 - inset), bottom = std::floor(y1 - inset);
    constexpr double kMost = 1 << 30;
    if (right <= left || bottom <= top || std::abs(left) > kMost || std::abs(top) > kMost || std::abs(right) > kMost ||
        std::abs(bottom) > kMost)
        return Pixels{};
    return Pixels{static_cast<int>(left), static_cast<int>(top), static_cast<int>(right), static_cast<int>(bottom)};
}

}  // namespace gfx
