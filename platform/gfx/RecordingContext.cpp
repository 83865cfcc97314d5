#include "platform/gfx/RecordingContext.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <cmath>

namespace gfx {

RecordingContext::RecordingContext(std::shared_ptr<Context> forwardTo) : forward_(std::move(forwardTo)) {}

std::vector<RecordingContext::Operation> RecordingContext::operations(Op kind) const {
    std::vector<Operation> out;
    for (const Operation& o : ops_)
        if (o.op == kind) out.push_back(o);
    return out;
}

RecordingContext::Operation RecordingContext::make(Op op) const {
    const State& s = stack_.back();
    Operation o;
    o.op = op;
    o.ctm = s.ctm;
    o.fillColor = s.fill;
    o.strokeColor = s.stroke;
    o.alpha = s.alpha;
    o.blendMode = s.blend;
    o.shadow = s.shadow;
    o.depth = static_cast<int>(stack_.size()) - 1;
    o.layerDepth = layers_;
    return o;
}

void RecordingContext::saveGState() {
    stack_.push_back(stack_.back());
    ops_.push_back(make(Op::save));
    if (forward_) forward_->saveGState();
}

void RecordingContext::restoreGState() {
    // A restore without a matching save, or one that would cross the start of a transparency
    // layer, is ignored.
    const std::size_t floor = layerStarts_.empty() ? 1 : layerStarts_.back().depth;
    if (stack_.size() <= floor) return;
    stack_.pop_back();
    ops_.push_back(make(Op::restore));
    if (forward_) forward_->restoreGState();
}

int RecordingContext::gStateDepth() const {
    return static_cast<int>(stack_.size()) - 1;
}

void RecordingContext::translateCTM(double tx, double ty) {
    stack_.back().ctm = stack_.back().ctm.translated(tx, ty);
    Operation o = make(Op::translate);
    o.x = tx;
    o.y = ty;
    ops_.push_back(o);
    if (forward_) forward_->translateCTM(tx, ty);
}

void RecordingContext::scaleCTM(double sx, double sy) {
    stack_.back().ctm = stack_.back().ctm.scaled(sx, sy);
    Operation o = make(Op::scale);
    o.x = sx;
    o.y = sy;
    ops_.push_back(o);
    if (forward_) forward_->scaleCTM(sx, sy);
}

void RecordingContext::rotateCTM(double radians) {
    stack_.back().ctm = stack_.back().ctm.rotated(radians);
    Operation o = make(Op::rotate);
    o.x = radians;
    ops_.push_back(o);
    if (forward_) forward_->rotateCTM(radians);
}

void RecordingContext::concatCTM(const AffineTransform& t) {
    stack_.back().ctm = t.concatenating(stack_.back().ctm);
    Operation o = make(Op::concat);
    o.argument = t;
    ops_.push_back(o);
    if (forward_) forward_->concatCTM(t);
}

AffineTransform RecordingContext::ctm() const {
    return stack_.back().ctm;
}

void RecordingContext::setFillColor(const Color& c) {
    stack_.back().fill = c.resolved();
    ops_.push_back(make(Op::setFillColor));
    if (forward_) forward_->setFillColor(c);
}

void RecordingContext::setStrokeColor(const Color& c) {
    stack_.back().stroke = c.resolved();
    ops_.push_back(make(Op::setStrokeColor));
    if (forward_) forward_->setStrokeColor(c);
}

Color RecordingContext::fillColor() const {
    return stack_.back().fill;
}

Color RecordingContext::strokeColor() const {
    return stack_.back().stroke;
}

void RecordingContext::setAlpha(double alpha) {
    stack_.back().alpha = std::isnan(alpha) ? 0 : std::clamp(alpha, 0.0, 1.0);
    ops_.push_back(make(Op::setAlpha));
    if (forward_) forward_->setAlpha(alpha);
}

void RecordingContext::setBlendMode(BlendMode mode) {
    stack_.back().blend = mode;
    ops_.push_back(make(Op::setBlendMode));
    if (forward_) forward_->setBlendMode(mode);
}

BlendMode RecordingContext::blendMode() const {
    return stack_.back().blend;
}

void RecordingContext::setShadow(Size offset, double blur, const Color& color) {
    stack_.back().shadow = Shadow{offset, blur, color.resolved()};
    ops_.push_back(make(Op::setShadow));
    if (forward_) forward_->setShadow(offset, blur, color);
}

namespace {
Path mapped(const Path& p, const AffineTransform& t) {
    Path d = p;
    d.applyTransform(t);
    return d;
}
}  // namespace

void RecordingContext::fillPath(const Path& p) {
    Operation o = make(Op::fill);
    o.path = p;
    o.devicePath = mapped(p, o.ctm);
    o.lineWidth = p.lineWidth;
    ops_.push_back(std::move(o));
    if (forward_) forward_->fillPath(p);
}

void RecordingContext::strokePath(const Path& p) {
    Operation o = make(Op::stroke);
    o.path = p;
    o.devicePath = mapped(p, o.ctm);
    o.lineWidth = p.lineWidth;
    ops_.push_back(std::move(o));
    if (forward_) forward_->strokePath(p);
}

void RecordingContext::fillRect(const Rect& r) {
    Operation o = make(Op::fillRect);
    o.rect = r;
    o.path = Path::rect(r);
    o.devicePath = mapped(o.path, o.ctm);
    ops_.push_back(std::move(o));
    if (forward_) forward_->fillRect(r);
}

void RecordingContext::clearRect(const Rect& r) {
    Operation o = make(Op::clearRect);
    o.rect = r;
    o.path = Path::rect(r);
    o.devicePath = mapped(o.path, o.ctm);
    ops_.push_back(std::move(o));
    if (forward_) forward_->clearRect(r);
}

void RecordingContext::clipToPath(const Path& p) {
    Operation o = make(Op::clip);
    o.path = p;
    o.devicePath = mapped(p, o.ctm);
    ops_.push_back(std::move(o));
    if (forward_) forward_->clipToPath(p);
}

void RecordingContext::clipToRect(const Rect& r) {
    Operation o = make(Op::clipRect);
    o.rect = r;
    o.path = Path::rect(r);
    o.devicePath = mapped(o.path, o.ctm);
    ops_.push_back(std::move(o));
    if (forward_) forward_->clipToRect(r);
}

void RecordingContext::drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options) {
    Operation o = make(Op::linearGradient);
    o.gradient = g;
    o.start = start;
    o.end = end;
    o.options = options;
    ops_.push_back(std::move(o));
    if (forward_) forward_->drawLinearGradient(g, start, end, options);
}

void RecordingContext::drawRadialGradient(const Gradient& g, Point startCenter, double startRadius,
                                          Point endCenter, double endRadius, unsigned options) {
    Operation o = make(Op::radialGradient);
    o.gradient = g;
    o.start = startCenter;
    o.end = endCenter;
    o.startRadius = startRadius;
    o.endRadius = endRadius;
    o.options = options;
    ops_.push_back(std::move(o));
    if (forward_) forward_->drawRadialGradient(g, startCenter, startRadius, endCenter, endRadius, options);
}

void RecordingContext::drawImage(const Bitmap& image, const Rect& r) {
    Operation o = make(Op::image);
    o.rect = r;
    o.path = Path::rect(r);
    o.devicePath = mapped(o.path, o.ctm);
    ops_.push_back(std::move(o));
    if (forward_) forward_->drawImage(image, r);
}

void RecordingContext::drawText(const AttributedString& text, const Rect& r) {
    Operation o = make(Op::text);
    o.rect = r;
    o.text = text.string();
    ops_.push_back(std::move(o));
    if (forward_) forward_->drawText(text, r);
}

void RecordingContext::beginTransparencyLayer() {
    ops_.push_back(make(Op::beginTransparencyLayer));
    // Inside the layer, drawing starts with full alpha, the normal blend mode and no shadow;
    // those of the begin apply when the layer is composited.
    layerStarts_.push_back({stack_.size(), stack_.back()});
    State& s = stack_.back();
    s.alpha = 1;
    s.blend = BlendMode::normal;
    s.shadow = Shadow{};
    ++layers_;
    if (forward_) forward_->beginTransparencyLayer();
}

void RecordingContext::endTransparencyLayer() {
    if (layerStarts_.empty()) return;  // no layer to end
    const LayerStart start = layerStarts_.back();
    layerStarts_.pop_back();
    stack_.resize(start.depth);
    stack_.back() = start.state;
    --layers_;
    ops_.push_back(make(Op::endTransparencyLayer));
    if (forward_) forward_->endTransparencyLayer();
}

}  // namespace gfx
