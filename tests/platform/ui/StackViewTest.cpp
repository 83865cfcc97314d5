// Stack views: distributions, alignments, spacing, hidden views, changes to the arrangement, and
// outside constraints that hold together with the arrangement.
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutEngine.h"
#include "platform/ui/StackView.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace stack_view_tests {
namespace {

using ui::LayoutConstraint;
using ui::StackView;
using ui::View;

class SizedView : public View {
public:
    explicit SizedView(gfx::Size natural) : natural_(natural) {}
    gfx::Size intrinsicContentSize() const override { return natural_; }
    // As a label whose font grows: the natural size changes and says so.
    void setNatural(gfx::Size natural) {
        natural_ = natural;
        invalidateIntrinsicContentSize();
    }

private:
    gfx::Size natural_;
};

// A 300 x 50 stack pinned in a root view, holding views of natural sizes 40 x 20, 60 x 30 and
// 80 x 40, 10 points apart.
struct Fixture {
    std::shared_ptr<View> root = View::make({0, 0, 300, 50});
    std::shared_ptr<StackView> stack = StackView::make();
    std::vector<std::shared_ptr<View>> views;

    explicit Fixture(ui::LayoutConstraintAxis axis = ui::LayoutConstraintAxis::horizontal) {
        stack->setTranslatesAutoresizingMaskIntoConstraints(false);
        stack->setAxis(axis);
        stack->setSpacing(10);
        root->addSubview(stack);
        LayoutConstraint::activate({stack->leadingAnchor().constraintEqualTo(root->leadingAnchor()),
                                    stack->trailingAnchor().constraintEqualTo(root->trailingAnchor()),
                                    stack->topAnchor().constraintEqualTo(root->topAnchor()),
                                    stack->bottomAnchor().constraintEqualTo(root->bottomAnchor())});
        for (gfx::Size s : {gfx::Size{40, 20}, gfx::Size{60, 30}, gfx::Size{80, 40}}) {
            if (axis == ui::LayoutConstraintAxis::vertical) std::swap(s.width, s.height);
            views.push_back(std::make_shared<SizedView>(s));
            stack->addArrangedSubview(views.back());
        }
    }
    void layout() { ui::LayoutEngine::layout(*root); }
};

struct DistributionCase {
    StackView::Distribution distribution;
    std::vector<double> x, width;
};

class Distributions : public ::testing::TestWithParam<DistributionCase> {};

TEST_P(Distributions, PlaceTheViewsAlongTheAxis) {
    const auto& c = GetParam();
    Fixture f;
    f.stack->setDistribution(c.distribution);
    f.layout();
    for (std::size_t i = 0; i < f.views.size(); ++i) {
        const gfx::Rect r = f.views[i]->frame();
        EXPECT_NEAR(r.origin.x, c.x[i], 1e-6) << "view " << i;
        EXPECT_NEAR(r.size.width, c.width[i], 1e-6) << "view " << i;
        EXPECT_NEAR(r.size.height, 50, 1e-6) << "view " << i << " fills the height";
    }
}

INSTANTIATE_TEST_SUITE_P(
    StackView, Distributions,
    ::testing::Values(
        // 180 of content and 20 of spacing in 300: the last view takes the 100 left over.
        DistributionCase{StackView::Distribution::fill, {0, 50, 120}, {40, 60, 180}},
        DistributionCase{StackView::Distribution::fillEqually, {0, 280.0 / 3 + 10, 2 * (280.0 / 3 + 10)},
                         {280.0 / 3, 280.0 / 3, 280.0 / 3}},
        // 280 shared as 40 : 60 : 80.
        DistributionCase{StackView::Distribution::fillProportionally,
                         {0, 280.0 * 40 / 180 + 10, 280.0 * 100 / 180 + 20},
                         {280.0 * 40 / 180, 280.0 * 60 / 180, 280.0 * 80 / 180}},
        // Natural widths, the 120 left over in two equal gaps.
        DistributionCase{StackView::Distribution::equalSpacing, {0, 100, 220}, {40, 60, 80}},
        // Centres at 20, 140, 260.
        DistributionCase{StackView::Distribution::equalCentering, {0, 110, 220}, {40, 60, 80}}));

struct AlignmentCase {
    StackView::Alignment alignment;
    std::vector<double> y, height;
};

class Alignments : public ::testing::TestWithParam<AlignmentCase> {};

TEST_P(Alignments, PlaceTheViewsAcrossTheAxis) {
    const auto& c = GetParam();
    Fixture f;
    f.stack->setDistribution(StackView::Distribution::equalSpacing);
    f.stack->setAlignment(c.alignment);
    f.layout();
    for (std::size_t i = 0; i < f.views.size(); ++i) {
        const gfx::Rect r = f.views[i]->frame();
        EXPECT_NEAR(r.origin.y, c.y[i], 1e-6) << "view " << i;
        EXPECT_NEAR(r.size.height, c.height[i], 1e-6) << "view " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    StackView, Alignments,
    ::testing::Values(AlignmentCase{StackView::Alignment::fill, {0, 0, 0}, {50, 50, 50}},
                      AlignmentCase{StackView::Alignment::top, {0, 0, 0}, {20, 30, 40}},
                      AlignmentCase{StackView::Alignment::center, {15, 10, 5}, {20, 30, 40}},
                      AlignmentCase{StackView::Alignment::bottom, {30, 20, 10}, {20, 30, 40}},
                      AlignmentCase{StackView::Alignment::lastBaseline, {30, 20, 10}, {20, 30, 40}}));

TEST(StackView, RawValues) {
    EXPECT_EQ(StackView::alignmentFromRaw(3), StackView::Alignment::center);
    EXPECT_EQ(StackView::alignmentFromRaw(1), StackView::Alignment::leading);
    EXPECT_EQ(StackView::alignmentFromRaw(4), StackView::Alignment::trailing);
    EXPECT_EQ(StackView::alignmentFromRaw(6), std::nullopt);
    EXPECT_EQ(StackView::distributionFromRaw(3), StackView::Distribution::equalSpacing);
    EXPECT_EQ(StackView::distributionFromRaw(4), StackView::Distribution::equalCentering);
    EXPECT_EQ(StackView::distributionFromRaw(-1), std::nullopt);
}

TEST(StackView, VerticalAxis) {
    Fixture f(ui::LayoutConstraintAxis::vertical);
    f.root->setFrame({0, 0, 50, 300});
    f.stack->setDistribution(StackView::Distribution::equalSpacing);
    f.stack->setAlignment(StackView::Alignment::center);
    f.layout();
    EXPECT_EQ(f.views[1]->frame(), gfx::Rect(10, 100, 30, 60));
    EXPECT_EQ(f.views[2]->frame(), gfx::Rect(5, 220, 40, 80));
}

TEST(StackView, HiddenViewsTakeNoSpaceAndTheArrangementFollowsChanges) {
    Fixture f;
    f.stack->setDistribution(StackView::Distribution::fillEqually);
    f.views[1]->setHidden(true);
    f.layout();
    EXPECT_NEAR(f.views[0]->frame().size.width, 145, 1e-9);
    EXPECT_NEAR(f.views[2]->frame().origin.x, 155, 1e-9);

    f.views[1]->setHidden(false);
    f.layout();
    EXPECT_NEAR(f.views[2]->frame().origin.x, 2 * (280.0 / 3 + 10), 1e-9);

    // Taken out of the arrangement, a view stays a subview and is no longer placed.
    f.stack->removeArrangedSubview(f.views[0]);
    EXPECT_EQ(f.views[0]->superview(), f.stack);
    f.layout();
    EXPECT_NEAR(f.views[1]->frame().origin.x, 0, 1e-9);
    EXPECT_NEAR(f.views[1]->frame().size.width, 145, 1e-9);

    // Inserted back first; removed from the stack altogether, it leaves the arrangement too.
    f.stack->insertArrangedSubview(f.views[0], 0);
    ASSERT_EQ(f.stack->arrangedSubviews().size(), 3u);
    EXPECT_EQ(f.stack->arrangedSubviews().front(), f.views[0]);
    f.views[2]->removeFromSuperview();
    EXPECT_EQ(f.stack->arrangedSubviews().size(), 2u);
    f.layout();
    EXPECT_NEAR(f.views[1]->frame().origin.x, 155, 1e-9);

    // An empty stack places nothing and does not fail.
    f.stack->removeArrangedSubview(f.views[0]);
    f.stack->removeArrangedSubview(f.views[1]);
    f.layout();
    EXPECT_TRUE(f.stack->arrangedSubviews().empty());
}

// Outside constraints hold together with the arrangement: buttons as wide as they are high, a
// stack between 48 and 64 high, buttons whose natural height says how high within that.
TEST(StackView, OutsideConstraintsOnTheStackAndItsViews) {
    struct Case {
        double natural, height;
    };
    for (const Case c : {Case{56, 56}, Case{80, 64}, Case{30, 48}}) {
        auto root = View::make({0, 0, 400, 200});
        auto stack = StackView::make();
        stack->setTranslatesAutoresizingMaskIntoConstraints(false);
        stack->setDistribution(StackView::Distribution::equalSpacing);
        root->addSubview(stack);
        std::vector<std::shared_ptr<View>> buttons;
        for (int i = 0; i < 3; ++i) {
            buttons.push_back(std::make_shared<SizedView>(gfx::Size{View::noIntrinsicMetric, c.natural}));
            stack->addArrangedSubview(buttons.back());
            buttons.back()->widthAnchor().constraintEqualTo(buttons.back()->heightAnchor())->setActive(true);
        }
        LayoutConstraint::activate({stack->leadingAnchor().constraintEqualTo(root->leadingAnchor(), 20),
                                    stack->widthAnchor().constraintEqualToConstant(300),
                                    stack->topAnchor().constraintEqualTo(root->topAnchor(), 10),
                                    stack->heightAnchor().constraintGreaterThanOrEqualToConstant(48),
                                    stack->heightAnchor().constraintLessThanOrEqualToConstant(64)});
        ui::LayoutEngine::layout(*root);
        EXPECT_NEAR(stack->frame().size.height, c.height, 1e-9) << "natural " << c.natural;
        const double gap = (300 - 3 * c.height) / 2;
        for (std::size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(buttons[i]->frame(), gfx::Rect(static_cast<double>(i) * (c.height + gap), 0, c.height, c.height))
                << "natural " << c.natural << ", button " << i;
        }
    }
}

TEST(StackView, AStackWithoutASizeTakesItsContentsSize) {
    auto root = View::make({0, 0, 400, 200});
    auto stack = StackView::make({std::make_shared<SizedView>(gfx::Size{40, 20}),
                                  std::make_shared<SizedView>(gfx::Size{60, 30})});
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    stack->setSpacing(5);
    stack->setAlignment(StackView::Alignment::center);
    root->addSubview(stack);
    LayoutConstraint::activate({stack->centerXAnchor().constraintEqualTo(root->centerXAnchor()),
                                stack->centerYAnchor().constraintEqualTo(root->centerYAnchor())});
    ui::LayoutEngine::layout(*root);
    EXPECT_EQ(stack->frame(), gfx::Rect(147.5, 85, 105, 30));
    EXPECT_EQ(stack->arrangedSubviews()[0]->frame(), gfx::Rect(0, 5, 40, 20));
}

// A window shown with the stack in it, placed 10 points from its leading edge and 100 from its
// top, its size its own.
std::shared_ptr<ui::Window> windowHolding(const std::shared_ptr<StackView>& stack) {
    ui::Application::resetShared();
    auto window = ui::Window::make();
    window->makeKeyAndVisible();
    stack->setTranslatesAutoresizingMaskIntoConstraints(false);
    window->addSubview(stack);
    LayoutConstraint::activate({stack->leadingAnchor().constraintEqualTo(window->leadingAnchor(), 10),
                                stack->topAnchor().constraintEqualTo(window->topAnchor(), 100)});
    return window;
}

// In a window the layout passes do it all: hiding a view shrinks a stack that takes its size from
// its contents, on the next turn of the main queue.
TEST(StackView, InAWindowHidingAViewShrinksTheStack) {
    auto a = std::make_shared<SizedView>(gfx::Size{40, 20});
    auto b = std::make_shared<SizedView>(gfx::Size{60, 30});
    auto stack = StackView::make({a, b});
    stack->setSpacing(5);
    const auto window = windowHolding(stack);
    dispatch::Clock::advance(0);
    EXPECT_EQ(stack->frame(), gfx::Rect(10, 100, 105, 30));
    b->setHidden(true);
    dispatch::Clock::advance(0);
    EXPECT_EQ(stack->frame(), gfx::Rect(10, 100, 40, 20));
    EXPECT_EQ(a->frame(), gfx::Rect(0, 0, 40, 20));
}

// A view of the stack that grows (a label taking a larger text size) grows the stack that takes its
// size from its contents, and its neighbours move along, as a view added would; a stack in a stack
// passes the change on.
TEST(StackView, InAWindowAViewThatGrowsGrowsTheStack) {
    auto a = std::make_shared<SizedView>(gfx::Size{40, 20});
    auto b = std::make_shared<SizedView>(gfx::Size{60, 30});
    auto inner = StackView::make({a, b});
    inner->setAxis(ui::LayoutConstraintAxis::vertical);
    inner->setSpacing(4);
    auto below = std::make_shared<SizedView>(gfx::Size{50, 10});
    auto outer = StackView::make({inner, below});
    outer->setAxis(ui::LayoutConstraintAxis::vertical);
    const auto window = windowHolding(outer);
    dispatch::Clock::advance(0);
    EXPECT_EQ(outer->frame(), gfx::Rect(10, 100, 60, 64));
    EXPECT_EQ(inner->frame(), gfx::Rect(0, 0, 60, 54));
    a->setNatural({44, 22});
    b->setNatural({66, 36});
    dispatch::Clock::advance(0);
    EXPECT_EQ(a->frame(), gfx::Rect(0, 0, 66, 22));
    EXPECT_EQ(b->frame(), gfx::Rect(0, 26, 66, 36));
    EXPECT_EQ(inner->frame(), gfx::Rect(0, 0, 66, 62));
    EXPECT_EQ(below->frame(), gfx::Rect(0, 62, 66, 10));
    EXPECT_EQ(outer->frame(), gfx::Rect(10, 100, 66, 72));
}

// A label of several lines tells its stack of a new natural size when a new width wraps its text
// otherwise, and not for a width that a layout's rounding moved (46 one pass, 45.99999999999997
// the next): the stack would lay out again, move it back, and so on without end.
TEST(StackView, ALabelOfSeveralLinesMarksItsStackOnlyForAWidthThatWrapsItOtherwise) {
    auto label = ui::Label::make();
    label->setNumberOfLines(0);
    label->setText("Several words in one line");
    auto stack = StackView::make({label});
    stack->setAxis(ui::LayoutConstraintAxis::vertical);
    const auto window = windowHolding(stack);
    dispatch::Clock::advance(0);
    const gfx::Size laidOut = label->bounds().size;
    ASSERT_GT(laidOut.width, 0);
    ASSERT_FALSE(stack->needsLayout());

    const struct {
        const char* what;
        double width;
        bool marksTheStack;
    } cases[] = {
        {"a rounding error narrower", laidOut.width - 3e-14, false},
        {"back to the width it had", laidOut.width, false},
        {"a third as wide: the words wrap", laidOut.width / 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dispatch::Clock::advance(0);
        label->setBounds({0, 0, c.width, laidOut.height});
        label->layoutSubviews();
        EXPECT_EQ(stack->needsLayout(), c.marksTheStack);
    }
}

}  // namespace
}  // namespace stack_view_tests
