#pragma once
// The histogram of a picture as smooth filled curves: three overlapping colour curves (red,
// green, blue) or one luminance curve. The owner hands it a picture (setImageRef) whenever it
// wants a refresh; the view counts the picture on a serial queue of its own ("histogram queue")
// and animates its curves to the new shape on the main queue. A tap switches between the colour
// and the luminance histogram: the curves sink to the bottom, the type changes, and the new
// curves rise from the sunk line 0.3 s later; the owner hears of it through its delegate.
//
// Each curve is three layers: a vertical gradient of the curve's colour (opaque at the top,
// clear at the bottom) masked by a shape layer holding the closed curve, and a 1-point stroke
// layer drawing the same path.
//
// Main queue, except where noted.

#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"
#include "platform/layers/AnimationDelegate.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/ui/View.h"

#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace dispatch {
class Queue;
}
namespace imaging {
class Image;
}
namespace layers {
class GradientLayer;
class ShapeLayer;
}  // namespace layers
namespace ui {
class GestureRecognizer;
class TapGestureRecognizer;
}  // namespace ui

// The owner of a histogram display.
class HistogramDisplayDelegate {
public:
    virtual ~HistogramDisplayDelegate() = default;
    // Stop feeding pictures: a tap has begun switching the type.
    virtual void pauseHistogramTimer() = 0;
    // Feed pictures again: the switch is done.
    virtual void resumeHistogramTimer() = 0;
    // The display now shows 1 the colour curves, 2 the luminance curve.
    virtual void histogramTypeChanged(int type) = 0;
};

class HistogramDisplay : public ui::View, public layers::AnimationDelegate {
public:
    enum class Type { rgb, luminance };

    // The red, green and blue counts of a picture, 256 bins each; empty when it could not be counted.
    struct Bins {
        std::vector<double> red, green, blue;
        bool empty() const { return red.empty() || green.empty() || blue.empty(); }
    };

    // What places a curve: the view's width and height, the bins averaged into one point, the gap
    // kept between a full-scale curve and the top, the height multiplier, how far below the bottom
    // edge the closed path runs, and the full-scale count.
    struct CurveMetrics {
        double width = 0, height = 0;
        int factor = 16;
        double push = 1, scale = 1, bottomEdge = 2;
        double fullScale = 1;
    };

    explicit HistogramDisplay(const gfx::Rect& frame = {});
    ~HistogramDisplay() override;

    std::weak_ptr<HistogramDisplayDelegate> delegate;
    // Serial, "histogram queue": the counting.
    std::shared_ptr<dispatch::Queue> histogramQueue;
    Type type = Type::rgb;
    // Bins averaged into one curve point; values below 1 count as 1.
    int histogramFactor = 16;
    // Seconds: the duration of every curve animation (0: the curves change at once); the owners
    // also refresh at this period.
    double histogramTimerDuration;
    bool isLuminanceAnimating = false;
    bool isRGBAnimating = false;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture;
    layers::MediaTimingFunction animationCurve = layers::MediaTimingFunction::linear();
    // Points below the bottom edge that the closed curve path runs.
    double bottomEdgePoint = 2;
    std::shared_ptr<layers::GradientLayer> luminanceGradientLayer;
    std::shared_ptr<layers::ShapeLayer> luminanceStrokeLayer;
    std::shared_ptr<layers::ShapeLayer> luminanceMaskLayer;
    std::shared_ptr<layers::GradientLayer> redGradientLayer;
    std::shared_ptr<layers::ShapeLayer> redStrokeLayer;
    std::shared_ptr<layers::ShapeLayer> redMaskLayer;
    std::shared_ptr<layers::GradientLayer> greenGradientLayer;
    std::shared_ptr<layers::ShapeLayer> greenStrokeLayer;
    std::shared_ptr<layers::ShapeLayer> greenMaskLayer;
    std::shared_ptr<layers::GradientLayer> blueGradientLayer;
    std::shared_ptr<layers::ShapeLayer> blueStrokeLayer;
    std::shared_ptr<layers::ShapeLayer> blueMaskLayer;
    // Multiplier of every curve's height.
    double scale = 1;
    // Points kept between a full-scale curve and the top edge: the view's height minus 0.5 once
    // set up; the owners set 1.
    double curvePush = 80;

    // The picture shown; null clears the curves. Every assignment refreshes the display. The
    // picture is read on the histogram queue as well: both sides go through a lock.
    std::shared_ptr<imaging::Image> imageRef() const;
    void setImageRef(std::shared_ptr<imaging::Image> image);

    // Without a picture, clears every curve at once. Otherwise queues a count of it and redraws
    // the curves when it is done.
    void updateHistogram();
    // The tap: switches the type.
    void tapped(ui::GestureRecognizer& recognizer);
    void layoutSubviews() override;

    void animationDidStart(const layers::Animation& animation) override;
    void animationDidStop(const layers::Animation& animation, bool finished) override;

    // The count of a picture (any thread); empty bins when it cannot be counted.
    static Bins calculateHistogram(const imaging::Image& image);
    // The full-scale count of a picture: a bin holding 1.25 % of its pixels reaches full height.
    static double fullScaleCount(const imaging::Image& image);
    // The luminance curve's values: per bin, 0.3 red + 0.59 green + 0.11 blue of the counts.
    static std::vector<double> luminanceValues(const Bins& bins);
    // The closed curve through the values: flat-tangent cubics through the first bin, every
    // factor-th bin (averaged over its group) and the last bin. Empty for no values or a
    // full-scale count that is not positive.
    static gfx::Path curvePath(const std::vector<double>& values, const CurveMetrics& metrics);

private:
    void setUp();
    std::shared_ptr<layers::AnimationDelegate> animationDelegate();
    // Draws and animates the curves of the current type from the bins; nothing off the window,
    // with empty bins, or with a full-scale count that is not positive.
    void drawCurves(const Bins& bins, double maxValue);
    void animateCurve(layers::ShapeLayer& mask, layers::ShapeLayer& stroke, const gfx::Path& path, bool luminance);
    void clearCurves();
    void showLuminance(bool luminance);
    // The end of a type switch, 0.3 s after the tap.
    void finishTypeSwitch();
    CurveMetrics metrics(double maxValue) const;

    mutable std::mutex imageMutex_;
    std::shared_ptr<imaging::Image> imageRef_;
    // The bins drawn last and the picture they were counted from (main queue), so that a tap
    // sinks the curves shown without counting again.
    std::weak_ptr<const imaging::Image> drawnImage_;
    Bins drawnBins_;
};

// The refresh period of the live histograms on this device, in seconds: 0.3 with a large
// safe-area inset (and on tablets whose shorter screen side is 834 points), else 0.5. Main queue.
double defaultHistogramTimerDuration();
