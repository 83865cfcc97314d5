// The navigation stack (push, pop, pop-to, requests made during a transition, an interactive pop
// finished and cancelled, delegate animators, bar button items changed while shown) and the
// collection view with its flow layout (leftover space spread between items, reuse, visible cells
// without a window, batch updates checked against the data source).
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace navigation_collection_tests {
namespace {

using ui::IndexPath;
using ui::NavigationController;
using ui::ViewController;

class Page : public ViewController {
public:
    explicit Page(std::string name, std::vector<std::string>& log) : name_(std::move(name)), log_(log) { setTitle(name_); }
    void viewWillAppear(bool) override { log_.push_back(name_ + " will appear"); }
    void viewDidDisappear(bool) override { log_.push_back(name_ + " did disappear"); }

private:
    std::string name_;
    std::vector<std::string>& log_;
};

class NavigationTest : public ::testing::Test {
protected:
    void SetUp() override {
        ui::Application::resetShared();
        ui::Screen::reset();
        root = std::make_shared<Page>("root", log);
        navigation = std::make_shared<NavigationController>(root);
        window = ui::Window::make();
        window->setRootViewController(navigation);
        window->makeKeyAndVisible();
        dispatch::Clock::advance(0);
        log.clear();
    }
    std::shared_ptr<Page> page(const std::string& name) { return std::make_shared<Page>(name, log); }

    std::vector<std::string> log;
    std::shared_ptr<Page> root;
    std::shared_ptr<NavigationController> navigation;
    std::shared_ptr<ui::Window> window;
};

TEST_F(NavigationTest, PushPopAndPopToKeepTheStackAndTheViews) {
    const auto a = page("a");
    const auto b = page("b");
    navigation->pushViewController(a, true);
    EXPECT_TRUE(navigation->isInNavigationTransition());
    dispatch::Clock::advance(NavigationController::standardDuration + 0.05);
    EXPECT_FALSE(navigation->isInNavigationTransition());
    EXPECT_EQ(navigation->topViewController(), a);
    EXPECT_EQ(a->navigationController(), navigation);
    EXPECT_EQ(root->viewIfLoaded()->superview(), nullptr) << "the covered view leaves the screen";
    EXPECT_EQ(a->view()->superview(), navigation->view());

    navigation->pushViewController(b, false);
    EXPECT_EQ(navigation->viewControllers().size(), 3u);
    const auto popped = navigation->popToViewController(root, false);
    ASSERT_EQ(popped.size(), 2u);
    EXPECT_EQ(popped[0], a);
    EXPECT_EQ(navigation->viewControllers().size(), 1u);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(root->view()->superview(), navigation->view());
    // Only the root left: nothing to pop.
    EXPECT_EQ(navigation->popViewController(true), nullptr);
}

// Beside a sensor housing (a notched phone turned, safe areas at both sides) the bar's back and
// item buttons and its title keep within the safe area; without side insets they sit 8 points in.
TEST_F(NavigationTest, TheBarsButtonsKeepWithinTheSafeArea) {
    const auto a = page("a");
    a->navigationItem()->rightBarButtonItem = ui::BarButtonItem::withTitle("Share", [](ui::BarButtonItem&) {});
    navigation->pushViewController(a, false);
    for (const double side : {0.0, 47.0}) {
        SCOPED_TRACE(side);
        navigation->setAdditionalSafeAreaInsets({0, side, 0, side});
        navigation->view()->layoutIfNeeded();
        const double width = navigation->view()->bounds().size.width;
        std::shared_ptr<ui::Button> back, share;
        for (const auto& each : navigation->navigationBar()->subviews()) {
            const auto button = std::dynamic_pointer_cast<ui::Button>(each);
            if (!button || button->isHidden()) continue;
            const auto title = button->currentTitle().value_or("");
            if (title.rfind("\u2039", 0) == 0) back = button;
            if (title == "Share") share = button;
        }
        ASSERT_TRUE(back && share);
        EXPECT_DOUBLE_EQ(back->frame().minX(), side + 8);
        EXPECT_DOUBLE_EQ(share->frame().maxX(), width - side - 8);
    }
}

// An item changed while its bar shows it shows the change once the bar is laid out again,
// though nothing else about the bar changed: an image redrawn when the appearance changes (the
// controller hears of the change after the bar), a new title, a disabled item.
TEST_F(NavigationTest, ABarButtonItemChangedWhileShownShowsTheChange) {
    // Redraws its item's image for each appearance, as a glyph drawn in the label colour must be.
    class Redrawing : public ViewController {
    public:
        std::shared_ptr<ui::BarButtonItem> item = ui::BarButtonItem::withImage(drawn(), [](ui::BarButtonItem&) {});
        Redrawing() { navigationItem()->rightBarButtonItem = item; }
        void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override {
            if (previous && previous->userInterfaceStyle != traitCollection().userInterfaceStyle) {
                item->setImage(drawn());
            }
        }

    private:
        static std::shared_ptr<ui::Image> drawn() { return ui::Image::withBitmap(gfx::Bitmap(32, 32, 1)); }
    };
    struct Case {
        const char* name;
        std::function<void(ui::BarButtonItem&)> change;
        bool redrawn = false;
    };
    const std::vector<Case> cases = {
        {"appearance",
         [](ui::BarButtonItem&) { ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark); }, true},
        {"title", [](ui::BarButtonItem& item) { item.setTitle("Done"); }},
        {"disabled", [](ui::BarButtonItem& item) { item.setEnabled(false); }},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        ui::Screen::reset();
        const auto shown = std::make_shared<Redrawing>();
        navigation->setViewControllers({shown}, false);
        dispatch::Clock::advance(0);
        const auto button = [&]() -> std::shared_ptr<ui::Button> {
            for (const auto& view : navigation->navigationBar()->subviews()) {
                const auto found = std::dynamic_pointer_cast<ui::Button>(view);
                if (found && !found->isHidden() && found->currentImage()) return found;
            }
            return nullptr;
        };
        ASSERT_TRUE(button());
        ASSERT_EQ(button()->currentImage(), shown->item->image());
        const auto before = shown->item->image();

        each.change(*shown->item);
        dispatch::Clock::advance(0);
        ASSERT_TRUE(button());
        EXPECT_EQ(button()->currentImage(), shown->item->image());
        EXPECT_EQ(button()->currentTitle(), shown->item->title());
        EXPECT_EQ(button()->isEnabled(), shown->item->isEnabled());
        EXPECT_EQ(shown->item->image() != before, each.redrawn);
    }
}

// A push, pop or new stack asked for while a transition runs (a tap as a screen slides in) is
// done once it has ended, in the order asked, each animated in turn; nothing is refused.
TEST_F(NavigationTest, APushOrPopAskedForDuringATransitionIsDoneOnceItEnds) {
    const auto a = page("a");
    const auto b = page("b");
    const auto c = page("c");
    std::string warnings;
    const auto previous = foundation::setLogSink([&](foundation::LogLevel level, const std::string& text) {
        if (level >= foundation::LogLevel::Warning) warnings += text + "\n";
    });
    const auto settle = [&] {
        for (int turn = 0; turn < 10 && navigation->isInNavigationTransition(); ++turn) {
            dispatch::Clock::advance(NavigationController::standardDuration + 0.05);
        }
        dispatch::Clock::advance(0);
    };

    navigation->pushViewController(a, true);
    navigation->pushViewController(b, true);
    navigation->pushViewController(b, true);  // asked twice: pushed once
    EXPECT_EQ(navigation->viewControllers().size(), 2u) << "the stack changes when the request is done";
    dispatch::Clock::advance(NavigationController::standardDuration + 0.05);
    dispatch::Clock::advance(0);
    EXPECT_EQ(navigation->topViewController(), b);
    EXPECT_TRUE(navigation->isInNavigationTransition()) << "the waiting push slides in as its own";
    settle();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{root, a, b}));
    EXPECT_EQ(b->view()->superview(), navigation->view());

    // A pop during a pop, then a push during that pop: back to a, then c on top.
    EXPECT_EQ(navigation->popViewController(true), b);
    EXPECT_EQ(navigation->popViewController(true), nullptr) << "nothing popped yet";
    navigation->pushViewController(c, true);
    settle();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{root, c}));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->view()->superview(), navigation->view());

    // A pop-to during a push.
    navigation->pushViewController(a, true);
    navigation->popToRootViewController(true);
    settle();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{root}));
    EXPECT_EQ(root->view()->superview(), navigation->view());

    // A new stack during a push (a closing screen emptying its stack as a cell's push slides in).
    navigation->pushViewController(a, true);
    navigation->setViewControllers({root, c}, false);
    EXPECT_EQ(navigation->topViewController(), a);
    settle();
    EXPECT_EQ(navigation->viewControllers(), (std::vector<std::shared_ptr<ui::ViewController>>{root, c}));
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_EQ(c->view()->superview(), navigation->view());
    foundation::setLogSink(previous);
    EXPECT_EQ(warnings, "");
}

// A delegate whose pops the test drives by hand, as a finger would.
struct PopDriver : ui::NavigationControllerDelegate {
    std::shared_ptr<ui::PercentDrivenInteractiveTransition> interaction =
        std::make_shared<ui::PercentDrivenInteractiveTransition>();
    std::shared_ptr<ui::ViewControllerInteractiveTransitioning> interactionController(
        NavigationController&, const std::shared_ptr<ui::ViewControllerAnimatedTransitioning>&) override {
        return interaction;
    }
};

// Scrubs a pop by a fraction, then finishes or cancels it.
TEST_F(NavigationTest, AnInteractivePopFinishesOrGoesBack) {
    const auto a = page("a");
    navigation->pushViewController(a, false);
    dispatch::Clock::advance(0);

    for (const bool finish : {false, true}) {
        SCOPED_TRACE(finish ? "finished" : "cancelled");
        const auto driver = std::make_shared<PopDriver>();
        navigation->setDelegate(driver);
        ASSERT_EQ(navigation->popViewController(true), a);
        EXPECT_TRUE(navigation->isInNavigationTransition());
        // The incoming view is in place under the outgoing one while the finger moves.
        EXPECT_EQ(root->view()->superview(), navigation->view());
        driver->interaction->updateInteractiveTransition(0.4);
        dispatch::Clock::advance(0.1);
        EXPECT_TRUE(navigation->isInNavigationTransition());
        // Held part of the way (the fraction is of the time; the curve eases it).
        const double shown =
            a->view()->layer()->presentation()->valueForKeyPath("transform.translation.x").doubleValue().value_or(-1);
        const double width = navigation->view()->bounds().size.width;
        EXPECT_GT(shown, 0.2 * width);
        EXPECT_LT(shown, 0.6 * width);
        if (finish) {
            driver->interaction->finishInteractiveTransition();
        } else {
            driver->interaction->cancelInteractiveTransition();
        }
        dispatch::Clock::advance(NavigationController::standardDuration + 0.1);
        EXPECT_FALSE(navigation->isInNavigationTransition());
        if (finish) {
            EXPECT_EQ(navigation->topViewController(), root);
            EXPECT_EQ(a->parent(), nullptr);
            EXPECT_EQ(a->view()->superview(), nullptr);
        } else {
            ASSERT_EQ(navigation->viewControllers().size(), 2u);
            EXPECT_EQ(navigation->topViewController(), a);
            EXPECT_EQ(a->view()->superview(), navigation->view());
            EXPECT_EQ(a->view()->transform(), gfx::AffineTransform::identity());
            EXPECT_EQ(root->viewIfLoaded()->superview(), nullptr) << "a cancelled pop takes the incoming view away";
        }
        navigation->setDelegate(nullptr);
    }
}

// A pop given up after the navigation controller lost its own view (its screen closed and the view
// went to another controller as the finger still moved) ends without putting the page back anywhere.
TEST_F(NavigationTest, APopGivenUpAfterTheControllersViewWentEndsQuietly) {
    const auto a = page("a");
    navigation->pushViewController(a, false);
    dispatch::Clock::advance(0);
    const auto driver = std::make_shared<PopDriver>();
    navigation->setDelegate(driver);
    ASSERT_EQ(navigation->popViewController(true), a);
    driver->interaction->updateInteractiveTransition(0.4);
    dispatch::Clock::advance(0.1);
    const auto taker = std::make_shared<ui::ViewController>();
    taker->setView(navigation->view());
    ASSERT_EQ(navigation->viewIfLoaded(), nullptr);
    driver->interaction->cancelInteractiveTransition();
    dispatch::Clock::advance(NavigationController::standardDuration + 0.1);
    EXPECT_FALSE(navigation->isInNavigationTransition());
    EXPECT_EQ(navigation->topViewController(), a);
    navigation->setDelegate(nullptr);
}

// ---- Collection view --------------------------------------------------------------------------------

class Source : public ui::CollectionViewDataSource, public ui::CollectionViewDelegate {
public:
    int items = 0;
    gfx::Size size{129, 129};
    int numberOfItems(ui::CollectionView&, int) override { return items; }
    std::shared_ptr<ui::CollectionViewCell> cellForItem(ui::CollectionView& view, const IndexPath& path) override {
        auto cell = view.dequeueReusableCell("Cell", path);
        cell->setTag(path.item);
        sizesWhenConfigured.push_back(cell->bounds().size);
        return cell;
    }
    std::vector<gfx::Size> sizesWhenConfigured;
    std::optional<gfx::Size> sizeForItem(ui::CollectionView&, ui::CollectionViewFlowLayout&, const IndexPath&) override {
        return size;
    }
    std::optional<double> minimumInteritemSpacing(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override { return 1; }
    std::optional<double> minimumLineSpacing(ui::CollectionView&, ui::CollectionViewFlowLayout&, int) override { return 1; }
    std::optional<gfx::Point> restAt;
    std::optional<gfx::Point> targetContentOffset(ui::CollectionView&, gfx::Point) override { return restAt; }
};

struct CollectionFixture : ::testing::Test {
    std::shared_ptr<ui::CollectionView> view = ui::CollectionView::make({0, 0, 390, 400}, nullptr);
    std::shared_ptr<Source> source = std::make_shared<Source>();
    void SetUp() override {
        view->registerCell<ui::CollectionViewCell>("Cell");
        source->items = 30;
        view->setDataSource(source);
        view->setDelegate(source);
    }
};

TEST_F(CollectionFixture, FlowLayoutSpreadsTheLeftoverAndCellsComeWithoutAWindow) {
    // 390 pt: three 129 pt items with 1 pt spacing leave 1 pt, spread between them.
    const auto first = view->layoutAttributesForItem({0, 1});
    const auto third = view->layoutAttributesForItem({0, 2});
    ASSERT_TRUE(first && third);
    EXPECT_DOUBLE_EQ(first->frame.origin.x, 130.5);
    EXPECT_DOUBLE_EQ(third->frame.origin.x, 261);
    EXPECT_DOUBLE_EQ(view->layoutAttributesForItem({0, 3})->frame.origin.y, 130);
    // The visible rows, in no window: 400 pt shows four rows (the fourth in part).
    EXPECT_EQ(view->visibleCells().size(), 12u);
    EXPECT_EQ(view->contentSize().height, 10 * 129 + 9 * 1);

    // Scrolling reuses cells: no more are made than a screen holds.
    const auto before = view->cellConfigurationCount();
    view->setContentOffset({0, 600});
    EXPECT_EQ(view->cellForItem({0, 15})->tag(), 15);
    EXPECT_EQ(view->visibleCells().size(), 12u);
    EXPECT_GT(view->cellConfigurationCount(), before);
    EXPECT_EQ(view->cellForItem({0, 0}), nullptr);
    // New or reused, each cell is already at its item's size when the data source configures it.
    for (const auto& size : source->sizesWhenConfigured) EXPECT_EQ(size, (gfx::Size{129, 129}));
}

TEST_F(CollectionFixture, BatchUpdatesMustAddUpToTheDataSource) {
    view->layoutIfNeeded();
    const auto kept = view->cellForItem({0, 5});
    // The data source lost one item, but the update inserts one: refused, nothing changes.
    source->items = 29;
    EXPECT_EQ(view->performBatchUpdates([&] { view->insertItems({{0, 0}}); }).error(),
              "invalid batch update: section 0 has 29 items after the update, but had 30 and the update makes 31");
    EXPECT_EQ(view->numberOfItems(0), 30);
    // A deletion past the end is refused too.
    EXPECT_EQ(view->performBatchUpdates([&] { view->deleteItems({{0, 30}}); }).error(),
              "invalid batch update: item 30 of section 0 is not in the collection view");
    // Deleting item 0 adds up: the cell of old item 5 is now item 4, kept rather than remade.
    ASSERT_TRUE(view->performBatchUpdates([&] { view->deleteItems({{0, 0}}); }));
    EXPECT_EQ(view->numberOfItems(0), 29);
    EXPECT_EQ(view->cellForItem({0, 4}), kept);
    // Insert, delete, reload and move together.
    source->items = 29;
    ASSERT_TRUE(view->performBatchUpdates([&] {
        view->deleteItems({{0, 1}});
        view->insertItems({{0, 0}});
        view->reloadItems({{0, 2}});
        view->moveItem({0, 3}, {0, 6});
    }));
    EXPECT_EQ(view->numberOfItems(0), 29);
}

TEST_F(CollectionFixture, PrefetchingAnnouncesTheNextScreenAndCancelsWhatScrolledAway) {
    struct Prefetch : ui::CollectionViewDataSourcePrefetching {
        std::vector<IndexPath> started, stopped;
        void prefetchItems(ui::CollectionView&, const std::vector<IndexPath>& paths) override {
            started.insert(started.end(), paths.begin(), paths.end());
        }
        void cancelPrefetchingForItems(ui::CollectionView&, const std::vector<IndexPath>& paths) override {
            stopped.insert(stopped.end(), paths.begin(), paths.end());
        }
    };
    const auto prefetch = std::make_shared<Prefetch>();
    source->items = 90;
    view->reloadData();
    view->setPrefetchDataSource(prefetch);
    view->setNeedsLayout();
    view->layoutIfNeeded();
    ASSERT_FALSE(prefetch->started.empty());
    EXPECT_EQ(prefetch->started.front(), (IndexPath{0, 12})) << "the row after the visible ones";
    view->setContentOffset({0, 2400});
    view->layoutIfNeeded();
    EXPECT_FALSE(prefetch->stopped.empty());
}

TEST_F(CollectionFixture, ANewWidthLaysTheItemsOutAgainAndTheContentRestsWhereTheDelegateWants) {
    view->layoutIfNeeded();
    view->setContentOffset({0, 800});
    // Turned sideways: six columns of 129 points, five rows.
    view->setFrame({0, 0, 844, 390});
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(view->layoutAttributesForItem({0, 6})->frame.origin.y, 130);
    EXPECT_DOUBLE_EQ(view->contentSize().height, 5 * 129 + 4);
    // Nothing asked for: the content is not left scrolled past its end.
    EXPECT_DOUBLE_EQ(view->contentOffset().y, 5 * 129 + 4 - 390);
    for (const auto& cell : view->visibleCells()) EXPECT_LE(cell->frame().origin.x + cell->frame().size.width, 844);

    // Upright again, where the delegate wants the content to rest.
    source->restAt = gfx::Point{0, 300};
    view->setFrame({0, 0, 390, 844});
    view->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(view->layoutAttributesForItem({0, 3})->frame.origin.y, 130);
    EXPECT_DOUBLE_EQ(view->contentOffset().y, 300);
    for (const auto& cell : view->visibleCells()) EXPECT_LE(cell->frame().origin.x + cell->frame().size.width, 390);
}

}  // namespace
}  // namespace navigation_collection_tests
