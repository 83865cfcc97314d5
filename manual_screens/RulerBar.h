#pragma once
// The tick scale a manual screen's user drags under a fixed indicator. A ruler only draws: its
// screen places it (through its centre), observes where it is, maps that to a value and says when
// the ticks near the indicator are magnified. Rulers are made twice as long as the container that
// shows them, so the container's middle, where the indicator sits, is a quarter of the ruler's
// length into the container.
//
// Short ticks are half-transparent in the ruler's tint colour and 4 pt long; long ticks, every few
// short ones, are opaque and 8 pt. Magnified, the short ticks within a window around the indicator
// grow towards 10 pt and every long tick is 10 pt. Main thread.

#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace layers {
class ShapeLayer;
}

class RulerBar : public ui::View {
public:
    enum class Axis { vertical, horizontal };
    // What makes one ruler differ from another: gaps as fractions of the ruler's length L.
    struct Scale {
        Axis axis;
        double smallGapPerLength;
        double largeGapPerLength;
        int shortTickCount;
        int longTickCount;
        // Half the length of the magnified window around the indicator.
        double window;
        // Mirrored left to right: the ticks grow from the right edge.
        bool mirrored = false;
    };

    explicit RulerBar(const Scale& scale);
    ~RulerBar() override;

    // The view's own layer strokes the short ticks; a sublayer above it the long ones.
    std::shared_ptr<layers::ShapeLayer> shortLineLayer;
    std::shared_ptr<layers::ShapeLayer> longLineLayer;
    // Magnify the ticks near the indicator (the owning screen sets it during a drag).
    bool doExpand = false;
    // Set at each layout from the ruler's length.
    std::optional<double> smallGap;
    std::optional<double> largeGap;

    const Scale& scale() const { return scale_; }
    // Along the ruler: the bounds' height for a vertical ruler, its width for a horizontal one.
    double length() const;

    void layoutSubviews() override;
    // Rebuilds both tick paths from the bounds, the centre, the tint colour and doExpand. Before
    // the first layout (no gaps yet) it lays the ruler out first.
    void drawLines();
    // The length of a short tick at p along the ruler when the focal point is f, magnified.
    static double magnifiedTickLength(double p, double f, double window);
    // Empties the paths, stops the layers' animations and takes the layers off; a ruler does it
    // when it is let go of.
    void tearDown();

private:
    Scale scale_;
};
