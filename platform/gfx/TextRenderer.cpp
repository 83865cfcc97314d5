#include "platform/gfx/TextRenderer.h"

#include "platform/gfx/CairoBitmap.h"
#include "platform/gfx/FontLibrary.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <hb-ot.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <strings.h>
#include <vector>

namespace gfx {

namespace text_renderer {

// One font map and layout context per thread, as Pango's objects are not shared across threads.
// Hinting is off, so layouts measure the same at every scale and under every transform.
struct ThreadText {
    PangoFontMap* fontMap = nullptr;
    PangoContext* context = nullptr;
    ThreadText() {
        FontLibrary::ensureRegistered();
        fontMap = pango_cairo_font_map_new();
        pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(fontMap), 72);
        context = pango_font_map_create_context(fontMap);
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(context, options);
        cairo_font_options_destroy(options);
        pango_context_set_round_glyph_positions(context, FALSE);
    }
    ~ThreadText() {
        g_object_unref(context);
        g_object_unref(fontMap);
    }
    ThreadText(const ThreadText&) = delete;
    ThreadText& operator=(const ThreadText&) = delete;
};

ThreadText& threadText() {
    thread_local ThreadText text;
    return text;
}

struct DescriptionDeleter {
    void operator()(PangoFontDescription* d) const { pango_font_description_free(d); }
};
using Description = std::unique_ptr<PangoFontDescription, DescriptionDeleter>;

struct ObjectDeleter {
    void operator()(void* o) const { g_object_unref(o); }
};
template <typename T>
using Object = std::unique_ptr<T, ObjectDeleter>;

Description describe(const Font& font) {
    Description d(pango_font_description_new());
    pango_font_description_set_family(d.get(), font.family().c_str());
    pango_font_description_set_weight(d.get(), static_cast<PangoWeight>(font.weight()));
    pango_font_description_set_style(d.get(), font.isItalic() ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    const double size = std::isfinite(font.pointSize()) && font.pointSize() > 0 ? font.pointSize() : 0.001;
    pango_font_description_set_absolute_size(d.get(), size * PANGO_SCALE);
    return d;
}

int pangoUnits(double points) {
    return static_cast<int>(std::lround(std::clamp(points, -1e6, 1e6) * PANGO_SCALE));
}

Font fontOf(const TextAttributes& a) {
    return a.font ? *a.font : Font::systemFont(12);
}

// The OpenType features of a font's feature settings ("tnum=1,ss06=1"), and whether it asks for
// small capitals, which Pango makes from the capitals when the font has none of its own.
std::string openTypeFeatures(const Font& font, bool* smallCaps) {
    std::string out;
    auto add = [&](const std::string& tag, int value) {
        if (!out.empty()) out += ',';
        out += tag + '=' + std::to_string(value);
    };
    *smallCaps = false;
    for (const FontFeature& f : font.features()) {
        if (f.type == 6 && (f.selector == 0 || f.selector == 1)) {
            add(f.selector == 0 ? "tnum" : "pnum", 1);
        } else if (f.type == 35 && f.selector >= 2 && f.selector <= 41) {
            const int set = f.selector / 2;
            add(std::string("ss") + (set < 10 ? "0" : "") + std::to_string(set), f.selector % 2 == 0 ? 1 : 0);
        } else if (f.type == 37 && f.selector == 1) {
            *smallCaps = true;
        }
    }
    return out;
}

// Builds the layout: one attribute set per run of the attributed string. Each run also gets a
// foreground attribute of its own, so that Pango never merges two runs into one item and each
// item can be painted with its run's colours and stroke.
Object<PangoLayout> makeLayout(const AttributedString& text, double width) {
    Object<PangoLayout> layout(pango_layout_new(threadText().context));
    const std::string& s = text.string();
    pango_layout_set_text(layout.get(), s.data(), static_cast<int>(s.size()));
    PangoAttrList* list = pango_attr_list_new();
    const auto& runs = text.runs();
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const auto& run = runs[i];
        const auto start = static_cast<guint>(text.byteOffset(run.range.location));
        const auto end = static_cast<guint>(text.byteOffset(run.range.end()));
        auto add = [&](PangoAttribute* attr) {
            attr->start_index = start;
            attr->end_index = end;
            pango_attr_list_insert(list, attr);
        };
        const Font font = fontOf(run.attributes);
        Description d = describe(font);
        add(pango_attr_font_desc_new(d.get()));
        bool smallCaps = false;
        const std::string features = openTypeFeatures(font, &smallCaps);
        if (!features.empty()) add(pango_attr_font_features_new(features.c_str()));
        if (smallCaps) add(pango_attr_variant_new(PANGO_VARIANT_SMALL_CAPS));
        if (run.attributes.attachment) {
            // Each replacement character of the run holds the attachment's place in the line: the
            // image's box, and a line at least as tall as the run's font.
            const Rect b = run.attributes.attachment->imageBounds();
            const FontMetrics metrics = measureFont(font);
            const double top = std::max(b.origin.y + b.size.height, metrics.ascender);
            const double bottom = std::min(b.origin.y, metrics.descender);
            const PangoRectangle ink{pangoUnits(b.origin.x), pangoUnits(-(b.origin.y + b.size.height)),
                                     pangoUnits(b.size.width), pangoUnits(b.size.height)};
            const PangoRectangle logical{0, pangoUnits(-top), pangoUnits(b.origin.x + b.size.width),
                                         pangoUnits(top - bottom)};
            for (std::size_t unit = run.range.location; unit < run.range.end(); ++unit) {
                PangoAttribute* shape = pango_attr_shape_new(&ink, &logical);
                shape->start_index = static_cast<guint>(text.byteOffset(unit));
                shape->end_index = static_cast<guint>(text.byteOffset(unit + 1));
                pango_attr_list_insert(list, shape);
            }
        }
        add(pango_attr_foreground_new(static_cast<guint16>(i & 0xffff), 0, 0));
        if (run.attributes.kern && std::isfinite(*run.attributes.kern) && *run.attributes.kern != 0)
            add(pango_attr_letter_spacing_new(pangoUnits(*run.attributes.kern)));
        if (run.attributes.baselineOffset && std::isfinite(*run.attributes.baselineOffset) && *run.attributes.baselineOffset != 0)
            add(pango_attr_rise_new(pangoUnits(*run.attributes.baselineOffset)));
    }
    pango_layout_set_attributes(layout.get(), list);
    pango_attr_list_unref(list);

    if (width > 0 && std::isfinite(width)) {
        pango_layout_set_width(layout.get(), pangoUnits(width));
        pango_layout_set_wrap(layout.get(), PANGO_WRAP_WORD_CHAR);
    }
    // The paragraph alignment of the first character applies to the whole text.
    const TextAlignment alignment =
        runs.empty() || !runs.front().attributes.alignment ? TextAlignment::natural : *runs.front().attributes.alignment;
    switch (alignment) {
        case TextAlignment::center: pango_layout_set_alignment(layout.get(), PANGO_ALIGN_CENTER); break;
        case TextAlignment::right: pango_layout_set_alignment(layout.get(), PANGO_ALIGN_RIGHT); break;
        case TextAlignment::justified:
            pango_layout_set_alignment(layout.get(), PANGO_ALIGN_LEFT);
            pango_layout_set_justify(layout.get(), TRUE);
            break;
        case TextAlignment::left:
        case TextAlignment::natural: pango_layout_set_alignment(layout.get(), PANGO_ALIGN_LEFT); break;
    }
    pango_layout_set_auto_dir(layout.get(), TRUE);
    return layout;
}

// The run of the attributed string that a byte offset falls in.
const AttributedString::Run* runAtByte(const AttributedString& text, std::size_t byte) {
    for (const auto& run : text.runs())
        if (byte >= text.byteOffset(run.range.location) && byte < text.byteOffset(run.range.end())) return &run;
    return text.runs().empty() ? nullptr : &text.runs().back();
}

// Small capitals that the font lacks are made from capitals at a smaller size, and Pango then
// measures their line by the smaller size. The line keeps the metrics of the font asked for: how
// far the baseline moves down, and how much taller the layout grows.
struct LineCorrection {
    double shift = 0;
    double growth = 0;
};

LineCorrection smallCapsCorrection(PangoLayout* layout, const AttributedString& text) {
    bool smallCaps = false;
    double ascent = 0, descent = 0;
    for (const auto& run : text.runs()) {
        const Font font = fontOf(run.attributes);
        for (const FontFeature& f : font.features()) smallCaps = smallCaps || (f.type == 37 && f.selector == 1);
        const FontMetrics m = measureFont(font);
        ascent = std::max(ascent, m.ascender);
        descent = std::max(descent, -m.descender);
    }
    if (!smallCaps) return {};
    PangoRectangle logical;
    pango_layout_line_get_extents(pango_layout_get_line_readonly(layout, 0), nullptr, &logical);
    const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    const double below = static_cast<double>(logical.height) / PANGO_SCALE - baseline;
    LineCorrection c;
    c.shift = std::max(0.0, ascent - baseline);
    c.growth = c.shift + std::max(0.0, descent - below);
    return c;
}

// Paints the attachment's image with its bounds placed at x on the baseline.
void paintAttachment(cairo_t* cr, const TextAttachment& attachment, double x, double baseline, double alpha) {
    if (!attachment.image || attachment.image->isEmpty()) return;
    const Bitmap& image = *attachment.image;
    const Rect b = attachment.imageBounds();
    if (b.isEmpty() || !std::isfinite(b.size.width) || !std::isfinite(b.size.height)) return;
    const Rect r{x + b.origin.x, baseline - b.origin.y - b.size.height, b.size.width, b.size.height};
    cairo_surface_t* surface = makeCairoSurfaceCopy(image);
    if (!surface) return;
    cairo_save(cr);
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
    cairo_restore(cr);
    cairo_surface_destroy(surface);
}

// Whether drawing goes to a document (a PDF page, or a group recorded for one) rather than pixels.
static bool isVectorTarget(cairo_t* cr) {
    const auto type = cairo_surface_get_type(cairo_get_group_target(cr));
    return type == CAIRO_SURFACE_TYPE_PDF || type == CAIRO_SURFACE_TYPE_RECORDING;
}

struct PathDeleter {
    void operator()(cairo_path_t* p) const { cairo_path_destroy(p); }
};
using GlyphPath = std::unique_ptr<cairo_path_t, PathDeleter>;

// Where text lands in pixels: the box it is laid out in, the matrix to the target and the target's
// own offset and scale. Glyph outlines are worked out at the size they land at, so text kept for
// one placement is drawn again only at the same one.
struct Placement {
    Point origin;
    double width = 0;
    cairo_matrix_t matrix{};
    double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;

    static Placement of(cairo_t* cr, const Rect& r) {
        Placement p;
        p.origin = r.origin;
        p.width = r.size.width;
        cairo_get_matrix(cr, &p.matrix);
        cairo_surface_t* target = cairo_get_group_target(cr);
        cairo_surface_get_device_offset(target, &p.offsetX, &p.offsetY);
        cairo_surface_get_device_scale(target, &p.scaleX, &p.scaleY);
        return p;
    }
    friend bool operator==(const Placement& a, const Placement& b) {
        const cairo_matrix_t &m = a.matrix, &n = b.matrix;
        return a.origin == b.origin && a.width == b.width && m.xx == n.xx && m.yx == n.yx && m.xy == n.xy &&
               m.yy == n.yy && m.x0 == n.x0 && m.y0 == n.y0 && a.offsetX == b.offsetX && a.offsetY == b.offsetY &&
               a.scaleX == b.scaleX && a.scaleY == b.scaleY;
    }
};

struct SurfaceDeleter {
    void operator()(cairo_surface_t* s) const { cairo_surface_destroy(s); }
};
using Surface = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;

// What a run's fill or stroke covers, pixel by pixel, on the device grid of its placement: drawn
// once into an alpha mask, through which the colour is laid at every drawing of the run instead of
// filling or stroking its outlines again.
struct CoverageMask {
    Surface surface;  // none: it covers no pixel
    // How it was drawn beside the outlines and the placement: an equal style gives an equal mask.
    struct Style {
        bool stroked = false;
        double lineWidth = 0, miterLimit = 0, tolerance = 0;
        cairo_line_cap_t cap = CAIRO_LINE_CAP_BUTT;
        cairo_fill_rule_t fillRule = CAIRO_FILL_RULE_WINDING;
        cairo_antialias_t antialias = CAIRO_ANTIALIAS_DEFAULT;
        bool operator==(const Style&) const = default;
    } style;
};

// One laid-out run of the text: its glyphs' outlines in the target's pixels, or the places of an
// attachment's images, with the run of the attributed string it draws.
struct DrawnRun {
    std::size_t source = 0;  // index into the attributed string's runs; past them: no attributes
    GlyphPath outlines;
    std::vector<Point> attachments;  // where each image's bounds start on the baseline
    // Made at its first fill or stroke into a picture.
    mutable std::unique_ptr<CoverageMask> fill, stroke;
};

// Text as it was laid out and turned into outlines for one placement.
struct DrawnText {
    std::size_t hash = 0;
    AttributedString text;
    Placement placement;
    std::vector<DrawnRun> runs;
    std::size_t bytes = 0;
};

std::size_t hashOf(const AttributedString& text, const Placement& p) {
    std::size_t h = std::hash<std::string>{}(text.string());
    for (const double d : {p.origin.x, p.origin.y, p.width, p.matrix.x0, p.matrix.y0, p.matrix.xx, p.matrix.yy})
        h = h * 1000003u ^ std::hash<double>{}(d);
    return h;
}

// The text drawn lately on this thread, the most recent first, so that text drawn again unchanged
// at the same place (a readout over a moving picture, redrawn at each of its frames) is not laid
// out and outlined again. An entry serves only the same text with the same attributes at the same
// placement, so any change of text, font, size, colour or scale lays it out anew. Bounded in
// entries and in outline data; the least recently drawn go first.
class DrawnTextCache {
public:
    static constexpr std::size_t maxEntries = 256;
    static constexpr std::size_t maxBytes = std::size_t(16) << 20;

    DrawnText* find(const AttributedString& text, const Placement& placement, std::size_t hash) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if (it->hash != hash || !(it->placement == placement) || !(it->text == text)) continue;
            entries_.splice(entries_.begin(), entries_, it);
            return &entries_.front();
        }
        return nullptr;
    }

    void add(DrawnText drawn) {
        bytes_ += drawn.bytes;
        entries_.push_front(std::move(drawn));
        trim();
    }

    // The most recently drawn entry (found last) now holds `bytes`: its masks were made.
    void resize(DrawnText& recent, std::size_t bytes) {
        bytes_ = bytes_ - recent.bytes + bytes;
        recent.bytes = bytes;
        trim();
    }

private:
    void trim() {
        while (entries_.size() > 1 && (entries_.size() > maxEntries || bytes_ > maxBytes)) {
            bytes_ -= entries_.back().bytes;
            entries_.pop_back();
        }
    }

    std::list<DrawnText> entries_;
    std::size_t bytes_ = 0;
};

DrawnTextCache& drawnTextCache() {
    thread_local DrawnTextCache cache;
    return cache;
}

// Calls visit(run, x, y, source index) for each run of the laid-out text with the place of its
// baseline's start in r's coordinates.
template <typename Visit>
void forEachRun(PangoLayout* layout, const AttributedString& text, const Rect& r, Visit&& visit) {
    const LineCorrection correction = smallCapsCorrection(layout, text);
    PangoLayoutIter* iter = pango_layout_get_iter(layout);
    do {
        PangoLayoutRun* run = pango_layout_iter_get_run_readonly(iter);
        if (!run) continue;  // the end of a line
        PangoRectangle logical;
        pango_layout_iter_get_run_extents(iter, nullptr, &logical);
        const double x = r.origin.x + static_cast<double>(logical.x) / PANGO_SCALE;
        const double y = r.origin.y + correction.shift +
                         static_cast<double>(pango_layout_iter_get_baseline(iter) - run->y_offset) / PANGO_SCALE;
        const AttributedString::Run* source = runAtByte(text, static_cast<std::size_t>(run->item->offset));
        visit(run, x, y, source ? static_cast<std::size_t>(source - text.runs().data()) : text.runs().size());
    } while (pango_layout_iter_next_run(iter));
    pango_layout_iter_free(iter);
}

TextAttributes attributesOf(const AttributedString& text, std::size_t source) {
    return source < text.runs().size() ? text.runs()[source].attributes : TextAttributes{};
}

// Lays the text out for pixels at cr's placement: each run's glyph outlines as they land in the
// target (taken under the identity matrix, so that they go back exactly where they came from).
DrawnText layOut(cairo_t* cr, const AttributedString& text, const Rect& r, const Placement& placement,
                 std::size_t hash) {
    DrawnText drawn{hash, text, placement, {}, sizeof(DrawnText) + text.string().size()};
    Object<PangoLayout> layout = makeLayout(text, r.size.width);
    cairo_save(cr);
    forEachRun(layout.get(), text, r, [&](PangoLayoutRun* run, double x, double y, std::size_t source) {
        DrawnRun drawnRun;
        drawnRun.source = source;
        if (attributesOf(text, source).attachment) {
            double glyphX = x;
            for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
                drawnRun.attachments.push_back({glyphX, y});
                glyphX += static_cast<double>(run->glyphs->glyphs[g].geometry.width) / PANGO_SCALE;
            }
        } else {
            cairo_new_path(cr);
            cairo_move_to(cr, x, y);
            pango_cairo_glyph_string_path(cr, run->item->analysis.font, run->glyphs);
            cairo_matrix_t matrix;
            cairo_get_matrix(cr, &matrix);
            cairo_identity_matrix(cr);
            drawnRun.outlines.reset(cairo_copy_path(cr));
            cairo_set_matrix(cr, &matrix);
            cairo_new_path(cr);
            drawn.bytes += static_cast<std::size_t>(std::max(0, drawnRun.outlines->num_data)) * sizeof(cairo_path_data_t);
        }
        drawn.runs.push_back(std::move(drawnRun));
    });
    cairo_restore(cr);
    return drawn;
}

// Set while an OutlinesEveryTime lives on this thread.
thread_local bool outlinesEveryTime = false;

bool wholePixels(double v) { return std::isfinite(v) && v == std::floor(v); }

// What cr fills (or strokes, `width` wide in user space at cr's matrix) of the run's outlines, with
// cr's style, as kept in `slot`: made when there is none or one of another style; null where it
// would not lie on the target's pixel grid (a target that is no picture, a device offset off whole
// pixels or a device scale), for a dashed stroke, or while an OutlinesEveryTime lives.
const CoverageMask* coverageOf(cairo_t* cr, const DrawnRun& run, std::unique_ptr<CoverageMask>& slot, bool stroked,
                               double width) {
    if (outlinesEveryTime || (stroked && cairo_get_dash_count(cr) != 0)) return nullptr;
    CoverageMask::Style style;
    style.stroked = stroked;
    style.tolerance = cairo_get_tolerance(cr);
    style.antialias = cairo_get_antialias(cr);
    if (stroked) {
        style.lineWidth = width;
        style.miterLimit = cairo_get_miter_limit(cr);
        style.cap = cairo_get_line_cap(cr);
    } else {
        style.fillRule = cairo_get_fill_rule(cr);
    }
    if (slot && slot->style == style) return slot.get();
    cairo_surface_t* target = cairo_get_group_target(cr);
    if (cairo_surface_get_type(target) != CAIRO_SURFACE_TYPE_IMAGE) return nullptr;
    double offsetX = 0, offsetY = 0, scaleX = 1, scaleY = 1;
    cairo_surface_get_device_offset(target, &offsetX, &offsetY);
    cairo_surface_get_device_scale(target, &scaleX, &scaleY);
    if (!wholePixels(offsetX) || !wholePixels(offsetY) || scaleX != 1 || scaleY != 1) return nullptr;
    cairo_matrix_t matrix;
    cairo_get_matrix(cr, &matrix);
    const auto styled = [&](cairo_t* c) {
        cairo_new_path(c);
        cairo_identity_matrix(c);
        cairo_append_path(c, run.outlines.get());
        cairo_set_matrix(c, &matrix);
        cairo_set_tolerance(c, style.tolerance);
        cairo_set_antialias(c, style.antialias);
        if (stroked) {
            cairo_set_line_width(c, width);
            cairo_set_line_join(c, CAIRO_LINE_JOIN_MITER);
            cairo_set_miter_limit(c, style.miterLimit);
            cairo_set_line_cap(c, style.cap);
        } else {
            cairo_set_fill_rule(c, style.fillRule);
        }
    };
    // Where it may reach, in device pixels, with a pixel to spare: the outlines' points (a curve
    // lies within its control points) and, stroked, as far again as a miter or a square cap goes.
    cairo_save(cr);
    styled(cr);
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    cairo_path_extents(cr, &x0, &y0, &x1, &y1);
    if (stroked) {
        const double reach = width / 2 * std::max(style.miterLimit, std::sqrt(2.0));
        x0 -= reach, y0 -= reach, x1 += reach, y1 += reach;
    }
    cairo_new_path(cr);
    double xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    double left = INFINITY, top = INFINITY, right = -INFINITY, bottom = -INFINITY;
    for (int i = 0; i < 4; ++i) {
        cairo_user_to_device(cr, &xs[i], &ys[i]);
        left = std::min(left, xs[i]), top = std::min(top, ys[i]);
        right = std::max(right, xs[i]), bottom = std::max(bottom, ys[i]);
    }
    cairo_restore(cr);
    // The path is not part of the state a restore brings back: the outlines go back in.
    cairo_new_path(cr);
    cairo_identity_matrix(cr);
    cairo_append_path(cr, run.outlines.get());
    cairo_set_matrix(cr, &matrix);
    if (!std::isfinite(left) || !std::isfinite(top) || !std::isfinite(right) || !std::isfinite(bottom)) return nullptr;
    left = std::floor(left) - 1, top = std::floor(top) - 1, right = std::ceil(right) + 1, bottom = std::ceil(bottom) + 1;
    // Text that large is drawn as it comes.
    if ((right - left) * (bottom - top) > 16.0 * 1024 * 1024) return nullptr;
    auto mask = std::make_unique<CoverageMask>();
    mask->style = style;
    if (right > left && bottom > top) {
        Surface surface(
            cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(right - left), static_cast<int>(bottom - top)));
        if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) return nullptr;
        // Device pixel (left, top) is the mask's first.
        cairo_surface_set_device_offset(surface.get(), -left, -top);
        cairo_t* own = cairo_create(surface.get());
        styled(own);
        if (stroked) cairo_stroke(own);
        else cairo_fill(own);
        const bool drawn = cairo_status(own) == CAIRO_STATUS_SUCCESS;
        cairo_destroy(own);
        if (!drawn) return nullptr;
        cairo_surface_flush(surface.get());
        mask->surface = std::move(surface);
    }
    slot = std::move(mask);
    return slot.get();
}

// The bytes of the masks the text keeps.
std::size_t masksBytes(const DrawnText& drawn) {
    std::size_t bytes = 0;
    for (const DrawnRun& run : drawn.runs)
        for (const auto* mask : {run.fill.get(), run.stroke.get()})
            if (mask && mask->surface)
                bytes += std::size_t(cairo_image_surface_get_stride(mask->surface.get())) *
                         std::size_t(cairo_image_surface_get_height(mask->surface.get()));
    return bytes;
}

// Lays cr's source through a coverage mask.
void paintThrough(cairo_t* cr, const CoverageMask& mask) {
    if (!mask.surface) return;
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_mask_surface(cr, mask.surface.get(), 0, 0);
    cairo_restore(cr);
}

// Paints laid-out text: each run's outlines filled and stroked in its colours, each attachment's image.
void paintDrawn(cairo_t* cr, const DrawnText& drawn, const AttributedString& text, double alpha) {
    for (const DrawnRun& run : drawn.runs) {
        const TextAttributes attributes = attributesOf(text, run.source);
        if (attributes.attachment) {
            for (const Point& at : run.attachments) paintAttachment(cr, *attributes.attachment, at.x, at.y, alpha);
            continue;
        }
        const Color fill = (attributes.foregroundColor ? *attributes.foregroundColor : Color::black()).resolved();
        const Color stroke = (attributes.strokeColor ? *attributes.strokeColor : fill).resolved();
        const double strokePercent = attributes.strokeWidth && std::isfinite(*attributes.strokeWidth) ? *attributes.strokeWidth : 0;

        cairo_new_path(cr);
        cairo_matrix_t matrix;
        cairo_get_matrix(cr, &matrix);
        cairo_identity_matrix(cr);
        cairo_append_path(cr, run.outlines.get());
        cairo_set_matrix(cr, &matrix);
        if (strokePercent <= 0) {
            cairo_set_source_rgba(cr, fill.red(), fill.green(), fill.blue(), fill.alpha() * alpha);
            if (const CoverageMask* mask = coverageOf(cr, run, run.fill, false, 0)) paintThrough(cr, *mask);
            else cairo_fill_preserve(cr);
        }
        if (strokePercent != 0) {
            cairo_set_source_rgba(cr, stroke.red(), stroke.green(), stroke.blue(), stroke.alpha() * alpha);
            const double width = std::fabs(strokePercent) / 100 * fontOf(attributes).pointSize();
            if (const CoverageMask* mask = coverageOf(cr, run, run.stroke, true, width)) {
                paintThrough(cr, *mask);
            } else {
                cairo_set_line_width(cr, width);
                cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
                cairo_stroke_preserve(cr);
            }
        }
        cairo_new_path(cr);
    }
}

// In a document the glyphs stay text (with their font), so the text can be found and copied.
void renderDocumentText(cairo_t* cr, const AttributedString& text, const Rect& r, double alpha) {
    Object<PangoLayout> layout = makeLayout(text, r.size.width);
    forEachRun(layout.get(), text, r, [&](PangoLayoutRun* run, double x, double y, std::size_t source) {
        const TextAttributes attributes = attributesOf(text, source);
        if (attributes.attachment) {
            double glyphX = x;
            for (int g = 0; g < run->glyphs->num_glyphs; ++g) {
                paintAttachment(cr, *attributes.attachment, glyphX, y, alpha);
                glyphX += static_cast<double>(run->glyphs->glyphs[g].geometry.width) / PANGO_SCALE;
            }
            return;
        }
        const Color fill = (attributes.foregroundColor ? *attributes.foregroundColor : Color::black()).resolved();
        const Color stroke = (attributes.strokeColor ? *attributes.strokeColor : fill).resolved();
        const double strokePercent = attributes.strokeWidth && std::isfinite(*attributes.strokeWidth) ? *attributes.strokeWidth : 0;
        cairo_new_path(cr);
        cairo_move_to(cr, x, y);
        if (strokePercent == 0) {
            cairo_set_source_rgba(cr, fill.red(), fill.green(), fill.blue(), fill.alpha() * alpha);
            // With the run's characters, so glyph variants (figures, small capitals) keep their text.
            pango_cairo_show_glyph_item(cr, pango_layout_get_text(layout.get()), run);
            cairo_new_path(cr);
            return;
        }
        // Stroked text is drawn as outlines there too.
        pango_cairo_glyph_string_path(cr, run->item->analysis.font, run->glyphs);
        if (strokePercent < 0) {
            cairo_set_source_rgba(cr, fill.red(), fill.green(), fill.blue(), fill.alpha() * alpha);
            cairo_fill_preserve(cr);
        }
        cairo_set_source_rgba(cr, stroke.red(), stroke.green(), stroke.blue(), stroke.alpha() * alpha);
        cairo_set_line_width(cr, std::fabs(strokePercent) / 100 * fontOf(attributes).pointSize());
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
        cairo_new_path(cr);
    });
}

}  // namespace text_renderer

OutlinesEveryTime::OutlinesEveryTime() : before_(text_renderer::outlinesEveryTime) { text_renderer::outlinesEveryTime = true; }

OutlinesEveryTime::~OutlinesEveryTime() { text_renderer::outlinesEveryTime = before_; }

void renderText(cairo_t* cr, const AttributedString& text, const Rect& r, double alpha) {
    if (text.length() == 0) return;
    if (text_renderer::isVectorTarget(cr)) {
        text_renderer::renderDocumentText(cr, text, r, alpha);
        return;
    }
    const text_renderer::Placement placement = text_renderer::Placement::of(cr, r);
    const std::size_t hash = text_renderer::hashOf(text, placement);
    text_renderer::DrawnTextCache& cache = text_renderer::drawnTextCache();
    if (text_renderer::DrawnText* drawn = cache.find(text, placement, hash)) {
        // Its masks are made at its first drawing into a picture, or anew for another style.
        const std::size_t before = text_renderer::masksBytes(*drawn);
        text_renderer::paintDrawn(cr, *drawn, text, alpha);
        if (const std::size_t after = text_renderer::masksBytes(*drawn); after != before)
            cache.resize(*drawn, drawn->bytes - before + after);
        return;
    }
    text_renderer::DrawnText drawn = text_renderer::layOut(cr, text, r, placement, hash);
    text_renderer::paintDrawn(cr, drawn, text, alpha);
    drawn.bytes += text_renderer::masksBytes(drawn);
    // Text with attachments is not kept: it would keep their images alive.
    const bool attached = std::any_of(text.runs().begin(), text.runs().end(),
                                      [](const AttributedString::Run& run) { return run.attributes.attachment.has_value(); });
    if (!attached) cache.add(std::move(drawn));
}

Rect measureText(const AttributedString& text, double width) {
    if (text.length() == 0) return {0, 0, 0, 0};
    text_renderer::Object<PangoLayout> layout = text_renderer::makeLayout(text, width);
    PangoRectangle logical;
    pango_layout_get_extents(layout.get(), nullptr, &logical);
    const text_renderer::LineCorrection correction = text_renderer::smallCapsCorrection(layout.get(), text);
    return {static_cast<double>(logical.x) / PANGO_SCALE, static_cast<double>(logical.y) / PANGO_SCALE,
            static_cast<double>(logical.width) / PANGO_SCALE,
            static_cast<double>(logical.height) / PANGO_SCALE + correction.growth};
}

FontMetrics measureFont(const Font& font) {
    text_renderer::ThreadText& t = text_renderer::threadText();
    text_renderer::Description d = text_renderer::describe(font);
    FontMetrics m;
    text_renderer::Object<PangoFont> loaded(pango_font_map_load_font(t.fontMap, t.context, d.get()));
    if (!loaded) return m;
    PangoFontMetrics* metrics = pango_font_get_metrics(loaded.get(), nullptr);
    m.ascender = static_cast<double>(pango_font_metrics_get_ascent(metrics)) / PANGO_SCALE;
    m.descender = -static_cast<double>(pango_font_metrics_get_descent(metrics)) / PANGO_SCALE;
    m.lineHeight = static_cast<double>(pango_font_metrics_get_height(metrics)) / PANGO_SCALE;
    if (m.lineHeight <= 0) m.lineHeight = m.ascender - m.descender;
    pango_font_metrics_unref(metrics);
    if (hb_font_t* hb = pango_font_get_hb_font(loaded.get())) {
        hb_position_t cap = 0;
        int xScale = 0, yScale = 0;
        hb_font_get_scale(hb, &xScale, &yScale);
        if (hb_ot_metrics_get_position(hb, HB_OT_METRICS_TAG_CAP_HEIGHT, &cap) && yScale != 0)
            m.capHeight = static_cast<double>(cap) / yScale * font.pointSize();
    }
    if (m.capHeight <= 0) m.capHeight = m.ascender * 0.7;
    return m;
}

bool fontFaceInstalled(const std::string& family, int weight, bool italic) {
    FontLibrary::ensureRegistered();
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, static_cast<int>(FcWeightFromOpenTypeDouble(weight)));
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return false;
    bool familyFound = false;
    FcChar8* value = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &value) == FcResultMatch; ++i)
        if (strcasecmp(reinterpret_cast<const char*>(value), family.c_str()) == 0) familyFound = true;
    double matchedWeight = -1;
    int whole = 0;
    if (FcPatternGetInteger(match, FC_WEIGHT, 0, &whole) == FcResultMatch) matchedWeight = whole;
    else FcPatternGetDouble(match, FC_WEIGHT, 0, &matchedWeight);
    int slant = 0;
    const bool ok = familyFound && matchedWeight >= 0 && FcPatternGetInteger(match, FC_SLANT, 0, &slant) == FcResultMatch &&
                    // The font files give some weights loosely (thin and extra-light both as 250).
                    std::fabs(FcWeightToOpenTypeDouble(matchedWeight) - weight) <= 150 &&
                    (slant != FC_SLANT_ROMAN) == italic;
    FcPatternDestroy(match);
    return ok;
}

}  // namespace gfx
