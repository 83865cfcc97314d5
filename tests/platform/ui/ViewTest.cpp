// Views: geometry and its conversion between views, the tree and its hooks, hit testing, the
// layout pass, safe area and margins, tint and tags.
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace view_tests {

using namespace ui;
using dispatch::Clock;

namespace {

using Log = std::vector<std::string>;

void expectNear(gfx::Point got, gfx::Point want, double tolerance = 1e-9) {
    EXPECT_NEAR(got.x, want.x, tolerance) << "x of " << got;
    EXPECT_NEAR(got.y, want.y, tolerance) << "y of " << got;
}

void expectNear(const gfx::Rect& got, const gfx::Rect& want, double tolerance = 1e-9) {
    EXPECT_NEAR(got.origin.x, want.origin.x, tolerance) << got;
    EXPECT_NEAR(got.origin.y, want.origin.y, tolerance) << got;
    EXPECT_NEAR(got.size.width, want.size.width, tolerance) << got;
    EXPECT_NEAR(got.size.height, want.size.height, tolerance) << got;
}

// A view that writes its hooks into a shared log under its name.
class LoggingView : public View {
public:
    LoggingView(std::string name, Log& log, const gfx::Rect& frame = {}) : View(frame), name_(std::move(name)), log_(log) {}

    void willMoveToSuperview(const std::shared_ptr<View>& s) override {
        log_.push_back(name_ + " willMoveToSuperview " + (s ? "view" : "null"));
    }
    void didMoveToSuperview() override { log_.push_back(name_ + " didMoveToSuperview"); }
    void willMoveToWindow(const std::shared_ptr<Window>& w) override {
        log_.push_back(name_ + " willMoveToWindow " + (w ? "window" : "null"));
    }
    void didMoveToWindow() override {
        log_.push_back(name_ + " didMoveToWindow " + (window() ? "window" : "null"));
    }
    void layoutSubviews() override {
        log_.push_back(name_ + " layout");
        View::layoutSubviews();
    }

private:
    std::string name_;
    Log& log_;
};

class ViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::resetShared();
        Screen::reset();
    }
};

}  // namespace

TEST_F(ViewTest, FrameBoundsAndCenterUnderTransforms) {
    struct Case {
        const char* name;
        gfx::AffineTransform transform;
        gfx::Rect frame;  // of a 100 x 40 view centred at (200, 100)
    };
    const Case cases[] = {
        {"identity", gfx::AffineTransform::identity(), {150, 80, 100, 40}},
        {"scale 2", gfx::AffineTransform::scaling(2, 2), {100, 60, 200, 80}},
        {"quarter turn", gfx::AffineTransform::rotation(std::numbers::pi / 2), {180, 50, 40, 100}},
        {"translation", gfx::AffineTransform::translation(10, -5), {160, 75, 100, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = View::make({150, 80, 100, 40});
        v->setTransform(c.transform);
        expectNear(v->frame(), c.frame);
        // The transform turns the view about its center, and leaves bounds alone.
        expectNear(v->center(), {200, 100});
        EXPECT_EQ(v->bounds(), gfx::Rect(0, 0, 100, 40));
    }

    // Setting a frame under a transform sizes the untransformed view and keeps the transform.
    auto v = View::make({0, 0, 10, 10});
    v->setTransform(gfx::AffineTransform::scaling(2, 2));
    v->setFrame({0, 0, 100, 50});
    EXPECT_EQ(v->transform(), gfx::AffineTransform::scaling(2, 2));
    EXPECT_EQ(v->bounds().size, (gfx::Size{100, 50}));
    expectNear(v->center(), {50, 25});
    // Values that are not finite are refused.
    v->setFrame({NAN, 0, 10, 10});
    v->setCenter({0, INFINITY});
    v->setBounds({0, 0, NAN, 1});
    EXPECT_EQ(v->bounds().size, (gfx::Size{100, 50}));
    expectNear(v->center(), {50, 25});

    // The view's properties are its layer's.
    v->setAlpha(1.7);
    v->setHidden(true);
    v->setClipsToBounds(true);
    v->setBackgroundColor(gfx::Color(1, 0, 0));
    EXPECT_EQ(v->layer()->opacity(), 1.0);
    EXPECT_TRUE(v->layer()->isHidden());
    EXPECT_TRUE(v->layer()->masksToBounds());
    EXPECT_EQ(v->layer()->backgroundColor(), gfx::Color(1, 0, 0));
    EXPECT_EQ(v->layer()->position(), (gfx::Point{50, 25}));
}

TEST_F(ViewTest, ConvertsPointsAndRectsBetweenViews) {
    auto root = View::make({0, 0, 400, 400});
    auto a = View::make({50, 60, 200, 200});
    auto b = View::make({10, 20, 100, 100});  // inside a
    auto c = View::make({300, 300, 50, 50});  // sibling of a
    root->addSubview(a);
    a->addSubview(b);
    root->addSubview(c);
    // Scrolling a's content moves its subviews up.
    a->setBounds({0, 30, 200, 200});
    // c is drawn twice as large about its center.
    c->setTransform(gfx::AffineTransform::scaling(2, 2));

    struct Case {
        const char* name;
        std::shared_ptr<View> from;
        gfx::Point point;
        const View* to;
        gfx::Point expected;
    };
    const Case cases[] = {
        {"b to root", b, {0, 0}, root.get(), {60, 50}},
        {"b to its superview", b, {5, 5}, a.get(), {15, 25}},
        {"b to the root space", b, {0, 0}, nullptr, {60, 50}},
        {"root to b", root, {60, 50}, b.get(), {0, 0}},
        {"b to c across the tree", b, {0, 0}, c.get(), {(60 - 275) / 2.0 + 0, (50 - 275) / 2.0}},
        {"c to root, scaled", c, {0, 0}, root.get(), {275, 275}},
        {"c center to root", c, {25, 25}, root.get(), {325, 325}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.name);
        gfx::Point p = k.from->convertPointTo(k.point, k.to);
        expectNear(p, k.expected);
        // And back.
        expectNear(k.from->convertPointFrom(p, k.to), k.point);
    }

    expectNear(b->convertRectTo({0, 0, 100, 100}, root.get()), {60, 50, 100, 100});
    expectNear(c->convertRectTo(c->bounds(), root.get()), c->frame());
    expectNear(root->convertRectTo({275, 275, 100, 100}, c.get()), {0, 0, 50, 50});
}

TEST_F(ViewTest, HitTestingSkipsViewsThatTakeNoTouches) {
    struct Case {
        const char* name;
        std::function<void(View& front)> change;
        bool frontHit;
    };
    const Case cases[] = {
        {"plain", [](View&) {}, true},
        {"hidden", [](View& v) { v.setHidden(true); }, false},
        {"nearly transparent", [](View& v) { v.setAlpha(0.005); }, false},
        {"faint but visible", [](View& v) { v.setAlpha(0.02); }, true},
        {"no interaction", [](View& v) { v.setUserInteractionEnabled(false); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto root = View::make({0, 0, 300, 300});
        auto back = View::make({0, 0, 200, 200});
        auto front = View::make({50, 50, 100, 100});
        auto inner = View::make({10, 10, 20, 20});
        root->addSubview(back);
        root->addSubview(front);
        front->addSubview(inner);
        c.change(*front);
        // Under the front view: the front one (its child excluded) or, skipped, the one behind.
        EXPECT_EQ(root->hitTest({100, 100}), c.frontHit ? front : back);
        // A skipped view takes its subviews with it.
        EXPECT_EQ(root->hitTest({65, 65}), c.frontHit ? inner : back);
    }

    // A subview reaching outside its superview is not hit there, and outside everything is nothing.
    auto root = View::make({0, 0, 100, 100});
    auto box = View::make({0, 0, 50, 50});
    auto overhang = View::make({40, 40, 30, 30});
    root->addSubview(box);
    box->addSubview(overhang);
    EXPECT_EQ(root->hitTest({45, 45}), overhang);
    EXPECT_EQ(root->hitTest({60, 60}), root);
    EXPECT_EQ(root->hitTest({150, 10}), nullptr);
}

TEST_F(ViewTest, MovingInAndOutOfAWindowCallsTheHooksAndClearsWindow) {
    Log log;
    auto window = Window::make({0, 0, 390, 844});
    auto parent = std::make_shared<LoggingView>("parent", log);
    auto child = std::make_shared<LoggingView>("child", log);
    parent->addSubview(child);
    EXPECT_EQ(log, (Log{"child willMoveToSuperview view", "child didMoveToSuperview"}));
    EXPECT_EQ(child->window(), nullptr);

    log.clear();
    window->addSubview(parent);
    EXPECT_EQ(log, (Log{"parent willMoveToSuperview view", "parent willMoveToWindow window",
                        "child willMoveToWindow window", "parent didMoveToWindow window",
                        "child didMoveToWindow window", "parent didMoveToSuperview"}));
    EXPECT_EQ(parent->window(), window);
    EXPECT_EQ(child->window(), window);
    EXPECT_EQ(parent->superview(), window);

    log.clear();
    parent->removeFromSuperview();
    EXPECT_EQ(log, (Log{"parent willMoveToSuperview null", "parent willMoveToWindow null",
                        "child willMoveToWindow null", "parent didMoveToWindow null",
                        "child didMoveToWindow null", "parent didMoveToSuperview"}));
    EXPECT_EQ(parent->window(), nullptr);
    EXPECT_EQ(child->window(), nullptr);
    EXPECT_EQ(child->superview(), parent);
    EXPECT_TRUE(window->subviews().empty());

    // A view removed on its own from deep in the tree loses the window too.
    window->addSubview(parent);
    child->removeFromSuperview();
    EXPECT_EQ(child->window(), nullptr);
    EXPECT_EQ(parent->window(), window);
}

TEST_F(ViewTest, SubviewOrderAndRefusedCycles) {
    auto root = View::make();
    auto a = View::make(), b = View::make(), c = View::make(), d = View::make();
    root->addSubview(a);
    root->addSubview(b);
    root->addSubview(c);
    // A layer of the root's own, not a view's, among the views' layers.
    auto badge = layers::Layer::make();
    root->layer()->addSublayer(badge);
    using Views = std::vector<std::shared_ptr<View>>;
    root->insertSubviewBelow(d, a);
    EXPECT_EQ(root->subviews(), (Views{d, a, b, c}));
    root->insertSubviewAbove(d, b);
    EXPECT_EQ(root->subviews(), (Views{a, b, d, c}));
    root->bringSubviewToFront(a);
    EXPECT_EQ(root->subviews(), (Views{b, d, c, a}));
    root->sendSubviewToBack(c);
    EXPECT_EQ(root->subviews(), (Views{c, b, d, a}));
    root->insertSubview(b, 99);
    EXPECT_EQ(root->subviews(), (Views{c, d, a, b}));
    // The views' layers follow the views; the other layer stays.
    std::vector<std::shared_ptr<layers::Layer>> viewLayers;
    for (auto& l : root->layer()->sublayers()) {
        if (l != badge) viewLayers.push_back(l);
    }
    EXPECT_EQ(root->layer()->sublayers().size(), 5u);
    ASSERT_EQ(viewLayers.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(viewLayers[i], root->subviews()[i]->layer());

    // Moving to another superview leaves the former one.
    a->addSubview(b);
    EXPECT_EQ(root->subviews(), (Views{c, d, a}));
    EXPECT_EQ(b->superview(), a);
    // A view never goes inside itself or its descendants.
    b->addSubview(root);
    b->addSubview(b);
    EXPECT_EQ(root->superview(), nullptr);
    EXPECT_EQ(b->superview(), a);
    EXPECT_TRUE(b->subviews().empty());

    // Tags: the view itself first, then depth first.
    d->setTag(7);
    b->setTag(7);
    EXPECT_EQ(root->viewWithTag(7), d);
    EXPECT_EQ(a->viewWithTag(7), b);
    EXPECT_EQ(root->viewWithTag(8), nullptr);
}

TEST_F(ViewTest, LayoutPassRunsTopDownOnMarkedViews) {
    Log log;
    auto top = std::make_shared<LoggingView>("top", log, gfx::Rect{0, 0, 100, 100});
    auto mid = std::make_shared<LoggingView>("mid", log, gfx::Rect{0, 0, 50, 50});
    auto leaf = std::make_shared<LoggingView>("leaf", log, gfx::Rect{0, 0, 10, 10});
    top->addSubview(mid);
    mid->addSubview(leaf);
    log.clear();
    // New views need a layout; a superview runs before its subviews.
    leaf->layoutIfNeeded();
    EXPECT_EQ(log, (Log{"top layout", "mid layout", "leaf layout"}));

    log.clear();
    top->layoutIfNeeded();
    EXPECT_TRUE(log.empty());

    // Only the marked view; asking from below lays out the marked ancestor first.
    mid->setNeedsLayout();
    leaf->layoutIfNeeded();
    EXPECT_EQ(log, (Log{"mid layout"}));

    // A change of size marks the view itself; a move does not.
    log.clear();
    leaf->setFrame({5, 5, 10, 10});
    top->layoutIfNeeded();
    EXPECT_TRUE(log.empty());
    leaf->setFrame({5, 5, 20, 10});
    top->layoutIfNeeded();
    EXPECT_EQ(log, (Log{"leaf layout"}));

    // Adding a subview marks the superview.
    log.clear();
    mid->addSubview(View::make());
    top->layoutIfNeeded();
    EXPECT_EQ(log, (Log{"mid layout"}));
}

TEST_F(ViewTest, VisibleWindowLaysOutOnTheNextTurn) {
    Log log;
    auto window = Window::make();
    auto view = std::make_shared<LoggingView>("view", log, gfx::Rect{0, 0, 100, 100});
    window->addSubview(view);
    log.clear();
    window->makeKeyAndVisible();
    EXPECT_EQ(log, (Log{"view layout"}));
    log.clear();
    view->setNeedsLayout();
    view->setNeedsLayout();
    EXPECT_TRUE(log.empty());  // not from inside the call
    Clock::advance(0);
    EXPECT_EQ(log, (Log{"view layout"}));  // once
}

TEST_F(ViewTest, SafeAreaComesFromTheWindowWhereTheViewOverlapsIt) {
    // The default profile: a notched phone, 390 x 844, insets 47 top and 34 bottom in portrait.
    auto window = Window::make();
    EXPECT_EQ(window->bounds(), gfx::Rect(0, 0, 390, 844));
    EXPECT_EQ(window->safeAreaInsets(), (EdgeInsets{47, 0, 34, 0}));

    struct Case {
        const char* name;
        gfx::Rect frame;
        EdgeInsets expected;
    };
    const Case cases[] = {
        {"full screen", {0, 0, 390, 844}, {47, 0, 34, 0}},
        {"top half", {0, 0, 390, 422}, {47, 0, 0, 0}},
        {"partly under the notch", {0, 20, 390, 100}, {27, 0, 0, 0}},
        {"middle", {0, 300, 390, 100}, {0, 0, 0, 0}},
        {"bottom strip", {0, 800, 390, 44}, {0, 0, 34, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto v = View::make(c.frame);
        EXPECT_EQ(v->safeAreaInsets(), EdgeInsets{});  // outside a window
        window->addSubview(v);
        EXPECT_EQ(v->safeAreaInsets(), c.expected);
        v->removeFromSuperview();
    }

    // Additional insets add up down the tree; margins sit inside the safe area by default.
    auto outer = View::make({0, 0, 390, 844});
    auto inner = View::make({0, 0, 390, 844});
    window->addSubview(outer);
    outer->addSubview(inner);
    outer->setAdditionalSafeAreaInsets({10, 0, 0, 0});
    EXPECT_EQ(inner->safeAreaInsets(), (EdgeInsets{57, 0, 34, 0}));
    EXPECT_EQ(inner->layoutMargins(), (EdgeInsets{65, 8, 42, 8}));
    inner->setInsetsLayoutMarginsFromSafeArea(false);
    inner->setDirectionalLayoutMargins({1, 2, 3, 4});
    EXPECT_EQ(inner->layoutMargins(), (EdgeInsets{1, 2, 3, 4}));
    EXPECT_EQ(inner->directionalLayoutMargins(), (DirectionalEdgeInsets{1, 2, 3, 4}));
}

TEST_F(ViewTest, TintIsInheritedAndChangesAreTold) {
    struct TintView : View {
        int changes = 0;
        void tintColorDidChange() override { ++changes; }
    };
    auto root = View::make();
    auto child = std::make_shared<TintView>();
    auto own = std::make_shared<TintView>();
    root->addSubview(child);
    child->addSubview(own);
    own->setTintColor(gfx::Color(0, 1, 0));
    EXPECT_EQ(child->tintColor(), gfx::Color::named("Blue").value());
    own->changes = 0;

    root->setTintColor(gfx::Color(1, 0, 0));
    EXPECT_EQ(child->tintColor(), gfx::Color(1, 0, 0));
    EXPECT_EQ(own->tintColor(), gfx::Color(0, 1, 0));
    EXPECT_EQ(child->changes, 1);
    EXPECT_EQ(own->changes, 0);  // its own tint did not change
}

}  // namespace view_tests
