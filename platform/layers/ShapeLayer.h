#pragma once
// A layer that paints a path: filled (with its fill rule) and stroked, the stroke trimmed to the
// part between strokeStart and strokeEnd (fractions of the path's length).

#include "platform/layers/Layer.h"

#include <vector>

namespace layers {

class ShapeLayer : public Layer {
public:
    ShapeLayer() = default;
    static std::shared_ptr<ShapeLayer> make() { return std::make_shared<ShapeLayer>(); }
    std::shared_ptr<Layer> clone() const override;

    // An empty path paints nothing. The path's own line attributes are ignored: the layer's apply.
    const gfx::Path& path() const { return path_; }
    void setPath(gfx::Path path);
    std::optional<gfx::Color> fillColor() const { return fillColor_; }  // black by default
    void setFillColor(std::optional<gfx::Color> color);
    gfx::FillRule fillRule() const { return fillRule_; }
    void setFillRule(gfx::FillRule rule);
    std::optional<gfx::Color> strokeColor() const { return strokeColor_; }  // none by default
    void setStrokeColor(std::optional<gfx::Color> color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    gfx::LineCap lineCap() const { return lineCap_; }
    void setLineCap(gfx::LineCap cap);
    gfx::LineJoin lineJoin() const { return lineJoin_; }
    void setLineJoin(gfx::LineJoin join);
    double miterLimit() const { return miterLimit_; }
    void setMiterLimit(double limit);
    const std::vector<double>& lineDashPattern() const { return lineDashPattern_; }
    void setLineDashPattern(std::vector<double> pattern);
    double lineDashPhase() const { return lineDashPhase_; }
    void setLineDashPhase(double phase);
    double strokeStart() const { return strokeStart_; }
    void setStrokeStart(double value);  // clamped to 0...1
    double strokeEnd() const { return strokeEnd_; }
    void setStrokeEnd(double value);  // clamped to 0...1

    AnimationValue valueForKeyPath(std::string_view keyPath) const override;
    bool setValueForKeyPath(const AnimationValue& value, std::string_view keyPath) override;
    bool isAnimatableKey(std::string_view key) const override;
    void drawOwnContent(gfx::Context& ctx) const override;
    // The path reaches wherever it goes, with half the stroke (and its mitres) around it.
    gfx::Rect drawingBounds() const override;

    // The part of a path between two fractions of its length (curves flattened to lines).
    static gfx::Path trimmedPath(const gfx::Path& path, double start, double end);

protected:
    ShapeLayer(const ShapeLayer&) = default;

private:
    gfx::Path path_;
    std::optional<gfx::Color> fillColor_ = gfx::Color::black();
    gfx::FillRule fillRule_ = gfx::FillRule::nonZero;
    std::optional<gfx::Color> strokeColor_;
    double lineWidth_ = 1;
    gfx::LineCap lineCap_ = gfx::LineCap::butt;
    gfx::LineJoin lineJoin_ = gfx::LineJoin::miter;
    double miterLimit_ = 10;
    std::vector<double> lineDashPattern_;
    double lineDashPhase_ = 0;
    double strokeStart_ = 0;
    double strokeEnd_ = 1;
};

}  // namespace layers
