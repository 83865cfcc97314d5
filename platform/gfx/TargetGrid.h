#pragma once
// The pixel grid of what a cairo_t draws into (the group's surface inside a transparency layer),
// where pictures made on that grid can be laid on it pixel for pixel: a 32-bit image whose device
// pixels are its own (no device scale, a whole device offset). A picture made for it covers the
// device pixels a rectangle touches within it.

#include "platform/gfx/Geometry.h"

#include <optional>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;
typedef struct _cairo_matrix cairo_matrix_t;

namespace gfx {

class TargetGrid {
public:
    // Device pixels x0 ≤ x < x1, y0 ≤ y < y1 (empty when x1 ≤ x0 or y1 ≤ y0).
    struct Pixels {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool isEmpty() const { return x1 <= x0 || y1 <= y0; }
        int width() const { return x1 - x0; }
        int height() const { return y1 - y0; }
    };

    // cr's target's grid; none where it is no such image.
    static std::optional<TargetGrid> of(cairo_t* cr);

    cairo_surface_t* surface() const { return surface_; }
    double offsetX() const { return offsetX_; }
    double offsetY() const { return offsetY_; }
    int width() const { return width_; }
    int height() const { return height_; }

    // The device pixels `rect` (user space, under `m`, user to device) may touch within the
    // target; none when its corners are not finite.
    std::optional<Pixels> touched(const cairo_matrix_t& m, const Rect& rect) const;
    // Whether a bitmap of `pixelWidth` x `pixelHeight` drawn in `rect` (user space, under `m`)
    // falls pixel for pixel on the target's device pixels: at its own size, upright, on whole
    // pixels (drawn so, it is copied, sampled nowhere between its pixels).
    bool laysPixelForPixel(const cairo_matrix_t& m, int pixelWidth, int pixelHeight, const Rect& rect) const;
    // The device pixels lying wholly within `rect` inset by `inset` device pixels, for a matrix
    // that keeps rectangles upright (none for one that turns them off the axes, or corners that
    // are not finite); not limited to the target.
    std::optional<Pixels> within(const cairo_matrix_t& m, const Rect& rect, double inset = 0) const;

private:
    cairo_surface_t* surface_ = nullptr;
    double offsetX_ = 0, offsetY_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace gfx
