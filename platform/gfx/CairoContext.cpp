#include "platform/gfx/CairoContext.h"

#include "platform/foundation/Log.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/CairoBitmap.h"
#include "platform/gfx/ImageShrinker.h"
#include "platform/gfx/ScaledImageCache.h"
#include "platform/gfx/TargetGrid.h"
#include "platform/gfx/TextRenderer.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <numbers>
#include <optional>
#include <vector>

namespace gfx {

namespace cairo_context {

cairo_operator_t cairoOperator(BlendMode mode) {
    switch (mode) {
        case BlendMode::normal: return CAIRO_OPERATOR_OVER;
        case BlendMode::multiply: return CAIRO_OPERATOR_MULTIPLY;
        case BlendMode::screen: return CAIRO_OPERATOR_SCREEN;
        case BlendMode::overlay: return CAIRO_OPERATOR_OVERLAY;
        case BlendMode::clear: return CAIRO_OPERATOR_CLEAR;
        case BlendMode::copy: return CAIRO_OPERATOR_SOURCE;
        case BlendMode::sourceIn: return CAIRO_OPERATOR_IN;
        case BlendMode::sourceOut: return CAIRO_OPERATOR_OUT;
        case BlendMode::sourceAtop: return CAIRO_OPERATOR_ATOP;
        case BlendMode::destinationOver: return CAIRO_OPERATOR_DEST_OVER;
        case BlendMode::destinationIn: return CAIRO_OPERATOR_DEST_IN;
        case BlendMode::destinationOut: return CAIRO_OPERATOR_DEST_OUT;
        case BlendMode::destinationAtop: return CAIRO_OPERATOR_DEST_ATOP;
        case BlendMode::xorMode: return CAIRO_OPERATOR_XOR;
        case BlendMode::plusLighter: return CAIRO_OPERATOR_ADD;
    }
    return CAIRO_OPERATOR_OVER;
}

// Operators that Cairo applies to the whole clip rather than under the shape only.
bool isUnbounded(BlendMode mode) {
    return mode == BlendMode::sourceIn || mode == BlendMode::sourceOut ||
           mode == BlendMode::destinationIn || mode == BlendMode::destinationAtop;
}

cairo_matrix_t cairoMatrix(const AffineTransform& t) {
    cairo_matrix_t m;
    cairo_matrix_init(&m, t.a, t.b, t.c, t.d, t.tx, t.ty);
    return m;
}

bool finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

void setSourceColor(cairo_t* cr, const Color& c, double alpha) {
    const Color r = c.resolved();
    cairo_set_source_rgba(cr, r.red(), r.green(), r.blue(), r.alpha() * alpha);
}

void addStops(cairo_pattern_t* pattern, const Gradient& g, double alpha) {
    for (const Gradient::Stop& s : g.stops())
        cairo_pattern_add_color_stop_rgba(pattern, s.location, s.color.red(), s.color.green(),
                                          s.color.blue(), s.color.alpha() * alpha);
}

// The half-width of each of the three box blurs that approximate a Gaussian of the given
// deviation; 0 when the deviation is too small to blur.
int blurRadius(double sigma) {
    if (!(sigma > 0.25)) return 0;
    return std::max(1, static_cast<int>(std::lround((std::sqrt(4 * sigma * sigma + 1) - 1) / 2)));
}

// Three box blurs in a row approximate a Gaussian. Pixels beyond the edges count as clear.
// Each pass keeps running sums: along a row over a copy of it padded with clear pixels, and down
// the columns a row at a time over a copy of the block, so that memory is read in order. A sum
// is divided by the box with a multiplication by its reciprocal, exact for sums this small.
void blurAlpha(unsigned char* data, int width, int height, int stride, int radius) {
    if (radius <= 0 || width <= 0 || height <= 0) return;
    const int window = 2 * radius + 1;
    const std::uint64_t reciprocal = ((std::uint64_t{1} << 32) + std::uint64_t(window) - 1) / std::uint64_t(window);
    const auto divided = [&](int sum) {
        return static_cast<unsigned char>((std::uint64_t(sum + window / 2) * reciprocal) >> 32);
    };
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    const auto r = static_cast<std::size_t>(radius);
    std::vector<unsigned char> padded(w + 2 * r + 1, 0);
    std::vector<unsigned char> block(w * h);
    std::vector<int> sums(w);
    for (int round = 0; round < 3; ++round) {
        for (std::size_t y = 0; y < h; ++y) {
            unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            std::memcpy(padded.data() + r, row, w);
            int sum = 0;
            for (std::size_t i = 0; i < 2 * r + 1; ++i) sum += padded[i];
            for (std::size_t i = 0; i < w; ++i) {
                row[i] = divided(sum);
                sum += padded[i + 2 * r + 1] - padded[i];
            }
        }
        for (std::size_t y = 0; y < h; ++y) std::memcpy(block.data() + y * w, data + static_cast<std::ptrdiff_t>(y) * stride, w);
        std::fill(sums.begin(), sums.end(), 0);
        for (std::size_t y = 0; y <= r && y < h; ++y)
            for (std::size_t x = 0; x < w; ++x) sums[x] += block[y * w + x];
        for (std::size_t y = 0; y < h; ++y) {
            unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
            for (std::size_t x = 0; x < w; ++x) row[x] = divided(sums[x]);
            if (y + r + 1 < h) {
                const unsigned char* entering = block.data() + (y + r + 1) * w;
                for (std::size_t x = 0; x < w; ++x) sums[x] += entering[x];
            }
            if (y >= r) {
                const unsigned char* leaving = block.data() + (y - r) * w;
                for (std::size_t x = 0; x < w; ++x) sums[x] -= leaving[x];
            }
        }
    }
}

// The smallest rectangle of an A8 mask outside which every pixel is clear; nullopt when all are.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};
std::optional<PixelRect> inkedRect(const unsigned char* data, int width, int height, int stride) {
    int top = -1, bottom = -1, left = width, right = -1;
    for (int y = 0; y < height; ++y) {
        const unsigned char* row = data + static_cast<std::ptrdiff_t>(y) * stride;
        // Most rows are clear: they are passed over a word at a time.
        int x = 0;
        for (; x + 8 <= width; x += 8) {
            std::uint64_t word;
            std::memcpy(&word, row + x, sizeof word);
            if (word != 0) break;
        }
        while (x < width && row[x] == 0) ++x;
        if (x == width) continue;
        if (top < 0) top = y;
        bottom = y;
        left = std::min(left, x);
        int last = width - 1;
        while (last > right && row[last] == 0) --last;
        right = std::max(right, last);
    }
    if (top < 0) return std::nullopt;
    return PixelRect{left, top, right - left + 1, bottom - top + 1};
}

// The device rectangle that `image` covers over `r` (user space) where it is drawn much smaller
// than its pixels and the image shrinker works it out: a rectangle not turned or mirrored on an
// image target whose pixels are device pixels (no device scale, a whole device offset). Nothing
// elsewhere. Its pixels are then the same whatever the clip.
std::optional<Rect> shrunkOnto(cairo_t* cr, const Bitmap& image, const Rect& r) {
    if (!TargetGrid::of(cr)) return std::nullopt;
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || !(m.xx > 0) || !(m.yy > 0)) return std::nullopt;
    const Rect device{{m.xx * r.origin.x + m.x0, m.yy * r.origin.y + m.y0}, {m.xx * r.size.width, m.yy * r.size.height}};
    if (!finite(device.origin) ||
        !ImageShrinker::shrinks(image.pixelWidth(), image.pixelHeight(), device.width(), device.height()))
        return std::nullopt;
    return device;
}

// Draws `image` over `r` (user space, covering it) where shrunkOnto() says the image shrinker
// works it out; false, with nothing drawn, elsewhere.
bool drawShrunk(cairo_t* cr, const Bitmap& image, const Rect& r, double alpha) {
    const auto onto = shrunkOnto(cr, image, r);
    if (!onto) return false;
    const Rect& device = *onto;
    // The device pixels to work out: those the rectangle touches within the clip and the target.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    double cx0 = 0, cy0 = 0, cx1 = 0, cy1 = 0;
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    cairo_matrix_t identity;
    cairo_get_matrix(cr, &identity);
    cairo_restore(cr);
    const auto touched = TargetGrid::of(cr)->touched(identity, device.intersection({cx0, cy0, cx1 - cx0, cy1 - cy0}));
    if (!touched || touched->isEmpty()) return true;  // nothing of it shows
    const double x0 = touched->x0, y0 = touched->y0;
    const int width = touched->width(), height = touched->height();
    // Its pixels, every one written: kept from one drawing to the next on this thread (a camera
    // frame's are a few megabytes, new pages at every frame otherwise).
    thread_local std::vector<std::uint32_t> pixels;
    const std::size_t count = std::size_t(width) * std::size_t(height);
    if (pixels.size() < count) pixels.resize(count);
    ImageShrinker(image.pixelWidth(), image.pixelHeight(), device, static_cast<int>(x0), static_cast<int>(y0), width, height)
        .shrink(image.data(), static_cast<std::size_t>(image.stride()), pixels.data(), std::size_t(width) * 4);
    cairo_surface_t* shrunk = cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(pixels.data()),
                                                                  CAIRO_FORMAT_ARGB32, width, height, width * 4);
    if (cairo_surface_status(shrunk) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(shrunk);
        return false;
    }
    // Laid pixel for pixel: its edges' coverage is in its pixels.
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, x0, y0, width, height);
    cairo_clip(cr);
    cairo_set_source_surface(cr, shrunk, x0, y0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
    cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
    cairo_surface_finish(shrunk);
    cairo_surface_destroy(shrunk);
    return true;
}

// The device pixels that drawing an opaque bitmap in `imageRect` (user space, under `m`) paints
// wholly: away from its rectangle's edges by more than a filter's reach (none when it is laid
// pixel for pixel, a pixel or two when it is shrunk, half a bitmap pixel more when enlarged),
// within the whole pixels of `r` and of the clip (a single rectangle: a clip that is not, or a
// target off the pixel grid, gives none).
std::optional<TargetGrid::Pixels> paintedWholly(cairo_t* cr, const cairo_matrix_t& m, const Bitmap& image,
                                                const Rect& imageRect, const Rect& r) {
    const auto grid = TargetGrid::of(cr);
    if (!grid || !image.isOpaque() || image.isEmpty() || imageRect.isEmpty()) return std::nullopt;
    const double enlarged = std::max(std::abs(m.xx) * imageRect.width() / image.pixelWidth(),
                                     std::abs(m.yy) * imageRect.height() / image.pixelHeight());
    if (!std::isfinite(enlarged)) return std::nullopt;
    // Laid pixel for pixel, it is copied: every pixel of its rectangle is one of its own.
    const double reach = grid->laysPixelForPixel(m, image.pixelWidth(), image.pixelHeight(), imageRect)
                             ? 0
                             : 1 + std::ceil(std::max(1.0, enlarged));
    auto hole = grid->within(m, imageRect.standardized(), reach);
    const auto filled = grid->within(m, r.standardized());
    if (!hole || !filled) return std::nullopt;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle_list_t* clip = cairo_copy_clip_rectangle_list(cr);
    cairo_restore(cr);
    std::optional<TargetGrid::Pixels> clipped;
    if (clip->status == CAIRO_STATUS_SUCCESS && clip->num_rectangles == 1) {
        const cairo_rectangle_t& c = clip->rectangles[0];
        const cairo_matrix_t identity{1, 0, 0, 1, 0, 0};
        clipped = grid->within(identity, Rect{c.x, c.y, c.width, c.height});
    }
    cairo_rectangle_list_destroy(clip);
    if (!clipped) return std::nullopt;
    hole->x0 = std::max({hole->x0, filled->x0, clipped->x0});
    hole->y0 = std::max({hole->y0, filled->y0, clipped->y0});
    hole->x1 = std::min({hole->x1, filled->x1, clipped->x1});
    hole->y1 = std::min({hole->y1, filled->y1, clipped->y1});
    return hole;
}

}  // namespace cairo_context

// The pictures drawKeptLayer() made, each on the pixel grid of the target it was made for, with
// the blurred mask of its shadow; the least used go first past a few dozen or a few megabytes.
struct CairoContext::KeptLayers {
    struct Picture {
        const void* owner = nullptr;
        std::uint64_t version = 0;
        double matrix[6] = {};            // user space to device space when it was made
        double offsetX = 0, offsetY = 0;  // its target's device offset
        InterfaceStyle style = InterfaceStyle::light;
        double shadow[7] = {};            // the shadow in force: offset, blur, colour (none: zeros)
        cairo_surface_t* content = nullptr;  // null: it draws nothing
        ShadowMask mask;
        std::uint64_t lastUse = 0;
        std::size_t bytes() const {
            const auto of = [](cairo_surface_t* s) {
                return s ? std::size_t(cairo_image_surface_get_stride(s)) * std::size_t(cairo_image_surface_get_height(s)) : 0;
            };
            return of(content) + of(mask.mask);
        }
        void release() {
            if (content) cairo_surface_destroy(content);
            content = nullptr;
            mask.release();
        }
    };
    static constexpr std::size_t kMostPictures = 32;
    static constexpr std::size_t kMostBytes = std::size_t{24} << 20;
    std::vector<Picture> pictures;
    std::uint64_t uses = 0;

    ~KeptLayers() {
        for (auto& p : pictures) p.release();
    }
    // Room for a picture of `bytes` more: the least used go.
    void makeRoom(std::size_t bytes) {
        for (;;) {
            std::size_t held = bytes;
            for (const auto& p : pictures) held += p.bytes();
            if (pictures.empty() || (pictures.size() < kMostPictures && held <= kMostBytes)) return;
            const auto oldest = std::min_element(pictures.begin(), pictures.end(),
                                                 [](const Picture& a, const Picture& b) { return a.lastUse < b.lastUse; });
            oldest->release();
            pictures.erase(oldest);
        }
    }
};

CairoContext::CairoContext(cairo_surface_t* surface, double scale, Size deviceSize, double shadowScale)
    : cr_(cairo_create(surface)),
      scale_(std::isfinite(scale) && scale > 0 ? scale : 1.0),
      deviceSize_(deviceSize),
      shadowScale_(std::isfinite(shadowScale) && shadowScale > 0 ? shadowScale : 1.0) {
    checkStatus("create");
}

CairoContext::~CairoContext() {
    cairo_destroy(cr_);
}

void CairoContext::finish() {
    while (stack_.layerDepth() > 0) endTransparencyLayer();
    while (stack_.depth() > 0) restoreGState();
    cairo_surface_flush(cairo_get_target(cr_));
}

void CairoContext::detach() {
    cairo_destroy(cr_);
    cairo_surface_t* scratch = cairo_image_surface_create(CAIRO_FORMAT_A8, 1, 1);
    cr_ = cairo_create(scratch);
    cairo_surface_destroy(scratch);
    deviceSize_ = {1, 1};
    stack_.clear();
    scaledImages_.reset();
}

void CairoContext::checkStatus(const char* operation) {
    const cairo_status_t status = cairo_status(cr_);
    if (status != CAIRO_STATUS_SUCCESS)
        foundation::logOnce(std::string("gfx.cairo.") + operation,
                            std::string("Drawing failed in ") + operation + ": " + cairo_status_to_string(status));
}

// --- State --------------------------------------------------------------------------------------

void CairoContext::saveGState() {
    stack_.save();
    cairo_save(cr_);
}

void CairoContext::restoreGState() {
    if (stack_.restore()) cairo_restore(cr_);
}

int CairoContext::gStateDepth() const {
    return stack_.depth();
}

void CairoContext::translateCTM(double tx, double ty) {
    state().ctm = state().ctm.translated(tx, ty);
}

void CairoContext::scaleCTM(double sx, double sy) {
    state().ctm = state().ctm.scaled(sx, sy);
}

void CairoContext::rotateCTM(double radians) {
    state().ctm = state().ctm.rotated(radians);
}

void CairoContext::concatCTM(const AffineTransform& t) {
    state().ctm = t.concatenating(state().ctm);
}

AffineTransform CairoContext::ctm() const {
    return state().ctm;
}

void CairoContext::setFillColor(const Color& c) {
    state().fill = c.resolved();
}

void CairoContext::setStrokeColor(const Color& c) {
    state().stroke = c.resolved();
}

Color CairoContext::fillColor() const {
    return state().fill;
}

Color CairoContext::strokeColor() const {
    return state().stroke;
}

void CairoContext::setAlpha(double alpha) {
    state().setAlpha(alpha);
}

void CairoContext::setBlendMode(BlendMode mode) {
    state().blend = mode;
}

double CairoContext::alpha() const {
    return stack_.top().alpha;
}

BlendMode CairoContext::blendMode() const {
    return state().blend;
}

void CairoContext::setShadow(Size offset, double blur, const Color& color) {
    if (!std::isfinite(offset.width)) offset.width = 0;
    if (!std::isfinite(offset.height)) offset.height = 0;
    if (!std::isfinite(blur) || blur < 0) blur = 0;
    state().shadow = Shadow{offset, blur, color.resolved()};
}

void CairoContext::setShouldSmoothFonts(bool smooth) {
    state().smoothFonts = smooth;
}

bool CairoContext::shouldSmoothFonts() const {
    return state().smoothFonts;
}

bool CairoContext::shadowActive(const State& s) const {
    if (s.shadow.color.alpha() <= 0) return false;
    return s.shadow.blur > 0 || s.shadow.offset.width != 0 || s.shadow.offset.height != 0;
}

// --- Helpers ------------------------------------------------------------------------------------

bool CairoContext::applyTransform(cairo_t* cr, double extraScale) const {
    const double s = scale_ * extraScale;
    const AffineTransform device = state().ctm.concatenating(AffineTransform::scaling(s, s));
    if (device.isSingular()) return false;
    const cairo_matrix_t m = cairo_context::cairoMatrix(device);
    cairo_set_matrix(cr, &m);
    return true;
}

bool CairoContext::appendPath(cairo_t* cr, const Path& p) const {
    for (const PathElement& e : p.elements()) {
        const int n = e.type == PathElementType::moveTo || e.type == PathElementType::lineTo ? 1
                      : e.type == PathElementType::quadCurveTo                               ? 2
                      : e.type == PathElementType::curveTo                                   ? 3
                                                                                             : 0;
        for (int i = 0; i < n; ++i)
            if (!cairo_context::finite(e.points[static_cast<std::size_t>(i)])) {
                foundation::logOnce("gfx.path.nonfinite", "A path with a non-finite point is not drawn");
                return false;
            }
    }
    cairo_new_path(cr);
    Point current{};
    for (const PathElement& e : p.elements()) {
        switch (e.type) {
            case PathElementType::moveTo:
                cairo_move_to(cr, e.points[0].x, e.points[0].y);
                current = e.points[0];
                break;
            case PathElementType::lineTo:
                cairo_line_to(cr, e.points[0].x, e.points[0].y);
                current = e.points[0];
                break;
            case PathElementType::quadCurveTo: {
                const Point c = e.points[0], end = e.points[1];
                cairo_curve_to(cr, current.x + 2.0 / 3.0 * (c.x - current.x), current.y + 2.0 / 3.0 * (c.y - current.y),
                               end.x + 2.0 / 3.0 * (c.x - end.x), end.y + 2.0 / 3.0 * (c.y - end.y), end.x, end.y);
                current = end;
                break;
            }
            case PathElementType::curveTo:
                cairo_curve_to(cr, e.points[0].x, e.points[0].y, e.points[1].x, e.points[1].y, e.points[2].x,
                               e.points[2].y);
                current = e.points[2];
                break;
            case PathElementType::closeSubpath: cairo_close_path(cr); break;
        }
    }
    return true;
}

void CairoContext::paintShadow(const State& s, const std::function<bool(cairo_t*, double)>& drawMask) {
    ShadowMask shadow = makeShadowMask(s, drawMask, false);
    layShadowMask(s, shadow);
    shadow.release();
}

void CairoContext::ShadowMask::release() {
    if (part) cairo_surface_destroy(part);
    if (mask) cairo_surface_destroy(mask);
    part = mask = nullptr;
}

CairoContext::ShadowMask CairoContext::makeShadowMask(const State& s, const std::function<bool(cairo_t*, double)>& drawMask,
                                                      bool whole) {
    ShadowMask made;
    const double k = shadowScale_;
    const int fullWidth = static_cast<int>(std::ceil(deviceSize_.width * k));
    const int fullHeight = static_cast<int>(std::ceil(deviceSize_.height * k));
    if (fullWidth <= 0 || fullHeight <= 0 || fullWidth > 32767 || fullHeight > 32767) return made;
    // The blur's deviation is half its radius, in device pixels of the mask.
    const int radius = cairo_context::blurRadius(s.shadow.blur / 2 * scale_ * k);
    const double ox = s.shadow.offset.width * scale_, oy = s.shadow.offset.height * scale_;
    // The part of the surface the mask is made for: all of it, or, where the shadow is painted
    // within a clip (a part of the picture drawn again), what the clip shows of the shadow with
    // as much around it as the blurs gather from. Pixels are the same either way.
    cairo_context::PixelRect region{0, 0, fullWidth, fullHeight};
    if (!whole && k == 1 && !cairo_context::isUnbounded(s.blend)) {
        double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        cairo_save(cr_);
        cairo_identity_matrix(cr_);
        cairo_clip_extents(cr_, &x0, &y0, &x1, &y1);
        cairo_restore(cr_);
        const double around = 3.0 * radius + 2;
        const double left = std::floor(x0 - ox - around), top = std::floor(y0 - oy - around);
        const double right = std::ceil(x1 - ox + around), bottom = std::ceil(y1 - oy + around);
        if (std::isfinite(left) && std::isfinite(top) && std::isfinite(right) && std::isfinite(bottom)) {
            const int l = static_cast<int>(std::clamp(left, 0.0, double(fullWidth)));
            const int t = static_cast<int>(std::clamp(top, 0.0, double(fullHeight)));
            const int r = static_cast<int>(std::clamp(right, 0.0, double(fullWidth)));
            const int b = static_cast<int>(std::clamp(bottom, 0.0, double(fullHeight)));
            if (r <= l || b <= t) return made;  // the clip shows none of the shadow
            region = {l, t, r - l, b - t};
        }
    }
    const int w = region.width, h = region.height;
    cairo_surface_t* mask = cairo_image_surface_create(CAIRO_FORMAT_A8, w, h);
    if (cairo_surface_status(mask) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(mask);
        return made;
    }
    cairo_surface_set_device_offset(mask, -region.x, -region.y);
    cairo_t* mcr = cairo_create(mask);
    const bool drawn = drawMask(mcr, k);
    cairo_destroy(mcr);
    if (!drawn) {
        cairo_surface_destroy(mask);
        return made;
    }
    cairo_surface_flush(mask);
    // The shape covers a small part of the mask as a rule: only that part, widened by how far the
    // three blurs spread it, is blurred and painted. The rest stays clear either way.
    unsigned char* data = cairo_image_surface_get_data(mask);
    const int stride = cairo_image_surface_get_stride(mask);
    const auto inked = cairo_context::inkedRect(data, w, h, stride);
    // An operator that reaches beyond the shape (clearing where the mask is clear) is given the
    // whole mask, so that it reaches exactly as far as ever; the others only the inked part.
    const bool wholeMask = cairo_context::isUnbounded(s.blend);
    if (!inked && !wholeMask) {
        cairo_surface_destroy(mask);
        return made;
    }
    cairo_context::PixelRect part{0, 0, w, h};
    if (inked) {
        const int reach = 3 * radius;
        // Rows start on a four-byte boundary, as the mask's own do.
        const int left = std::max(0, inked->x - reach) & ~3;
        const int top = std::max(0, inked->y - reach);
        const cairo_context::PixelRect blurred{left, top, std::min(w, inked->x + inked->width + reach) - left,
                                std::min(h, inked->y + inked->height + reach) - top};
        cairo_context::blurAlpha(data + static_cast<std::ptrdiff_t>(top) * stride + left, blurred.width, blurred.height,
                                 stride,
                  radius);
        cairo_surface_mark_dirty(mask);
        if (!wholeMask) part = blurred;
    }
    made.mask = mask;
    made.part = wholeMask ? cairo_surface_reference(mask)
                          : cairo_image_surface_create_for_data(data + static_cast<std::ptrdiff_t>(part.y) * stride + part.x,
                                                                CAIRO_FORMAT_A8, part.width, part.height, stride);
    made.x = part.x + region.x;
    made.y = part.y + region.y;
    return made;
}

void CairoContext::layShadowMask(const State& s, const ShadowMask& shadow) {
    if (!shadow.part) return;
    const double k = shadowScale_;
    const double ox = s.shadow.offset.width * scale_, oy = s.shadow.offset.height * scale_;
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    const Color c = s.shadow.color;
    cairo_set_source_rgba(cr_, c.red(), c.green(), c.blue(), c.alpha());
    cairo_pattern_t* pattern = cairo_pattern_create_for_surface(shadow.part);
    cairo_matrix_t m;
    cairo_matrix_init(&m, k, 0, 0, k, -k * ox - shadow.x, -k * oy - shadow.y);
    cairo_pattern_set_matrix(pattern, &m);
    cairo_set_operator(cr_, cairo_context::cairoOperator(s.blend));
    cairo_mask(cr_, pattern);
    cairo_pattern_destroy(pattern);
    cairo_restore(cr_);
}

void CairoContext::paintShape(const ShapeDrawer& draw) {
    const State& s = state();
    if (state().ctm.concatenating(AffineTransform::scaling(scale_, scale_)).isSingular()) return;
    if (shadowActive(s)) {
        paintShadow(s, [&](cairo_t* mcr, double k) { return draw(mcr, k, s.alpha, false); });
    }
    cairo_save(cr_);
    cairo_set_operator(cr_, cairo_context::cairoOperator(s.blend));
    draw(cr_, 1.0, s.alpha, cairo_context::isUnbounded(s.blend));
    cairo_restore(cr_);
    checkStatus("paint");
}

// --- Painting -----------------------------------------------------------------------------------

void CairoContext::fillPath(const Path& p) {
    const Color color = state().fill;
    paintShape([&](cairo_t* cr, double k, double alpha, bool bounded) {
        if (!applyTransform(cr, k) || !appendPath(cr, p)) return false;
        cairo_set_fill_rule(cr, p.usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
        if (bounded) cairo_clip_preserve(cr);
        cairo_context::setSourceColor(cr, color, alpha);
        cairo_fill(cr);
        return true;
    });
}

void CairoContext::strokePath(const Path& p) {
    // A width of 0 draws the thinnest line the device shows: one device unit.
    if (!std::isfinite(p.lineWidth) || p.lineWidth < 0) return;
    const bool hairline = p.lineWidth == 0;
    const Color color = state().stroke;
    // A dash that Cairo would refuse (negative or non-finite lengths, or all zero) draws solid.
    std::vector<double> dash = p.lineDashPattern;
    double total = 0;
    bool dashValid = true;
    for (double d : dash) {
        if (!std::isfinite(d) || d < 0) dashValid = false;
        else total += d;
    }
    if (!dash.empty() && (!dashValid || total <= 0)) {
        foundation::logOnce("gfx.stroke.dash", "An invalid line dash pattern is ignored");
        dash.clear();
    }
    const double phase = std::isfinite(p.lineDashPhase) ? p.lineDashPhase : 0;
    paintShape([&](cairo_t* cr, double k, double alpha, bool bounded) {
        if (!applyTransform(cr, k) || !appendPath(cr, p)) return false;
        if (hairline) {
            cairo_identity_matrix(cr);  // the path stays where it is; the width is in device units
            cairo_set_line_width(cr, k);
        } else {
            cairo_set_line_width(cr, p.lineWidth);
        }
        cairo_set_line_cap(cr, p.lineCapStyle == LineCap::round    ? CAIRO_LINE_CAP_ROUND
                               : p.lineCapStyle == LineCap::square ? CAIRO_LINE_CAP_SQUARE
                                                                   : CAIRO_LINE_CAP_BUTT);
        cairo_set_line_join(cr, p.lineJoinStyle == LineJoin::round   ? CAIRO_LINE_JOIN_ROUND
                                : p.lineJoinStyle == LineJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                                     : CAIRO_LINE_JOIN_MITER);
        cairo_set_miter_limit(cr, std::isfinite(p.miterLimit) ? std::max(p.miterLimit, 1.0) : 10.0);
        cairo_set_dash(cr, dash.data(), static_cast<int>(dash.size()), phase);
        if (bounded) {
            // Confine the operator to the stroke's box.
            double x0, y0, x1, y1;
            cairo_stroke_extents(cr, &x0, &y0, &x1, &y1);
            cairo_path_t* path = cairo_copy_path(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
            cairo_clip(cr);
            cairo_append_path(cr, path);
            cairo_path_destroy(path);
        }
        cairo_context::setSourceColor(cr, color, alpha);
        cairo_stroke(cr);
        return true;
    });
}

void CairoContext::fillRect(const Rect& r) {
    Path p = Path::rect(r);
    fillPath(p);
}

void CairoContext::fillRectUnderImage(const Rect& r, const Bitmap& image, const Rect& imageRect) {
    const State& s = state();
    const AffineTransform device = s.ctm.concatenating(AffineTransform::scaling(scale_, scale_));
    std::optional<TargetGrid::Pixels> hole;
    if (s.alpha >= 1 && s.blend == BlendMode::normal && !shadowActive(s) && !device.isSingular() &&
        std::isfinite(r.origin.x) && std::isfinite(r.origin.y) && std::isfinite(r.size.width) &&
        std::isfinite(r.size.height) && std::isfinite(imageRect.origin.x) && std::isfinite(imageRect.origin.y) &&
        std::isfinite(imageRect.size.width) && std::isfinite(imageRect.size.height))
        hole = cairo_context::paintedWholly(cr_, cairo_context::cairoMatrix(device), image, imageRect, r);
    if (!hole || hole->isEmpty()) {
        fillRect(r);
        return;
    }
    // The rectangle's corners where its path's would fall on the device, as fillRect() puts them.
    const cairo_matrix_t m = cairo_context::cairoMatrix(device);
    const Rect standard = r.standardized();
    double x0 = standard.minX(), y0 = standard.minY(), x1 = standard.maxX(), y1 = standard.maxY();
    cairo_matrix_transform_point(&m, &x0, &y0);
    cairo_matrix_transform_point(&m, &x1, &y1);
    if (x1 < x0) std::swap(x0, x1);
    if (y1 < y0) std::swap(y0, y1);
    // The rectangle less the hole, as four bands meeting on the hole's whole pixel lines: a pixel
    // lies in one band at most, where it is covered as the rectangle covers it. Each is filled on
    // its own, over its own extent (together they would be composited over the whole hole's).
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
    cairo_set_operator(cr_, CAIRO_OPERATOR_OVER);
    cairo_context::setSourceColor(cr_, s.fill, s.alpha);
    const auto band = [&](double left, double top, double right, double bottom) {
        if (right <= left || bottom <= top) return;
        cairo_new_path(cr_);
        cairo_move_to(cr_, left, top);
        cairo_line_to(cr_, right, top);
        cairo_line_to(cr_, right, bottom);
        cairo_line_to(cr_, left, bottom);
        cairo_close_path(cr_);
        cairo_fill(cr_);
    };
    band(x0, y0, x1, hole->y0);
    band(x0, hole->y1, x1, y1);
    band(x0, hole->y0, hole->x0, hole->y1);
    band(hole->x1, hole->y0, x1, hole->y1);
    cairo_restore(cr_);
    checkStatus("paint");
}

void CairoContext::clearRect(const Rect& r) {
    if (!std::isfinite(r.origin.x) || !std::isfinite(r.origin.y) || !std::isfinite(r.size.width) ||
        !std::isfinite(r.size.height))
        return;
    cairo_save(cr_);
    if (applyTransform(cr_)) {
        cairo_new_path(cr_);
        cairo_rectangle(cr_, r.origin.x, r.origin.y, r.size.width, r.size.height);
        cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
        cairo_fill(cr_);
    }
    cairo_restore(cr_);
    checkStatus("clearRect");
}

void CairoContext::clipToPath(const Path& p) {
    // A clip under a singular transform, or of a path that cannot be drawn, leaves nothing.
    if (!applyTransform(cr_) || !appendPath(cr_, p)) {
        // Clipping to an empty path leaves nothing; a restore brings the old clip back.
        cairo_new_path(cr_);
        cairo_clip(cr_);
        checkStatus("clip");
        return;
    }
    cairo_set_fill_rule(cr_, p.usesEvenOddFillRule ? CAIRO_FILL_RULE_EVEN_ODD : CAIRO_FILL_RULE_WINDING);
    cairo_clip(cr_);
    checkStatus("clip");
}

void CairoContext::clipToRect(const Rect& r) {
    clipToPath(Path::rect(r));
}

void CairoContext::drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options) {
    if (!g.isValid() || !cairo_context::finite(start) || !cairo_context::finite(end)) return;
    const double dx = end.x - start.x, dy = end.y - start.y;
    const double length = std::hypot(dx, dy);
    if (length == 0) return;
    paintShape([&](cairo_t* cr, double k, double alpha, bool) {
        if (!applyTransform(cr, k)) return false;
        cairo_pattern_t* pattern = cairo_pattern_create_linear(start.x, start.y, end.x, end.y);
        cairo_context::addStops(pattern, g, alpha);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        // The band between the lines through start and end, perpendicular to the axis, widened
        // past either line when the options ask for it, and long enough to cover the clip.
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        double reach = length;
        for (Point corner : {Point{x0, y0}, Point{x1, y0}, Point{x0, y1}, Point{x1, y1}})
            reach = std::max(reach, std::hypot(corner.x - start.x, corner.y - start.y));
        reach = reach * 2 + 1;
        const double ux = dx / length, uy = dy / length;  // along the axis
        const double nx = -uy, ny = ux;                   // across it
        const double s0 = (options & drawsBeforeStartLocation) ? -reach : 0;
        const double s1 = (options & drawsAfterEndLocation) ? length + reach : length;
        cairo_new_path(cr);
        cairo_move_to(cr, start.x + ux * s0 + nx * reach, start.y + uy * s0 + ny * reach);
        cairo_line_to(cr, start.x + ux * s1 + nx * reach, start.y + uy * s1 + ny * reach);
        cairo_line_to(cr, start.x + ux * s1 - nx * reach, start.y + uy * s1 - ny * reach);
        cairo_line_to(cr, start.x + ux * s0 - nx * reach, start.y + uy * s0 - ny * reach);
        cairo_close_path(cr);
        cairo_clip_preserve(cr);
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
        return true;
    });
}

void CairoContext::drawRadialGradient(const Gradient& g, Point startCenter, double startRadius, Point endCenter,
                                      double endRadius, unsigned options) {
    if (!g.isValid() || !cairo_context::finite(startCenter) || !cairo_context::finite(endCenter) || !std::isfinite(startRadius) ||
        !std::isfinite(endRadius) || startRadius < 0 || endRadius < 0)
        return;
    if (startRadius == endRadius && startCenter == endCenter) return;
    paintShape([&](cairo_t* cr, double k, double alpha, bool) {
        if (!applyTransform(cr, k)) return false;
        cairo_pattern_t* pattern =
            cairo_pattern_create_radial(startCenter.x, startCenter.y, startRadius, endCenter.x, endCenter.y, endRadius);
        cairo_context::addStops(pattern, g, alpha);
        const bool before = options & drawsBeforeStartLocation;
        const bool after = options & drawsAfterEndLocation;
        cairo_pattern_set_extend(pattern, before || after ? CAIRO_EXTEND_PAD : CAIRO_EXTEND_NONE);
        double x0, y0, x1, y1;
        cairo_clip_extents(cr, &x0, &y0, &x1, &y1);
        cairo_new_path(cr);
        if (before != after) {
            // One side extended: the circles past the other end are left out. Growing circles
            // stop at the end circle (before only) or start at the start circle (after only).
            const bool growing = endRadius >= startRadius;
            const Point c = before ? endCenter : startCenter;
            const double r = before ? endRadius : startRadius;
            const bool inside = before == growing;
            cairo_arc(cr, c.x, c.y, r, 0, 2 * std::numbers::pi);
            cairo_close_path(cr);
            if (!inside) {
                cairo_rectangle(cr, x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2);
                cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
            }
        } else {
            cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
        }
        cairo_clip_preserve(cr);
        cairo_set_source(cr, pattern);
        cairo_fill(cr);
        cairo_pattern_destroy(pattern);
        return true;
    });
}

void CairoContext::drawImage(const Bitmap& image, const Rect& r) {
    if (image.isEmpty() || r.isEmpty() || !std::isfinite(r.size.width) || !std::isfinite(r.size.height) ||
        !cairo_context::finite(r.origin))
        return;
    cairo_surface_t* surface = nullptr;
    const auto draw = [&](cairo_t* cr, double k, double alpha, bool) {
        if (!applyTransform(cr, k)) return false;
        if (cairo_context::drawShrunk(cr, image, r, alpha)) return true;
        if (!surface) surface = makeCairoSurfaceView(image);
        if (!surface) return false;
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(surface);
        const double sx = image.pixelWidth() / r.size.width, sy = image.pixelHeight() / r.size.height;
        cairo_matrix_t m;
        cairo_matrix_init(&m, sx, 0, 0, sy, -r.origin.x * sx, -r.origin.y * sy);
        cairo_pattern_set_matrix(pattern, &m);
        cairo_pattern_set_filter(pattern, CAIRO_FILTER_GOOD);
        cairo_new_path(cr);
        cairo_rectangle(cr, r.origin.x, r.origin.y, r.size.width, r.size.height);
        cairo_clip(cr);
        cairo_set_source(cr, pattern);
        cairo_paint_with_alpha(cr, alpha);
        cairo_pattern_destroy(pattern);
        return true;
    };
    // Drawn plainly (full alpha, the normal blend, no shadow), a kept picture of the frame is as
    // good as the frame scaled again.
    const State& s = state();
    bool kept = false;
    if (scaledImages_ && image.sharesPixels() && s.alpha >= 1 && s.blend == BlendMode::normal && !shadowActive(s)) {
        cairo_save(cr_);
        kept = applyTransform(cr_) &&
               scaledImages_->draw(cr_, image, r, [&](cairo_t* cr) { return draw(cr, 1.0, 1.0, false); },
                                   cairo_context::shrunkOnto(cr_, image, r).has_value());
        cairo_restore(cr_);
        if (kept) checkStatus("paint");
    }
    if (!kept) paintShape(draw);
    if (surface) {
        cairo_surface_finish(surface);
        cairo_surface_destroy(surface);
    }
}

int CairoContext::shadowBlurReach(double blur, double scale) {
    if (!std::isfinite(blur) || !std::isfinite(scale) || blur <= 0 || scale <= 0) return 0;
    // As paintShadow blurs: a deviation of half the blur, three boxes of that radius.
    return 3 * cairo_context::blurRadius(blur / 2 * scale);
}

void CairoContext::keepScaledImages() {
    if (!scaledImages_) scaledImages_ = std::make_unique<ScaledImageCache>();
    if (!keptLayers_) keptLayers_ = std::make_unique<KeptLayers>();
}

bool CairoContext::drawKeptLayer(const void* owner, std::uint64_t version, const Rect& extent,
                                 const std::function<void(Context&)>& draw) {
    const State& s = state();
    if (!keptLayers_ || !owner || s.alpha < 1 || s.blend != BlendMode::normal || shadowScale_ != 1 || extent.isNull() ||
        !std::isfinite(extent.minX()) || !std::isfinite(extent.minY()) || !std::isfinite(extent.width()) ||
        !std::isfinite(extent.height()))
        return false;
    const auto grid = TargetGrid::of(cr_);
    if (!grid) return false;
    const double offsetX = grid->offsetX(), offsetY = grid->offsetY();
    cairo_save(cr_);
    const bool placed = applyTransform(cr_);
    cairo_matrix_t m;
    cairo_get_matrix(cr_, &m);
    cairo_restore(cr_);
    if (!placed) return false;
    const double matrix[6] = {m.xx, m.yx, m.xy, m.yy, m.x0, m.y0};
    double shadow[7] = {};
    if (shadowActive(s)) {
        const Color c = s.shadow.color;
        const double values[7] = {s.shadow.offset.width, s.shadow.offset.height, s.shadow.blur, c.red(), c.green(), c.blue(), c.alpha()};
        std::copy(std::begin(values), std::end(values), std::begin(shadow));
    }
    const InterfaceStyle style = Color::currentStyle();
    KeptLayers& kept = *keptLayers_;
    KeptLayers::Picture* found = nullptr;
    for (auto& p : kept.pictures)
        if (p.owner == owner && p.version == version && p.offsetX == offsetX && p.offsetY == offsetY &&
            p.style == style && std::equal(std::begin(matrix), std::end(matrix), std::begin(p.matrix)) &&
            std::equal(std::begin(shadow), std::end(shadow), std::begin(p.shadow))) {
            found = &p;
            break;
        }
    if (!found) {
        // The owner's pictures of before go.
        std::erase_if(kept.pictures, [&](KeptLayers::Picture& p) {
            if (p.owner != owner) return false;
            p.release();
            return true;
        });
        KeptLayers::Picture picture;
        picture.owner = owner;
        picture.version = version;
        std::copy(std::begin(matrix), std::end(matrix), std::begin(picture.matrix));
        std::copy(std::begin(shadow), std::end(shadow), std::begin(picture.shadow));
        picture.offsetX = offsetX, picture.offsetY = offsetY;
        picture.style = style;
        // The device pixels the extent covers within the target.
        const auto touched = grid->touched(m, extent);
        if (!touched) return false;
        if (!touched->isEmpty()) {
            const int width = touched->width(), height = touched->height();
            const double x0 = touched->x0, y0 = touched->y0;
            if (std::size_t(width) * std::size_t(height) * 4 > KeptLayers::kMostBytes) return false;
            cairo_surface_t* content = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
            if (cairo_surface_status(content) != CAIRO_STATUS_SUCCESS) {
                cairo_surface_destroy(content);
                return false;
            }
            // Device pixel (x0, y0) is its first: drawn as this context draws, in device space.
            cairo_surface_set_device_offset(content, -x0, -y0);
            {
                auto own = std::make_shared<CairoContext>(content, scale_, deviceSize_, shadowScale_);
                ContextScope scope(own);
                own->concatCTM(s.ctm);
                draw(*own);
                own->finish();
            }
            cairo_surface_flush(content);
            picture.content = content;
            // The shadow of all of it, as endTransparencyLayer() blurs a layer's.
            if (shadowActive(s))
                picture.mask = makeShadowMask(s, [&](cairo_t* mcr, double k) {
                    cairo_scale(mcr, k, k);
                    cairo_set_source_surface(mcr, content, 0, 0);
                    cairo_paint_with_alpha(mcr, s.alpha);
                    return true;
                }, true);
        }
        kept.makeRoom(picture.bytes());
        kept.pictures.push_back(picture);
        found = &kept.pictures.back();
    }
    found->lastUse = ++kept.uses;
    if (!found->content) return true;
    // As endTransparencyLayer() lays a layer: its shadow, then it.
    layShadowMask(s, found->mask);
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_operator(cr_, cairo_context::cairoOperator(s.blend));
    cairo_set_source_surface(cr_, found->content, 0, 0);  // its device offset places it
    cairo_paint_with_alpha(cr_, s.alpha);
    cairo_restore(cr_);
    checkStatus("drawKeptLayer");
    return true;
}

void CairoContext::drawText(const AttributedString& text, const Rect& r) {
    if (text.length() == 0 || !cairo_context::finite(r.origin)) return;
    paintShape([&](cairo_t* cr, double k, double alpha, bool) {
        if (!applyTransform(cr, k)) return false;
        renderText(cr, text, r, alpha);
        return true;
    });
}

// --- Transparency layers ------------------------------------------------------------------------

void CairoContext::beginTransparencyLayer() {
    stack_.beginLayer();
    cairo_push_group(cr_);
    checkStatus("beginTransparencyLayer");
}

void CairoContext::endTransparencyLayer() {
    // The states saved inside the layer are Cairo's too; the group's own is undone by the pop.
    const auto dropped = stack_.endLayer();
    if (!dropped) return;
    for (int i = 0; i < *dropped; ++i) cairo_restore(cr_);
    cairo_pattern_t* group = cairo_pop_group(cr_);
    cairo_matrix_t identity;
    cairo_matrix_init_identity(&identity);
    cairo_pattern_set_matrix(group, &identity);
    const State& s = state();
    if (shadowActive(s)) {
        paintShadow(s, [&](cairo_t* mcr, double k) {
            cairo_scale(mcr, k, k);
            cairo_set_source(mcr, group);
            cairo_paint_with_alpha(mcr, s.alpha);
            return true;
        });
    }
    cairo_save(cr_);
    cairo_identity_matrix(cr_);
    cairo_set_operator(cr_, cairo_context::cairoOperator(s.blend));
    cairo_set_source(cr_, group);
    cairo_paint_with_alpha(cr_, s.alpha);
    cairo_restore(cr_);
    cairo_pattern_destroy(group);
    checkStatus("endTransparencyLayer");
}

}  // namespace gfx
