#include "platform/layers/Layer.h"

#include "platform/layers/Animation.h"

namespace layers {

struct Layer::AnimationEntry {};
Layer::Layer() = default;
Layer::Layer(const Layer&) : std::enable_shared_from_this<Layer>() {}
Layer::~Layer() = default;
std::shared_ptr<Layer> Layer::clone() const { return std::shared_ptr<Layer>(new Layer(*this)); }
void Layer::setSublayers(std::vector<std::shared_ptr<Layer>>) {}
void Layer::addSublayer(const std::shared_ptr<Layer>&) {}
void Layer::insertSublayer(const std::shared_ptr<Layer>&, std::size_t) {}
void Layer::insertSublayerBelow(const std::shared_ptr<Layer>&, const std::shared_ptr<Layer>&) {}
void Layer::insertSublayerAbove(const std::shared_ptr<Layer>&, const std::shared_ptr<Layer>&) {}
void Layer::replaceSublayer(const std::shared_ptr<Layer>&, const std::shared_ptr<Layer>&) {}
void Layer::removeFromSuperlayer() {}
bool Layer::isDescendantOf(const Layer&) const { return false; }
std::shared_ptr<Layer> Layer::rootLayer() { return shared_from_this(); }
void Layer::setBounds(const gfx::Rect& r) { bounds_ = r; }
void Layer::setPosition(gfx::Point p) { position_ = p; }
void Layer::setZPosition(double z) { zPosition_ = z; }
void Layer::setAnchorPoint(gfx::Point p) { anchorPoint_ = p; }
void Layer::setTransform(const Transform3D& t) { transform_ = t; }
void Layer::setAffineTransform(const gfx::AffineTransform& t) { transform_ = Transform3D::fromAffine(t); }
void Layer::setSublayerTransform(const Transform3D& t) { sublayerTransform_ = t; }
gfx::Rect Layer::frame() const { return {}; }
void Layer::setFrame(const gfx::Rect&) {}
gfx::AffineTransform Layer::transformToSuperlayer() const { return {}; }
gfx::Point Layer::convertPointTo(gfx::Point p, const Layer*) const { return p; }
gfx::Point Layer::convertPointFrom(gfx::Point p, const Layer*) const { return p; }
gfx::Rect Layer::convertRectTo(const gfx::Rect& r, const Layer*) const { return r; }
gfx::Rect Layer::convertRectFrom(const gfx::Rect& r, const Layer*) const { return r; }
bool Layer::containsPoint(gfx::Point) const { return false; }
std::shared_ptr<Layer> Layer::hitTest(gfx::Point) { return nullptr; }
void Layer::setHidden(bool v) { hidden_ = v; }
void Layer::setOpacity(double v) { opacity_ = v; }
void Layer::setMasksToBounds(bool v) { masksToBounds_ = v; }
void Layer::setMask(std::shared_ptr<Layer> m) { mask_ = std::move(m); }
void Layer::setBackgroundColor(std::optional<gfx::Color> c) { backgroundColor_ = c; }
void Layer::setCornerRadius(double v) { cornerRadius_ = v; }
void Layer::setMaskedCorners(unsigned v) { maskedCorners_ = v; }
void Layer::setCornerCurve(CornerCurve v) { cornerCurve_ = v; }
void Layer::setBorderWidth(double v) { borderWidth_ = v; }
void Layer::setBorderColor(std::optional<gfx::Color> c) { borderColor_ = c; }
void Layer::setShadowColor(std::optional<gfx::Color> c) { shadowColor_ = c; }
void Layer::setShadowOpacity(double v) { shadowOpacity_ = v; }
void Layer::setShadowOffset(gfx::Size v) { shadowOffset_ = v; }
void Layer::setShadowRadius(double v) { shadowRadius_ = v; }
void Layer::setShadowPath(std::optional<gfx::Path> p) { shadowPath_ = std::move(p); }
void Layer::setOpaque(bool v) { opaque_ = v; }
void Layer::setContents(Contents c) { contents_ = std::move(c); }
void Layer::setContents(gfx::Bitmap b) { contents_ = std::make_shared<const gfx::Bitmap>(std::move(b)); }
void Layer::setContentsScale(double v) { contentsScale_ = v; }
void Layer::setContentsGravity(ContentsGravity g) { contentsGravity_ = g; }
void Layer::setNeedsDisplay() { needsDisplay_ = true; }
void Layer::displayIfNeeded() {}
void Layer::display() {}
void Layer::drawInContext(gfx::Context&) {}
void Layer::setNeedsLayout() { needsLayout_ = true; }
void Layer::layoutIfNeeded() {}
AnimationValue Layer::valueForKeyPath(std::string_view) const { return {}; }
bool Layer::setValueForKeyPath(const AnimationValue&, std::string_view) { return false; }
bool Layer::isAnimatableKey(std::string_view) const { return false; }
void Layer::add(const std::shared_ptr<Animation>&, std::string_view) {}
std::shared_ptr<const Animation> Layer::animationForKey(std::string_view) const { return nullptr; }
std::vector<std::string> Layer::animationKeys() const { return {}; }
void Layer::removeAnimation(std::string_view) {}
void Layer::removeAllAnimations() {}
std::shared_ptr<Layer> Layer::presentation() const { return clone(); }
std::shared_ptr<Layer> Layer::modelLayer() { return shared_from_this(); }
foundation::ObserverToken Layer::addObserver(Observer) { return foundation::ObserverToken::make(); }
void Layer::removeObserver(foundation::ObserverToken) {}
void Layer::render(gfx::Context&) {}
void Layer::setCrossfade(Contents from, double fraction) { crossfadeFrom_ = std::move(from); crossfadeFraction_ = fraction; }
void Layer::willChangeValue(std::string_view) {}
void Layer::didChangeValue(std::string_view) {}

}  // namespace layers
