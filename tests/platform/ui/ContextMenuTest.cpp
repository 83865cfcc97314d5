// Context menus: the hold that opens them, builders run at every opening, no menu without a
// configuration, and the order of dismissal and handler for a pick, a tap outside and a tap on
// the preview.
#include "platform/dispatch/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ContextMenuConfiguration.h"
#include "platform/ui/ContextMenuInteraction.h"
#include "platform/ui/ContextMenuInteractionAnimator.h"
#include "platform/ui/ContextMenuViewController.h"
#include "platform/ui/TargetedPreview.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace context_menu_tests {
namespace {

using dispatch::Clock;

// Plays the delegate and writes display, end, preview and handler events to one log, so a test
// checks their order by comparing a single list. A line ends in "(menu still up)" when the root
// still presents something at that moment. The expected lists never contain that suffix, so a
// handler or animation that runs too early fails the comparison.
class Recorder : public ui::ContextMenuInteractionDelegate {
public:
    std::vector<std::string>* log = nullptr;
    std::shared_ptr<ui::ViewController> root;
    bool offer = true;
    bool withPreview = false;
    // Counts runs of the menu builder, not requests for a configuration: two openings must give 2.
    int builds = 0;

    std::shared_ptr<ui::ContextMenuConfiguration> contextMenuConfiguration(ui::ContextMenuInteraction&, gfx::Point) override {
        if (!offer) return nullptr;
        ui::ContextMenuConfiguration::PreviewProvider preview;
        if (withPreview) {
            preview = [] {
                auto controller = ui::ViewController::make();
                controller->setPreferredContentSize({300, 200});
                return controller;
            };
        }
        // The identifier comes back in the log as "preview action 7". The builder captures this,
        // so the recorder has to outlive the menus it configures; the fixture holds it for that
        // long.
        return ui::ContextMenuConfiguration::make("7", preview, [this](const auto&) {
            ++builds;
            const auto action = [this](const std::string& title) {
                return ui::Action::make(title, nullptr, [this, title](ui::Action&) {
                    // The root is asked when the handler runs, not when the menu is built, which
                    // is what lets the suffix tell the order.
                    log->push_back("handler " + title + (root->presentedViewController() ? " (menu still up)" : ""));
                });
            };
            // The menu lists the group's actions flat with the others: Scene 0, Macro 1, Autofocus
            // 2, Lock Focus 3. The tests pick rows by these indexes.
            auto group = ui::Menu::make("", {action("Scene"), action("Macro")}, ui::MenuOptions{true, false});
            auto automatic = action("Autofocus");
            automatic->setState(ui::Action::State::on);
            return ui::Menu::make("FOCUS", {group, automatic, action("Lock Focus")});
        });
    }
    void willDisplayMenu(ui::ContextMenuInteraction&, const ui::ContextMenuConfiguration&) override { log->push_back("display"); }
    void willEndMenu(ui::ContextMenuInteraction&, const ui::ContextMenuConfiguration&) override { log->push_back("end"); }
    void willPerformPreviewAction(ui::ContextMenuInteraction&, const ui::ContextMenuConfiguration& configuration,
                                  ui::ContextMenuInteractionAnimator& animator) override {
        log->push_back("preview action " + configuration.identifier().value_or(""));
        // Both steps are only handed over here. The animator runs them later, so "end" can come
        // between "preview action 7" and "open".
        animator.addAnimations([this] { log->push_back(std::string("open") + (root->presentedViewController() ? " (menu still up)" : "")); });
        animator.addCompletion([this] { log->push_back("done"); });
    }
};

class ContextMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::make(gfx::Rect{0, 0, 390, 844});
        root = ui::ViewController::make();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        button = ui::View::make({100, 700, 64, 64});
        root->view()->addSubview(button);
        delegate = std::make_shared<Recorder>();
        delegate->log = &log;
        delegate->root = root;
        interaction = ui::ContextMenuInteraction::make(delegate);
        interaction->addTo(button);
        Clock::advance(0);
    }

    // A menu left open holds the view whose interaction holds the menu: it is closed as a tap
    // outside closes it, so nothing a test presented outlives the test.
    void TearDown() override {
        interaction->dismissMenu();
        Clock::advance(1);
        EXPECT_FALSE(root->presentedViewController());
    }

    std::shared_ptr<ui::ContextMenuViewController> menu() const { return interaction->menuViewController(); }

    // Touches the middle of the button, 100 + 32 by 700 + 32, for the given time on the test's
    // clock. The extra second after the release lets the opening finish, and the layout pass gives
    // the rows and the preview the frames that the tests read.
    void hold(double seconds) {
        window->touchBegan({132, 732});
        Clock::advance(seconds);
        window->touchEnded({132, 732});
        Clock::advance(1);
        window->layoutIfNeededForDisplay();
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::shared_ptr<ui::View> button;
    std::shared_ptr<Recorder> delegate;
    std::shared_ptr<ui::ContextMenuInteraction> interaction;
    std::vector<std::string> log;
};

TEST_F(ContextMenuTest, AHalfSecondHoldOpensTheMenuBuiltAfresh) {
    // 0.3 seconds falls short of the half second and 0.6 passes it, so only the second hold may
    // open a menu.
    hold(0.3);
    EXPECT_FALSE(menu());
    hold(0.6);
    ASSERT_TRUE(menu());
    EXPECT_EQ(root->presentedViewController(), menu());
    std::vector<std::string> titles;
    for (const auto& action : menu()->actions()) titles.push_back(action->title());
    EXPECT_EQ(titles, (std::vector<std::string>{"Scene", "Macro", "Autofocus", "Lock Focus"}));
    EXPECT_EQ(menu()->actions()[2]->state(), ui::Action::State::on);
    // The inline group stands apart: a gap between "Macro" and "Autofocus".
    const auto macro = menu()->rowForAction(1)->frame();
    const auto automatic = menu()->rowForAction(2)->frame();
    EXPECT_GE(automatic.origin.y - (macro.origin.y + macro.size.height), ui::ContextMenuViewController::kGroupGap);
    interaction->dismissMenu();
    Clock::advance(1);
    hold(0.6);
    // The second opening must run the builder again instead of showing the first menu's actions.
    EXPECT_EQ(delegate->builds, 2);
}

TEST_F(ContextMenuTest, NoConfigurationMeansNoMenu) {
    delegate->offer = false;
    hold(1);
    EXPECT_FALSE(menu());
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_TRUE(log.empty());
}

TEST_F(ContextMenuTest, PickDismissesThenRunsTheHandlerOutsideOnlyDismisses) {
    hold(0.6);
    ASSERT_TRUE(menu());
    // A tap on a row, as a finger does it.
    const auto row = menu()->rowForAction(1)->convertRectTo(menu()->rowForAction(1)->bounds(), nullptr);
    // The row's bounds were converted with no target view, which gives the window coordinates that
    // the touch calls take; the middle is the origin plus half the size.
    const gfx::Point middle{row.origin.x + row.size.width / 2, row.origin.y + row.size.height / 2};
    window->touchBegan(middle);
    window->touchEnded(middle);
    Clock::advance(1);
    // The end comes before the handler, and the missing suffix shows that the root no longer
    // presented the menu when Macro ran.
    EXPECT_EQ(log, (std::vector<std::string>{"display", "end", "handler Macro"}));
    EXPECT_FALSE(menu());

    log.clear();
    hold(0.6);
    // This point lies off the button and is taken to be off the menu, so the menu goes and no
    // handler line follows.
    window->touchBegan({10, 100});
    window->touchEnded({10, 100});
    Clock::advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"display", "end"}));
    EXPECT_FALSE(root->presentedViewController());
}

TEST_F(ContextMenuTest, TappedPreviewRunsTheAnimatorOnceTheMenuHasGone) {
    delegate->withPreview = true;
    hold(0.6);
    ASSERT_TRUE(menu());
    const auto preview = menu()->previewView()->frame();
    EXPECT_EQ(preview.size, (gfx::Size{300, 200}));
    window->touchBegan({preview.origin.x + 150, preview.origin.y + 100});
    window->touchEnded({preview.origin.x + 150, preview.origin.y + 100});
    Clock::advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"display", "preview action 7", "end", "open", "done"}));
}

// The user leaves the application (or the system takes the screen) with a menu open: it closes as
// a tap outside closes it, and does not wait over the screen for the return.
TEST_F(ContextMenuTest, AMenuClosesWhenTheApplicationStopsBeingActive) {
    // Posting the notification directly stands in for the application losing its active state.
    const auto resign = [] { foundation::NotificationCenter::defaultCenter()->post(ui::Application::willResignActiveNotification); };
    hold(0.6);
    ASSERT_TRUE(menu());
    resign();
    Clock::advance(1);
    EXPECT_FALSE(menu());
    EXPECT_FALSE(root->presentedViewController());
    EXPECT_EQ(log, (std::vector<std::string>{"display", "end"}));
    // Once closed, it is not closed again by the next change, and the next hold opens one.
    resign();
    hold(0.6);
    EXPECT_TRUE(menu());
    EXPECT_EQ(log, (std::vector<std::string>{"display", "end", "display"}));
}

// Something other than the interaction takes the menu down: the delegate hears the end once and
// the next hold opens a menu again.
TEST_F(ContextMenuTest, AMenuDismissedElsewhereLetsTheNextHoldOpenAnother) {
    // Names the route by which the first menu goes, none of them through the interaction's
    // dismissMenu, and whether a sheet lies beneath the menu.
    struct Case {
        const char* name;
        bool overSheet;
        std::function<void()> dismiss;
    };
    const std::vector<Case> cases{
        {"its presenter dismisses it", false, [this] { root->dismiss(false); }},
        {"it dismisses itself", false, [this] { menu()->dismiss(false); }},
        {"the sheet under it is dismissed", true, [this] { root->dismiss(false); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The previous case leaves its own lines behind, which must not count towards this one.
        log.clear();
        if (c.overSheet) {
            auto sheet = ui::ViewController::make();
            sheet->setModalPresentationStyle(ui::ModalPresentationStyle::overFullScreen);
            root->present(sheet, false);
            Clock::advance(1);
            // The sheet covers the button, so the menu is opened by a call instead of a hold; {32,
            // 32} is the middle of the 64-point button.
            ASSERT_TRUE(interaction->presentMenu({32, 32}));
            Clock::advance(1);
        } else {
            hold(0.6);
        }
        ASSERT_TRUE(menu());
        c.dismiss();
        Clock::advance(1);
        // In the sheet case this also shows that the sheet went along with its menu, which leaves
        // the button free for the next hold.
        EXPECT_FALSE(root->presentedViewController());
        hold(0.6);
        ASSERT_TRUE(menu()) << "no menu opens after the first went";
        EXPECT_EQ(root->presentedViewController(), menu());
        EXPECT_EQ(log, (std::vector<std::string>{"display", "end", "display"}));
        interaction->dismissMenu();
        Clock::advance(1);
        EXPECT_FALSE(menu());
    }
}

}  // namespace
}  // namespace context_menu_tests
