// View controllers: loading, the order of the life-cycle callbacks (window root, children,
// presentation and dismissal), completions on the dispatch clock, refusals, size transitions,
// traits, safe area and key commands.
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/KeyCommand.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace view_controller_tests {
namespace {

using ::testing::ElementsAre;
using ui::ViewController;
using Log = std::vector<std::string>;

// The tests step the clock to just short of this length and just past it, so they follow the
// standard duration if it changes.
constexpr double kDuration = ViewController::standardTransitionDuration;

// Records its callbacks as "name.callback".
class Recorder : public ViewController {
public:
    // The log is held by reference and must outlive the recorder. Several recorders append to one
    // vector, which is what lets a test check the order of callbacks across controllers.
    Recorder(std::string name, Log& log) : name_(std::move(name)), log_(log) {}

    // The entry is written before the base class makes the view, so it marks the start of loading.
    // Without the base call there would be no view to load.
    void loadView() override {
        note("loadView");
        ViewController::loadView();
    }
    // This and the appearance and layout callbacks below replace the base versions without calling
    // them, so nothing the base class might do there takes part in these tests.
    void viewDidLoad() override { note("viewDidLoad"); }
    void viewWillAppear(bool) override { note("viewWillAppear"); }
    void viewDidAppear(bool) override { note("viewDidAppear"); }
    void viewWillDisappear(bool) override { note("viewWillDisappear"); }
    void viewDidDisappear(bool) override { note("viewDidDisappear"); }
    void viewWillLayoutSubviews() override { note("viewWillLayoutSubviews"); }
    void viewDidLayoutSubviews() override { note("viewDidLayoutSubviews"); }
    // The parent's name goes into the entry, so a test can tell being added from being removed,
    // where the parent is null and "nil" is written.
    void willMove(const std::shared_ptr<ViewController>& parent) override {
        note(std::string("willMove(") + (parent ? nameOf(parent) : "nil") + ")");
    }
    void didMove(const std::shared_ptr<ViewController>& parent) override {
        note(std::string("didMove(") + (parent ? nameOf(parent) : "nil") + ")");
    }
    // The base call must stay: it passes the size on to children and to the presented controller.
    // Without it the size transition test would see the root's entry alone.
    void viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) override {
        note("viewWillTransition");
        lastSize = size;
        ViewController::viewWillTransition(size, coordinator);
    }
    // An empty previous value gets its own entry, which separates the first traits a controller
    // receives from a later change.
    void traitCollectionDidChange(const std::optional<ui::TraitCollection>& previous) override {
        note(previous ? "traitCollectionDidChange" : "traitCollectionDidChange(nil)");
    }
    // Off by default, so that tests comparing the whole log need not list safe area entries.
    void viewSafeAreaInsetsDidChange() override {
        if (recordsSafeArea) note("viewSafeAreaInsetsDidChange");
    }
    bool shouldAutomaticallyForwardAppearanceMethods() const override { return forwards; }
    std::vector<std::shared_ptr<ui::KeyCommand>> keyCommands() const override { return commands; }

    bool forwards = true;
    bool recordsSafeArea = false;
    gfx::Size lastSize;
    std::vector<std::shared_ptr<ui::KeyCommand>> commands;

private:
    // A controller that is not a Recorder has no name to show and gives "?". Callers handle a null
    // parent before they get here.
    static std::string nameOf(const std::shared_ptr<ViewController>& vc) {
        auto r = std::dynamic_pointer_cast<Recorder>(vc);
        return r ? r->name_ : "?";
    }
    void note(const std::string& what) { log_.push_back(name_ + "." + what); }

    std::string name_;
    Log& log_;
};

class ViewControllerTest : public ::testing::Test {
protected:
    void SetUp() override { ui::Application::resetShared(); }

    std::shared_ptr<Recorder> make(const std::string& name) { return std::make_shared<Recorder>(name, log); }

    // A visible window with `root` on screen; the log starts empty.
    std::shared_ptr<ui::Window> show(const std::shared_ptr<ViewController>& root) {
        // The clock is settled before the log is cleared, so work queued by showing the window
        // cannot add entries later. The root's loading and first appearance are dropped, and a
        // test that wants them must set up the window itself.
        auto window = ui::Window::make();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        settle();
        log.clear();
        return window;
    }
    // Advancing by zero lets no time pass but runs what waits for the next turn, such as the
    // completion of an unanimated presentation.
    void settle() { dispatch::Clock::advance(0); }
    Log take() {
        // A moved-from vector is valid but its contents are unspecified, so the clear is what
        // guarantees an empty log for the next step.
        Log taken = std::move(log);
        log.clear();
        return taken;
    }
    // The appearance callbacks alone, in order.
    Log takeAppearance() {
        // This drains the whole log: entries that are not about appearance are discarded, not left
        // for a later take().
        Log kept;
        for (auto& entry : take()) {
            // The first letter is left out because its case differs: "ppear" matches both
            // "viewWillAppear" and "viewWillDisappear". A recorder whose name contained it would
            // match on all its entries.
            if (entry.find("ppear") != std::string::npos) kept.push_back(entry);
        }
        return kept;
    }

    // Being a fixture member, it outlives the controllers that a test body holds in local
    // variables.
    Log log;
};

TEST_F(ViewControllerTest, TheViewLoadsLazilyOnce) {
    auto vc = make("a");
    // Neither this question nor viewIfLoaded() may load the view; the empty log below proves that
    // they did not.
    EXPECT_FALSE(vc->isViewLoaded());
    EXPECT_EQ(vc->viewIfLoaded(), nullptr);
    EXPECT_TRUE(log.empty());
    auto view = vc->view();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(vc->view(), view);
    EXPECT_TRUE(vc->isViewLoaded());
    // Loading ties the view back to its controller, which also becomes the view's next responder.
    EXPECT_EQ(view->viewController(), vc);
    EXPECT_EQ(view->nextResponder(), vc);
    EXPECT_THAT(take(), ElementsAre("a.loadView", "a.viewDidLoad"));

    // Unloaded, it loads again on the next use.
    vc->setView(nullptr);
    // The test still holds the old view, so this shows that the link was cut on both sides and not
    // merely lost with the view.
    EXPECT_FALSE(vc->isViewLoaded());
    EXPECT_EQ(view->viewController(), nullptr);
    vc->view();
    EXPECT_THAT(take(), ElementsAre("a.loadView", "a.viewDidLoad"));
}

TEST_F(ViewControllerTest, WindowRootCallbackOrder) {
    auto root = make("root");
    auto window = ui::Window::make();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    settle();
    // The log was not cleared after showing the window, so this is the full sequence: appearance
    // is announced first, then come traits and layout, and viewDidAppear closes it.
    EXPECT_THAT(take(), ElementsAre("root.loadView", "root.viewDidLoad", "root.viewWillAppear",
                                    "root.traitCollectionDidChange(nil)", "root.viewWillLayoutSubviews",
                                    "root.viewDidLayoutSubviews", "root.viewDidAppear"));
    EXPECT_TRUE(root->isAppeared());
    EXPECT_EQ(root->window(), window);
    EXPECT_EQ(root->view()->frame(), window->bounds());

    // A new root: the former one disappears.
    auto next = make("next");
    // There is no settle before the log is read, so the whole exchange has to happen inside this
    // call. The two ends of the log are checked, which leaves the new root's loading and layout
    // entries free in between.
    window->setRootViewController(next);
    const Log replaced = take();
    EXPECT_EQ(replaced[0], "root.viewWillDisappear");
    EXPECT_EQ(replaced[1], "root.viewDidDisappear");
    EXPECT_EQ(replaced.back(), "next.viewDidAppear");
    EXPECT_EQ(root->window(), nullptr);
}

TEST_F(ViewControllerTest, ChildContainmentOrder) {
    auto root = make("root");
    auto window = show(root);
    auto child = make("child");

    // addChild sends willMove(root) itself but leaves didMove to the caller, who sends it after
    // the view is in place. Calling willMove here as well would log it twice.
    root->addChild(child);
    root->view()->addSubview(child->view());
    child->didMove(root);
    // Traits, layout and both appearance callbacks arrive while the view is being added, because
    // the root is already on screen; no turn of the clock is needed.
    EXPECT_THAT(take(), ElementsAre("child.willMove(root)", "child.loadView", "child.viewDidLoad",
                                    "child.viewWillAppear", "child.traitCollectionDidChange(nil)",
                                    "child.viewWillLayoutSubviews", "child.viewDidLayoutSubviews",
                                    "child.viewDidAppear", "child.didMove(root)"));
    EXPECT_EQ(child->parent(), root);
    ASSERT_EQ(root->children().size(), 1u);

    // The parent's appearance reaches the child.
    root->beginAppearanceTransition(false, true);
    root->endAppearanceTransition();
    EXPECT_THAT(take(), ElementsAre("root.viewWillDisappear", "child.viewWillDisappear", "root.viewDidDisappear",
                                    "child.viewDidDisappear"));
    // The root is made to appear again so that the child is on screen for the removal below;
    // otherwise that would have no disappearance to report.
    root->beginAppearanceTransition(true, true);
    root->endAppearanceTransition();
    take();

    // Removal mirrors adding: here the caller sends willMove(nullptr) and removeFromParent sends
    // didMove(nullptr), after the view has left.
    child->willMove(nullptr);
    child->view()->removeFromSuperview();
    child->removeFromParent();
    EXPECT_THAT(take(), ElementsAre("child.willMove(nil)", "child.viewWillDisappear", "child.viewDidDisappear",
                                    "child.didMove(nil)"));
    EXPECT_EQ(child->parent(), nullptr);
    EXPECT_TRUE(root->children().empty());
}

TEST_F(ViewControllerTest, ContainersThatDoNotForwardAppearanceCallTheirChildrenThemselves) {
    auto root = make("root");
    root->forwards = false;
    auto window = show(root);
    auto child = make("child");
    root->addChild(child);
    root->view()->addSubview(child->view());
    child->didMove(root);
    // With forwarding off, the root's own transition must not reach the child.
    root->beginAppearanceTransition(false, false);
    root->endAppearanceTransition();
    Log seen = take();
    // Zero entries here means that adding the view to a visible root did not announce an
    // appearance either, so the child still counts as not appeared for the calls below.
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "child.viewWillAppear"), 0);
    EXPECT_EQ(std::count(seen.begin(), seen.end(), "child.viewWillDisappear"), 0);

    // Repeated calls that would not change anything are ignored.
    child->beginAppearanceTransition(true, false);
    // The child is already appearing, so this second call is ignored. Likewise the second end
    // finds no transition open, and one pair of callbacks is left.
    child->beginAppearanceTransition(true, false);
    child->endAppearanceTransition();
    child->endAppearanceTransition();
    EXPECT_THAT(take(), ElementsAre("child.viewWillAppear", "child.viewDidAppear"));
}

TEST_F(ViewControllerTest, ChildrenCannotContainTheirAncestors) {
    auto a = make("a");
    auto b = make("b");
    a->addChild(b);
    // b is already inside a, so accepting this would close a loop. The call is refused and changes
    // neither controller.
    b->addChild(a);
    EXPECT_EQ(a->parent(), nullptr);
    EXPECT_TRUE(b->children().empty());
    a->addChild(a);
    // The one child is still b; a was not added to itself.
    EXPECT_EQ(a->children().size(), 1u);
}

TEST_F(ViewControllerTest, PresentAndDismissCallbackOrderAndCompletions) {
    auto root = make("root");
    auto window = show(root);
    auto modal = make("modal");
    // The lists below depend on this style: as the modal covers the screen, the presenter gets
    // disappearance callbacks of its own and appears again on dismissal.
    modal->setModalPresentationStyle(ui::ModalPresentationStyle::fullScreen);
    int presented = 0;
    root->present(modal, true, [&] { ++presented; });
    EXPECT_EQ(presented, 0) << "never synchronously";
    const Log start = take();
    // The first five entries are pinned in order, and at least five must exist for this range to
    // be valid. Layout is looked for separately, so its exact place is not fixed.
    EXPECT_THAT(std::vector(start.begin(), start.begin() + 5),
                ElementsAre("modal.loadView", "modal.viewDidLoad", "root.viewWillDisappear", "modal.viewWillAppear",
                            "modal.traitCollectionDidChange(nil)"));
    // Laid out before it appears.
    EXPECT_NE(std::find(start.begin(), start.end(), "modal.viewDidLayoutSubviews"), start.end());
    EXPECT_EQ(root->presentedViewController(), modal);
    EXPECT_EQ(modal->presentingViewController(), root);
    EXPECT_TRUE(modal->isBeingPresented());

    // This stops 0.01 short of the end, where nothing may have finished. The next step of 0.02
    // lands 0.01 past it.
    dispatch::Clock::advance(kDuration - 0.01);
    EXPECT_EQ(presented, 0);
    EXPECT_TRUE(takeAppearance().empty());
    dispatch::Clock::advance(0.02);
    EXPECT_EQ(presented, 1);
    // On arrival the modal's callback comes before the presenter's, the reverse of the order in
    // which the "will" callbacks were sent.
    EXPECT_THAT(takeAppearance(), ElementsAre("modal.viewDidAppear", "root.viewDidDisappear"));
    EXPECT_FALSE(modal->isBeingPresented());
    EXPECT_EQ(modal->view()->frame(), window->bounds());

    int dismissed = 0;
    // Called on the presented controller itself, which presents nothing, so it is the one that
    // goes.
    modal->dismiss(true, [&] { ++dismissed; });
    EXPECT_TRUE(modal->isBeingDismissed());
    EXPECT_EQ(dismissed, 0);
    dispatch::Clock::advance(kDuration + 0.01);
    EXPECT_EQ(dismissed, 1);
    // The log was last drained before the dismissal, so this holds both halves. The leaving
    // controller comes first in each.
    EXPECT_THAT(takeAppearance(), ElementsAre("modal.viewWillDisappear", "root.viewWillAppear", "modal.viewDidDisappear",
                                        "root.viewDidAppear"));
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(modal->presentingViewController(), nullptr);
    EXPECT_EQ(modal->view()->window(), nullptr);
    EXPECT_EQ(root->view()->window(), window);
}

TEST_F(ViewControllerTest, UnanimatedCompletionsRunOnTheNextTurn) {
    auto root = make("root");
    auto window = show(root);
    auto modal = make("modal");
    int presented = 0, dismissed = 0;
    // Even without animation the completion waits for a turn of the clock, so a caller can rely on
    // it never running inside present().
    root->present(modal, false, [&] { ++presented; });
    EXPECT_EQ(presented, 0);
    settle();
    EXPECT_EQ(presented, 1);
    EXPECT_TRUE(modal->isAppeared());
    // Here the presenter is asked, where the test above asked the modal; either way the modal is
    // dismissed.
    root->dismiss(false, [&] { ++dismissed; });
    EXPECT_EQ(dismissed, 0);
    settle();
    EXPECT_EQ(dismissed, 1);
    EXPECT_FALSE(modal->isAppeared());
}

TEST_F(ViewControllerTest, RefusedPresentationsLogAndNeverComplete) {
    std::vector<std::string> lines;
    // The sink captures a local vector by reference, so the previous one must be put back before
    // the test returns.
    auto previous = foundation::setLogSink([&](foundation::LogLevel, const std::string& t) { lines.push_back(t); });
    auto root = make("root");
    int completions = 0;
    // Not in a window.
    root->present(make("a"), false, [&] { ++completions; });
    auto window = show(root);
    auto first = make("first");
    // The one request that is accepted; its completion is the single one counted at the end.
    root->present(first, true, [&] { ++completions; });
    // While the transition runs, then while presenting, then the same controller again.
    root->present(make("b"), false, [&] { ++completions; });
    dispatch::Clock::advance(1);
    root->present(make("c"), false, [&] { ++completions; });
    first->present(first, false, [&] { ++completions; });
    auto child = make("child");
    root->addChild(child);
    // The child has no presentation of its own and shares the root's, which is why it also reports
    // first as its presented controller below.
    child->present(make("d"), false, [&] { ++completions; });  // from the root: presents already
    dispatch::Clock::advance(1);
    foundation::setLogSink(previous);
    EXPECT_EQ(completions, 1);
    // One line for each refusal: a, b, c, first presenting itself, and d.
    EXPECT_EQ(lines.size(), 5u);
    EXPECT_EQ(root->presentedViewController(), first);
    EXPECT_EQ(child->presentedViewController(), first);
}

// A request made while a presentation or dismissal runs (a tap as a sheet goes, a router's
// dismissal as the user closes it) is done once that has ended, not lost.
TEST_F(ViewControllerTest, RequestsMadeDuringATransitionAreDoneOnceItHasEnded) {
    auto root = make("root");
    auto window = show(root);
    auto sheet = make("sheet");
    root->present(sheet, false);
    settle();

    // A presentation asked for while the sheet goes comes once it has gone.
    root->dismiss(true);
    auto next = make("next");
    int presented = 0;
    // The sheet is still leaving, so this request is held back and presentedViewController() goes
    // on naming the sheet.
    root->present(next, false, [&] { ++presented; });
    EXPECT_EQ(root->presentedViewController(), sheet) << "still going";
    dispatch::Clock::advance(kDuration + 0.01);
    // The extra turns leave room for the held request to run and then for its own completion.
    settle();
    settle();
    EXPECT_EQ(root->presentedViewController(), next);
    EXPECT_EQ(presented, 1);

    // A dismissal asked for while a presentation comes in takes it away once it has come.
    root->dismiss(false);
    settle();
    auto alert = make("alert");
    root->present(alert, true);
    int dismissed = 0;
    // The alert is still coming in. It is allowed to arrive and is then dismissed, so this
    // completion runs once and the presentation is not cut short.
    root->dismiss(false, [&] { ++dismissed; });
    dispatch::Clock::advance(kDuration + 0.01);
    settle();
    settle();
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(dismissed, 1);

    // One asked for by the sheet itself as it goes (a tap on a row of a closing sheet) comes over
    // the screen beneath once the sheet has gone, rather than being refused with the sheet.
    root->present(sheet, false);
    settle();
    root->dismiss(true);
    auto question = make("question");
    int asked = 0;
    // The request comes from a controller that is about to lose its presenter. It is carried over
    // to the root, which ends up presenting the question.
    sheet->present(question, false, [&] { ++asked; });
    dispatch::Clock::advance(kDuration + 0.01);
    settle();
    settle();
    EXPECT_EQ(sheet->presentingViewController(), nullptr);
    EXPECT_EQ(root->presentedViewController(), question);
    EXPECT_EQ(asked, 1);
}

TEST_F(ViewControllerTest, DismissingTheMiddleOfAChainDismissesWhatIsAbove) {
    auto root = make("root");
    auto window = show(root);
    auto a = make("a");
    auto b = make("b");
    root->present(a, false);
    settle();
    a->present(b, false);
    settle();
    EXPECT_EQ(a->presentedViewController(), b);
    int done = 0;
    // The clock advances by one duration only, so a and b must leave together in a single
    // transition, with one completion for the pair.
    root->dismiss(true, [&] { ++done; });
    dispatch::Clock::advance(kDuration + 0.01);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_EQ(a->presentedViewController(), nullptr);
    EXPECT_EQ(b->presentingViewController(), nullptr);
    EXPECT_EQ(b->view()->window(), nullptr);
    EXPECT_EQ(a->view()->window(), nullptr);
    EXPECT_FALSE(b->isAppeared());

    // Nothing to dismiss: the completion still runs, later.
    root->dismiss(false, [&] { ++done; });
    // With nothing presented the count stays at 1 until the next turn, the same rule as for a real
    // dismissal.
    EXPECT_EQ(done, 1);
    settle();
    EXPECT_EQ(done, 2);
}

TEST_F(ViewControllerTest, SizeTransitionsReachChildrenAndPresentedControllersWithTheCoordinator) {
    auto root = make("root");
    auto window = show(root);
    auto child = make("child");
    root->addChild(child);
    child->view()->setFrame(root->view()->bounds());
    root->view()->addSubview(child->view());
    child->didMove(root);
    auto modal = make("modal");
    modal->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
    root->present(modal, false);
    settle();
    // Drops the entries from containment and presentation, so that the size transition is compared
    // alone.
    take();

    std::vector<std::string> order;
    bool insideAnimation = false;
    // The coordinator's length is 0.3, which is why the test looks at 0.29 and then at 0.31.
    auto coordinator = ui::TransitionCoordinator::make(0.3, true, window);
    root->viewWillTransition({844, 390}, coordinator);
    // The blocks have to join before perform() is called; one that tries after the end is turned
    // away, as the last check shows.
    coordinator->animate(
        [&](ui::TransitionCoordinator& c) {
            // Read inside the block, since capturing is the state that makes view changes there
            // part of the animation.
            insideAnimation = ui::ViewAnimation::isCapturing();
            order.push_back("alongside");
            EXPECT_FALSE(c.isCompleted());
        },
        [&](ui::TransitionCoordinator& c) {
            order.push_back("completion");
            EXPECT_FALSE(c.isCancelled());
        });
    EXPECT_THAT(take(), ElementsAre("root.viewWillTransition", "child.viewWillTransition", "modal.viewWillTransition"));
    EXPECT_EQ(child->lastSize, (gfx::Size{844, 390}));
    EXPECT_EQ(modal->lastSize, (gfx::Size{844, 390}));

    bool changed = false;
    // The change and the alongside block run at once, inside this call. The completions wait for
    // the end, those of joined blocks before the driver's own.
    coordinator->perform([&] { changed = true; }, [&] { order.push_back("driver"); });
    EXPECT_TRUE(changed);
    EXPECT_TRUE(insideAnimation);
    EXPECT_THAT(order, ElementsAre("alongside"));
    dispatch::Clock::advance(0.29);
    EXPECT_THAT(order, ElementsAre("alongside"));
    dispatch::Clock::advance(0.02);
    EXPECT_THAT(order, ElementsAre("alongside", "completion", "driver"));
    // The presentation's container followed the new size.
    EXPECT_EQ(modal->view()->frame().size, (gfx::Size{844, 390}));
    // Too late to join.
    EXPECT_FALSE(coordinator->animate([&](ui::TransitionCoordinator&) { order.push_back("late"); }));
}

TEST_F(ViewControllerTest, TraitChangesAndSafeArea) {
    auto root = make("root");
    root->recordsSafeArea = true;
    auto window = show(root);
    const ui::EdgeInsets before = root->view()->safeAreaInsets();
    root->setAdditionalSafeAreaInsets({0, 0, 50, 0});
    // The new value can be read immediately, while the callback is counted after a turn of the
    // clock. With a bottom inset of 34, for example, the result is 84.
    EXPECT_EQ(root->view()->safeAreaInsets().bottom, before.bottom + 50);
    settle();
    const Log told = take();
    // One change of the insets must give one callback, not one for each layout or turn.
    EXPECT_EQ(std::count(told.begin(), told.end(), "root.viewSafeAreaInsetsDidChange"), 1);

    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    window->updateTraits();
    // The entry has no "(nil)", because this time there were earlier traits to pass along.
    EXPECT_THAT(take(), ElementsAre("root.traitCollectionDidChange"));
    EXPECT_EQ(root->traitCollection().userInterfaceStyle, ui::UserInterfaceStyle::dark);
    // The screen is shared and this fixture's SetUp does not reset it, so the dark style would
    // otherwise reach later tests.
    ui::Screen::reset();
}

TEST_F(ViewControllerTest, KeyCommandsFollowTheResponderChainFromThePresentedController) {
    auto root = make("root");
    auto window = show(root);
    std::vector<std::string> ran;
    root->commands = {ui::KeyCommand::make("Shoot", " ", ui::keyModifierNone, [&](const auto&) { ran.push_back("root"); })};
    // The result tells whether a command on the chain matched both the input and the modifiers.
    EXPECT_TRUE(window->sendKeyCommand(" ", ui::keyModifierNone));
    auto modal = make("modal");
    modal->commands = {ui::KeyCommand::make("Close", "w", ui::keyModifierCommand, [&](const auto&) { ran.push_back("modal"); })};
    root->present(modal, false);
    settle();
    EXPECT_TRUE(window->sendKeyCommand("w", ui::keyModifierCommand));
    // Not the modal's: its presenter answers.
    EXPECT_TRUE(window->sendKeyCommand(" ", ui::keyModifierNone));
    // No controller has this key, so the search runs off the end of the chain: false is returned
    // and nothing is added to ran.
    EXPECT_FALSE(window->sendKeyCommand("x", ui::keyModifierNone));
    EXPECT_THAT(ran, ElementsAre("root", "modal", "root"));
    // This link is what carried the space key from the modal to the root.
    EXPECT_EQ(modal->nextResponder(), root);
}

TEST_F(ViewControllerTest, StatusBarAnswersComeFromTheControllerThatCapturesThem) {
    auto root = make("root");
    auto window = show(root);
    auto sheet = make("sheet");  // automatic: a sheet, which leaves the status bar to the root
    root->present(sheet, false);
    settle();
    EXPECT_EQ(root->statusBarController(), root);
    // The sheet is sent away and the clock settled before it is used again, so the second
    // presentation starts with the changed flag.
    root->dismiss(false);
    settle();
    // The flag alone moves the answer from the root to the sheet; the presentation style is the
    // same both times.
    sheet->modalPresentationCapturesStatusBarAppearance = true;
    root->present(sheet, false);
    settle();
    EXPECT_EQ(root->statusBarController(), sheet);
    sheet->setNeedsStatusBarAppearanceUpdate();
    EXPECT_EQ(sheet->statusBarAppearanceUpdateCount(), 1);
}

}  // namespace
}  // namespace view_controller_tests
