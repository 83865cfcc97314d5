#pragma once
// The dark track of an adjuster screen's top bar: two rounded halves with a 6-point gap in the
// middle (left and right for a horizontal bar, top and bottom otherwise), or one whole bar.

#include "platform/ui/View.h"

class AdjuterBar : public ui::View {
public:
    // 1: horizontal; any other value: vertical.
    AdjuterBar(int orientation, bool hasCutout);
    AdjuterBar();

    int orientation = 1;
    bool hasCutout = true;

    // The rectangles drawn for a size.
    std::vector<gfx::Rect> segments(gfx::Size size) const;
    void draw(const gfx::Rect& rect) override;
};
