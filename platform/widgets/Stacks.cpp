/*
 * Builds the container views: stacks along an axis, overlays, flexible gaps and content that
 * depends on its size. The factories at the end wrap a node in a `View`; a parent then calls
 * `sizeThatFits` with a proposal and later `render` with the final frame. Nodes keep no layout
 * between the two calls, so `render` and the baseline queries measure the children again from the
 * size they are given. `stackAxis` in the environment tells a spacer which way to grow: 1 in a
 * horizontal stack, 2 in a vertical one, 0 elsewhere.
 */
#include "platform/widgets/Node.h"
#include "platform/widgets/Views.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace widgets {

View makeStyleView(const ShapeStyle& style, RenderedItem::Kind kind, std::string name);

namespace stacks {

// Removes empty views before a container stores its children, keeping the order of the rest.
// Layout counts the gaps from the stored children, so an empty view left in would add a gap of its
// own.
std::vector<View> nonEmpty(std::vector<View> children) {
    std::erase_if(children, [](const View& v) { return v.isEmpty(); });
    return children;
}

class SpacerNode : public Node {
public:
    explicit SpacerNode(std::optional<double> minLength) : minLength_(minLength) {}
    // Fills the proposed length along the stack's axis but never goes below the minimum, and takes
    // no room across it, so a spacer does not thicken its row. With a minimum of 8, proposals of
    // 0, 50 and none give 8, 50 and 8. On axis 0 it grows both ways.
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        const double m = minLength_.value_or(0);
        if (e.stackAxis == 1) return {std::max(m, p.width.value_or(m)), 0};
        if (e.stackAxis == 2) return {0, std::max(m, p.height.value_or(m))};
        return {std::max(m, p.width.value_or(m)), std::max(m, p.height.value_or(m))};
    }
    void render(RenderPass&, const gfx::Rect&, const Environment&) const override {}
    bool isSpacer() const override { return true; }
    std::optional<double> spacerMinLength() const override { return minLength_; }

private:
    std::optional<double> minLength_;
};

// A horizontal (axis 1) or vertical (axis 2) stack.
class StackNode : public Node {
public:
    StackNode(int axis, HorizontalAlignment h, VerticalAlignment v, std::optional<double> spacing, std::vector<View> children)
        : axis_(axis), h_(h), v_(v), spacing_(spacing), children_(nonEmpty(std::move(children))) {}

    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        return layout(p, stackEnv(e)).size;
    }

    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        const Environment se = stackEnv(e);
        // Lays out again for the final frame, which may differ from the size reported earlier.
        // Child frames are relative to the stack, hence the offset below. Children keep `se`,
        // because they must be measured and drawn under the same axis.
        const Layout l = layout(ProposedSize(frame.size), se);
        for (std::size_t i = 0; i < children_.size(); ++i) {
            gfx::Rect r = l.frames[i];
            children_[i].node()->render(pass, r.offsetBy(frame.minX(), frame.minY()), se);
        }
    }

    std::optional<double> firstBaseline(gfx::Size s, const Environment& e) const override { return baseline(s, e, false); }
    std::optional<double> lastBaseline(gfx::Size s, const Environment& e) const override { return baseline(s, e, true); }

private:
    struct Layout {
        gfx::Size size;
        std::vector<gfx::Rect> frames;  // relative to the stack's origin
    };

    // Copies the environment with this stack's axis. Every measuring, drawing or baseline call on
    // a child needs this copy, otherwise a spacer would follow the axis of an outer container.
    Environment stackEnv(const Environment& e) const {
        Environment se = e;
        se.stackAxis = axis_;
        return se;
    }
    // `main` is the length along the axis and `cross` the one across it; with `proposal` they let
    // a single algorithm serve both directions.
    double main(gfx::Size s) const { return axis_ == 1 ? s.width : s.height; }
    double cross(gfx::Size s) const { return axis_ == 1 ? s.height : s.width; }
    ProposedSize proposal(std::optional<double> m, std::optional<double> c) const {
        return axis_ == 1 ? ProposedSize(m, c) : ProposedSize(c, m);
    }

    // Works in three steps: choose each child's size along the axis, find the cross size from the
    // results, then place the children one after another. The resulting size is what the children
    // took, so it can be smaller than the proposal, or larger when they refuse to shrink.
    Layout layout(const ProposedSize& p, const Environment& e) const {
        Layout l;
        const std::size_t n = children_.size();
        l.frames.resize(n);
        // Must come before `n - 1` below, which is unsigned and would wrap round for an empty
        // stack.
        if (n == 0) return l;
        const std::optional<double> pm = axis_ == 1 ? p.width : p.height;
        const std::optional<double> pc = axis_ == 1 ? p.height : p.width;
        const double spacing = spacing_.value_or(defaultStackSpacing);
        const double totalSpacing = spacing * static_cast<double>(n - 1);

        std::vector<gfx::Size> sizes(n);
        // Without a length to divide, each child is asked for its own preferred size and a spacer
        // falls back to its minimum.
        if (!pm) {
            for (std::size_t i = 0; i < n; ++i) sizes[i] = children_[i].node()->sizeThatFits(proposal(std::nullopt, pc), e);
        } else {
            // Least flexible first: each takes its share of what is left.
            std::vector<double> flexibility(n);
            // Flexibility is the difference between a child's length when offered nothing and when
            // offered unlimited room. With the final proposal this makes at least three
            // measurements per child, so the cost multiplies in nested stacks.
            for (std::size_t i = 0; i < n; ++i) {
                const Node& c = *children_[i].node();
                const double lo = main(c.sizeThatFits(proposal(0.0, pc), e));
                const double hi = main(c.sizeThatFits(proposal(infinity, pc), e));
                flexibility[i] = hi - lo;
            }
            std::vector<std::size_t> order(n);
            std::iota(order.begin(), order.end(), 0);
            // Rigid children go first so that what they leave unused passes to the flexible ones.
            // Spacers go last whatever their flexibility, since the reserve is handed back at the
            // first spacer. The stable sort lets equal children keep their order.
            std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
                const bool sa = children_[a].node()->isSpacer(), sb = children_[b].node()->isSpacer();
                if (sa != sb) return !sa;
                return flexibility[a] < flexibility[b];
            });
            // Spacers keep their minimum length aside and share only what the others leave, so
            // texts beside a spacer are not squeezed to a third of the row.
            std::size_t spacersLeft = 0;
            double reserved = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const Node& c = *children_[i].node();
                if (!c.isSpacer()) continue;
                ++spacersLeft;
                reserved += main(c.sizeThatFits(proposal(0.0, pc), e));
            }
            std::size_t othersLeft = n - spacersLeft;
            // For example, 300 points with spacing 8, two texts and a spacer of minimum 20 leave
            // 300 - 16 - 20 = 264. The first text is offered 132 and takes 50, the second is
            // offered 214 and takes 100, and the spacer gets 114 + 20 = 134, which fills the row.
            double remaining = std::max(0.0, *pm - totalSpacing - reserved);
            for (std::size_t idx : order) {
                const bool spacer = children_[idx].node()->isSpacer();
                // The first spacer returns the whole reserve to the pool. Clearing it keeps later
                // spacers from adding it again.
                if (spacer && reserved > 0) {
                    remaining += reserved;
                    reserved = 0;
                }
                // A reference, so the decrement below updates the right group's count. Each child
                // is offered an equal part of what is left for its group, and the last one is
                // offered all of it.
                std::size_t& left = spacer ? spacersLeft : othersLeft;
                const double share = left > 0 ? remaining / static_cast<double>(left) : 0;
                // `remaining` turns negative when a child takes more than its share, so later
                // proposals are held at zero.
                sizes[idx] = children_[idx].node()->sizeThatFits(proposal(std::max(0.0, share), pc), e);
                remaining -= main(sizes[idx]);
                --left;
            }
        }

        double crossSize = 0;
        for (const auto& s : sizes) crossSize = std::max(crossSize, cross(s));

        // Baseline alignment of a horizontal stack.
        const bool byBaseline = axis_ == 1 && (v_ == VerticalAlignment::firstTextBaseline || v_ == VerticalAlignment::lastTextBaseline);
        std::vector<double> baselines(n, 0);
        double above = 0, below = 0;
        if (byBaseline) {
            for (std::size_t i = 0; i < n; ++i) {
                const Node& c = *children_[i].node();
                auto b = v_ == VerticalAlignment::firstTextBaseline ? c.firstBaseline(sizes[i], e) : c.lastBaseline(sizes[i], e);
                // A child without a baseline stands on the line with its bottom edge. A text 20
                // high with its baseline at 15, beside an image 30 high without one, gives `above`
                // 30, `below` 5 and a cross size of 35; the text is then placed at y 15.
                baselines[i] = b.value_or(sizes[i].height);
                above = std::max(above, baselines[i]);
                below = std::max(below, sizes[i].height - baselines[i]);
            }
            crossSize = above + below;
        }

        double position = 0;
        for (std::size_t i = 0; i < n; ++i) {
            const gfx::Size s = sizes[i];
            double c = 0;
            if (byBaseline) {
                c = above - baselines[i];
            } else if (axis_ == 1) {
                c = v_ == VerticalAlignment::top ? 0 : v_ == VerticalAlignment::bottom ? crossSize - s.height : (crossSize - s.height) / 2;
            } else {
                c = h_ == HorizontalAlignment::leading ? 0 : h_ == HorizontalAlignment::trailing ? crossSize - s.width : (crossSize - s.width) / 2;
            }
            l.frames[i] = axis_ == 1 ? gfx::Rect(position, c, s.width, s.height) : gfx::Rect(c, position, s.width, s.height);
            // Spacing goes between children only, so after the loop `position` is the full length
            // of the stack.
            position += main(s) + (i + 1 < n ? spacing : 0);
        }
        l.size = axis_ == 1 ? gfx::Size{position, crossSize} : gfx::Size{crossSize, position};
        return l;
    }

    // Finds the baseline by laying the stack out at size `s` and moving each child's own baseline
    // by the child's position. Children without one are skipped, and the result is empty if none
    // has any.
    std::optional<double> baseline(gfx::Size s, const Environment& e, bool last) const {
        const Environment se = stackEnv(e);
        const Layout l = layout(ProposedSize(s), se);
        std::optional<double> result;
        for (std::size_t i = 0; i < children_.size(); ++i) {
            const Node& c = *children_[i].node();
            auto b = last ? c.lastBaseline(l.frames[i].size, se) : c.firstBaseline(l.frames[i].size, se);
            if (!b) continue;
            const double y = l.frames[i].minY() + *b;
            // The highest baseline counts as the first and the lowest as the last. For the first
            // baseline of a vertical stack, the first child that has one settles it, so the loop
            // stops there.
            if (!result || (last ? y > *result : y < *result)) result = y;
            if (!last && axis_ == 2) break;
        }
        return result;
    }

    int axis_;
    HorizontalAlignment h_;
    VerticalAlignment v_;
    std::optional<double> spacing_;
    std::vector<View> children_;
};

// Lays its children over each other. Each is offered the full proposal, the largest width and
// height make the size, and later children are drawn after earlier ones.
class ZStackNode : public Node {
public:
    ZStackNode(Alignment a, std::vector<View> children) : a_(a), children_(nonEmpty(std::move(children))) {}
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment& e) const override {
        gfx::Size size;
        for (const auto& c : children_) {
            const gfx::Size s = c.node()->sizeThatFits(p, inner(e));
            size.width = std::max(size.width, s.width);
            size.height = std::max(size.height, s.height);
        }
        return size;
    }
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        for (const auto& c : children_) {
            const gfx::Size s = c.node()->sizeThatFits(ProposedSize(frame.size), inner(e));
            c.node()->render(pass, gfx::Rect(alignedOrigin(s, frame, a_), s), inner(e));
        }
    }
    std::optional<double> firstBaseline(gfx::Size s, const Environment& e) const override { return baseline(s, e, false); }
    std::optional<double> lastBaseline(gfx::Size s, const Environment& e) const override { return baseline(s, e, true); }

private:
    // Resets the axis so that a spacer in an overlay inside a stack grows both ways instead of
    // following the outer stack.
    static Environment inner(const Environment& e) {
        Environment i = e;
        i.stackAxis = 0;
        return i;
    }
    // The first child in order that has a baseline decides, for the last baseline too. Its value
    // is moved by the child's aligned position within `size`.
    std::optional<double> baseline(gfx::Size size, const Environment& e, bool last) const {
        for (const auto& c : children_) {
            const gfx::Size s = c.node()->sizeThatFits(ProposedSize(size), inner(e));
            auto b = last ? c.node()->lastBaseline(s, inner(e)) : c.node()->firstBaseline(s, inner(e));
            if (b) return alignedOrigin(s, gfx::Rect({0, 0}, size), a_).y + *b;
        }
        return std::nullopt;
    }
    Alignment a_;
    std::vector<View> children_;
};

// Takes all the space it is offered, with 10 points for an unspecified side, whatever its content
// needs. The content is built anew on each `render`, when the real size is known, and sits at the
// frame's origin, not centred.
class GeometryReaderNode : public Node {
public:
    explicit GeometryReaderNode(std::function<View(const GeometryProxy&)> content) : content_(std::move(content)) {}
    gfx::Size sizeThatFits(const ProposedSize& p, const Environment&) const override {
        return p.replacingUnspecified({10, 10});
    }
    void render(RenderPass& pass, const gfx::Rect& frame, const Environment& e) const override {
        Environment inner = e;
        inner.stackAxis = 0;
        const View content = content_(GeometryProxy{frame.size});
        const gfx::Size s = content.node()->sizeThatFits(ProposedSize(frame.size), inner);
        content.node()->render(pass, gfx::Rect(frame.origin, s), inner);
    }

private:
    std::function<View(const GeometryProxy&)> content_;
};

}  // namespace stacks

View VStack(std::vector<View> children) {
    return VStack(HorizontalAlignment::center, std::nullopt, std::move(children));
}
View VStack(HorizontalAlignment alignment, std::optional<double> spacing, std::vector<View> children) {
    // The vertical alignment is a filler: a stack on axis 2 reads only the horizontal one.
    // `HStack` does the reverse.
    return View(
        std::make_shared<stacks::StackNode>(2, alignment, VerticalAlignment::center, spacing, std::move(children)));
}
View HStack(std::vector<View> children) {
    return HStack(VerticalAlignment::center, std::nullopt, std::move(children));
}
View HStack(VerticalAlignment alignment, std::optional<double> spacing, std::vector<View> children) {
    return View(
        std::make_shared<stacks::StackNode>(1, HorizontalAlignment::center, alignment, spacing, std::move(children)));
}
View ZStack(std::vector<View> children) { return ZStack(Alignment::center, std::move(children)); }
View ZStack(Alignment alignment, std::vector<View> children) {
    return View(std::make_shared<stacks::ZStackNode>(alignment, std::move(children)));
}
// The same node as a centred `ZStack`: several children overlap, and an enclosing stack counts the
// group as one child.
View Group(std::vector<View> children) { return ZStack(Alignment::center, std::move(children)); }
View Spacer(std::optional<double> minLength) { return View(std::make_shared<stacks::SpacerNode>(minLength)); }
View GeometryReader(std::function<View(const GeometryProxy&)> content) {
    return View(std::make_shared<stacks::GeometryReaderNode>(std::move(content)));
}
View AccessoryWidgetBackground() {
    return makeStyleView(Color::white().opacity(0.2), RenderedItem::Kind::color, "AccessoryWidgetBackground");
}

}  // namespace widgets
