#include "platform/ui/LayoutEngine.h"

#include "platform/foundation/CFormat.h"
#include "platform/foundation/Log.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/layers/Layer.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace ui {

namespace layout_engine {

// ---- The linear system -----------------------------------------------------------------------
// Free variables, hard relations (kept in order while they can hold together; a relation that
// cannot hold with those before it is left out) and soft relations by priority, minimised level
// by level: each level's total violation is brought as low as the levels above allow, and the
// columns that would worsen a level are then frozen, so no later level can undo it. Dense
// two-phase simplex; the systems of a screen are a few hundred columns at most.

enum class Relation { lessOrEqual, equal, greaterOrEqual };

struct Term {
    int variable;
    double coefficient;
};

// Σ coefficient × variable + constant.
struct Expression {
    std::vector<Term> terms;
    double constant = 0;

    void add(int variable, double coefficient) {
        if (coefficient == 0) return;
        for (auto& term : terms) {
            if (term.variable == variable) {
                term.coefficient += coefficient;
                return;
            }
        }
        terms.push_back({variable, coefficient});
    }
    void add(const Expression& other, double factor) {
        for (const auto& term : other.terms) add(term.variable, term.coefficient * factor);
        constant += other.constant * factor;
    }
};

class LinearSystem {
public:
    int addVariable() { return variables_++; }

    // expression (relation) 0, always held when it can be. Returns its index among the hard ones.
    int addRequired(Expression expression, Relation relation) {
        rows_.push_back({std::move(expression), relation, true, 0});
        return requiredCount_++;
    }
    // expression (relation) 0, held as far as the priority allows (higher first).
    void addOptional(Expression expression, Relation relation, double priority) {
        rows_.push_back({std::move(expression), relation, false, priority});
    }

    // Solves. Returns the indices of the hard relations left out because they conflict.
    std::vector<int> solve() {
        std::vector<int> dropped;
        std::vector<bool> keep(rows_.size(), true);
        if (!feasible(keep)) {
            // Take the hard relations one by one, in order, leaving out each that cannot hold with
            // those already taken.
            int hardIndex = 0;
            for (std::size_t i = 0; i < rows_.size(); ++i) {
                if (!rows_[i].required) continue;
                keep[i] = false;
            }
            for (std::size_t i = 0; i < rows_.size(); ++i) {
                if (!rows_[i].required) continue;
                keep[i] = true;
                if (!feasible(keep)) {
                    keep[i] = false;
                    dropped.push_back(hardIndex);
                }
                ++hardIndex;
            }
        }
        build(keep);
        phaseOne();
        optimiseLevels();
        values_.assign(static_cast<std::size_t>(variables_), 0.0);
        for (std::size_t r = 0; r < tableau_.size(); ++r) {
            if (!rowAlive_[r]) continue;
            int column = basis_[r];
            int owner = columnVariable_[static_cast<std::size_t>(column)];
            if (owner < 0) continue;
            double sign = columnSign_[static_cast<std::size_t>(column)];
            values_[static_cast<std::size_t>(owner)] += sign * tableau_[r].back();
        }
        // The variables solved for by the equalities, the last first.
        for (auto it = eliminations_.rbegin(); it != eliminations_.rend(); ++it) {
            double value = it->second.constant;
            for (const auto& term : it->second.terms) value += term.coefficient * values_[static_cast<std::size_t>(term.variable)];
            values_[static_cast<std::size_t>(it->first)] = value;
        }
        return dropped;
    }

    double value(int variable) const { return values_[static_cast<std::size_t>(variable)]; }

private:
    struct Row {
        Expression expression;
        Relation relation;
        bool required;
        double priority;
    };

    static constexpr double kEpsilon = 1e-9;

    // The expression with the solved-for variables replaced, in the order they were solved for.
    Expression substituted(const Expression& expression) const {
        Expression e = expression;
        for (const auto& [variable, replacement] : eliminations_) {
            auto it = std::find_if(e.terms.begin(), e.terms.end(), [&](const Term& t) { return t.variable == variable; });
            if (it == e.terms.end()) continue;
            const double coefficient = it->coefficient;
            e.terms.erase(it);
            e.add(replacement, coefficient);
        }
        std::erase_if(e.terms, [](const Term& t) { return std::fabs(t.coefficient) < 1e-12; });
        return e;
    }

    // Solves the kept hard equalities for one of their variables each and substitutes them
    // everywhere, which leaves the simplex little more than the inequalities and the soft rows;
    // then builds the tableau of what is left: variables split into positive and negative parts,
    // slack and error columns, one artificial column per row (the starting basis). A hard
    // equality that nothing is left to satisfy and that does not hold is recorded as
    // inconsistent.
    void build(const std::vector<bool>& keep) {
        eliminations_.clear();
        inconsistent_ = false;
        struct Reduced {
            Expression expression;
            const Row* row;
        };
        std::vector<Reduced> reduced;
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const Row& row = rows_[i];
            if (!keep[i]) continue;
            if (!row.required || row.relation != Relation::equal) continue;
            Expression e = substituted(row.expression);
            if (e.terms.empty()) {
                if (std::fabs(e.constant) > 1e-7 * std::max(1.0, std::fabs(row.expression.constant))) inconsistent_ = true;
                continue;
            }
            // Solve for the variable of the largest coefficient.
            auto pivot = std::max_element(e.terms.begin(), e.terms.end(), [](const Term& a, const Term& b) {
                return std::fabs(a.coefficient) < std::fabs(b.coefficient);
            });
            const int variable = pivot->variable;
            const double coefficient = pivot->coefficient;
            e.terms.erase(pivot);
            Expression replacement;
            replacement.add(e, -1.0 / coefficient);
            eliminations_.emplace_back(variable, std::move(replacement));
        }
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            const Row& row = rows_[i];
            if (!keep[i] || (row.required && row.relation == Relation::equal)) continue;
            Expression e = substituted(row.expression);
            if (e.terms.empty()) {
                // Nothing moves it: a hard one either holds or cannot.
                const double v = e.constant;
                const bool holds = row.relation == Relation::lessOrEqual      ? v <= 1e-7
                                   : row.relation == Relation::greaterOrEqual ? v >= -1e-7
                                                                              : std::fabs(v) <= 1e-7;
                if (row.required && !holds) inconsistent_ = true;
                continue;
            }
            reduced.push_back({std::move(e), &row});
        }

        columnVariable_.clear();
        columnSign_.clear();
        columnLevel_.clear();
        std::vector<int> columnOf(static_cast<std::size_t>(variables_), -1);
        for (const auto& r : reduced) {
            for (const auto& term : r.expression.terms) {
                auto& column = columnOf[static_cast<std::size_t>(term.variable)];
                if (column >= 0) continue;
                column = addColumn(term.variable, 1.0, -1);
                addColumn(term.variable, -1.0, -1);
            }
        }
        levels_.clear();
        for (const auto& r : reduced) {
            if (!r.row->required && std::find(levels_.begin(), levels_.end(), r.row->priority) == levels_.end()) {
                levels_.push_back(r.row->priority);
            }
        }
        std::sort(levels_.begin(), levels_.end(), std::greater<>());

        struct Extra {
            int column;
            double coefficient;
        };
        std::vector<std::vector<Extra>> extras;
        for (const auto& r : reduced) {
            const Row& row = *r.row;
            std::vector<Extra> extra;
            int level = -1;
            if (!row.required) {
                level = static_cast<int>(std::find(levels_.begin(), levels_.end(), row.priority) - levels_.begin());
            }
            // expression ≤ 0  →  expression + slack = 0; ≥ 0  →  expression − slack = 0.
            if (row.relation == Relation::lessOrEqual) extra.push_back({addColumn(-1, 0, -1), 1.0});
            if (row.relation == Relation::greaterOrEqual) extra.push_back({addColumn(-1, 0, -1), -1.0});
            if (!row.required) {
                // The error relieves the row in the direction that would break it.
                if (row.relation != Relation::greaterOrEqual) extra.push_back({addColumn(-1, 0, level), -1.0});
                if (row.relation != Relation::lessOrEqual) extra.push_back({addColumn(-1, 0, level), 1.0});
            }
            extras.push_back(std::move(extra));
        }
        firstArtificial_ = static_cast<int>(columnVariable_.size());
        for (std::size_t r = 0; r < reduced.size(); ++r) addColumn(-1, 0, -2);
        const std::size_t width = columnVariable_.size() + 1;

        tableau_.assign(reduced.size(), std::vector<double>(width, 0.0));
        basis_.assign(reduced.size(), 0);
        rowAlive_.assign(reduced.size(), true);
        for (std::size_t r = 0; r < reduced.size(); ++r) {
            auto& line = tableau_[r];
            for (const auto& term : reduced[r].expression.terms) {
                const auto column = static_cast<std::size_t>(columnOf[static_cast<std::size_t>(term.variable)]);
                line[column] += term.coefficient;
                line[column + 1] -= term.coefficient;
            }
            for (const auto& extra : extras[r]) line[static_cast<std::size_t>(extra.column)] += extra.coefficient;
            line.back() = -reduced[r].expression.constant;
            if (line.back() < 0) {
                for (auto& cell : line) cell = -cell;
            }
            const int artificial = firstArtificial_ + static_cast<int>(r);
            line[static_cast<std::size_t>(artificial)] = 1.0;
            basis_[r] = artificial;
        }
        banned_.assign(columnVariable_.size(), false);
    }

    int addColumn(int variable, double sign, int level) {
        columnVariable_.push_back(variable);
        columnSign_.push_back(sign);
        columnLevel_.push_back(level);
        return static_cast<int>(columnVariable_.size()) - 1;
    }

    bool feasible(const std::vector<bool>& keep) {
        build(keep);
        return !inconsistent_ && phaseOne();
    }

    // Drives the artificial columns to zero. Returns whether the kept rows can hold together.
    bool phaseOne() {
        std::vector<double> cost(columnVariable_.size(), 0.0);
        for (std::size_t c = static_cast<std::size_t>(firstArtificial_); c < cost.size(); ++c) cost[c] = 1.0;
        double total = optimise(cost);
        double scale = 1.0;
        for (const auto& line : tableau_) scale = std::max(scale, std::fabs(line.back()));
        if (total > 1e-7 * scale) return false;
        // Pivot the artificials still basic (at zero) out, dropping rows that turn out redundant.
        for (std::size_t r = 0; r < tableau_.size(); ++r) {
            if (!rowAlive_[r] || basis_[r] < firstArtificial_) continue;
            int entering = -1;
            for (int c = 0; c < firstArtificial_; ++c) {
                if (!banned_[static_cast<std::size_t>(c)] && std::fabs(tableau_[r][static_cast<std::size_t>(c)]) > kEpsilon) {
                    entering = c;
                    break;
                }
            }
            if (entering < 0) {
                rowAlive_[r] = false;
            } else {
                pivot(r, entering);
            }
        }
        for (std::size_t c = static_cast<std::size_t>(firstArtificial_); c < banned_.size(); ++c) banned_[c] = true;
        return true;
    }

    // Each level in turn: minimise its errors, then freeze every column whose entry would worsen
    // it. Last, the errors of every level at once are left as they are.
    void optimiseLevels() {
        for (std::size_t level = 0; level < levels_.size(); ++level) {
            std::vector<double> cost(columnVariable_.size(), 0.0);
            for (std::size_t c = 0; c < cost.size(); ++c) {
                if (columnLevel_[c] == static_cast<int>(level)) cost[c] = 1.0;
            }
            optimise(cost);
            const auto reduced = reducedCosts(cost);
            for (std::size_t c = 0; c < cost.size(); ++c) {
                if (!isBasic(static_cast<int>(c)) && reduced[c] > 1e-9) banned_[c] = true;
            }
        }
    }

    bool isBasic(int column) const {
        for (std::size_t r = 0; r < basis_.size(); ++r) {
            if (rowAlive_[r] && basis_[r] == column) return true;
        }
        return false;
    }

    std::vector<double> reducedCosts(const std::vector<double>& cost) const {
        std::vector<double> reduced = cost;
        reduced.push_back(0.0);
        for (std::size_t r = 0; r < tableau_.size(); ++r) {
            if (!rowAlive_[r]) continue;
            const double cb = cost[static_cast<std::size_t>(basis_[r])];
            if (cb == 0) continue;
            const auto& line = tableau_[r];
            for (std::size_t c = 0; c < reduced.size(); ++c) reduced[c] -= cb * line[c];
        }
        return reduced;  // the last entry is minus the objective's value
    }

    // Primal simplex from the current (feasible) basis. Returns the objective's value.
    double optimise(const std::vector<double>& cost) {
        auto reduced = reducedCosts(cost);
        const std::size_t columns = cost.size();
        int degenerate = 0;
        for (int iteration = 0; iteration < 50000; ++iteration) {
            // Entering column: the steepest descent, or the first descending one (which cannot
            // cycle) after a run of pivots that made no progress.
            int entering = -1;
            double best = -1e-9;
            for (std::size_t c = 0; c < columns; ++c) {
                if (banned_[c] || reduced[c] >= -1e-9) continue;
                if (degenerate > 50) {
                    entering = static_cast<int>(c);
                    break;
                }
                if (reduced[c] < best) {
                    best = reduced[c];
                    entering = static_cast<int>(c);
                }
            }
            if (entering < 0) break;
            int leaving = -1;
            double ratio = 0;
            for (std::size_t r = 0; r < tableau_.size(); ++r) {
                if (!rowAlive_[r]) continue;
                const double a = tableau_[r][static_cast<std::size_t>(entering)];
                if (a <= kEpsilon) continue;
                const double candidate = tableau_[r].back() / a;
                if (leaving < 0 || candidate < ratio - 1e-12 ||
                    (candidate <= ratio + 1e-12 && basis_[r] < basis_[static_cast<std::size_t>(leaving)])) {
                    leaving = static_cast<int>(r);
                    ratio = candidate;
                }
            }
            if (leaving < 0) {
                // Unbounded below: cannot happen with non-negative error costs; stop here.
                banned_[static_cast<std::size_t>(entering)] = true;
                continue;
            }
            degenerate = ratio <= 1e-12 ? degenerate + 1 : 0;
            pivot(static_cast<std::size_t>(leaving), entering);
            const double factor = reduced[static_cast<std::size_t>(entering)];
            const auto& line = tableau_[static_cast<std::size_t>(leaving)];
            for (std::size_t c = 0; c < reduced.size(); ++c) reduced[c] -= factor * line[c];
        }
        return -reduced.back();
    }

    void pivot(std::size_t row, int column) {
        auto& line = tableau_[row];
        const double a = line[static_cast<std::size_t>(column)];
        for (auto& cell : line) cell /= a;
        line[static_cast<std::size_t>(column)] = 1.0;
        for (std::size_t r = 0; r < tableau_.size(); ++r) {
            if (r == row || !rowAlive_[r]) continue;
            auto& other = tableau_[r];
            const double factor = other[static_cast<std::size_t>(column)];
            if (factor == 0) continue;
            for (std::size_t c = 0; c < other.size(); ++c) other[c] -= factor * line[c];
            other[static_cast<std::size_t>(column)] = 0.0;
        }
        basis_[row] = column;
    }

    int variables_ = 0;
    int requiredCount_ = 0;
    std::vector<Row> rows_;
    std::vector<double> levels_;

    std::vector<std::pair<int, Expression>> eliminations_;  // variable = expression, in order
    bool inconsistent_ = false;
    std::vector<int> columnVariable_;  // the variable a column belongs to, or -1
    std::vector<double> columnSign_;
    std::vector<int> columnLevel_;  // the priority level of an error column; -1 other; -2 artificial
    int firstArtificial_ = 0;
    std::vector<std::vector<double>> tableau_;
    std::vector<int> basis_;
    std::vector<bool> rowAlive_;
    std::vector<bool> banned_;
    std::vector<double> values_;
};

// ---- One layout pass ---------------------------------------------------------------------------

// A rectangle of the pass as linear expressions in the container's bounds coordinates.
struct Box {
    Expression left, top, width, height;
};

Expression constantExpression(double value) {
    Expression e;
    e.constant = value;
    return e;
}

Expression variableExpression(int variable) {
    Expression e;
    e.add(variable, 1.0);
    return e;
}

Box constantBox(const gfx::Rect& r) {
    return {constantExpression(r.origin.x), constantExpression(r.origin.y), constantExpression(r.size.width),
            constantExpression(r.size.height)};
}

// The views a constraint names: its items' views (a guide stands for its owning view).
std::vector<std::shared_ptr<View>> itemViews(const LayoutConstraint& c) {
    std::vector<std::shared_ptr<View>> views;
    if (auto v = c.firstAnchor().itemView()) views.push_back(v);
    if (c.secondAnchor()) {
        if (auto v = c.secondAnchor()->itemView()) views.push_back(v);
    }
    return views;
}

// Layout ignores transforms, as the constraints do: a view stands where its bounds and center put
// it, and a transform only moves what it shows. The point of `view`'s bounds coordinates that
// lands on the origin of the root's coordinates, by untransformed frames.
gfx::Point untransformedOriginInRoot(const View& view) {
    gfx::Point offset{0, 0};
    for (auto v = view.sharedView(); v; v = v->superview()) {
        if (!v->superview()) break;
        const gfx::Rect b = v->bounds();
        const gfx::Point position = v->center();
        const gfx::Point anchor = v->layer()->anchorPoint();
        offset.x += position.x - anchor.x * b.size.width - b.origin.x;
        offset.y += position.y - anchor.y * b.size.height - b.origin.y;
    }
    return offset;
}

// `rect` of `from`'s bounds coordinates in `to`'s, as layout sees them (no transforms).
gfx::Rect layoutRect(const gfx::Rect& rect, const View& from, const View& to) {
    const gfx::Point a = untransformedOriginInRoot(from);
    const gfx::Point b = untransformedOriginInRoot(to);
    return {rect.origin.x + a.x - b.x, rect.origin.y + a.y - b.y, rect.size.width, rect.size.height};
}

// The rectangle a view covers in its superview before its transform.
gfx::Rect untransformedFrame(const View& view) {
    const gfx::Rect b = view.bounds();
    const gfx::Point position = view.center();
    const gfx::Point anchor = view.layer()->anchorPoint();
    return {position.x - anchor.x * b.size.width, position.y - anchor.y * b.size.height, b.size.width, b.size.height};
}

}  // namespace layout_engine

class LayoutEngine::Pass {
public:
    explicit Pass(View& container) : container_(container) {}

    void run() {
        refreshStacks(container_);
        collect();
        if (constraints_.empty()) return;
        for (const auto& c : constraints_) addConstraint(*c);
        addIntrinsicSizes();
        addStays();
        const auto dropped = system_.solve();
        for (int index : dropped) reportConflict(required_[static_cast<std::size_t>(index)]);
        apply();
    }

private:
    struct Variable {
        int x, y, w, h;
    };

    // Stacks lay out their arranged views by constraints of their own, refreshed before use.
    static void refreshStacks(View& view) {
        if (auto* stack = dynamic_cast<StackView*>(&view)) stack->refreshArrangement();
        for (const auto& sub : view.subviews()) refreshStacks(*sub);
    }

    bool inStrictSubtree(const View* view) const {
        return view && view != &container_ && view->isDescendantOf(&container_);
    }

    // The active constraints that place views of the container's tree: those held in the tree,
    // and those held above it that name a view inside it.
    void collect() {
        std::function<void(View&)> walk = [&](View& view) {
            for (const auto& c : view.constraints()) constraints_.push_back(c);
            for (const auto& sub : view.subviews()) walk(*sub);
        };
        walk(container_);
        for (auto above = container_.superview(); above; above = above->superview()) {
            for (const auto& c : above->constraints()) {
                for (const auto& item : layout_engine::itemViews(*c)) {
                    if (inStrictSubtree(item.get())) {
                        constraints_.push_back(c);
                        break;
                    }
                }
            }
        }
        // In the order they were activated, so that of two that conflict the later gives way.
        std::stable_sort(constraints_.begin(), constraints_.end(), [](const auto& a, const auto& b) {
            return a->activationOrder_ < b->activationOrder_;
        });
    }

    layout_engine::Box variableBox(std::vector<Variable>& list, std::size_t index) {
        Variable v{system_.addVariable(), system_.addVariable(), system_.addVariable(), system_.addVariable()};
        list[index] = v;
        return {layout_engine::variableExpression(v.x), layout_engine::variableExpression(v.y),
                layout_engine::variableExpression(v.w), layout_engine::variableExpression(v.h)};
    }

    const layout_engine::Box& box(View& view) {
        if (auto it = boxes_.find(&view); it != boxes_.end()) return it->second;
        layout_engine::Box b;
        if (&view == &container_) {
            b = layout_engine::constantBox(view.bounds());
        } else if (!inStrictSubtree(&view)) {
            b = layout_engine::constantBox(layout_engine::layoutRect(view.bounds(), view, container_));
        } else if (!view.translatesAutoresizingMaskIntoConstraints()) {
            Variable v{system_.addVariable(), system_.addVariable(), system_.addVariable(), system_.addVariable()};
            variables_.push_back({view.sharedView(), v});
            b = {layout_engine::variableExpression(v.x), layout_engine::variableExpression(v.y),
                 layout_engine::variableExpression(v.w), layout_engine::variableExpression(v.h)};
        } else {
            // A view that keeps its frame, inside a superview that may move.
            auto superview = view.superview();
            const layout_engine::Box parent = box(*superview);
            const gfx::Rect frame = layout_engine::untransformedFrame(view);
            const gfx::Rect parentBounds = superview->bounds();
            b.left = parent.left;
            b.left.constant += frame.origin.x - parentBounds.origin.x;
            b.top = parent.top;
            b.top.constant += frame.origin.y - parentBounds.origin.y;
            b.width = layout_engine::constantExpression(frame.size.width);
            b.height = layout_engine::constantExpression(frame.size.height);
        }
        return boxes_.emplace(&view, std::move(b)).first->second;
    }

    layout_engine::Box box(LayoutGuide& guide) {
        auto owner = guide.owningView();
        if (guide.kind() == LayoutGuide::Kind::free) {
            if (auto it = guideBoxes_.find(&guide); it != guideBoxes_.end()) return it->second;
            layout_engine::Box b;
            if (owner && (owner.get() == &container_ || inStrictSubtree(owner.get()))) {
                Variable v{system_.addVariable(), system_.addVariable(), system_.addVariable(),
                           system_.addVariable()};
                guideVariables_.push_back({std::static_pointer_cast<LayoutGuide>(guide.shared_from_this()), v});
                b = {layout_engine::variableExpression(v.x), layout_engine::variableExpression(v.y),
                     layout_engine::variableExpression(v.w),
                     layout_engine::variableExpression(v.h)};
            } else {
                b = layout_engine::constantBox(layout_engine::layoutRect(guide.layoutFrame(), *owner, container_));
            }
            return guideBoxes_.emplace(&guide, std::move(b)).first->second;
        }
        if (guide.kind() == LayoutGuide::Kind::scrollFrame) return box(*owner);
        if (guide.kind() == LayoutGuide::Kind::scrollContent) {
            if (auto it = guideBoxes_.find(&guide); it != guideBoxes_.end()) return it->second;
            // The content starts where the content's origin shows; its size is free inside the
            // subtree (and becomes the content size), fixed outside it.
            layout_engine::Box b = box(*owner);
            const gfx::Rect bounds = owner->bounds();
            b.left.constant -= bounds.origin.x;
            b.top.constant -= bounds.origin.y;
            const gfx::Rect content = guide.layoutFrame();
            if (owner.get() == &container_ || inStrictSubtree(owner.get())) {
                const int w = system_.addVariable();
                const int h = system_.addVariable();
                contentGuideVariables_.push_back({std::static_pointer_cast<LayoutGuide>(guide.shared_from_this()), {w, h}});
                b.width = layout_engine::variableExpression(w);
                b.height = layout_engine::variableExpression(h);
            } else {
                b.width = layout_engine::constantExpression(content.size.width);
                b.height = layout_engine::constantExpression(content.size.height);
            }
            return guideBoxes_.emplace(&guide, std::move(b)).first->second;
        }
        // The safe area and the margins: the owning view's rectangle inset by what it reports.
        const EdgeInsets insets =
            guide.kind() == LayoutGuide::Kind::safeArea ? owner->safeAreaInsets() : owner->layoutMargins();
        layout_engine::Box b = box(*owner);
        b.left.constant += insets.left;
        b.top.constant += insets.top;
        b.width.constant -= insets.left + insets.right;
        b.height.constant -= insets.top + insets.bottom;
        return b;
    }

    layout_engine::Expression attribute(const LayoutAnchor& anchor) {
        layout_engine::Box b;
        if (auto view = anchor.view()) {
            b = box(*view);
        } else if (auto guide = anchor.guide()) {
            b = box(*guide);
        } else {
            return {};
        }
        layout_engine::Expression e;
        switch (anchor.attribute()) {
            case LayoutAttribute::left:
            case LayoutAttribute::leading:
                return b.left;
            case LayoutAttribute::right:
            case LayoutAttribute::trailing:
                e = b.left;
                e.add(b.width, 1.0);
                return e;
            case LayoutAttribute::centerX:
                e = b.left;
                e.add(b.width, 0.5);
                return e;
            case LayoutAttribute::width:
                return b.width;
            case LayoutAttribute::top:
                return b.top;
            case LayoutAttribute::bottom:
                e = b.top;
                e.add(b.height, 1.0);
                return e;
            case LayoutAttribute::centerY:
                e = b.top;
                e.add(b.height, 0.5);
                return e;
            case LayoutAttribute::height:
                return b.height;
            case LayoutAttribute::notAnAttribute:
                break;
        }
        return e;
    }

    static layout_engine::Relation relationOf(LayoutRelation relation) {
        switch (relation) {
            case LayoutRelation::lessThanOrEqual: return layout_engine::Relation::lessOrEqual;
            case LayoutRelation::greaterThanOrEqual: return layout_engine::Relation::greaterOrEqual;
            case LayoutRelation::equal: break;
        }
        return layout_engine::Relation::equal;
    }

    static bool hasItems(const LayoutAnchor& anchor) {
        if (anchor.view()) return true;
        auto guide = anchor.guide();
        return guide && guide->owningView();
    }

    void addConstraint(const LayoutConstraint& c) {
        if (!hasItems(c.firstAnchor()) || (c.secondAnchor() && !hasItems(*c.secondAnchor()))) return;
        // first − multiplier × second − constant (relation) 0
        layout_engine::Expression e = attribute(c.firstAnchor());
        if (c.secondAnchor()) e.add(attribute(*c.secondAnchor()), -c.multiplier());
        e.constant -= c.constant();
        std::erase_if(e.terms, [](const layout_engine::Term& t) { return t.coefficient == 0; });
        // Nothing in it moves (the container's own size, views that keep their frames): it is
        // its holder's superview's business, or none at all.
        if (e.terms.empty()) return;
        if (c.priority() >= layoutPriorityRequired) {
            system_.addRequired(std::move(e), relationOf(c.relation()));
            required_.push_back(&c);
        } else {
            system_.addOptional(std::move(e), relationOf(c.relation()), c.priority());
        }
    }

    // A view of natural size keeps it as far as its hugging (not larger) and compression
    // resistance (not smaller) priorities allow.
    void addIntrinsicSizes() {
        for (const auto& [view, v] : variables_) {
            const gfx::Size natural = view->intrinsicContentSize();
            const auto add = [&](int variable, double length, LayoutConstraintAxis axis, double axisBias) {
                if (length < 0) return;
                const auto limit = [&](layout_engine::Relation relation, double priority) {
                    layout_engine::Expression e = layout_engine::variableExpression(variable);
                    e.constant = -length;
                    if (priority >= layoutPriorityRequired) {
                        system_.addRequired(std::move(e), relation);
                        required_.push_back(nullptr);
                    } else {
                        system_.addOptional(std::move(e), relation, std::max(0.5, priority - axisBias));
                    }
                };
                limit(layout_engine::Relation::lessOrEqual, view->contentHuggingPriority(axis));
                limit(layout_engine::Relation::greaterOrEqual, view->contentCompressionResistancePriority(axis));
            };
            add(v.w, natural.width, LayoutConstraintAxis::horizontal,
                StackView::intrinsicPriorityBias(*view, LayoutConstraintAxis::horizontal));
            add(v.h, natural.height, LayoutConstraintAxis::vertical,
                StackView::intrinsicPriorityBias(*view, LayoutConstraintAxis::vertical));
        }
    }

    // Last and weakest: what nothing else decides stays where it is.
    void addStays() {
        const auto stay = [&](int variable, double value) {
            layout_engine::Expression e = layout_engine::variableExpression(variable);
            e.constant = -value;
            system_.addOptional(std::move(e), layout_engine::Relation::equal, 0.0);
        };
        for (const auto& [view, v] : variables_) {
            const gfx::Rect r = layout_engine::layoutRect(view->bounds(), *view, container_);
            stay(v.x, r.origin.x);
            stay(v.y, r.origin.y);
            stay(v.w, view->bounds().size.width);
            stay(v.h, view->bounds().size.height);
        }
        for (const auto& [guide, v] : guideVariables_) {
            auto owner = guide->owningView();
            const gfx::Rect r = layout_engine::layoutRect(guide->layoutFrame(), *owner, container_);
            stay(v.x, r.origin.x);
            stay(v.y, r.origin.y);
            stay(v.w, r.size.width);
            stay(v.h, r.size.height);
        }
        for (const auto& [guide, size] : contentGuideVariables_) {
            const gfx::Rect r = guide->layoutFrame();
            stay(size.first, r.size.width);
            stay(size.second, r.size.height);
        }
    }

    double evaluate(const layout_engine::Expression& e) const {
        double value = e.constant;
        for (const auto& t : e.terms) value += t.coefficient * system_.value(t.variable);
        return value;
    }

    // Each view placed by the pass gets its frame in its superview's coordinates.
    void apply() {
        struct Placement {
            std::shared_ptr<View> view;
            gfx::Rect frame;
        };
        std::vector<Placement> placements;
        for (const auto& [view, v] : variables_) {
            auto superview = view->superview();
            const layout_engine::Box& parent = box(*superview);
            const gfx::Rect parentBounds = superview->bounds();
            const double x = system_.value(v.x) - evaluate(parent.left) + parentBounds.origin.x;
            const double y = system_.value(v.y) - evaluate(parent.top) + parentBounds.origin.y;
            placements.push_back(
                {view, {x, y, std::max(0.0, system_.value(v.w)), std::max(0.0, system_.value(v.h))}});
        }
        for (const auto& [guide, v] : guideVariables_) {
            auto owner = guide->owningView();
            const layout_engine::Box& parent = box(*owner);
            const gfx::Rect ownerBounds = owner->bounds();
            guide->solvedFrame_ = {system_.value(v.x) - evaluate(parent.left) + ownerBounds.origin.x,
                                   system_.value(v.y) - evaluate(parent.top) + ownerBounds.origin.y,
                                   std::max(0.0, system_.value(v.w)), std::max(0.0, system_.value(v.h))};
        }
        // A scroll view's content guide sizes its content, at the zoom scale it shows.
        for (const auto& [guide, size] : contentGuideVariables_) {
            auto* scroll = dynamic_cast<ScrollView*>(guide->owningView().get());
            if (!scroll) continue;
            const double zoom = scroll->zoomScale() > 0 ? scroll->zoomScale() : 1;
            const gfx::Size content{std::max(0.0, system_.value(size.first)) * zoom,
                                    std::max(0.0, system_.value(size.second)) * zoom};
            if (std::abs(content.width - scroll->contentSize().width) > 1e-9 ||
                std::abs(content.height - scroll->contentSize().height) > 1e-9) {
                scroll->setContentSize(content);
            }
        }
        for (const auto& p : placements) {
            // Through bounds and center, so a transformed view keeps its transform.
            const gfx::Rect bounds = p.view->bounds();
            p.view->setBounds({bounds.origin, p.frame.size});
            p.view->setCenter(p.frame.center());
        }
    }

    void reportConflict(const LayoutConstraint* c) {
        if (!c) return;
        std::string text = "Unable to satisfy a required constraint";
        if (!c->identifier.empty()) text += " \"" + c->identifier + "\"";
        text += foundation::CFormat::format(" (constant %g); it is left out of the layout.", c->constant());
        foundation::logOnce(foundation::CFormat::format("layout-conflict-%p", static_cast<const void*>(c)), text);
    }

    View& container_;
    layout_engine::LinearSystem system_;
    std::vector<std::shared_ptr<LayoutConstraint>> constraints_;
    std::vector<const LayoutConstraint*> required_;  // by index among the hard relations
    std::unordered_map<const View*, layout_engine::Box> boxes_;
    std::unordered_map<const LayoutGuide*, layout_engine::Box> guideBoxes_;
    std::vector<std::pair<std::shared_ptr<View>, Variable>> variables_;
    std::vector<std::pair<std::shared_ptr<LayoutGuide>, Variable>> guideVariables_;
    // Scroll views' content guides: their width and height.
    std::vector<std::pair<std::shared_ptr<LayoutGuide>, std::pair<int, int>>> contentGuideVariables_;
};

void LayoutEngine::layout(View& container) {
    Pass pass(container);
    pass.run();
}

std::shared_ptr<View> LayoutEngine::commonAncestor(const LayoutConstraint& constraint) {
    auto first = constraint.firstAnchor().itemView();
    if (!first) return nullptr;
    if (!constraint.secondAnchor()) return first;
    auto second = constraint.secondAnchor()->itemView();
    if (!second) return nullptr;
    for (auto v = first; v; v = v->superview()) {
        if (second->isDescendantOf(v.get())) return v;
    }
    return nullptr;
}

}  // namespace ui
