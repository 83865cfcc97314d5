#include "platform/layers/GradientLayer.h"
namespace layers {
std::shared_ptr<Layer> GradientLayer::clone() const { return std::shared_ptr<Layer>(new GradientLayer(*this)); }
void GradientLayer::setColors(std::vector<gfx::Color> c) { colors_ = std::move(c); }
void GradientLayer::setLocations(std::vector<double> l) { locations_ = std::move(l); }
void GradientLayer::setStartPoint(gfx::Point p) { startPoint_ = p; }
void GradientLayer::setEndPoint(gfx::Point p) { endPoint_ = p; }
void GradientLayer::setType(GradientType t) { type_ = t; }
AnimationValue GradientLayer::valueForKeyPath(std::string_view k) const { return Layer::valueForKeyPath(k); }
bool GradientLayer::setValueForKeyPath(const AnimationValue& v, std::string_view k) { return Layer::setValueForKeyPath(v, k); }
bool GradientLayer::isAnimatableKey(std::string_view k) const { return Layer::isAnimatableKey(k); }
void GradientLayer::drawOwnContent(gfx::Context&) const {}
}  // namespace layers
