// The page view controller: pages before and after with none at the ends, a swipe that brings
// the next page, a swipe abandoned half way (the page stays and the delegate hears it), and the
// neighbours kept only while a swipe holds them; a drag across the pages left to the view around
// them. The scroll view's drags along an axis it cannot scroll, and its zoom: its limits,
// double-tap style zoom to a rectangle, and a pinch past the limits springing back.
#include "platform/dispatch/Clock.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <string>

namespace page_view_controller_tests {

using dispatch::Clock;

namespace {

class NumberedPage : public ui::ViewController {
public:
    explicit NumberedPage(int n) : number(n) {}
    int number;
};

int numberOf(const std::shared_ptr<ui::ViewController>& page) {
    const auto numbered = std::dynamic_pointer_cast<NumberedPage>(page);
    return numbered ? numbered->number : -1;
}

// Pages 0 to count - 1; logs the delegate's calls.
class Pages : public ui::PageViewControllerDataSource, public ui::PageViewControllerDelegate {
public:
    explicit Pages(int count_) : count(count_) {}
    int count;
    std::string log;
    std::shared_ptr<ui::ViewController> viewControllerBefore(ui::PageViewController&, ui::ViewController& page) override {
        const int n = static_cast<NumberedPage&>(page).number;
        return n > 0 ? std::make_shared<NumberedPage>(n - 1) : nullptr;
    }
    std::shared_ptr<ui::ViewController> viewControllerAfter(ui::PageViewController&, ui::ViewController& page) override {
        const int n = static_cast<NumberedPage&>(page).number;
        return n + 1 < count ? std::make_shared<NumberedPage>(n + 1) : nullptr;
    }
    void pageViewControllerWillTransition(ui::PageViewController&,
                                          const std::vector<std::shared_ptr<ui::ViewController>>& pending) override {
        log += "will " + std::to_string(numberOf(pending.at(0))) + ";";
    }
    void pageViewControllerDidFinishAnimating(ui::PageViewController& pager, bool,
                                              const std::vector<std::shared_ptr<ui::ViewController>>& previous,
                                              bool completed) override {
        log += "did " + std::to_string(numberOf(previous.at(0))) + (completed ? " done" : " kept") + " now " +
               std::to_string(numberOf(pager.viewControllers().at(0))) + ";";
    }
};

class PagerTest : public ::testing::Test {
public:
    void show(int count, int first) {
        pages = std::make_shared<Pages>(count);
        pager = std::make_shared<ui::PageViewController>(40);
        pager->setDataSource(pages);
        pager->setDelegate(pages);
        window = ui::Window::make({0, 0, 400, 800});
        window->setRootViewController(pager);
        window->makeKeyAndVisible();
        pager->setViewControllers({std::make_shared<NumberedPage>(first)},
                                  ui::PageViewControllerNavigationDirection::forward, false);
        window->layoutIfNeeded();
        Clock::advance(0);
    }
    // A horizontal drag by `dx` over `seconds`, then the settling.
    void swipe(double dx, double seconds) { drag(window, {dx, 0}, seconds); }
    // A straight drag from the middle of the window by `by` over `seconds`, then the settling.
    static void drag(const std::shared_ptr<ui::Window>& window, gfx::Point by, double seconds) {
        const gfx::Point start{200, 400};
        auto touch = window->touchBegan(start);
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            Clock::advance(seconds / steps);
            window->touchMoved({start.x + by.x * i / steps, start.y + by.y * i / steps}, touch);
        }
        window->touchEnded({start.x + by.x, start.y + by.y}, touch);
        Clock::advance(1);
    }
    int current() const { return numberOf(pager->viewControllers().at(0)); }

    std::shared_ptr<Pages> pages;
    std::shared_ptr<ui::PageViewController> pager;
    std::shared_ptr<ui::Window> window;
};

}  // namespace

TEST_F(PagerTest, SwipesPageBothWaysAndStopAtTheEnds) {
    show(3, 1);
    EXPECT_EQ(pager->scrollView()->contentOffset().x, 0);
    swipe(-300, 0.3);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(pages->log, "will 2;did 1 done now 2;");
    EXPECT_EQ(pager->children().size(), 1u) << "only the page shown stays";
    EXPECT_EQ(pager->scrollView()->contentOffset().x, 0);
    // The last page has none after it: the content does not follow the finger.
    pages->log.clear();
    swipe(-300, 0.3);
    EXPECT_EQ(current(), 2);
    EXPECT_EQ(pages->log, "did 2 kept now 2;");
    swipe(300, 0.3);
    swipe(300, 0.3);
    EXPECT_EQ(current(), 0);
    pages->log.clear();
    swipe(300, 0.3);
    EXPECT_EQ(current(), 0);
    EXPECT_EQ(pages->log, "did 0 kept now 0;");
}

TEST_F(PagerTest, AnAbandonedSwipeKeepsThePageAndSaysSo) {
    show(3, 1);
    // A slow drag a third of the way, released: the page goes back.
    swipe(-130, 2.0);
    EXPECT_EQ(current(), 1);
    EXPECT_EQ(pages->log, "will 2;did 1 kept now 1;");
    EXPECT_EQ(pager->scrollView()->contentOffset().x, 0);
    EXPECT_EQ(pager->children().size(), 1u);
    EXPECT_EQ(numberOf(pager->pageAfter()), 2) << "held, not shown";
    // A short quick flick does turn the page.
    pages->log.clear();
    swipe(-60, 0.05);
    EXPECT_EQ(current(), 2);
}

TEST_F(PagerTest, OnePageGoesNowhereAndSettingAPageReplacesIt) {
    show(1, 0);
    swipe(-300, 0.3);
    swipe(300, 0.3);
    EXPECT_EQ(current(), 0);
    bool finished = false;
    pager->setViewControllers({std::make_shared<NumberedPage>(7)}, ui::PageViewControllerNavigationDirection::forward,
                              true, [&](bool done) { finished = done; });
    Clock::advance(1);
    EXPECT_TRUE(finished);
    EXPECT_EQ(current(), 7);
    EXPECT_EQ(pager->children().size(), 1u);
}

// The pager inside a panel that is dragged down to close: the drag down belongs to the panel, a
// sideways one to the pager.
TEST_F(PagerTest, ADragAcrossThePagesIsLeftToThePanelAroundThem) {
    struct Case {
        gfx::Point by;
        int page;
        bool panelDragged;
    };
    for (const auto& [by, page, panelDragged] : {Case{{0, 250}, 1, true}, Case{{70, 250}, 1, true},
                                                 Case{{0, -150}, 1, true}, Case{{-300, 40}, 2, false}}) {
        show(3, 1);
        std::string states;
        const auto panelPan = std::make_shared<ui::PanGestureRecognizer>([&](ui::GestureRecognizer& g) {
            if (g.state() == ui::GestureRecognizer::State::began) states += "began;";
            if (g.state() == ui::GestureRecognizer::State::ended) states += "ended;";
        });
        pager->view()->addGestureRecognizer(panelPan);
        drag(window, by, 1.0);
        const std::string label = std::to_string(by.x) + "," + std::to_string(by.y);
        EXPECT_EQ(current(), page) << label;
        EXPECT_EQ(states, panelDragged ? "began;ended;" : "") << label;
        EXPECT_EQ(pager->scrollView()->contentOffset().x, 0) << label;
        EXPECT_EQ(pages->log.empty(), panelDragged) << label << ": the pages move only on a sideways drag";
    }
}

namespace {

class Zooming : public ui::ScrollViewDelegate {
public:
    std::shared_ptr<ui::View> content = ui::View::make({0, 0, 400, 800});
    int ends = 0;
    std::shared_ptr<ui::View> viewForZooming(ui::ScrollView&) override { return content; }
    void scrollViewDidEndZooming(ui::ScrollView&, ui::View*, double) override { ++ends; }
};

}  // namespace

// A scroll view that can move on one axis only leaves drags mostly along the other to a pan of a
// view around it, and takes those along its own axis from that pan.
TEST(ScrollViewDrag, ADragAlongAnAxisThatCannotScrollGoesToThePanAround) {
    struct Case {
        gfx::Size content;
        gfx::Point by;
        bool scrolls;
    };
    const gfx::Size tall{400, 2000};
    const gfx::Size wide{1600, 800};
    for (const auto& [content, by, scrolls] : {Case{tall, {0, -300}, true}, Case{tall, {-300, 0}, false},
                                               Case{tall, {-300, -100}, false}, Case{wide, {-300, 0}, true},
                                               Case{wide, {0, -300}, false}, Case{wide, {-100, -300}, false}}) {
        const auto window = ui::Window::make({0, 0, 400, 800});
        const auto around = ui::View::make({0, 0, 400, 800});
        const auto scroll = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 400, 800});
        scroll->contentInsetAdjustmentBehavior = ui::ContentInsetAdjustmentBehavior::never;
        scroll->setContentSize(content);
        scroll->panGestureRecognizer();
        around->addSubview(scroll);
        window->addSubview(around);
        window->makeKeyAndVisible();
        bool aroundBegan = false;
        const auto pan = std::make_shared<ui::PanGestureRecognizer>([&](ui::GestureRecognizer& g) {
            if (g.state() == ui::GestureRecognizer::State::began) aroundBegan = true;
        });
        around->addGestureRecognizer(pan);

        PagerTest::drag(window, by, 0.5);
        const std::string label = std::to_string(content.width) + " wide, by " + std::to_string(by.x) + "," +
                                  std::to_string(by.y);
        EXPECT_EQ(scroll->contentOffset() != (gfx::Point{0, 0}), scrolls) << label;
        EXPECT_EQ(aroundBegan, !scrolls) << label;
    }
}

TEST(ScrollViewZoom, ScalesStayWithinTheLimitsAndAPinchSpringsBack) {
    const auto window = ui::Window::make({0, 0, 400, 800});
    const auto scroll = std::make_shared<ui::ScrollView>(gfx::Rect{0, 0, 400, 800});
    const auto zooming = std::make_shared<Zooming>();
    scroll->addSubview(zooming->content);
    scroll->setScrollDelegate(zooming);
    scroll->minimumZoomScale = 1;
    scroll->maximumZoomScale = 5;
    window->addSubview(scroll);
    window->makeKeyAndVisible();

    for (const auto& [asked, expected] : {std::pair{2.0, 2.0}, std::pair{9.0, 5.0}, std::pair{0.2, 1.0}}) {
        scroll->setZoomScale(asked);
        EXPECT_EQ(scroll->zoomScale(), expected) << asked;
        EXPECT_EQ(scroll->contentSize().width, 400 * expected);
        EXPECT_EQ(zooming->content->frame(), (gfx::Rect{0, 0, 400 * expected, 800 * expected}));
    }
    // A rectangle of half the view zooms to 2 around its centre.
    scroll->zoom({{100, 200}, {200, 400}}, true);
    Clock::advance(0.5);
    EXPECT_EQ(scroll->zoomScale(), 2);
    EXPECT_EQ(scroll->contentOffset(), (gfx::Point{200, 400}));
    EXPECT_EQ(zooming->ends, 1);
    scroll->setZoomScale(1, false);

    // Fingers spreading to eight times their span: past 5 the content follows by less, and on
    // release it springs back to 5.
    auto a = window->touchBegan({180, 400});
    auto b = window->touchBegan({220, 400});
    double peak = 0;
    for (int i = 1; i <= 20; ++i) {
        Clock::advance(0.02);
        const double half = 20 + 140.0 * i / 20;
        a->update({200 - half, 400}, ui::TouchPhase::moved);
        b->update({200 + half, 400}, ui::TouchPhase::moved);
        window->sendTouches({a, b});
        peak = std::max(peak, scroll->zoomScale());
    }
    EXPECT_GT(peak, 5);
    EXPECT_LT(peak, 8) << "past the limit the zoom is damped";
    window->touchEnded({40, 400}, a);
    window->touchEnded({360, 400}, b);
    Clock::advance(1);
    EXPECT_EQ(scroll->zoomScale(), 5);
    // The fingers' midpoint stays over the same content.
    EXPECT_NEAR(scroll->contentOffset().x, 200 * 5 - 200, 1);
}

}  // namespace page_view_controller_tests
