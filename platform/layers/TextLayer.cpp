#include "platform/layers/TextLayer.h"
namespace layers {
std::shared_ptr<Layer> TextLayer::clone() const { return std::shared_ptr<Layer>(new TextLayer(*this)); }
void TextLayer::setString(std::string t) { string_ = std::move(t); }
void TextLayer::setAttributedString(std::optional<gfx::AttributedString> t) { attributed_ = std::move(t); }
void TextLayer::setFontName(std::string n) { fontName_ = std::move(n); }
void TextLayer::setFontSize(double v) { fontSize_ = v; }
void TextLayer::setForegroundColor(gfx::Color c) { foregroundColor_ = c; }
void TextLayer::setAlignmentMode(TextLayerAlignment m) { alignment_ = m; }
void TextLayer::setWrapped(bool w) { wrapped_ = w; }
void TextLayer::setTruncationMode(TruncationMode m) { truncation_ = m; }
gfx::AttributedString TextLayer::displayedText() const { return gfx::AttributedString(string_); }
AnimationValue TextLayer::valueForKeyPath(std::string_view k) const { return Layer::valueForKeyPath(k); }
bool TextLayer::setValueForKeyPath(const AnimationValue& v, std::string_view k) { return Layer::setValueForKeyPath(v, k); }
bool TextLayer::isAnimatableKey(std::string_view k) const { return Layer::isAnimatableKey(k); }
void TextLayer::drawOwnContent(gfx::Context&) const {}
}  // namespace layers
