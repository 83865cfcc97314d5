// The constraint resolver: equalities, inequalities, multipliers, priorities, conflicts, natural
// sizes, guides, and a camera-screen table of about fifty constraints solved exactly.
#include "platform/foundation/Log.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/LayoutGuide.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace layout_tests {
namespace {

using ui::LayoutConstraint;
using ui::View;
using Constraints = std::vector<std::shared_ptr<LayoutConstraint>>;

// A view with a natural size.
class SizedView : public View {
public:
    // Only the size is set here. Whether the view gets its own frame or one from constraints
    // depends on the autoresizing flag, which the tests clear themselves.
    explicit SizedView(gfx::Size natural) : natural_(natural) {}
    gfx::Size intrinsicContentSize() const override { return natural_; }
    // Stores the new size before invalidating, so whatever reads intrinsicContentSize() in answer
    // to the invalidation already sees it. The natural-size test relies on this to change sizes
    // between two passes over the same constraints.
    void setNatural(gfx::Size natural) {
        natural_ = natural;
        invalidateIntrinsicContentSize();
    }

private:
    gfx::Size natural_;
};

// Makes a view whose frame comes from constraints: with the autoresizing flag cleared, the frame
// it starts with adds no demands of its own. It joins the parent before it is returned, so
// constraints to the parent find a common ancestor when they are activated. Views built with
// View::make(rect) and left alone keep their frame instead.
std::shared_ptr<View> constrainedView(const std::shared_ptr<View>& parent) {
    auto v = View::make();
    v->setTranslatesAutoresizingMaskIntoConstraints(false);
    parent->addSubview(v);
    return v;
}

// Returns the same constraint it was given, so a priority can be set inside a braced list. The
// priority is thus in place before the list is activated; constraints not wrapped here keep the
// priority they were created with.
std::shared_ptr<LayoutConstraint> withPriority(std::shared_ptr<LayoutConstraint> c, ui::LayoutPriority p) {
    c->setPriority(p);
    return c;
}

// Compares the frame in the superview's coordinates, not the root's. The tolerance allows for
// rounding in the solver's floating-point arithmetic, and `what` names the view or case when a
// check fails.
void expectFrame(const View& view, gfx::Rect expected, const std::string& what = {}) {
    const gfx::Rect f = view.frame();
    EXPECT_NEAR(f.origin.x, expected.origin.x, 1e-6) << what;
    EXPECT_NEAR(f.origin.y, expected.origin.y, 1e-6) << what;
    EXPECT_NEAR(f.size.width, expected.size.width, 1e-6) << what;
    EXPECT_NEAR(f.size.height, expected.size.height, 1e-6) << what;
}

// Collects the log while alive.
class LogCapture {
public:
    // Clears the once-only keys first: a message already logged by an earlier test in the same
    // process would otherwise stay silent, and a count of lines would depend on test order. The
    // sink holds `this`, so the object has to stay where it was built for as long as it is
    // installed.
    LogCapture() {
        foundation::resetLogOnceKeys();
        previous_ = foundation::setLogSink([this](foundation::LogLevel, const std::string& text) { lines.push_back(text); });
    }
    // Puts the earlier sink back before `lines` is destroyed, since a destructor's body runs
    // before its members go. Nothing logged later can then reach a dead vector.
    ~LogCapture() { foundation::setLogSink(previous_); }
    std::vector<std::string> lines;

private:
    foundation::LogSink previous_;
};

// One row of the table. The name labels failures and, with its punctuation replaced, becomes part
// of the test's name, so two rows must still differ after that replacement.
struct Case {
    const char* name;
    // Makes the constraints of `v` inside the 400 x 300 `root`.
    std::function<Constraints(View& root, View& v)> constraints;
    // The solved frame of `v` as x, y, width and height, in root's coordinates because `v` is a
    // direct child of root.
    gfx::Rect expected;
};

class ConstraintCases : public ::testing::TestWithParam<Case> {};

// Runs one row on a fresh tree. The row's function is called only once `v` is inside `root`,
// because activation refuses constraints whose views share no ancestor.
TEST_P(ConstraintCases, SolvesToTheExpectedFrame) {
    const Case& c = GetParam();
    auto root = View::make({0, 0, 400, 300});
    auto v = constrainedView(root);
    LayoutConstraint::activate(c.constraints(*root, *v));
    ui::LayoutEngine::layout(*root);
    expectFrame(*v, c.expected, c.name);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, ConstraintCases,
    ::testing::Values(
        Case{"edges with constants",
             [](View& r, View& v) {
                 // Each constraint reads as first anchor = second anchor + constant, so the far
                 // edges need negative constants to move inwards. The right edge is 400 - 20 = 380
                 // and the left 10, giving a width of 370; vertically 285 - 5 gives 280.
                 return Constraints{v.leadingAnchor().constraintEqualTo(r.leadingAnchor(), 10),
                                    v.trailingAnchor().constraintEqualTo(r.trailingAnchor(), -20),
                                    v.topAnchor().constraintEqualTo(r.topAnchor(), 5),
                                    v.bottomAnchor().constraintEqualTo(r.bottomAnchor(), -15)};
             },
             {10, 5, 370, 280}},
        Case{"centred with a multiplier on the width and a fixed height",
             [](View& r, View& v) {
                 // The width is 0.5 × 400 = 200, so centring on 200 puts the left edge at 100. The
                 // centre lies 10 below the root's, at 160, and half of the height of 40 puts the
                 // top at 140.
                 return Constraints{v.widthAnchor().constraintEqualTo(r.widthAnchor(), 0.5, 0),
                                    v.heightAnchor().constraintEqualToConstant(40),
                                    v.centerXAnchor().constraintEqualTo(r.centerXAnchor()),
                                    v.centerYAnchor().constraintEqualTo(r.centerYAnchor(), 10)};
             },
             {100, 140, 200, 40}},
        Case{"height from the width across the axes (4:3)",
             [](View& r, View& v) {
                 // No bottom edge is given: the height follows from the solved width, 400 × 3/4 =
                 // 300. Horizontal and vertical unknowns therefore have to be solved together, not
                 // one axis after the other.
                 return Constraints{v.leftAnchor().constraintEqualTo(r.leftAnchor()),
                                    v.rightAnchor().constraintEqualTo(r.rightAnchor()),
                                    v.topAnchor().constraintEqualTo(r.topAnchor()),
                                    v.heightAnchor().constraintEqualTo(v.widthAnchor(), 3.0 / 4.0, 0)};
             },
             {0, 0, 400, 300}},
        Case{"a required minimum beats a preferred size",
             [](View& r, View& v) {
                 // The wish for 50 at priority 750 cannot be met under the required minimum of
                 // 100, so the width stops at 100, the allowed value nearest to 50.
                 return Constraints{v.leftAnchor().constraintEqualTo(r.leftAnchor()),
                                    v.topAnchor().constraintEqualTo(r.topAnchor()),
                                    v.heightAnchor().constraintEqualToConstant(10),
                                    v.widthAnchor().constraintGreaterThanOrEqualToConstant(100),
                                    withPriority(v.widthAnchor().constraintEqualToConstant(50), 750)};
             },
             {0, 0, 100, 10}},
        Case{"a lower priority yields to a higher one, whatever the order",
             [](View& r, View& v) {
                 // The width of 120 at 750 wins although a weaker limit is activated before it.
                 // The limit of 80 (500) and the wish for 60 (250) are both broken, which is
                 // allowed since neither is required.
                 return Constraints{v.leftAnchor().constraintEqualTo(r.leftAnchor()),
                                    v.topAnchor().constraintEqualTo(r.topAnchor()),
                                    v.heightAnchor().constraintEqualToConstant(10),
                                    withPriority(v.widthAnchor().constraintLessThanOrEqualToConstant(80), 500),
                                    withPriority(v.widthAnchor().constraintEqualToConstant(120), 750),
                                    withPriority(v.widthAnchor().constraintEqualToConstant(60), 250)};
             },
             {0, 0, 120, 10}},
        Case{"an optional constraint comes as close as the required ones allow",
             [](View& r, View& v) {
                 // Centring on the root's left edge would put the view's left edge at -25. The
                 // required minimum of 30 stops it there, with the centre at 55: the optional
                 // equality is missed by as little as possible rather than dropped, which would
                 // leave the position undetermined above 30.
                 return Constraints{v.leftAnchor().constraintGreaterThanOrEqualTo(r.leftAnchor(), 30),
                                    v.topAnchor().constraintEqualTo(r.topAnchor()),
                                    v.widthAnchor().constraintEqualToConstant(50),
                                    v.heightAnchor().constraintEqualToConstant(50),
                                    withPriority(v.centerXAnchor().constraintEqualTo(r.leftAnchor()), 750)};
             },
             {30, 0, 50, 50}},
        Case{"inequalities on both sides hold a size in a range",
             [](View& r, View& v) {
                 // The preferred 100 lies above the required range of 48 to 64, so the height ends
                 // at the nearer bound, 64.
                 return Constraints{v.leftAnchor().constraintEqualTo(r.leftAnchor()),
                                    v.topAnchor().constraintEqualTo(r.topAnchor()),
                                    v.widthAnchor().constraintEqualToConstant(10),
                                    v.heightAnchor().constraintGreaterThanOrEqualToConstant(48),
                                    v.heightAnchor().constraintLessThanOrEqualToConstant(64),
                                    withPriority(v.heightAnchor().constraintEqualToConstant(100), 750)};
             },
             {0, 0, 10, 64}}),
    [](const ::testing::TestParamInfo<Case>& param) {
        // GoogleTest accepts only letters, digits and underscores in a parameterised test's name,
        // so spaces and signs such as (4:3) are replaced.
        std::string name = param.param.name;
        for (auto& ch : name) {
            // The cast matters because isalnum is undefined for negative values, which a plain
            // char can hold.
            if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
        }
        return name;
    });

// Of two required widths that cannot both hold, 100 and 200, the one activated last is left out of
// the solution. It stays active, so it can return as soon as its constant fits.
TEST(Layout, ConflictingRequiredConstraintsLeaveTheLaterOneOutAndLogOnce) {
    LogCapture log;
    auto root = View::make({0, 0, 400, 300});
    auto v = constrainedView(root);
    auto later = v->widthAnchor().constraintEqualToConstant(200);
    // The identifier is what lets the log message be tied to this constraint; the search for "too
    // wide" below depends on it.
    later->identifier = "too wide";
    LayoutConstraint::activate({v->leftAnchor().constraintEqualTo(root->leftAnchor()),
                                v->topAnchor().constraintEqualTo(root->topAnchor()),
                                v->heightAnchor().constraintEqualToConstant(20),
                                v->widthAnchor().constraintEqualToConstant(100), later});
    ui::LayoutEngine::layout(*root);
    expectFrame(*v, {0, 0, 100, 20});
    EXPECT_TRUE(later->isActive());  // left out of the layout, not deactivated
    // An ASSERT rather than an EXPECT, because the next line reads lines[0] and must not run on an
    // empty vector.
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("too wide"), std::string::npos);

    // The next layout leaves it out again, silently.
    ui::LayoutEngine::layout(*root);
    expectFrame(*v, {0, 0, 100, 20});
    EXPECT_EQ(log.lines.size(), 1u);

    // Once the conflict is gone the constraint takes part again.
    later->setConstant(100);
    // Both widths now ask for 100. Two required equalities that agree are redundant, not in
    // conflict, so the frame is unchanged.
    ui::LayoutEngine::layout(*root);
    expectFrame(*v, {0, 0, 100, 20});
}

// Activation order decides which constraint yields, not the place where it is stored. The two
// widths are held by different views on purpose: if the root's constraints were simply taken
// first, the width would be 0.5 × 400 = 200 instead of 100.
TEST(Layout, TheLaterActivatedGivesWayWhereverTheConstraintsAreHeld) {
    LogCapture log;
    auto root = View::make({0, 0, 400, 300});
    auto v = constrainedView(root);
    LayoutConstraint::activate({v->leftAnchor().constraintEqualTo(root->leftAnchor()),
                                v->topAnchor().constraintEqualTo(root->topAnchor()),
                                v->heightAnchor().constraintEqualToConstant(20)});
    v->widthAnchor().constraintEqualToConstant(100)->setActive(true);                      // held by v
    v->widthAnchor().constraintEqualTo(root->widthAnchor(), 0.5, 0)->setActive(true);  // held by root, later
    ui::LayoutEngine::layout(*root);
    expectFrame(*v, {0, 0, 100, 20});
    EXPECT_EQ(log.lines.size(), 1u);
}

// Two views without a parent share no tree, so no view could hold the constraint. Activation
// reports this through the log and does not throw: the constraint stays inactive, has no
// container, and neither view lists it.
TEST(Layout, ConstraintsBetweenViewsWithoutCommonAncestorAreRefused) {
    LogCapture log;
    auto a = View::make({0, 0, 10, 10});
    auto b = View::make({0, 0, 10, 10});
    auto c = a->widthAnchor().constraintEqualTo(b->widthAnchor());
    c->setActive(true);
    EXPECT_FALSE(c->isActive());
    EXPECT_EQ(c->container(), nullptr);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_NE(log.lines[0].find("no common ancestor"), std::string::npos);
    EXPECT_TRUE(a->constraints().empty());
    EXPECT_TRUE(b->constraints().empty());
}

// A constraint between two views goes to the lowest view that contains both: `a` sits in group and
// `b` in root, which makes it root. One that names a single view is held by that view itself.
TEST(Layout, ConstraintsAreHeldByTheNearestCommonAncestor) {
    auto root = View::make({0, 0, 400, 300});
    auto group = View::make({0, 0, 200, 200});
    root->addSubview(group);
    auto a = constrainedView(group);
    auto b = constrainedView(root);
    auto between = a->widthAnchor().constraintEqualTo(b->widthAnchor());
    auto own = a->heightAnchor().constraintEqualToConstant(5);
    LayoutConstraint::activate({between, own});
    EXPECT_EQ(between->container(), root);
    EXPECT_EQ(own->container(), a);
    // Deactivating takes the constraint out of its holder's list. It was the only one root held,
    // so the list is empty afterwards, while `own` stays with `a`.
    between->setActive(false);
    EXPECT_TRUE(root->constraints().empty());
    EXPECT_FALSE(between->isActive());
}

// The anchors are checked when the constraint is built, before any activation. Rejected here are a
// horizontal edge tied to a vertical one, a size tied to a position, and a position given as a
// bare constant, which lacks a reference point.
TEST(Layout, BadPairsOfAnchorsAreRejected) {
    auto root = View::make({0, 0, 400, 300});
    auto v = constrainedView(root);
    EXPECT_THROW(v->leftAnchor().constraintEqualTo(root->topAnchor()), std::invalid_argument);
    EXPECT_THROW(v->widthAnchor().constraintEqualTo(root->leftAnchor()), std::invalid_argument);
    EXPECT_THROW(v->centerXAnchor().constraintEqualToConstant(10), std::invalid_argument);
}

TEST(Layout, FramedViewsStayAndNestedViewsArePlacedInTheirSuperviewsCoordinates) {
    auto root = View::make({0, 0, 400, 300});
    auto framed = View::make({50, 60, 100, 100});  // keeps its frame
    root->addSubview(framed);
    auto inner = constrainedView(framed);
    auto outer = constrainedView(root);
    // Anchors in different superviews are compared in one common space, so `outer` can follow
    // `inner` although their frames are measured from different origins.
    LayoutConstraint::activate({
        inner->leftAnchor().constraintEqualTo(framed->leftAnchor(), 10),
        inner->topAnchor().constraintEqualTo(framed->topAnchor(), 10),
        inner->widthAnchor().constraintEqualToConstant(30),
        inner->heightAnchor().constraintEqualToConstant(30),
        // Held by the root, it reaches into the framed view.
        outer->leftAnchor().constraintEqualTo(inner->rightAnchor(), 5),
        outer->topAnchor().constraintEqualTo(inner->bottomAnchor()),
        outer->widthAnchor().constraintEqualTo(inner->widthAnchor(), 2, 0),
        outer->heightAnchor().constraintEqualToConstant(10),
    });
    ui::LayoutEngine::layout(*root);
    expectFrame(*framed, {50, 60, 100, 100}, "framed");
    expectFrame(*inner, {10, 10, 30, 30}, "inner, in the framed view");
    // In root's coordinates, inner's right edge is 50 + 10 + 30 = 90 and its bottom 60 + 10 + 30 =
    // 100. With 5 points added, outer starts at 95, 100, and its width is 2 × 30.
    expectFrame(*outer, {95, 100, 60, 10}, "outer, in the root");

    // A pass over the framed view alone finds the same places.
    ui::LayoutEngine::layout(*framed);
    expectFrame(*inner, {10, 10, 30, 30}, "inner after its own pass");
}

// Layout sets size and centre and leaves the transform alone. The checks read bounds and centre
// because a rotation changes neither, and a height of 40 stays 40 although the view is shown on
// its side.
TEST(Layout, TransformedViewsKeepTheirTransform) {
    auto root = View::make({0, 0, 400, 300});
    auto v = constrainedView(root);
    v->setTransform(gfx::AffineTransform::identity().rotated(M_PI / 2));
    LayoutConstraint::activate({v->widthAnchor().constraintEqualToConstant(100),
                                v->heightAnchor().constraintEqualToConstant(40),
                                v->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                v->centerYAnchor().constraintEqualTo(root->centerYAnchor())});
    ui::LayoutEngine::layout(*root);
    EXPECT_NEAR(v->bounds().size.width, 100, 1e-9);
    EXPECT_NEAR(v->bounds().size.height, 40, 1e-9);
    EXPECT_NEAR(v->center().x, 200, 1e-9);
    EXPECT_NEAR(v->center().y, 150, 1e-9);
    // For a quarter turn, b is the sine, 1. Had layout reset the transform to identity, it would
    // be 0.
    EXPECT_NEAR(v->transform().b, 1, 1e-9);
}

// A panel moved by a transform keeps every constraint of what it holds, whether the pass runs
// over the whole screen or over the moved panel alone: layout sees untransformed frames.
TEST(Layout, AMovedPanelKeepsEveryConstraintOfWhatItHolds) {
    // Installed before the first pass, so a constraint left out in the first layout or in one of
    // the nine passes of the loop shows up in the check at the end.
    LogCapture log;
    auto root = View::make({0, 0, 400, 800});
    auto container = constrainedView(root);  // the panel's frame, at the bottom of the screen
    auto panel = constrainedView(container);  // moves up by a transform
    auto buttons = constrainedView(panel);  // laid out against the container above the panel
    auto shutter = constrainedView(panel);  // against the panel and the buttons
    auto picker = constrainedView(panel);
    // A view that keeps its frame beside the panel, named by a constraint of a view inside it.
    auto framed = View::make({300, 0, 50, 50});
    container->addSubview(framed);
    Constraints all{
        container->leftAnchor().constraintEqualTo(root->leftAnchor()),
        container->rightAnchor().constraintEqualTo(root->rightAnchor()),
        container->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
        container->heightAnchor().constraintEqualToConstant(240),
        panel->leftAnchor().constraintEqualTo(container->leftAnchor()),
        panel->rightAnchor().constraintEqualTo(container->rightAnchor()),
        panel->topAnchor().constraintEqualTo(container->topAnchor()),
        panel->bottomAnchor().constraintEqualTo(container->bottomAnchor()),
        buttons->topAnchor().constraintEqualTo(container->topAnchor(), 12),
        buttons->leftAnchor().constraintGreaterThanOrEqualTo(root->leftAnchor(), 12),
        buttons->centerXAnchor().constraintEqualTo(panel->centerXAnchor()),
        buttons->widthAnchor().constraintEqualToConstant(352),
        buttons->heightAnchor().constraintEqualToConstant(60),
        shutter->topAnchor().constraintEqualTo(buttons->bottomAnchor(), 16),
        shutter->bottomAnchor().constraintEqualTo(panel->bottomAnchor(), -80),
        shutter->heightAnchor().constraintGreaterThanOrEqualToConstant(64),
        shutter->widthAnchor().constraintEqualTo(shutter->heightAnchor()),
        shutter->centerXAnchor().constraintEqualTo(panel->centerXAnchor()),
        picker->centerYAnchor().constraintEqualTo(shutter->centerYAnchor()),
        picker->rightAnchor().constraintEqualTo(framed->leftAnchor()),
        picker->widthAnchor().constraintEqualToConstant(90),
        picker->heightAnchor().constraintEqualToConstant(90),
    };
    LayoutConstraint::activate(all);
    ui::LayoutEngine::layout(*root);
    const gfx::Rect shutterAtRest = shutter->frame(), pickerAtRest = picker->frame(), buttonsAtRest = buttons->frame();
    // Inside the panel of 240 points the buttons end at 12 + 60 = 72, so the shutter runs from 88
    // to 240 - 80 = 160. It is 72 high, and as wide, which centred on 200 gives x = 164.
    expectFrame(*shutter, {164, 88, 72, 72}, "shutter at rest");
    // The right edge meets the framed view's left at 300, so x is 300 - 90 = 210. The shutter's
    // centre is at 88 + 36 = 124, and half of 90 above it gives y = 79.
    expectFrame(*picker, {210, 79, 90, 90}, "picker at rest");

    // If the transform counted in layout, the first shift would already break the constraints: the
    // buttons, tied to the container, would end at 132 in the panel's coordinates, leaving the
    // shutter 148 to 160, or 12 points against its required minimum of 64.
    for (const auto& transform : {gfx::AffineTransform::translation(0, -60), gfx::AffineTransform::translation(15, -240),
                                  gfx::AffineTransform::scaling(0.8, 0.8)}) {
        SCOPED_TRACE(transform.ty);
        panel->setTransform(transform);
        framed->setTransform(gfx::AffineTransform::translation(0, 30));  // moves what it shows only
        // The smaller passes must still respect constraints held above them. The picker's tie to
        // the framed view belongs to the container, and the buttons' minimum from the left edge to
        // the root, yet a pass over the panel alone has to give the same frames.
        for (View* pass : {root.get(), container.get(), panel.get()}) {
            ui::LayoutEngine::layout(*pass);
            expectFrame(*shutter, shutterAtRest, "shutter");
            expectFrame(*picker, pickerAtRest, "picker");
            expectFrame(*buttons, buttonsAtRest, "buttons");
        }
        // On screen the panel's content moves with it.
        const auto shown = shutter->convertRectTo(shutter->bounds(), root.get());
        // The frame at rest is in the panel's own coordinates, so converting it through the moved
        // panel gives the place where the shutter should now appear. The two paths agree only if
        // the child's frame was not altered to make up for the transform.
        const auto expected = panel->convertRectTo(shutterAtRest, root.get());
        EXPECT_NEAR(shown.origin.y, expected.origin.y, 1e-6);
    }
    EXPECT_TRUE(log.lines.empty()) << "no constraint was left out: " << (log.lines.empty() ? "" : log.lines[0]);
    for (const auto& c : all) EXPECT_TRUE(c->isActive());
}

// No width or height is constrained here, so the sizes come from the views' natural sizes. Hugging
// decides who grows when there is room to spare, compression resistance who shrinks when there is
// too little.
TEST(Layout, NaturalSizesHoldByHuggingAndCompressionResistance) {
    auto root = View::make({0, 0, 300, 100});
    auto label = std::make_shared<SizedView>(gfx::Size{80, 20});
    auto field = std::make_shared<SizedView>(gfx::Size{100, 20});
    for (auto& v : {label, field}) {
        v->setTranslatesAutoresizingMaskIntoConstraints(false);
        root->addSubview(v);
    }
    // The label hugs harder: the field takes the room left.
    label->setContentHuggingPriority(251, ui::LayoutConstraintAxis::horizontal);
    LayoutConstraint::activate({label->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                field->leadingAnchor().constraintEqualTo(label->trailingAnchor(), 8),
                                field->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                label->topAnchor().constraintEqualTo(root->topAnchor()),
                                field->topAnchor().constraintEqualTo(root->topAnchor())});
    ui::LayoutEngine::layout(*root);
    expectFrame(*label, {0, 0, 80, 20}, "label");
    // The natural widths and the gap need 80 + 8 + 100 = 188 of 300 points. The field takes the
    // other 112 as well and reaches 212.
    expectFrame(*field, {88, 0, 212, 20}, "field");

    // Too little room: the field resists compression less and gives way.
    field->setNatural({400, 20});
    // The views now want 200 + 8 + 400 = 608 points in 300. Only the field's resistance is
    // lowered, so the label keeps 200 and the field gets 300 - 208 = 92.
    field->setContentCompressionResistancePriority(700, ui::LayoutConstraintAxis::horizontal);
    label->setNatural({200, 20});
    ui::LayoutEngine::layout(*root);
    expectFrame(*label, {0, 0, 200, 20}, "label keeps its width");
    expectFrame(*field, {208, 0, 92, 20}, "field gives way");
}

TEST(Layout, GuidesFollowMarginsAndFreeGuidesArePlaced) {
    auto root = View::make({0, 0, 400, 300});
    // The order is top, left, bottom, right: 10 and 30 shorten the height, 20 and 40 the width.
    root->setLayoutMargins({10, 20, 30, 40});
    auto v = constrainedView(root);
    // A guide takes part in constraints like a view but is not one. It is added to root before its
    // constraints are activated, which gives them a place in the tree.
    auto spacer = ui::LayoutGuide::make();
    root->addLayoutGuide(spacer);
    auto margins = root->layoutMarginsGuide();
    LayoutConstraint::activate({
        spacer->leadingAnchor().constraintEqualTo(margins->leadingAnchor()),
        spacer->widthAnchor().constraintEqualTo(margins->widthAnchor(), 0.25, 0),
        spacer->topAnchor().constraintEqualTo(margins->topAnchor()),
        spacer->heightAnchor().constraintEqualToConstant(1),
        v->leadingAnchor().constraintEqualTo(spacer->trailingAnchor()),
        v->trailingAnchor().constraintEqualTo(margins->trailingAnchor()),
        v->topAnchor().constraintEqualTo(margins->topAnchor()),
        v->bottomAnchor().constraintEqualTo(margins->bottomAnchor()),
    });
    ui::LayoutEngine::layout(*root);
    // Margins: x 20 ... 360, y 10 ... 270; the spacer takes a quarter of 340.
    expectFrame(*v, {105, 10, 255, 260});
    const gfx::Rect guide = spacer->layoutFrame();
    EXPECT_NEAR(guide.origin.x, 20, 1e-9);
    EXPECT_NEAR(guide.size.width, 85, 1e-9);
}

TEST(Layout, SafeAreaGuideOfAWindow) {
    auto window = ui::Window::make();
    // The insets are read from the window instead of being written down, so the expected frame
    // follows whatever window the platform makes.
    const ui::EdgeInsets insets = window->safeAreaInsets();
    const gfx::Rect bounds = window->bounds();
    auto v = constrainedView(window);
    auto safe = window->safeAreaLayoutGuide();
    LayoutConstraint::activate({v->leadingAnchor().constraintEqualTo(safe->leadingAnchor()),
                                v->trailingAnchor().constraintEqualTo(safe->trailingAnchor()),
                                v->topAnchor().constraintEqualTo(safe->topAnchor()),
                                v->bottomAnchor().constraintEqualTo(safe->bottomAnchor())});
    ui::LayoutEngine::layout(*window);
    expectFrame(*v, bounds.inset(insets));
}

// The capture screen of a notched phone (390 x 844, top safe area 47): preview, overlay host,
// the bottom panel with its content view, the row of five control buttons and the row of
// camera-roll button, shutter and lens picker, in the order the screen activates them.
TEST(Layout, CameraScreenTable) {
    auto root = View::make({0, 0, 390, 844});
    auto preview = constrainedView(root);
    auto overlay = constrainedView(root);
    auto panel = constrainedView(root);
    auto content = constrainedView(panel);
    auto middle = ui::StackView::make();
    middle->setAxis(ui::LayoutConstraintAxis::horizontal);
    middle->setAlignment(ui::StackView::Alignment::fill);
    // Equal spacing treats the 8 points as a minimum gap: the gaps grow when the buttons are
    // narrower than the row allows, as the squeezed layout further down shows.
    middle->setDistribution(ui::StackView::Distribution::equalSpacing);
    middle->setSpacing(8);
    middle->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(middle);
    std::vector<std::shared_ptr<View>> buttons;  // flash, focus, quick settings, exposure, white balance
    for (int i = 0; i < 5; ++i) {
        buttons.push_back(View::make());
        middle->addArrangedSubview(buttons.back());
    }
    // The bottom row hangs from this button's lower edge and not from the stack's, so the solver
    // has to carry the buttons' height through to the bottom row.
    auto quickSettings = buttons[2];
    auto bottom = ui::StackView::make();
    bottom->setAxis(ui::LayoutConstraintAxis::horizontal);
    bottom->setAlignment(ui::StackView::Alignment::center);
    bottom->setDistribution(ui::StackView::Distribution::equalCentering);
    bottom->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addSubview(bottom);
    auto roll = View::make();
    auto shutter = View::make();
    auto picker = View::make();
    for (auto& v : {roll, shutter, picker}) bottom->addArrangedSubview(v);

    // These five are kept in variables because their constants change after activation. They start
    // at zero, and the layout must use the values that hold when it runs.
    auto previewTop = preview->topAnchor().constraintEqualTo(root->topAnchor());
    auto overlayTop = overlay->topAnchor().constraintEqualTo(root->topAnchor());
    auto previewBottom = panel->topAnchor().constraintEqualTo(preview->bottomAnchor());
    auto shutterBottom = bottom->bottomAnchor().constraintEqualTo(content->bottomAnchor());
    auto gap = bottom->topAnchor().constraintEqualTo(quickSettings->bottomAnchor());
    // The order of this list is the order of activation, which would decide which constraint
    // yields in a conflict. The required ones can all be met together, so a log line from the
    // layout means that the solver went wrong.
    Constraints table{
        previewTop,
        preview->leftAnchor().constraintEqualTo(root->leftAnchor()),
        preview->rightAnchor().constraintEqualTo(root->rightAnchor()),
        preview->heightAnchor().constraintEqualTo(root->widthAnchor(), 4.0 / 3.0, 0),
        overlayTop,
        overlay->heightAnchor().constraintEqualTo(preview->widthAnchor(), 4.0 / 3.0, 0),
        overlay->leftAnchor().constraintEqualTo(root->leftAnchor()),
        overlay->rightAnchor().constraintEqualTo(root->rightAnchor()),
        panel->leftAnchor().constraintEqualTo(root->leftAnchor(), -0.25),
        panel->rightAnchor().constraintEqualTo(root->rightAnchor(), 0.25),
        panel->bottomAnchor().constraintEqualTo(root->bottomAnchor(), 0.25),
        previewBottom,
        content->leftAnchor().constraintEqualTo(panel->leftAnchor()),
        content->rightAnchor().constraintEqualTo(panel->rightAnchor()),
        content->topAnchor().constraintEqualTo(panel->topAnchor()),
        content->bottomAnchor().constraintEqualTo(panel->bottomAnchor()),
        middle->widthAnchor().constraintEqualToConstant(352),
        middle->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
        middle->topAnchor().constraintEqualTo(panel->topAnchor(), 12),
        middle->heightAnchor().constraintGreaterThanOrEqualToConstant(48),
        middle->heightAnchor().constraintLessThanOrEqualToConstant(64),
        middle->leftAnchor().constraintGreaterThanOrEqualTo(root->leftAnchor(), 12),
        middle->rightAnchor().constraintLessThanOrEqualTo(root->rightAnchor(), -12),
        withPriority(shutter->heightAnchor().constraintEqualToConstant(88), 750),
        shutter->heightAnchor().constraintGreaterThanOrEqualToConstant(64),
        shutter->widthAnchor().constraintEqualTo(shutter->heightAnchor()),
        shutter->centerXAnchor().constraintEqualTo(content->centerXAnchor()),
        bottom->leftAnchor().constraintEqualTo(content->leftAnchor(), 24),
        bottom->rightAnchor().constraintEqualTo(content->rightAnchor(), -16),
        gap,
        shutterBottom,
    };
    // Square buttons tie the row's height to its widths: a taller row makes wider buttons and so
    // smaller gaps.
    for (auto& b : buttons) table.push_back(b->widthAnchor().constraintEqualTo(b->heightAnchor()));
    table.push_back(roll->heightAnchor().constraintEqualTo(shutter->heightAnchor(), 0.75, 0));
    // Already implied by the factor of 0.75 above. The solver must accept such a redundant limit
    // without reporting a conflict.
    table.push_back(roll->heightAnchor().constraintLessThanOrEqualTo(shutter->heightAnchor()));
    table.push_back(roll->widthAnchor().constraintEqualTo(roll->heightAnchor()));
    table.push_back(picker->heightAnchor().constraintEqualTo(shutter->heightAnchor(), 1.2, 0));
    // The picker's width follows the shutter's height too, so it is square without a constraint
    // between its own sides.
    table.push_back(picker->widthAnchor().constraintEqualTo(shutter->heightAnchor(), 1.2, 0));
    // Counts 31 constraints in the list, five for the buttons and five for the roll and the
    // picker. A row lost or added by mistake stops the test before it gives misleading frames.
    ASSERT_EQ(table.size(), 41u);
    LayoutConstraint::activate(table);
    // The notched layout's constants.
    previewTop->setConstant(49);
    overlayTop->setConstant(49);
    previewBottom->setConstant(56);
    shutterBottom->setConstant(-28);
    gap->setConstant(4);

    // Starts after activation, so it collects what the layouts log. It also clears the once-only
    // keys, so an earlier test cannot have silenced a message.
    LogCapture log;
    ui::LayoutEngine::layout(*root);
    // GoogleTest evaluates the streamed text only when the check fails, so front() is not called
    // on an empty vector.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();

    // The views sit at different depths, the shutter inside bottom, content and panel. Converting
    // their bounds to root lets the expected rectangles be read as screen positions, which frame()
    // would not give.
    const auto inRoot = [&](const std::shared_ptr<View>& v) { return v->convertRectTo(v->bounds(), root.get()); };
    const auto expectIn = [&](const std::shared_ptr<View>& v, gfx::Rect r, const char* what) {
        const gfx::Rect f = inRoot(v);
        EXPECT_NEAR(f.origin.x, r.origin.x, 1e-6) << what;
        EXPECT_NEAR(f.origin.y, r.origin.y, 1e-6) << what;
        EXPECT_NEAR(f.size.width, r.size.width, 1e-6) << what;
        EXPECT_NEAR(f.size.height, r.size.height, 1e-6) << what;
    };
    expectIn(preview, {0, 49, 390, 520}, "preview");
    expectIn(overlay, {0, 49, 390, 520}, "overlay host");
    // Panel: top 49 + 520 + 56; a quarter point beyond the screen on three sides.
    expectIn(panel, {-0.25, 625, 390.5, 219.25}, "panel");
    expectIn(content, {-0.25, 625, 390.5, 219.25}, "content");
    // The middle row takes its greatest height, 64, which the bottom row's hugging asks for:
    // five 64-point buttons in 352 points leave four gaps of exactly the spacing.
    expectIn(middle, {19, 637, 352, 64}, "middle stack");
    for (int i = 0; i < 5; ++i) {
        expectIn(buttons[static_cast<std::size_t>(i)], {19 + 72.0 * i, 637, 64, 64}, "button");
    }
    // Bottom row: from the quick-settings button + 4 to 28 above the panel's bottom.
    expectIn(bottom, {23.75, 705, 350.5, 111.25}, "bottom stack");
    // The preferred 88 fits, since the picker, the tallest in the row, needs 1.2 × 88 = 105.6 of
    // the 111.25 points.
    expectIn(shutter, {151, 705 + (111.25 - 88) / 2, 88, 88}, "shutter, centred on the screen");
    expectIn(roll, {23.75, 705 + (111.25 - 66) / 2, 66, 66}, "camera-roll button");
    // The three centres are at 56.75, 195 and 321.45, which is not equally far apart: the required
    // centring of the shutter prevails over the stack's equal centring.
    expectIn(picker, {23.75 + 350.5 - 105.6, 705 + (111.25 - 105.6) / 2, 105.6, 105.6}, "lens picker");

    // Less room for the bottom row: the shutter's preferred 88 (priority 750) gives way, as little
    // as it can: the middle row drops to its least height, 48, and the picker (1.2 × shutter)
    // fills the row of 219.25 - 60 - 16 - 48 = 95.25 points.
    shutterBottom->setConstant(-60);
    ui::LayoutEngine::layout(*root);
    // Still silent: the shutter's preferred height is optional, and an optional constraint that
    // falls short is not a conflict.
    EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    expectIn(middle, {19, 637, 352, 48}, "middle stack, squeezed");
    // Five buttons of 48 leave 112 of the 352 points, or 28 for each of the four gaps, so the step
    // from one button to the next is 76.
    expectIn(buttons[1], {19 + 76, 637, 48, 48}, "focus button, squeezed");
    expectIn(bottom, {23.75, 689, 350.5, 95.25}, "bottom stack, squeezed");
    // The picker limits the shutter: 95.25 / 1.2 = 79.375, still above the required minimum of 64.
    expectIn(shutter, {195 - 79.375 / 2, 689 + (95.25 - 79.375) / 2, 79.375, 79.375}, "shutter, squeezed");
    expectIn(picker, {23.75 + 350.5 - 95.25, 689, 95.25, 95.25}, "lens picker, squeezed");
}

}  // namespace

// The content guide stands for what scrolls and sets contentSize; the frame guide stands for the
// visible window. Both are used from the same scroll view, along with constraints that reach out
// to root.
TEST(Layout, AScrollViewsContentGuideSetsItsContentSizeAndItsFrameGuideStaysPut) {
    auto root = View::make({0, 0, 400, 300});
    auto scroll = std::make_shared<ui::ScrollView>();
    scroll->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->addSubview(scroll);
    auto content = scroll->contentLayoutGuide();
    auto frame = scroll->frameLayoutGuide();
    // The badge is a subview of the scroll view, so its frame is measured in coordinates that
    // scroll. To stay put on screen, its frame has to change with the offset.
    auto badge = constrainedView(scroll);
    LayoutConstraint::activate({
        scroll->leftAnchor().constraintEqualTo(root->leftAnchor(), 20),
        scroll->topAnchor().constraintEqualTo(root->topAnchor()),
        scroll->rightAnchor().constraintEqualTo(root->rightAnchor(), -20),
        scroll->bottomAnchor().constraintEqualTo(root->bottomAnchor()),
        // The content: as wide as the root, twice as tall.
        content->leftAnchor().constraintEqualTo(root->leftAnchor()),
        content->topAnchor().constraintEqualTo(root->topAnchor()),
        content->widthAnchor().constraintEqualTo(root->widthAnchor()),
        content->heightAnchor().constraintEqualTo(root->heightAnchor(), 2, 0),
        // A view pinned to the frame's top-right corner does not scroll with the content.
        badge->rightAnchor().constraintEqualTo(frame->rightAnchor(), -5),
        badge->topAnchor().constraintEqualTo(frame->topAnchor(), 5),
        badge->widthAnchor().constraintEqualToConstant(10),
        badge->heightAnchor().constraintEqualToConstant(10),
    });
    ui::LayoutEngine::layout(*root);
    expectFrame(*scroll, {20, 0, 360, 300}, "scroll view");
    EXPECT_EQ(scroll->contentSize(), (gfx::Size{400, 600}));
    // The guide's own frame starts at 0, 0 even though its left edge is tied to root's, which lies
    // 20 points left of the scroll view. Here the constraints decide its size, not its origin.
    EXPECT_EQ(content->layoutFrame(), (gfx::Rect{0, 0, 400, 600}));
    // The visible width is 400 - 20 - 20 = 360, so x is 360 - 5 - 10 = 345.
    expectFrame(*badge, {345, 5, 10, 10}, "badge at the top right");

    scroll->setContentOffset({0, 120});
    // A new pass is needed for the badge to follow: scrolling by 120 moves the frame guide's top
    // to 120, and the badge goes to 125.
    ui::LayoutEngine::layout(*root);
    EXPECT_EQ(scroll->contentSize(), (gfx::Size{400, 600})) << "the content keeps its size when it scrolls";
    expectFrame(*badge, {345, 125, 10, 10}, "the badge stays in sight");

    // Zoomed to twice, the content is twice the guide's size.
    auto zoomed = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 100, 100});
    // The limits have to include the scale of 2 set below.
    zoomed->minimumZoomScale = 1;
    zoomed->maximumZoomScale = 4;
    // Names the view to be zoomed. The same view is added to the scroll view, and the delegate is
    // held in a local variable so that it lives until the test ends.
    struct ZoomDelegate : ui::ScrollViewDelegate {
        std::shared_ptr<View> view = View::make({0, 0, 100, 100});
        std::shared_ptr<View> viewForZooming(ui::ScrollView&) override { return view; }
    };
    auto delegate = std::make_shared<ZoomDelegate>();
    zoomed->addSubview(delegate->view);
    zoomed->setScrollDelegate(delegate);
    auto box = View::make({0, 0, 100, 100});
    box->addSubview(zoomed);
    // The guide gets a size but no position, which is enough for the content size. The 100 points
    // are meant before zooming.
    LayoutConstraint::activate({zoomed->contentLayoutGuide()->widthAnchor().constraintEqualToConstant(100),
                                zoomed->contentLayoutGuide()->heightAnchor().constraintEqualToConstant(100)});
    zoomed->setZoomScale(2);
    ui::LayoutEngine::layout(*box);
    // The layout runs after the zoom was set and multiplies the guide's size by the scale: 100 × 2
    // on each side.
    EXPECT_EQ(zoomed->contentSize(), (gfx::Size{200, 200}));
}
}  // namespace layout_tests
