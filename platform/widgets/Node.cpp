/*
 * Decides whether a node may paint in the current pass and collects the list of drawn leaves;
 * baselines stay empty unless a node overrides them.
 */
#include "platform/widgets/Node.h"

namespace widgets {

bool RenderPass::draws(const Environment& environment) const {
    switch (group) {
        case Group::all: return true;
        case Group::accent: return environment.isWidgetAccentable;
        case Group::nonAccent: return !environment.isWidgetAccentable;
    }
    return true;
}

void RenderPass::record(RenderedItem item, const Environment& environment) {
    if (group != Group::all && group != Group::nonAccent) return;  // listed once
    item.frame = item.frame.offsetBy(translation.x, translation.y);
    item.accentable = environment.isWidgetAccentable;
    // The back of the stack is taken, so with nested links the item gets the innermost one.
    if (!linkStack.empty()) item.link = linkStack.back();
    items.push_back(std::move(item));
}

std::optional<double> Node::firstBaseline(gfx::Size, const Environment&) const { return std::nullopt; }
std::optional<double> Node::lastBaseline(gfx::Size, const Environment&) const { return std::nullopt; }

}  // namespace widgets
