/*
 * Turns chains of modifier calls into a tree of immutable nodes and evaluates that tree for size,
 * baselines and drawing. Each modifier wraps the receiving View in a new node, so the last call in
 * a chain is the outermost node and runs first. A size proposal travels down and a chosen size
 * comes back; rendering then hands each node a frame, and nodes that place their child measure it
 * again from that frame, because no layout is cached. Environment changes travel down as modified
 * copies. The RenderPass is shared by the whole walk and collects links, the widget URL and the
 * container background, so what a node does before and after rendering its child matters.
 */
#include "platform/widgets/View.h"

#include "platform/widgets/Node.h"
#include "platform/widgets/Paint.h"
#include "platform/widgets/Shape.h"

#include <algorithm>
#include <cmath>

namespace widgets {

View makeStyleView(const ShapeStyle& style, RenderedItem::Kind kind, std::string name);
View makeForegroundShapeView(const Shape& shape);
View imageResizable(const View& view);
View imageRenderingMode(const View& view, ImageRenderingMode mode);

namespace view {

// The node of a default-constructed View, also used in place of a null pointer, so that wrapping
// nodes have something valid to call.
class EmptyNode : public Node {
public:
    gfx::Size sizeThatFits(const ProposedSize&, const Environment&) const override { return {0, 0}; }
    void render(RenderPass&, const gfx::Rect&, const Environment&) const override {}
    bool isEmptyView() const override { return true; }
};

// A node wrapping one child, passing layout and baselines through by default.
class ModifierNode : public Node {
public:
    explicit ModifierNode(View child) : child_(std::move(child)) {}
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        return child().sizeThatFits(p, e);
    }
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        child().render(pass, frame, e);
    }
    std::optional<double> firstBaseline(gfx::Size s, const Environment& e) const override {
        return child().firstBaseline(s, e);
    }
    std::optional<double> lastBaseline(gfx::Size s, const Environment& e) const override {
        return child().lastBaseline(s, e);
    }
    // Forwarded so that a spacer is still recognised as one when it sits under a modifier.
    bool isSpacer() const override { return child().isSpacer(); }
    std::optional<double> spacerMinLength() const override { return child().spacerMinLength(); }

protected:
    // Dereferences without a check: it relies on the View constructors replacing a null node with
    // an EmptyNode.
    const Node& child() const { return *child_.node(); }

    // Draws as one group: `prepare` sets what applies to the group as a whole (alpha, shadow),
    // then, inside the group's transparency layer, `fill` draws it. Without a context (a pass that
    // only lists what is drawn) the child renders on its own.
    template <class Prepare, class Fill>
    void renderGroup(RenderPass& pass, const gfx::Rect& frame, const Environment& e, Prepare prepare,
                     Fill fill) const {
        gfx::Context* ctx = pass.context();
        if (!ctx) {
            child().render(pass, frame, e);
            return;
        }
        ctx->saveGState();
        // This must come before the layer begins: alpha or shadow set here applies once to the
        // finished group. Set inside the layer, it would apply to each drawing call, and
        // overlapping children would show through one another.
        prepare(*ctx);
        ctx->beginTransparencyLayer();
        fill(*ctx);
        // The layer is closed before the state is restored, so the two pairs of calls stay
        // properly nested.
        ctx->endTransparencyLayer();
        ctx->restoreGState();
    }

    View child_;
};

// Renders `view` at the size it chooses within `frame`, placed by `alignment`.
void renderAligned(const View& view, RenderPass& pass, const gfx::Rect& frame, Alignment alignment,
                   const Environment& e) {
    // The frame is just a proposal here: the view may choose a smaller or larger size, and a
    // larger one spills over the frame because nothing clips it.
    const gfx::Size s = view.node()->sizeThatFits(ProposedSize(frame.size), e);
    view.node()->render(pass, gfx::Rect(alignedOrigin(s, frame, alignment), s), e);
}

// Changes apply from the outside in, so the modifier nearest the content wins: with
// lineLimit(1).lineLimit(3) the outer node writes 3, the inner one then writes 1, and the text
// sees 1. All four queries use the changed copy; if one used the plain environment, the measured
// size and the drawing could disagree.
class EnvironmentNode : public ModifierNode {
public:
    EnvironmentNode(View child, std::function<void(Environment&)> change)
        : ModifierNode(std::move(child)), change_(std::move(change)) {}
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        return child().sizeThatFits(p, changed(e));
    }
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        child().render(pass, frame, changed(e));
    }
    std::optional<double> firstBaseline(gfx::Size s, const Environment& e) const override {
        return child().firstBaseline(s, changed(e));
    }
    std::optional<double> lastBaseline(gfx::Size s, const Environment& e) const override {
        return child().lastBaseline(s, changed(e));
    }

private:
    Environment changed(const Environment& e) const {
        Environment copy = e;
        // Runs again on each size, baseline and render call, so the function should depend on
        // nothing but the environment it is given and its own captures.
        change_(copy);
        return copy;
    }
    std::function<void(Environment&)> change_;
};

// Builds its content afresh for each call, which is how custom views follow the environment. The
// content function must give an equivalent tree for the same environment, or a view could be drawn
// differently from how it was measured.
class ReaderNode : public Node {
public:
    explicit ReaderNode(std::function<View(const Environment&)> content) : content_(std::move(content)) {}
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        // The View returned by content_ is a temporary that lives until the end of this statement
        // and keeps its node alive for the call. Holding a reference to the node beyond the
        // statement would leave it dangling.
        return content_(e).node()->sizeThatFits(p, e);
    }
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        content_(e).node()->render(pass, frame, e);
    }
    std::optional<double> firstBaseline(gfx::Size s, const Environment& e) const override {
        return content_(e).node()->firstBaseline(s, e);
    }
    std::optional<double> lastBaseline(gfx::Size s, const Environment& e) const override {
        return content_(e).node()->lastBaseline(s, e);
    }

private:
    std::function<View(const Environment&)> content_;
};

class FixedFrameNode : public ModifierNode {
public:
    FixedFrameNode(View child, std::optional<double> w, std::optional<double> h, Alignment a)
        : ModifierNode(std::move(child)), width_(w), height_(h), alignment_(a) {}
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        // With both dimensions fixed the answer does not depend on the child, so measuring it is
        // skipped.
        if (width_ && height_) return {*width_, *height_};
        // A missing dimension comes from the child. With width 100 and no height, a proposal of
        // 300 by 50 reaches the child as 100 by 50; if it chooses 80 by 20, the frame is 100 by
        // 20.
        const gfx::Size c = child().sizeThatFits(childProposal(p), e);
        return {width_.value_or(c.width), height_.value_or(c.height)};
    }
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        // The child is not forced to the frame's size: a smaller one is placed by the alignment,
        // and a larger one overflows.
        const gfx::Size c = child().sizeThatFits(ProposedSize(width_.value_or(frame.width()), height_.value_or(frame.height())), e);
        child().render(pass, gfx::Rect(alignedOrigin(c, frame, alignment_), c), e);
    }
    std::optional<double> firstBaseline(gfx::Size s, const Environment& e) const override {
        return baseline(s, e, false);
    }
    std::optional<double> lastBaseline(gfx::Size s, const Environment& e) const override {
        return baseline(s, e, true);
    }

private:
    ProposedSize childProposal(const ProposedSize& p) const {
        return {width_ ? width_ : p.width, height_ ? height_ : p.height};
    }
    // Shifts the child's baseline by the height at which the alignment puts it. A child 20 high
    // centred in a frame 50 high starts at 15, so its baseline at 14 is reported as 29. A child
    // without a baseline gives the frame none.
    std::optional<double> baseline(gfx::Size s, const Environment& e, bool last) const {
        const gfx::Size c = child().sizeThatFits(ProposedSize(s), e);
        const gfx::Point o = alignedOrigin(c, gfx::Rect({0, 0}, s), alignment_);
        auto b = last ? child().lastBaseline(c, e) : child().firstBaseline(c, e);
        if (!b) return std::nullopt;
        return o.y + *b;
    }
    std::optional<double> width_, height_;
    Alignment alignment_;
};

// An empty value stays empty. The lower limit is applied last and so wins over a conflicting upper
// one: 50 with limits 80 and 60 becomes 60, then 80.
std::optional<double> clampOpt(std::optional<double> v, std::optional<double> lo, std::optional<double> hi) {
    if (!v) return v;
    double x = *v;
    if (hi) x = std::min(x, *hi);
    if (lo) x = std::max(x, *lo);
    return x;
}

// Works in two steps: the limits first shape what the child is offered, then the child's answer
// fills in for missing limits when the frame's own size is resolved.
class FlexFrameNode : public ModifierNode {
public:
    FlexFrameNode(View child, FrameLimits limits) : ModifierNode(std::move(child)), l_(limits) {}
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        const ProposedSize cp = childProposal(p);
        const gfx::Size c = child().sizeThatFits(cp, e);
        return {resolve(p.width, c.width, l_.minWidth, l_.idealWidth, l_.maxWidth),
                resolve(p.height, c.height, l_.minHeight, l_.idealHeight, l_.maxHeight)};
    }
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        const gfx::Size c = child().sizeThatFits(childProposal(ProposedSize(frame.size)), e);
        child().render(pass, gfx::Rect(alignedOrigin(c, frame, l_.alignment), c), e);
    }
    std::optional<double> firstBaseline(gfx::Size s, const Environment& e) const override { return baseline(s, e, false); }
    std::optional<double> lastBaseline(gfx::Size s, const Environment& e) const override { return baseline(s, e, true); }

private:
    // Where the parent proposes nothing, the child is offered the ideal size as given, without
    // clamping, or nothing if there is no ideal. Otherwise it gets the proposal held within the
    // limits.
    ProposedSize childProposal(const ProposedSize& p) const {
        ProposedSize cp;
        cp.width = p.width ? clampOpt(p.width, l_.minWidth, l_.maxWidth) : l_.idealWidth;
        cp.height = p.height ? clampOpt(p.height, l_.minHeight, l_.maxHeight) : l_.idealHeight;
        return cp;
    }
    // Resolves one dimension, with the child's size standing in for a missing limit. With just a
    // maximum of infinity and a child of 80, the range is 80 to infinity: a proposal of 300 gives
    // 300, and 50 gives 80. With just a minimum of 100 and the same child, both ends become 100.
    static double resolve(std::optional<double> proposed, double child, std::optional<double> mn,
                          std::optional<double> ideal, std::optional<double> mx) {
        // Without a minimum or maximum the frame follows its child; the ideal counts only when
        // nothing was proposed.
        if (!mn && !mx) return ideal && !proposed ? *ideal : child;
        double lo = mn.value_or(child);
        double hi = mx.value_or(child);
        // A lone maximum smaller than the child still has to hold: with maximum 60 and child 80,
        // the lower end drops to 60 and the frame is 60.
        if (!mn) lo = std::min(lo, hi);
        if (!mx) hi = std::max(hi, lo);
        // std::clamp is undefined when its upper bound is below its lower one. If the caller gives
        // a maximum below the minimum, the minimum wins.
        hi = std::max(hi, lo);
        if (!proposed) {
            const double v = ideal.value_or(child);
            return std::clamp(v, lo, hi);
        }
        return std::clamp(*proposed, lo, hi);
    }
    std::optional<double> baseline(gfx::Size s, const Environment& e, bool last) const {
        const gfx::Size c = child().sizeThatFits(childProposal(ProposedSize(s)), e);
        const gfx::Point o = alignedOrigin(c, gfx::Rect({0, 0}, s), l_.alignment);
        auto b = last ? child().lastBaseline(c, e) : child().firstBaseline(c, e);
        if (!b) return std::nullopt;
        return o.y + *b;
    }
    FrameLimits l_;
};

class PaddingNode : public ModifierNode {
public:
    PaddingNode(View child, EdgeInsets insets) : ModifierNode(std::move(child)), i_(insets) {}
    // The child is offered what is left inside the insets, and they are added back to its answer.
    // The result can exceed the proposal: with 16 on both sides and 20 proposed, the child is
    // offered 0, yet the padded width is at least 32 for any non-negative child width.
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        const gfx::Size c = child().sizeThatFits(inner(p), e);
        return {c.width + i_.leading + i_.trailing, c.height + i_.top + i_.bottom};
    }
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        const gfx::Rect r(frame.minX() + i_.leading, frame.minY() + i_.top,
                          std::max(0.0, frame.width() - i_.leading - i_.trailing),
                          std::max(0.0, frame.height() - i_.top - i_.bottom));
        child().render(pass, r, e);
    }
    std::optional<double> firstBaseline(gfx::Size s, const Environment& e) const override {
        auto b = child().firstBaseline(innerSize(s), e);
        // Baselines count from the top edge, so the top inset alone shifts them, for the last
        // baseline too.
        return b ? std::optional<double>(*b + i_.top) : std::nullopt;
    }
    std::optional<double> lastBaseline(gfx::Size s, const Environment& e) const override {
        auto b = child().lastBaseline(innerSize(s), e);
        return b ? std::optional<double>(*b + i_.top) : std::nullopt;
    }

private:
    // An unspecified dimension stays unspecified, so the child can still report its ideal size;
    // the others stop at zero rather than going negative.
    ProposedSize inner(const ProposedSize& p) const {
        ProposedSize r;
        if (p.width) r.width = std::max(0.0, *p.width - i_.leading - i_.trailing);
        if (p.height) r.height = std::max(0.0, *p.height - i_.top - i_.bottom);
        return r;
    }
    gfx::Size innerSize(gfx::Size s) const {
        return {std::max(0.0, s.width - i_.leading - i_.trailing), std::max(0.0, s.height - i_.top - i_.bottom)};
    }
    EdgeInsets i_;
};

class PositionNode : public ModifierNode {
public:
    PositionNode(View child, gfx::Point p) : ModifierNode(std::move(child)), p_(p) {}
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        // The child's size matters only for a dimension that was not proposed.
        if (p.width && p.height) return {*p.width, *p.height};
        const gfx::Size c = child().sizeThatFits(p, e);
        return p.replacingUnspecified(c);
    }
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        const gfx::Size c = child().sizeThatFits(ProposedSize(frame.size), e);
        // Half the child's size is subtracted because the point names its centre: a 40 by 20 child
        // at (50, 30) gets its origin at (30, 20) within the frame.
        child().render(pass, gfx::Rect(frame.minX() + p_.x - c.width / 2, frame.minY() + p_.y - c.height / 2, c.width, c.height), e);
    }
    // No baseline is offered, since the child's place is independent of the space this view takes
    // in the layout.
    std::optional<double> firstBaseline(gfx::Size, const Environment&) const override { return std::nullopt; }
    std::optional<double> lastBaseline(gfx::Size, const Environment&) const override { return std::nullopt; }

private:
    gfx::Point p_;
};

// Size and baselines are inherited unchanged, so neighbours are laid out as if the child had not
// moved. Links below receive the shifted frame, so their regions move with the drawing.
class OffsetNode : public ModifierNode {
public:
    OffsetNode(View child, double x, double y) : ModifierNode(std::move(child)), x_(x), y_(y) {}
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        child().render(pass, frame.offsetBy(x_, y_), e);
    }

private:
    double x_, y_;
};

class AspectRatioNode : public ModifierNode {
public:
    AspectRatioNode(View child, std::optional<double> ratio, ContentMode mode)
        : ModifierNode(std::move(child)), ratio_(ratio), mode_(mode) {}
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        // The target is a proposal, not a result: a child that ignores proposals keeps its own
        // size and ratio.
        return child().sizeThatFits(ProposedSize(target(p, e)), e);
    }
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        const gfx::Size c = child().sizeThatFits(ProposedSize(target(ProposedSize(frame.size), e)), e);
        child().render(pass, gfx::Rect(alignedOrigin(c, frame, Alignment::center), c), e);
    }

private:
    // Finds the size to propose to the child. For ratio 2 in a space of 100 by 100 the candidates
    // are 100 by 50 (full width) and 200 by 100 (full height); fit takes the first, fill the
    // second.
    gfx::Size target(const ProposedSize& p, const Environment& e) const {
        double ratio = 1;
        if (ratio_) {
            ratio = *ratio_;
        } else {
            const gfx::Size ideal = child().sizeThatFits(ProposedSize(), e);
            // An ideal size without width or height yields no ratio; returning here avoids
            // dividing by zero.
            if (ideal.width <= 0 || ideal.height <= 0) return p.replacingUnspecified(ideal);
            ratio = ideal.width / ideal.height;
        }
        // The finiteness test also catches NaN, which the comparison with zero lets through.
        if (ratio <= 0 || !std::isfinite(ratio)) return p.replacingUnspecified({0, 0});
        // With nothing proposed, the ideal width is kept and the height follows from it: an ideal
        // width of 120 with ratio 1.5 gives 120 by 80.
        if (!p.width && !p.height) {
            const gfx::Size ideal = child().sizeThatFits(ProposedSize(), e);
            return {ideal.width, ideal.width / ratio};
        }
        // A missing dimension counts as unlimited, so the other one alone decides, and fit and
        // fill then agree.
        const double w = p.width.value_or(infinity);
        const double h = p.height.value_or(infinity);
        if (std::isinf(w) && std::isinf(h)) return {w, h};
        // The two candidates: full width, or full height.
        const double byWidthH = w / ratio;
        const double byHeightW = h * ratio;
        const bool fitByWidth = byWidthH <= h;
        if (mode_ == ContentMode::fit) {
            if (!p.height || std::isinf(h)) return {w, byWidthH};
            if (!p.width || std::isinf(w)) return {byHeightW, h};
            return fitByWidth ? gfx::Size{w, byWidthH} : gfx::Size{byHeightW, h};
        }
        if (!p.height || std::isinf(h)) return {w, byWidthH};
        if (!p.width || std::isinf(w)) return {byHeightW, h};
        return fitByWidth ? gfx::Size{byHeightW, h} : gfx::Size{w, byWidthH};
    }
    std::optional<double> ratio_;
    ContentMode mode_;
};

// Layout and baselines come from the child alone, so a large background or overlay cannot grow the
// view; it just spills over the frame.
class LayerNode : public ModifierNode {
public:
    enum class Kind { background, overlay };
    LayerNode(View child, View layer, Alignment a, Kind kind)
        : ModifierNode(std::move(child)), layer_(std::move(layer)), alignment_(a), kind_(kind) {}
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        if (kind_ == Kind::overlay) child().render(pass, frame, e);
        renderAligned(layer_, pass, frame, alignment_, e);
        if (kind_ == Kind::background) child().render(pass, frame, e);
    }

private:
    View layer_;
    Alignment alignment_;
    Kind kind_;
};

class MaskNode : public ModifierNode {
public:
    MaskNode(View child, View mask, Alignment a) : ModifierNode(std::move(child)), mask_(std::move(mask)), alignment_(a) {}
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        // The child is drawn into a group of its own so that the mask cuts this child and not what
        // was drawn behind it.
        renderGroup(pass, frame, e, [](gfx::Context&) {}, [&](gfx::Context& ctx) {
            child().render(pass, frame, e);
            ctx.saveGState();
            // destinationIn keeps what is already in the group in proportion to the alpha drawn
            // over it. The blend mode is set before the inner layer begins, so the finished mask
            // applies as one image; applied shape by shape, two separate shapes would leave just
            // their overlap.
            ctx.setBlendMode(gfx::BlendMode::destinationIn);
            ctx.beginTransparencyLayer();
            // Inside the layer the parts of the mask have to combine normally with one another.
            ctx.setBlendMode(gfx::BlendMode::normal);
            // The mask draws whatever group this pass draws: it is all alpha.
            RenderPass maskPass(&ctx);
            renderAligned(mask_, maskPass, frame, alignment_, e);
            ctx.endTransparencyLayer();
            ctx.restoreGState();
        });
    }

private:
    View mask_;
    Alignment alignment_;
};

class ClipNode : public ModifierNode {
public:
    ClipNode(View child, Shape shape, FillStyle style) : ModifierNode(std::move(child)), shape_(std::move(shape)), style_(style) {}
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        // The clip is kept in the pass as well as in the context, because link regions are cut by
        // it even when nothing is drawn. It is a rectangle in translated coordinates, so a rounded
        // shape trims links to its frame and not to its curve. It is put back afterwards so that
        // siblings are unaffected.
        const gfx::Rect savedClip = pass.clip;
        pass.clip = pass.clip.intersection(frame.offsetBy(pass.translation.x, pass.translation.y));
        if (gfx::Context* ctx = pass.context()) {
            ctx->saveGState();
            gfx::Path p = shape_.path(frame, &e);
            // The fill rule belongs to the path, so it has to be set before the path becomes the
            // clip.
            p.usesEvenOddFillRule = style_.eoFill;
            ctx->clipToPath(p);
            child().render(pass, frame, e);
            ctx->restoreGState();
        } else {
            child().render(pass, frame, e);
        }
        pass.clip = savedClip;
    }

private:
    Shape shape_;
    FillStyle style_;
};

class OpacityNode : public ModifierNode {
public:
    OpacityNode(View child, double opacity) : ModifierNode(std::move(child)), opacity_(opacity) {}
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        // Fades the group as a whole. At opacity 0 the child is still rendered, so the links
        // inside it are still recorded.
        renderGroup(
            pass, frame, e, [&](gfx::Context& ctx) { ctx.setAlpha(std::clamp(opacity_, 0.0, 1.0)); },
            [&](gfx::Context& ctx) {
                // Without this reset the alpha could count twice: content at 0.5 in a group at 0.5
                // would end up at 0.25.
                ctx.setAlpha(1);
                child().render(pass, frame, e);
            });
    }

private:
    double opacity_;
};

class ShadowNode : public ModifierNode {
public:
    ShadowNode(View child, Color color, double radius, double x, double y)
        : ModifierNode(std::move(child)), color_(std::move(color)), radius_(radius), x_(x), y_(y) {}
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        // The group casts one shadow from its combined outline. The colour is resolved at drawing
        // time against the environment at this point, and a radius of 4 is passed on as 8.
        renderGroup(
            pass, frame, e, [&](gfx::Context& ctx) { ctx.setShadow({x_, y_}, radius_ * 2, resolveColor(color_, e)); },
            [&](gfx::Context& ctx) {
                // Turned off inside the layer, or the pieces of the child would also cast shadows
                // on one another.
                ctx.setShadow({0, 0}, 0, gfx::Color::clear());
                child().render(pass, frame, e);
            });
    }

private:
    Color color_;
    double radius_, x_, y_;
};

class LinkNode : public ModifierNode {
public:
    LinkNode(View child, std::string url) : ModifierNode(std::move(child)), url_(std::move(url)) {}
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        // The frame is translated first because pass.clip is held in the same translated space; a
        // link fully outside the clip gets an empty intersection.
        const gfx::Rect region = frame.offsetBy(pass.translation.x, pass.translation.y).intersection(pass.clip);
        if (pass.group != RenderPass::Group::accent) {
            // The third value is the nesting depth, read before this link is pushed: an outermost
            // link gets 1, a link inside it 2. Outer links come before inner ones in the list.
            pass.links.push_back({region, url_, pass.linkStack.size() + 1});
        }
        // The stack is kept up in the accent group too, although no link is recorded there. The
        // push and pop must stay paired around the child, or later siblings would seem to lie
        // inside this link.
        pass.linkStack.push_back(url_);
        child().render(pass, frame, e);
        pass.linkStack.pop_back();
    }

private:
    std::string url_;
};

class WidgetURLNode : public ModifierNode {
public:
    WidgetURLNode(View child, std::string url) : ModifierNode(std::move(child)), url_(std::move(url)) {}
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        // Set before the child renders and only while empty, so the outermost URL wins, unlike
        // environment values, where the innermost does. Between siblings, the one rendered first
        // wins.
        if (!pass.widgetURL) pass.widgetURL = url_;
        child().render(pass, frame, e);
    }

private:
    std::string url_;
};

class ContainerBackgroundNode : public ModifierNode {
public:
    ContainerBackgroundNode(View child, View background, Alignment a)
        : ModifierNode(std::move(child)), background_(std::move(background)), alignment_(a) {}
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        // The first one reached wins, and its view and alignment are stored together so they
        // cannot come from different nodes. The environment at this point is not stored with them.
        if (!pass.containerBackground) {
            pass.containerBackground = background_;
            pass.containerBackgroundAlignment = alignment_;
        }
        child().render(pass, frame, e);
    }

private:
    View background_;
    Alignment alignment_;
};

View wrap(std::shared_ptr<const Node> node) { return View(std::move(node)); }

}  // namespace view

View EnvironmentReader(std::function<View(const Environment&)> content) {
    return View(std::make_shared<view::ReaderNode>(std::move(content)));
}

View::View() : node_(std::make_shared<view::EmptyNode>()) {}
// Keeps the rule that a newly constructed View has a node, which the unchecked dereferences
// elsewhere depend on.
View::View(std::shared_ptr<const Node> node) : node_(node ? std::move(node) : std::make_shared<view::EmptyNode>()) {}
View::View(const Color& color) : View(makeStyleView(color, RenderedItem::Kind::color, "Color")) {}
View::View(const gfx::Color& color) : View(Color(color)) {}
View::View(const LinearGradient& g) : View(makeStyleView(g, RenderedItem::Kind::gradient, "LinearGradient")) {}
View::View(const RadialGradient& g) : View(makeStyleView(g, RenderedItem::Kind::gradient, "RadialGradient")) {}
View::View(const AngularGradient& g) : View(makeStyleView(g, RenderedItem::Kind::gradient, "AngularGradient")) {}
View::View(const Shape& shape) : View(makeForegroundShapeView(shape)) {}

// Asks just the outermost node and does not look through modifiers for an empty view inside.
bool View::isEmpty() const { return node_->isEmptyView(); }

View View::frame(std::optional<double> width, std::optional<double> height, Alignment alignment) const {
    return view::wrap(std::make_shared<view::FixedFrameNode>(*this, width, height, alignment));
}
View View::frame(const FrameLimits& limits) const {
    return view::wrap(std::make_shared<view::FlexFrameNode>(*this, limits));
}
View View::padding(double length) const { return padding(EdgeInsets{length, length, length, length}); }
// Sides not named in the bit set keep the EdgeInsets default, so edgeTop | edgeLeading with 8 sets
// those two alone.
View View::padding(unsigned edges, double length) const {
    EdgeInsets i;
    if (edges & edgeTop) i.top = length;
    if (edges & edgeLeading) i.leading = length;
    if (edges & edgeBottom) i.bottom = length;
    if (edges & edgeTrailing) i.trailing = length;
    return padding(i);
}
View View::padding(const EdgeInsets& insets) const {
    return view::wrap(std::make_shared<view::PaddingNode>(*this, insets));
}
View View::position(double x, double y) const {
    return view::wrap(std::make_shared<view::PositionNode>(*this, gfx::Point{x, y}));
}
View View::offset(double x, double y) const { return view::wrap(std::make_shared<view::OffsetNode>(*this, x, y)); }
View View::aspectRatio(std::optional<double> ratio, ContentMode mode) const {
    return view::wrap(std::make_shared<view::AspectRatioNode>(*this, ratio, mode));
}
View View::background(const View& content, Alignment alignment) const {
    return view::wrap(std::make_shared<view::LayerNode>(*this, content, alignment, view::LayerNode::Kind::background));
}
View View::overlay(const View& content, Alignment alignment) const {
    return view::wrap(std::make_shared<view::LayerNode>(*this, content, alignment, view::LayerNode::Kind::overlay));
}
View View::mask(const View& mask, Alignment alignment) const {
    return view::wrap(std::make_shared<view::MaskNode>(*this, mask, alignment));
}
View View::clipShape(const Shape& shape, FillStyle style) const {
    return view::wrap(std::make_shared<view::ClipNode>(*this, shape, style));
}
// Cuts at the frame this view is given, so it belongs after the frame call whose overflow it
// should hide, for example scaledToFill().frame(60, 60).clipped().
View View::clipped() const { return clipShape(Rectangle()); }
View View::opacity(double opacity) const { return view::wrap(std::make_shared<view::OpacityNode>(*this, opacity)); }
View View::foregroundColor(const Color& color) const { return foregroundStyle(color); }
View View::foregroundStyle(const ShapeStyle& style) const {
    // The style is captured by value because the node keeps the function long after the caller's
    // argument is gone.
    return environment([style](Environment& e) { e.foregroundStyle = style; });
}
View View::shadow(const Color& color, double radius, double x, double y) const {
    return view::wrap(std::make_shared<view::ShadowNode>(*this, color, radius, x, y));
}
View View::font(const Font& font) const { return environment([font](Environment& e) { e.font = font; }); }
View View::kerning(double kerning) const { return environment([kerning](Environment& e) { e.kerning = kerning; }); }
// An empty value is written too: it replaces a limit set further out instead of inheriting it.
View View::lineLimit(std::optional<int> lines) const { return environment([lines](Environment& e) { e.lineLimit = lines; }); }
View View::minimumScaleFactor(double factor) const {
    // Out-of-range factors are pulled in: 0 becomes 0.01 and 2 becomes 1, so text is neither
    // scaled to nothing nor enlarged.
    return environment([factor](Environment& e) { e.minimumScaleFactor = std::clamp(factor, 0.01, 1.0); });
}
View View::multilineTextAlignment(TextAlignment alignment) const {
    return environment([alignment](Environment& e) { e.multilineTextAlignment = alignment; });
}
View View::truncationMode(TruncationMode mode) const {
    return environment([mode](Environment& e) { e.truncationMode = mode; });
}
View View::resizable() const { return imageResizable(*this); }
View View::renderingMode(ImageRenderingMode mode) const { return imageRenderingMode(*this, mode); }
View View::widgetURL(std::string url) const {
    return view::wrap(std::make_shared<view::WidgetURLNode>(*this, std::move(url)));
}
View View::widgetAccentable(bool accentable) const {
    return environment([accentable](Environment& e) { e.isWidgetAccentable = accentable; });
}
// The placement argument is unused, as its enum has a single value.
View View::containerBackground(const View& background, ContainerBackgroundPlacement, Alignment alignment) const {
    return view::wrap(std::make_shared<view::ContainerBackgroundNode>(*this, background, alignment));
}
// The base of the text, style and widget setters here. The function is stored, not run, so
// captures must outlive this call.
View View::environment(std::function<void(Environment&)> change) const {
    return view::wrap(std::make_shared<view::EnvironmentNode>(*this, std::move(change)));
}
View View::colorScheme(ColorScheme scheme) const {
    return environment([scheme](Environment& e) { e.colorScheme = scheme; });
}
View View::widgetFamily(WidgetFamily family) const {
    return environment([family](Environment& e) { e.widgetFamily = family; });
}
View View::widgetRenderingMode(WidgetRenderingMode mode) const {
    return environment([mode](Environment& e) { e.widgetRenderingMode = mode; });
}

// Links live with the modifiers; declared in Views.h.
View Link(std::string url, const View& label) { return View(std::make_shared<view::LinkNode>(label, std::move(url))); }
View EmptyView() { return View(); }

}  // namespace widgets
