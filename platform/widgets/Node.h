#pragma once
// The nodes behind views (framework internals; views are built with Views.h, Shape.h and the
// modifiers of View.h). A node chooses its size for a proposal and draws itself into a frame that
// its parent chose; both may be called many times with different proposals.
#include "platform/gfx/Context.h"
#include "platform/widgets/Environment.h"
#include "platform/widgets/Layout.h"
#include "platform/widgets/Renderer.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace widgets {

// The state of one drawing or hit-testing pass.
class RenderPass {
public:
    // `context` may be null (layout listing and hit-testing only).
    explicit RenderPass(gfx::Context* context) : context_(context) {}
    gfx::Context* context() const { return context_; }

    // Which group draws in this pass: all, the accent group only, or everything else only.
    enum class Group { all, accent, nonAccent };
    Group group = Group::all;
    bool draws(const Environment& environment) const;

    // Links, innermost last.
    std::vector<std::string> linkStack;
    // The clip in canvas points (hit regions are cut by it).
    gfx::Rect clip{-1e9, -1e9, 2e9, 2e9};
    // Offsets applied by offset() modifiers, for the recorded frames.
    gfx::Point translation;

    std::vector<RenderedItem> items;
    struct LinkRegion {
        gfx::Rect frame;
        std::string url;
        std::size_t depth = 0;
    };
    std::vector<LinkRegion> links;
    // The outermost widget URL and container background met.
    std::optional<std::string> widgetURL;
    std::optional<View> containerBackground;
    Alignment containerBackgroundAlignment;

    void record(RenderedItem item, const Environment& environment);

private:
    gfx::Context* context_;
};

class Node {
public:
    virtual ~Node() = default;
    virtual gfx::Size sizeThatFits(const ProposedSize& proposal, const Environment& environment) const = 0;
    virtual void render(RenderPass& pass, const gfx::Rect& frame, const Environment& environment) const = 0;
    // Baselines from the top of a frame of `size`; empty for views without text.
    virtual std::optional<double> firstBaseline(gfx::Size size, const Environment& environment) const;
    virtual std::optional<double> lastBaseline(gfx::Size size, const Environment& environment) const;
    // Spacers take leftover room in stacks.
    virtual bool isSpacer() const { return false; }
    virtual std::optional<double> spacerMinLength() const { return std::nullopt; }
    virtual bool isEmptyView() const { return false; }
};

}  // namespace widgets
