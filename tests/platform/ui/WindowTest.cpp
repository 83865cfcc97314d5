// Windows: root view controller, key window, orientation and safe area, traits, touch delivery to
// views and gesture recognisers, key commands up the responder chain, and the window's picture.
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/Path.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Event.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/Succeeded.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <utility>
#include <numbers>
#include <string>
#include <vector>

namespace window_tests {

using namespace ui;
using dispatch::Clock;

namespace {

using Log = std::vector<std::string>;

std::string format(gfx::Point p) {
    return "(" + std::to_string(static_cast<int>(std::lround(p.x))) + "," +
           std::to_string(static_cast<int>(std::lround(p.y))) + ")";
}

// Records the touches it hears, in its own coordinates.
class TouchView : public View {
public:
    TouchView(std::string name, Log& log, const gfx::Rect& frame) : View(frame), name_(std::move(name)), log_(log) {}
    void touchesBegan(const TouchSet& t, const Event&) override { record("began", t); }
    void touchesMoved(const TouchSet& t, const Event&) override { record("moved", t); }
    void touchesEnded(const TouchSet& t, const Event&) override { record("ended", t); }
    void touchesCancelled(const TouchSet& t, const Event&) override { record("cancelled", t); }

private:
    void record(const char* phase, const TouchSet& touches) {
        for (auto& t : touches) log_.push_back(name_ + " " + phase + " " + format(t->locationInView(this)));
    }
    std::string name_;
    Log& log_;
};

class Controller : public ViewController {
public:
    explicit Controller(Log& log) : log_(log) {}
    void viewWillAppear(bool) override { log_.push_back("willAppear"); }
    void viewDidAppear(bool) override { log_.push_back("didAppear"); }
    void viewWillDisappear(bool) override { log_.push_back("willDisappear"); }
    void viewDidDisappear(bool) override { log_.push_back("didDisappear"); }
    void viewWillLayoutSubviews() override { log_.push_back("willLayout"); }
    void viewDidLayoutSubviews() override { log_.push_back("didLayout"); }
    std::vector<std::shared_ptr<KeyCommand>> keyCommands() const override { return commands; }
    unsigned supportedInterfaceOrientations() const override { return orientations; }
    void viewWillTransition(gfx::Size size, const std::shared_ptr<TransitionCoordinator>& coordinator) override {
        turns.push_back(coordinator->targetTransform());
        ViewController::viewWillTransition(size, coordinator);
    }
    std::vector<gfx::AffineTransform> turns;
    std::vector<std::shared_ptr<KeyCommand>> commands;
    unsigned orientations = interfaceOrientationMaskAll;

private:
    Log& log_;
};

// A view that draws a filled circle inside its bounds.
class DotView : public View {
public:
    DotView(const gfx::Rect& frame, gfx::Color color) : View(frame), color_(color) {}
    void draw(const gfx::Rect&) override {
        color_.setFill();
        gfx::Path::oval(bounds().insetBy(5, 5)).fill();
    }

private:
    gfx::Color color_;
};

// A layer of no view that draws a disc filling its bounds, and asks for that drawing only from
// its layout, so that it shows only once it has been laid out.
class DiscLayer : public layers::Layer {
public:
    explicit DiscLayer(gfx::Color color) : color_(color) {
        drawHook = [](layers::Layer&, gfx::Context&) {};
    }
    std::shared_ptr<layers::Layer> clone() const override { return std::shared_ptr<layers::Layer>(new DiscLayer(*this)); }
    void layoutSublayers() override {
        ++layouts;
        setNeedsDisplay();
        if (duringLayout) duringLayout();
    }
    void drawInContext(gfx::Context&) override {
        color_.setFill();
        gfx::Path::oval(bounds()).fill();
    }
    int layouts = 0;
    // Run by each layout (a layer that asks its view for room).
    std::function<void()> duringLayout;

private:
    DiscLayer(const DiscLayer& other) : layers::Layer(other), color_(other.color_) {}
    gfx::Color color_;
};

// Counts its layouts.
class CountingView : public View {
public:
    explicit CountingView(const gfx::Rect& frame) : View(frame) {}
    void layoutSubviews() override {
        ++layouts;
        View::layoutSubviews();
    }
    int layouts = 0;
};

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::resetShared();
        Screen::reset();
    }
};

std::filesystem::path outputDir() {
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "ui" / test->name();
    std::filesystem::create_directories(dir);
    return dir;
}

void expectPixel(const gfx::Bitmap& bitmap, gfx::Point at, gfx::RGBA8 want, const char* what) {
    gfx::RGBA8 got = bitmap.pixelAtPoint(at);
    auto near = [](int a, int b) { return std::abs(a - b) <= 8; };
    EXPECT_TRUE(near(got.r, want.r) && near(got.g, want.g) && near(got.b, want.b) && near(got.a, want.a))
        << what << " at " << at << ": got " << int(got.r) << "," << int(got.g) << "," << int(got.b) << ","
        << int(got.a);
}

}  // namespace

TEST_F(WindowTest, RootViewControllerFillsTheWindowAndAppearsWhenShown) {
    Log log;
    auto window = Window::make();
    auto root = std::make_shared<Controller>(log);
    window->setRootViewController(root);
    // Listed from the moment it has a root, with the profile's insets before it is shown.
    EXPECT_EQ(Application::shared()->windows(), (std::vector<std::shared_ptr<Window>>{window}));
    EXPECT_EQ(window->safeAreaInsets(), (EdgeInsets{47, 0, 34, 0}));
    EXPECT_EQ(root->view()->frame(), window->bounds());
    EXPECT_EQ(root->view()->window(), window);
    EXPECT_EQ(root->view()->nextResponder(), root);
    EXPECT_FALSE(window->isKeyWindow());

    window->makeKeyAndVisible();
    EXPECT_TRUE(window->isKeyWindow());
    EXPECT_EQ(Application::shared()->keyWindow(), window);
    EXPECT_EQ(log, (Log{"willAppear", "willLayout", "didLayout", "didAppear"}));

    // Another key window takes over.
    auto other = Window::make();
    other->makeKeyAndVisible();
    EXPECT_FALSE(window->isKeyWindow());
    EXPECT_TRUE(other->isKeyWindow());
    // Hidden, it is no longer the key window.
    other->setHidden(true);
    EXPECT_FALSE(other->isVisible());
    EXPECT_EQ(Application::shared()->keyWindow(), nullptr);
    window->makeKey();
    EXPECT_TRUE(window->isKeyWindow());

    // Replacing the root: the former one leaves.
    log.clear();
    Log next;
    auto second = std::make_shared<Controller>(next);
    auto firstView = root->view();
    window->setRootViewController(second);
    EXPECT_EQ(log, (Log{"willDisappear", "didDisappear"}));
    EXPECT_EQ(firstView->window(), nullptr);
    EXPECT_EQ(second->view()->superview(), window);
}

TEST_F(WindowTest, OrientationSetsBoundsInsetsAndTraits) {
    struct Case {
        int raw;
        gfx::Size size;
        EdgeInsets insets;
        UserInterfaceSizeClass vertical;
        gfx::AffineTransform turn;  // from the orientation of the case before
    };
    const Case cases[] = {
        {1, {390, 844}, {47, 0, 34, 0}, UserInterfaceSizeClass::regular, {}},
        {2, {390, 844}, {34, 0, 47, 0}, UserInterfaceSizeClass::regular, {-1, 0, 0, -1, 0, 0}},
        {3, {844, 390}, {0, 47, 21, 47}, UserInterfaceSizeClass::compact, {0, -1, 1, 0, 0, 0}},
        {4, {844, 390}, {0, 47, 21, 47}, UserInterfaceSizeClass::compact, {-1, 0, 0, -1, 0, 0}},
    };
    Log log;
    auto window = Window::make();
    auto root = std::make_shared<Controller>(log);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        auto orientation = interfaceOrientationFromRaw(c.raw);
        ASSERT_TRUE(orientation);
        EXPECT_TRUE(Application::shared()->setInterfaceOrientation(*orientation, false) || c.raw == 1);
        EXPECT_EQ(window->interfaceOrientation(), *orientation);
        EXPECT_EQ(window->bounds().size, c.size);
        EXPECT_EQ(Screen::main()->bounds().size, c.size);
        EXPECT_EQ(root->view()->bounds().size, c.size);
        EXPECT_EQ(window->safeAreaInsets(), c.insets);
        EXPECT_EQ(root->view()->safeAreaInsets(), c.insets);
        EXPECT_EQ(window->traitCollection().verticalSizeClass, c.vertical);
        if (c.raw > 1) {
            ASSERT_FALSE(root->turns.empty());
            EXPECT_EQ(root->turns.back(), c.turn) << root->turns.back();
        }
    }
    EXPECT_EQ(root->turns.size(), 3u);
    // The key window's controller decides which orientations the interface takes.
    root->orientations = interfaceOrientationMaskPortrait;
    EXPECT_FALSE(Application::shared()->setInterfaceOrientation(InterfaceOrientation::landscapeRight, false));
    EXPECT_EQ(window->interfaceOrientation(), InterfaceOrientation::landscapeLeft);
    EXPECT_FALSE(interfaceOrientationFromRaw(5));
    EXPECT_FALSE(interfaceOrientationFromRaw(-1));
    // A window that does not cover the screen has no insets.
    EXPECT_EQ(Window::make({0, 0, 100, 100})->safeAreaInsets(), EdgeInsets{});
}

// A controller that says it does not forward rotation methods still passes a size transition on
// to its children: the answer concerns only the older rotation callbacks.
TEST_F(WindowTest, ASizeTransitionReachesEveryChild) {
    class Quiet : public Controller {
    public:
        using Controller::Controller;
        bool shouldAutomaticallyForwardRotationMethods() const override { return false; }
    };
    Log log;
    auto window = Window::make();
    auto root = std::make_shared<Quiet>(log);
    auto child = std::make_shared<Controller>(log);
    window->setRootViewController(root);
    root->addChild(child);
    root->view()->addSubview(child->view());
    child->didMove(root);
    window->makeKeyAndVisible();
    ASSERT_TRUE(Application::shared()->setInterfaceOrientation(InterfaceOrientation::landscapeLeft, false));
    ASSERT_EQ(root->turns.size(), 1u);
    ASSERT_EQ(child->turns.size(), 1u);
    EXPECT_EQ(child->turns.front(), root->turns.front());
}

// An animated turn is in flight until its completion has run, not only until its views'
// animations end: scripts that wait for a still screen count it, and a turn made without animation
// ends on the next turn of the main queue.
TEST_F(WindowTest, ATurnCountsAsInFlightUntilItsCompletionHasRun) {
    Log log;
    auto window = Window::make();
    auto root = std::make_shared<Controller>(log);
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    const int before = TransitionCoordinator::performingCount();
    bool completed = false;
    ASSERT_TRUE(Application::shared()->setInterfaceOrientation(InterfaceOrientation::landscapeLeft, true));
    ASSERT_EQ(root->turns.size(), 1u);
    EXPECT_EQ(TransitionCoordinator::performingCount(), before + 1);
    Clock::advance(0.1);
    EXPECT_EQ(TransitionCoordinator::performingCount(), before + 1);
    Clock::advance(1);
    EXPECT_EQ(TransitionCoordinator::performingCount(), before);

    auto coordinator = TransitionCoordinator::make(0.3, false);
    coordinator->animate({}, [&](TransitionCoordinator&) { completed = true; });
    coordinator->perform({});
    EXPECT_EQ(TransitionCoordinator::performingCount(), before + 1);
    Clock::advance(0);
    EXPECT_TRUE(completed);
    EXPECT_EQ(TransitionCoordinator::performingCount(), before);
}

TEST_F(WindowTest, StyleChangesReachTheViews) {
    struct StyleView : View {
        std::vector<UserInterfaceStyle> seen;
        void traitCollectionDidChange(const TraitCollection& previous) override {
            seen.push_back(previous.userInterfaceStyle);
            seen.push_back(traitCollection().userInterfaceStyle);
        }
    };
    auto window = Window::make();
    auto view = std::make_shared<StyleView>();
    window->addSubview(view);
    window->makeKeyAndVisible();
    Screen::main()->setUserInterfaceStyle(UserInterfaceStyle::dark);
    EXPECT_EQ(view->seen, (std::vector<UserInterfaceStyle>{UserInterfaceStyle::light, UserInterfaceStyle::dark}));
    EXPECT_EQ(view->traitCollection().userInterfaceStyle, UserInterfaceStyle::dark);
    // The same style again changes nothing.
    Screen::main()->setUserInterfaceStyle(UserInterfaceStyle::dark);
    EXPECT_EQ(view->seen.size(), 2u);
}

// Increase Contrast reaches views and view controllers as a trait change, told (like every trait
// change, the first one included) in the new traits: named colours are looked up in its contrast.
TEST_F(WindowTest, ContrastChangesReachTheViewsWithNamedColoursInTheNewContrast) {
    using Seen = std::vector<std::pair<std::optional<AccessibilityContrast>, double>>;
    const auto gridAlpha = [] { return gfx::Color::named("Grid Color").value_or(gfx::Color::clear()).alpha(); };
    struct ContrastView : View {
        Seen* seen = nullptr;
        std::function<double()> alpha;
        void traitCollectionDidChange(const TraitCollection& previous) override {
            seen->push_back({previous.accessibilityContrast, alpha()});
        }
    };
    struct ContrastController : ViewController {
        Seen seen;
        std::function<double()> alpha;
        void traitCollectionDidChange(const std::optional<TraitCollection>& previous) override {
            seen.push_back({previous ? std::optional(previous->accessibilityContrast) : std::nullopt, alpha()});
        }
    };
    const double normal = gridAlpha();
    Screen::main()->setIncreaseContrastEnabled(true);
    EXPECT_EQ(Screen::main()->traitCollection().accessibilityContrast, AccessibilityContrast::high);
    const auto controller = std::make_shared<ContrastController>();
    controller->alpha = gridAlpha;
    auto window = Window::make();
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    Seen viewSeen;
    auto view = std::make_shared<ContrastView>();
    view->seen = &viewSeen;
    view->alpha = gridAlpha;
    controller->view()->addSubview(view);
    // Shown under high contrast: no previous traits, and the high-contrast colour.
    ASSERT_EQ(controller->seen.size(), 1u);
    EXPECT_EQ(controller->seen[0].first, std::nullopt);
    const double high = controller->seen[0].second;
    EXPECT_GT(high, normal);

    Screen::main()->setIncreaseContrastEnabled(false);
    EXPECT_EQ(controller->seen, (Seen{{std::nullopt, high}, {AccessibilityContrast::high, normal}}));
    EXPECT_EQ(viewSeen, (Seen{{AccessibilityContrast::high, normal}}));
    EXPECT_EQ(controller->traitCollection().accessibilityContrast, AccessibilityContrast::normal);
    // The same setting again changes nothing; outside the calls the thread's contrast is normal.
    Screen::main()->setIncreaseContrastEnabled(false);
    EXPECT_EQ(viewSeen.size(), 1u);
    EXPECT_EQ(gridAlpha(), normal);
}

TEST_F(WindowTest, TouchesGoToTheHitViewAndTheRecognisersAboveIt) {
    Log log;
    auto window = Window::make();
    auto panel = std::make_shared<TouchView>("panel", log, gfx::Rect{0, 100, 390, 300});
    auto button = std::make_shared<TouchView>("button", log, gfx::Rect{20, 20, 100, 50});
    window->addSubview(panel);
    panel->addSubview(button);
    window->makeKeyAndVisible();

    // A touch stays with the view it began in, even when it moves off it.
    auto touch = window->touchBegan({30, 130});
    window->touchMoved({200, 300});
    window->touchEnded({210, 310}, touch);
    EXPECT_EQ(log, (Log{"button began (10,10)", "button moved (180,180)", "button ended (190,190)"}));
    EXPECT_EQ(touch->view(), button);
    EXPECT_EQ(touch->window(), window);

    // Outside the button the panel gets it; above the panel nothing does.
    log.clear();
    window->tap({300, 350});
    window->tap({300, 50});
    EXPECT_EQ(log, (Log{"panel began (300,250)", "panel ended (300,250)"}));

    // A tap recogniser on the panel hears touches that begin in the button, and by default takes
    // them over from the button once it recognises.
    log.clear();
    int taps = 0;
    auto tap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer& g) {
        if (g.state() == GestureRecognizer::State::ended) ++taps;
    });
    panel->addGestureRecognizer(tap);
    EXPECT_EQ(tap->view(), panel);
    auto t = window->touchBegan({30, 130});
    EXPECT_EQ(t->gestureRecognizers(), (std::vector<std::shared_ptr<GestureRecognizer>>{tap}));
    window->touchEnded({30, 130}, t);
    Clock::advance(1);
    EXPECT_EQ(taps, 1);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.front(), "button began (10,10)");
    EXPECT_EQ(log.back(), "button cancelled (10,10)");

    panel->removeGestureRecognizer(tap);
    EXPECT_EQ(tap->view(), nullptr);
    EXPECT_TRUE(panel->gestureRecognizers().empty());
}

TEST_F(WindowTest, KeyCommandsAreSearchedUpTheResponderChain) {
    Log log;
    int found = 0;
    auto window = Window::make();
    auto root = std::make_shared<Controller>(log);
    root->commands = {KeyCommand::make("Shutter", " ", keyModifierNone, [&](const KeyCommand&) { ++found; })};
    window->setRootViewController(root);
    window->makeKeyAndVisible();

    // A first responder deep in the tree: the search goes through its superviews to the controller.
    struct Focus : View {
        bool canBecomeFirstResponder() const override { return true; }
    };
    auto inner = std::make_shared<Focus>();
    auto middle = View::make();
    root->view()->addSubview(middle);
    middle->addSubview(inner);
    ASSERT_TRUE(inner->becomeFirstResponder());

    EXPECT_TRUE(Application::shared()->sendKeyCommand(" ", keyModifierNone));
    EXPECT_TRUE(window->sendKeyCommand(" ", keyModifierAlphaShift));  // caps lock does not count
    EXPECT_FALSE(window->sendKeyCommand(" ", keyModifierCommand));
    EXPECT_FALSE(window->sendKeyCommand("x", keyModifierNone));
    EXPECT_EQ(found, 2);

    // Without a first responder the search starts at the root controller.
    inner->resignFirstResponder();
    EXPECT_TRUE(window->sendKeyCommand(" ", keyModifierNone));
    EXPECT_EQ(found, 3);
}

TEST_F(WindowTest, SnapshotShowsTheWholeTree) {
    auto window = Window::make({0, 0, 200, 300});
    window->setBackgroundColor(gfx::Color::white());
    auto red = View::make({20, 20, 160, 100});
    red->setBackgroundColor(gfx::Color(1, 0, 0));
    auto clip = View::make({20, 140, 160, 140});
    clip->setBackgroundColor(gfx::Color(0, 0, 1));
    clip->setClipsToBounds(true);
    auto overhang = View::make({120, 100, 100, 100});  // cut by the blue view's bounds
    overhang->setBackgroundColor(gfx::Color(0, 1, 0));
    auto dot = std::make_shared<DotView>(gfx::Rect{10, 10, 60, 60}, gfx::Color(1, 1, 0));
    auto faded = View::make({100, 40, 60, 60});
    faded->setBackgroundColor(gfx::Color::black());
    faded->setAlpha(0.5);
    faded->setTransform(gfx::AffineTransform::rotation(std::numbers::pi / 4));
    window->addSubview(red);
    window->addSubview(clip);
    clip->addSubview(overhang);
    clip->addSubview(dot);
    red->addSubview(faded);
    window->makeKeyAndVisible();

    gfx::Bitmap bitmap = window->snapshot(2);
    EXPECT_EQ(bitmap.pixelWidth(), 400);
    EXPECT_EQ(bitmap.pixelHeight(), 600);
    std::string error;
    EXPECT_TRUE(test_support::succeeded(bitmap.writePNG(outputDir() / "window.png"), error)) << error;

    expectPixel(bitmap, {5, 5}, {255, 255, 255, 255}, "window background");
    expectPixel(bitmap, {25, 25}, {255, 0, 0, 255}, "red view");
    expectPixel(bitmap, {150, 90}, {128, 0, 0, 255}, "half-transparent black over red, turned");
    expectPixel(bitmap, {121, 61}, {255, 0, 0, 255}, "corner left bare by the turn");
    expectPixel(bitmap, {170, 270}, {0, 255, 0, 255}, "green inside the clip");
    expectPixel(bitmap, {190, 270}, {255, 255, 255, 255}, "green clipped away");
    expectPixel(bitmap, {60, 190}, {255, 255, 0, 255}, "drawn dot");
    expectPixel(bitmap, {33, 153}, {0, 0, 255, 255}, "outside the dot");

    // A drawing view draws again when its size changes.
    auto dotAgain = std::make_shared<DotView>(gfx::Rect{0, 0, 40, 40}, gfx::Color(0, 1, 1));
    window->addSubview(dotAgain);
    expectPixel(window->snapshot(1), {45, 45}, {255, 0, 0, 255}, "beside the small dot");
    dotAgain->setFrame({0, 0, 60, 60});
    gfx::Bitmap second = window->snapshot(1);
    expectPixel(second, {45, 45}, {0, 255, 255, 255}, "inside the dot drawn at its new size");
    EXPECT_TRUE(test_support::succeeded(second.writePNG(outputDir() / "redrawn.png"), error)) << error;
}

TEST_F(WindowTest, LayersOfNoViewAreLaidOutBeforeTheyAreDrawn) {
    auto window = Window::make({0, 0, 200, 200});
    window->setBackgroundColor(gfx::Color::white());
    auto host = View::make({0, 0, 200, 200});
    window->addSubview(host);
    // One disc straight in a view's layer, one a layer deeper, inside a plain layer.
    auto red = std::make_shared<DiscLayer>(gfx::Color(1, 0, 0));
    red->setFrame({10, 10, 40, 40});
    host->layer()->addSublayer(red);
    auto plain = layers::Layer::make();
    plain->setFrame({100, 100, 100, 100});
    host->layer()->addSublayer(plain);
    auto blue = std::make_shared<DiscLayer>(gfx::Color(0, 0, 1));
    blue->setFrame({0, 0, 40, 40});
    plain->addSublayer(blue);
    window->makeKeyAndVisible();

    gfx::Bitmap first = window->snapshot(1);
    std::string error;
    EXPECT_TRUE(test_support::succeeded(first.writePNG(outputDir() / "discs.png"), error)) << error;
    expectPixel(first, {30, 30}, {255, 0, 0, 255}, "the disc in the view's layer");
    expectPixel(first, {120, 120}, {0, 0, 255, 255}, "the disc a layer deeper");
    expectPixel(first, {70, 30}, {255, 255, 255, 255}, "beside the red disc");

    // Laid out once; again only when its size changes, and then drawn at the new size.
    window->snapshot(1);
    EXPECT_EQ(red->layouts, 1);
    red->setFrame({10, 10, 80, 80});
    gfx::Bitmap grown = window->snapshot(1);
    EXPECT_EQ(red->layouts, 2);
    expectPixel(grown, {70, 50}, {255, 0, 0, 255}, "inside the disc drawn at its new size");
    red->setPosition({60, 60});
    window->snapshot(1);
    EXPECT_EQ(red->layouts, 2) << "a move alone needs no layout";
}

TEST_F(WindowTest, AStillWindowIsNotWalkedForLayoutYetEveryRequestIsLaidOut) {
    auto window = Window::make({0, 0, 200, 200});
    auto outer = std::make_shared<CountingView>(gfx::Rect{0, 0, 200, 200});
    window->addSubview(outer);
    auto inner = std::make_shared<CountingView>(gfx::Rect{10, 10, 100, 100});
    outer->addSubview(inner);
    auto plain = layers::Layer::make();
    inner->layer()->addSublayer(plain);
    auto disc = std::make_shared<DiscLayer>(gfx::Color(1, 0, 0));
    disc->setFrame({0, 0, 40, 40});
    plain->addSublayer(disc);
    window->makeKeyAndVisible();
    window->layoutIfNeededForDisplay();
    ASSERT_EQ(inner->layouts, 1);
    ASSERT_EQ(disc->layouts, 1);

    // Nothing asked for a layout: the passes of a still screen do not walk the tree.
    const int walks = window->layoutWalks();
    for (int frame = 0; frame < 5; ++frame) window->layoutIfNeededForDisplay();
    EXPECT_EQ(window->layoutWalks(), walks);

    // Each kind of request, however deep, is laid out by the next pass, and then all is still again.
    std::shared_ptr<CountingView> added;
    const struct {
        const char* request;
        std::function<void()> make;
        std::function<int()> layouts;
    } requests[] = {
        {"a view marked", [&] { inner->setNeedsLayout(); }, [&] { return inner->layouts; }},
        {"a layer of no view resized", [&] { disc->setFrame({0, 0, 60, 60}); }, [&] { return disc->layouts; }},
        {"a layer put into a layer of no view", [&] { disc->addSublayer(layers::Layer::make()); },
         [&] { return disc->layouts; }},
        {"a view added",
         [&] {
             added = std::make_shared<CountingView>(gfx::Rect{0, 0, 20, 20});
             inner->addSubview(added);
         },
         [&] { return added ? added->layouts : 0; }},
    };
    for (const auto& each : requests) {
        SCOPED_TRACE(each.request);
        const int before = each.layouts();
        each.make();
        window->layoutIfNeededForDisplay();
        EXPECT_EQ(each.layouts(), before + 1);
        const int settled = window->layoutWalks();
        window->layoutIfNeededForDisplay();
        EXPECT_EQ(window->layoutWalks(), settled);
    }

    // A layout that marks a view both walks have already passed: the next pass lays that one out.
    disc->duringLayout = [&] { outer->setNeedsLayout(); };
    disc->setNeedsLayout();
    const int outerBefore = outer->layouts;
    window->layoutIfNeededForDisplay();
    disc->duringLayout = nullptr;
    EXPECT_EQ(outer->layouts, outerBefore);
    EXPECT_TRUE(outer->needsLayout());
    window->layoutIfNeededForDisplay();
    EXPECT_EQ(outer->layouts, outerBefore + 1);
    EXPECT_FALSE(outer->needsLayout());
}

TEST_F(WindowTest, LayerColoursResolveInTheWindowsAppearance) {
    // Dynamic colours held by layers: a view's background, a view's border, a plain layer's
    // background, each light grey in the light appearance and dark grey in the dark one. A view
    // draws its label-coloured dot in its own appearance.
    const gfx::Color panel = gfx::Color::dynamic(gfx::Color::fromWhite(0.9), gfx::Color::fromWhite(0.2));
    auto window = Window::make({0, 0, 100, 100});
    auto filled = View::make({0, 0, 50, 50});
    filled->setBackgroundColor(panel);
    auto bordered = View::make({50, 0, 50, 50});
    bordered->layer()->setBorderWidth(10);
    bordered->layer()->setBorderColor(panel);
    auto plain = layers::Layer::make();
    plain->setFrame({0, 50, 50, 50});
    plain->setBackgroundColor(panel);
    window->layer()->addSublayer(plain);
    auto dot = std::make_shared<DotView>(gfx::Rect{50, 50, 50, 50}, gfx::Color::label());
    window->addSubview(filled);
    window->addSubview(bordered);
    window->addSubview(dot);
    window->makeKeyAndVisible();

    const struct {
        UserInterfaceStyle style;
        gfx::RGBA8 panel, dot;
    } cases[] = {{UserInterfaceStyle::dark, {51, 51, 51, 255}, {255, 255, 255, 255}},
                 {UserInterfaceStyle::light, {230, 230, 230, 255}, {0, 0, 0, 255}}};
    for (const auto& each : cases) {
        const char* name = each.style == UserInterfaceStyle::dark ? "dark" : "light";
        SCOPED_TRACE(name);
        Screen::main()->setUserInterfaceStyle(each.style);
        const gfx::Bitmap shot = window->snapshot(1);
        expectPixel(shot, {25, 25}, each.panel, "a view's background");
        expectPixel(shot, {52, 25}, each.panel, "a view's border");
        expectPixel(shot, {25, 75}, each.panel, "a plain layer's background");
        expectPixel(shot, {75, 75}, each.dot, "a view's own drawing");
        // Drawn into a context of the caller's, too; the caller's style stands again after.
        gfx::ImageContext image({100, 100}, 1);
        window->render(*image.context());
        expectPixel(image.takeImage(), {25, 75}, each.panel, "a plain layer's background, rendered");
        EXPECT_EQ(gfx::Color::currentStyle(), gfx::InterfaceStyle::light);
        std::string error;
        EXPECT_TRUE(test_support::succeeded(shot.writePNG(outputDir() / (std::string(name) + ".png")), error)) << error;
    }
}


}  // namespace window_tests
