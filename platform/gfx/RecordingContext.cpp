/*
 * Keeps its own graphics state stack, so transforms, colours and depths can be logged and queried
 * with or without a target context. A state change first updates the top of the stack, then logs
 * an entry stamped by make(), so the entry shows the new value; drawing calls log the state as it
 * stands. Each call that is logged is then passed on with its original arguments. Restores and
 * layer ends that the stack refuses are neither logged nor forwarded, which keeps log, stack and
 * target in step.
 */
#include "platform/gfx/RecordingContext.h"

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Bitmap.h"

namespace gfx {

RecordingContext::RecordingContext(std::shared_ptr<Context> forwardTo) : forward_(std::move(forwardTo)) {}

// Returns copies, so the result stays valid after clear() or further recording.
std::vector<RecordingContext::Operation> RecordingContext::operations(Op kind) const {
    std::vector<Operation> out;
    for (const Operation& o : ops_)
        if (o.op == kind) out.push_back(o);
    return out;
}

// Copies the state at the moment of the call, so where a caller places it relative to its stack
// change decides whether the entry shows the state before or after. Arguments such as x, rect or
// gradient keep their defaults until the caller fills them in.
RecordingContext::Operation RecordingContext::make(Op op) const {
    const GraphicsState& s = stack_.top();
    Operation o;
    o.op = op;
    o.ctm = s.ctm;
    o.fillColor = s.fill;
    o.strokeColor = s.stroke;
    o.alpha = s.alpha;
    o.blendMode = s.blend;
    o.shadow = s.shadow;
    o.smoothFonts = s.smoothFonts;
    o.depth = stack_.depth();
    o.layerDepth = stack_.layerDepth();
    return o;
}

// Under a translation by (10, 20), a path point (1, 2) stays (1, 2) in path and becomes (11, 22)
// in devicePath. The copy is mapped at once, so later transforms do not alter it.
RecordingContext::Operation RecordingContext::makeWithPath(Op op, const Path& p) const {
    Operation o = make(op);
    o.path = p;
    o.devicePath = p;
    o.devicePath.applyTransform(o.ctm);
    return o;
}

// The rectangle itself stays in user space; device geometry is found in devicePath, which can
// still describe it when the transform rotates.
RecordingContext::Operation RecordingContext::makeWithRect(Op op, const Rect& r) const {
    Operation o = makeWithPath(op, Path::rect(r));
    o.rect = r;
    return o;
}

void RecordingContext::saveGState() {
    // Saved before stamping, so the entry's depth already counts this save.
    stack_.save();
    ops_.push_back(make(Op::save));
    if (forward_) forward_->saveGState();
}

void RecordingContext::restoreGState() {
    if (!stack_.restore()) return;  // unbalanced, or across a layer's start: ignored
    // Stamped after the stack has gone back, so the entry shows the restored colours, transform
    // and depth.
    ops_.push_back(make(Op::restore));
    if (forward_) forward_->restoreGState();
}

int RecordingContext::gStateDepth() const {
    return stack_.depth();
}

void RecordingContext::translateCTM(double tx, double ty) {
    // The new transform is built from the one in force, so calls accumulate; the entry has the
    // amounts in x and y and the combined result in ctm.
    stack_.top().ctm = stack_.top().ctm.translated(tx, ty);
    Operation o = make(Op::translate);
    o.x = tx;
    o.y = ty;
    ops_.push_back(o);
    if (forward_) forward_->translateCTM(tx, ty);
}

void RecordingContext::scaleCTM(double sx, double sy) {
    stack_.top().ctm = stack_.top().ctm.scaled(sx, sy);
    Operation o = make(Op::scale);
    o.x = sx;
    o.y = sy;
    ops_.push_back(o);
    if (forward_) forward_->scaleCTM(sx, sy);
}

void RecordingContext::rotateCTM(double radians) {
    stack_.top().ctm = stack_.top().ctm.rotated(radians);
    Operation o = make(Op::rotate);
    o.x = radians;
    ops_.push_back(o);
    if (forward_) forward_->rotateCTM(radians);
}

void RecordingContext::concatCTM(const AffineTransform& t) {
    // The argument is the left operand and the current transform the right; swapping them would
    // change the result whenever the two do not commute.
    stack_.top().ctm = t.concatenating(stack_.top().ctm);
    Operation o = make(Op::concat);
    o.argument = t;
    ops_.push_back(o);
    if (forward_) forward_->concatCTM(t);
}

AffineTransform RecordingContext::ctm() const {
    return stack_.top().ctm;
}

void RecordingContext::setFillColor(const Color& c) {
    // The state and the log hold the resolved colour, while the target gets the colour as passed
    // and can resolve it itself.
    stack_.top().fill = c.resolved();
    ops_.push_back(make(Op::setFillColor));
    if (forward_) forward_->setFillColor(c);
}

void RecordingContext::setStrokeColor(const Color& c) {
    stack_.top().stroke = c.resolved();
    ops_.push_back(make(Op::setStrokeColor));
    if (forward_) forward_->setStrokeColor(c);
}

Color RecordingContext::fillColor() const {
    return stack_.top().fill;
}

Color RecordingContext::strokeColor() const {
    return stack_.top().stroke;
}

void RecordingContext::setAlpha(double alpha) {
    // Goes through the state's own setter rather than the field, so the log and alpha() report
    // what the state kept; the target receives the raw argument.
    stack_.top().setAlpha(alpha);
    ops_.push_back(make(Op::setAlpha));
    if (forward_) forward_->setAlpha(alpha);
}

void RecordingContext::setBlendMode(BlendMode mode) {
    stack_.top().blend = mode;
    ops_.push_back(make(Op::setBlendMode));
    if (forward_) forward_->setBlendMode(mode);
}

double RecordingContext::alpha() const {
    return stack_.top().alpha;
}

BlendMode RecordingContext::blendMode() const {
    return stack_.top().blend;
}

void RecordingContext::setShadow(Size offset, double blur, const Color& color) {
    // The offset and blur are stored as given, without applying the transform; only the colour is
    // resolved.
    stack_.top().shadow = Shadow{offset, blur, color.resolved()};
    ops_.push_back(make(Op::setShadow));
    if (forward_) forward_->setShadow(offset, blur, color);
}

void RecordingContext::setShouldSmoothFonts(bool smooth) {
    stack_.top().smoothFonts = smooth;
    ops_.push_back(make(Op::setShouldSmoothFonts));
    if (forward_) forward_->setShouldSmoothFonts(smooth);
}

bool RecordingContext::shouldSmoothFonts() const {
    return stack_.top().smoothFonts;
}

void RecordingContext::fillPath(const Path& p) {
    Operation o = makeWithPath(Op::fill, p);
    // Taken from the path in user space: a width of 3 is logged as 3 even under a scale of 2.
    o.lineWidth = p.lineWidth;
    ops_.push_back(std::move(o));
    if (forward_) forward_->fillPath(p);
}

void RecordingContext::strokePath(const Path& p) {
    Operation o = makeWithPath(Op::stroke, p);
    o.lineWidth = p.lineWidth;
    ops_.push_back(std::move(o));
    if (forward_) forward_->strokePath(p);
}

void RecordingContext::fillRect(const Rect& r) {
    ops_.push_back(makeWithRect(Op::fillRect, r));
    if (forward_) forward_->fillRect(r);
}

void RecordingContext::clearRect(const Rect& r) {
    ops_.push_back(makeWithRect(Op::clearRect, r));
    if (forward_) forward_->clearRect(r);
}

void RecordingContext::clipToPath(const Path& p) {
    // The clip is logged as an event only; later entries do not carry it, so a test must follow
    // the clip, save and restore entries to know what is clipped.
    ops_.push_back(makeWithPath(Op::clip, p));
    if (forward_) forward_->clipToPath(p);
}

void RecordingContext::clipToRect(const Rect& r) {
    ops_.push_back(makeWithRect(Op::clipRect, r));
    if (forward_) forward_->clipToRect(r);
}

void RecordingContext::drawLinearGradient(const Gradient& g, Point start, Point end, unsigned options) {
    // Gradient geometry is kept in user space with no path or device copy; map the points through
    // the entry's ctm to get device positions.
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
    // Only the destination rectangle is logged; the bitmap goes to the target alone, so the log
    // cannot tell two images apart.
    ops_.push_back(makeWithRect(Op::image, r));
    if (forward_) forward_->drawImage(image, r);
}

void RecordingContext::drawText(const AttributedString& text, const Rect& r) {
    // Text has a rectangle but no path, so path and devicePath stay at their defaults. The plain
    // string is kept beside the attributed one for simple comparisons.
    Operation o = make(Op::text);
    o.rect = r;
    o.text = text.string();
    o.attributedText = text;
    ops_.push_back(std::move(o));
    if (forward_) forward_->drawText(text, r);
}

void RecordingContext::beginTransparencyLayer() {
    // Logged before the stack enters the layer, so this entry carries the state and layer depth
    // outside it.
    ops_.push_back(make(Op::beginTransparencyLayer));
    stack_.beginLayer();
    if (forward_) forward_->beginTransparencyLayer();
}

void RecordingContext::endTransparencyLayer() {
    // The layer is left before logging, so the end entry is stamped from outside the layer, as the
    // begin entry is.
    if (!stack_.endLayer()) return;  // no layer to end
    ops_.push_back(make(Op::endTransparencyLayer));
    if (forward_) forward_->endTransparencyLayer();
}

}  // namespace gfx
