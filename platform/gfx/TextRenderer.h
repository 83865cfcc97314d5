#pragma once
// Lays out and paints attributed text with Pango. Internal to the drawing layer: contexts call it
// to draw text, AttributedString and Font to measure.

#include "platform/gfx/AttributedString.h"

typedef struct _cairo cairo_t;

namespace gfx {

// Paints the text into cr under cr's current matrix, laid out in r: wrapped at r's width when it
// is positive, from r's top. Colours' alpha is multiplied by alpha.
void renderText(cairo_t* cr, const AttributedString& text, const Rect& r, double alpha);

// Text drawn into a picture keeps what its fill and its stroke cover as masks, through which their
// colours are laid at every drawing rather than filling and stroking its outlines again: the same
// coverage, so the same pixels but for the last bit of a blend's rounding. While one of these
// lives, text drawn on its thread is filled and stroked from its outlines every time: what the
// masks are compared with.
class OutlinesEveryTime {
public:
    OutlinesEveryTime();
    ~OutlinesEveryTime();
    OutlinesEveryTime(const OutlinesEveryTime&) = delete;
    OutlinesEveryTime& operator=(const OutlinesEveryTime&) = delete;

private:
    bool before_;
};

// The box of the laid-out text, wrapped at width when it is positive.
Rect measureText(const AttributedString& text, double width);

struct FontMetrics {
    double ascender = 0;   // above the baseline
    double descender = 0;  // below the baseline, negative
    double lineHeight = 0;
    double capHeight = 0;
};
FontMetrics measureFont(const Font& font);

// Whether fontconfig has a face of exactly this family, weight and style.
bool fontFaceInstalled(const std::string& family, int weight, bool italic);

}  // namespace gfx
