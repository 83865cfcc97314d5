#include "platform/layers/ShapeLayer.h"
namespace layers {
std::shared_ptr<Layer> ShapeLayer::clone() const { return std::shared_ptr<Layer>(new ShapeLayer(*this)); }
void ShapeLayer::setPath(gfx::Path p) { path_ = std::move(p); }
void ShapeLayer::setFillColor(std::optional<gfx::Color> c) { fillColor_ = c; }
void ShapeLayer::setFillRule(gfx::FillRule r) { fillRule_ = r; }
void ShapeLayer::setStrokeColor(std::optional<gfx::Color> c) { strokeColor_ = c; }
void ShapeLayer::setLineWidth(double v) { lineWidth_ = v; }
void ShapeLayer::setLineCap(gfx::LineCap v) { lineCap_ = v; }
void ShapeLayer::setLineJoin(gfx::LineJoin v) { lineJoin_ = v; }
void ShapeLayer::setMiterLimit(double v) { miterLimit_ = v; }
void ShapeLayer::setLineDashPattern(std::vector<double> v) { lineDashPattern_ = std::move(v); }
void ShapeLayer::setLineDashPhase(double v) { lineDashPhase_ = v; }
void ShapeLayer::setStrokeStart(double v) { strokeStart_ = v; }
void ShapeLayer::setStrokeEnd(double v) { strokeEnd_ = v; }
AnimationValue ShapeLayer::valueForKeyPath(std::string_view k) const { return Layer::valueForKeyPath(k); }
bool ShapeLayer::setValueForKeyPath(const AnimationValue& v, std::string_view k) { return Layer::setValueForKeyPath(v, k); }
bool ShapeLayer::isAnimatableKey(std::string_view k) const { return Layer::isAnimatableKey(k); }
void ShapeLayer::drawOwnContent(gfx::Context&) const {}
gfx::Path ShapeLayer::trimmedPath(const gfx::Path& p, double, double) { return p; }
}  // namespace layers
