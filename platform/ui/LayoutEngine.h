// The constraint resolver. A view's layout pass calls layout() to place, by the active
// constraints, the views of its subtree that take part in constraint layout.
//
// What takes part: the active constraints held in the subtree, and those held by its ancestors
// that name a view inside it. The container, views outside the subtree and views whose
// translatesAutoresizingMaskIntoConstraints is true keep their frames (their edges are
// constants); the other views named, and the guides added to views of the subtree, are placed.
// Safe-area and layout-margin guides follow their view. A placed view with an intrinsic content
// size gets optional constraints from its content hugging (≤, default 250) and compression
// resistance (≥, default 750) priorities; whatever nothing decides stays where it is.
//
// The relations of both axes are solved together (a width may follow a height): the required
// equalities are solved for one variable each and substituted, then a small simplex takes the
// required inequalities and the optional relations by descending priority, each level bringing
// its total violation as low as the levels above allow without undoing them. A required
// constraint that cannot hold with those activated before it is logged once and left out of the
// layout; it stays active.
#pragma once

#include <memory>
#include <vector>

namespace ui {

class LayoutConstraint;
class View;

class LayoutEngine {
public:
    // Places the constraint-laid-out views of `container`'s subtree (the container's own frame
    // stays; its constraints against its superview are its superview's business).
    static void layout(View& container);

    // Whether the items of `constraint` have a common ancestor; the ancestor, or nullptr.
    static std::shared_ptr<View> commonAncestor(const LayoutConstraint& constraint);

private:
    class Pass;
};

}  // namespace ui
