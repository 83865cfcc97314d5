#pragma once
// The tick scale that the user drags on an adjuster screen: a view twice as tall as the column
// that shows it, backed by a shape layer of short ticks with a sublayer of long ticks, both
// running from its top edge to its bottom edge. While the user drags (`doExpand`) the short ticks
// near the column's fixed centre mark grow longer. ISORulerBar, DurationRulerBar and
// BiasRulerBar are the three scales; they differ only in their constants.

#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace layers {
class ShapeLayer;
}

class RulerBar : public ui::View {
public:
    struct Scale {
        // Gaps as fractions of the height, and the last index of each tick set.
        double smallGapFactor;
        double largeGapFactor;
        int lastShortTick;
        int lastLongTick;
        // Mirrored: the ticks grow from the right edge.
        bool mirrored;
    };
    explicit RulerBar(const Scale& scale);

    std::shared_ptr<layers::ShapeLayer> shortLineLayer;
    std::shared_ptr<layers::ShapeLayer> longLineLayer;
    bool doExpand = false;
    std::optional<double> smallGap;
    std::optional<double> largeGap;

    // The length of a short tick at y while expanded, for the mark at `mark`.
    static double expandedTickLength(double y, double mark);
    // Rebuilds both tick paths for the ruler's position and `doExpand`.
    void updateTicks();
    void layoutSubviews() override;

private:
    Scale scale_;
};

class ISORulerBar : public RulerBar {
public:
    ISORulerBar() : RulerBar({0.01, 0.05, 100, 20, false}) {}
};

class DurationRulerBar : public RulerBar {
public:
    DurationRulerBar() : RulerBar({0.01, 0.05, 100, 20, true}) {}
};

class BiasRulerBar : public RulerBar {
public:
    BiasRulerBar() : RulerBar({0.00625, 0.0625, 160, 16, false}) {}
};
