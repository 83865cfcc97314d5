// The standard alert: its layout, its buttons and the order of dismissal and handler.
#include "platform/device/DeviceProfile.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace alert_tests {
namespace {

using dispatch::Clock;
using Style = ui::AlertAction::Style;

// The pictures are left here to be looked at; the tests only check that they could be written.
std::filesystem::path outputFolder() {
    auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "ui-alert";
    std::filesystem::create_directories(dir);
    return dir;
}

// Each test gets a fresh window of 390 by 844 points with a root controller to present from.
// Action handlers and the presentation's completion write to the same log, so one list shows the
// order in which things happened. The tests move time on with Clock::advance, which lets them look
// at the state between a pick and the end of the dismissal.
class AlertTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = ui::Window::make(gfx::Rect{0, 0, 390, 844});
        root = ui::ViewController::make();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        // Something colourful behind the alert, for the pictures.
        const gfx::Color colours[] = {{0.9, 0.5, 0.1, 1}, {0.1, 0.5, 0.9, 1}, {0.2, 0.7, 0.3, 1}};
        // Six bands of 140 points repeat the three colours. The third (red 0.2) meets the fourth
        // (red 0.9) at y 420, behind the middle of an alert, and ButtonLooks samples the picture
        // around that edge.
        for (int i = 0; i < 6; ++i) {
            auto band = ui::View::make({0, i * 140.0, 390, 140});
            band->setBackgroundColor(colours[i % 3]);
            root->view()->addSubview(band);
        }
    }

    std::shared_ptr<ui::AlertController> alertWith(const std::vector<std::pair<std::string, Style>>& actions,
                                                   ui::AlertController::Style style = ui::AlertController::Style::alert) {
        auto alert = ui::AlertController::make("Camera", "Unable to capture media at this time. Please try again.", style);
        for (const auto& [title, actionStyle] : actions) {
            // The handler keeps its own copy of the title, because it runs after this loop has
            // ended. If the root still has something presented at that moment it says so in its
            // entry, so a handler that runs before the dismissal is over fails the comparison of
            // the log.
            alert->addAction(ui::AlertAction::make(title, actionStyle, [this, t = title](ui::AlertAction&) {
                log.push_back("handler " + t + (presented() ? " (still presented)" : ""));
            }));
        }
        return alert;
    }

    // Presents with animation and lets a second pass, so that the completion has written
    // "presented" before the test makes a pick. The layout pass afterwards settles the frames,
    // which tests then read straight away.
    void show(const std::shared_ptr<ui::AlertController>& alert) {
        root->present(alert, true, [this] { log.push_back("presented"); });
        Clock::advance(1);
        window->layoutIfNeededForDisplay();
    }

    bool presented() const { return root->presentedViewController() != nullptr; }

    // With nullptr as the target the rectangle comes out in window coordinates, so views with
    // different parents can be compared.
    gfx::Rect inWindow(const std::shared_ptr<ui::View>& view) {
        return view->convertRectTo(view->bounds(), nullptr);
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
    std::vector<std::string> log;
};

// The action sheet is 0 and the alert 1, so the order matters to callers that hold raw numbers.
// The first number past the end gives an empty optional, not a default style.
TEST_F(AlertTest, RawValues) {
    EXPECT_EQ(ui::AlertController::styleFromRaw(0), ui::AlertController::Style::actionSheet);
    EXPECT_EQ(ui::AlertController::styleFromRaw(1), ui::AlertController::Style::alert);
    EXPECT_FALSE(ui::AlertController::styleFromRaw(2));
    EXPECT_EQ(ui::AlertAction::styleFromRaw(0), Style::standard);
    EXPECT_EQ(ui::AlertAction::styleFromRaw(1), Style::cancel);
    EXPECT_EQ(ui::AlertAction::styleFromRaw(2), Style::destructive);
    EXPECT_FALSE(ui::AlertAction::styleFromRaw(3));
}

TEST_F(AlertTest, TappingAnActionDismissesThenRunsItsHandler) {
    auto alert = alertWith({{"OK", Style::cancel}});
    show(alert);
    EXPECT_EQ(log, (std::vector<std::string>{"presented"}));
    EXPECT_EQ(root->presentedViewController(), alert);

    // The answer says that the pick was taken, not that the handler has run.
    EXPECT_TRUE(alert->tapAction("OK"));
    EXPECT_EQ(log.size(), 1u) << "nothing runs before the alert has gone";
    // The std::size_t selects the overload that takes an index instead of a title.
    EXPECT_FALSE(alert->tapAction(std::size_t{0})) << "an alert takes one pick";
    Clock::advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"presented", "handler OK"}));
    EXPECT_FALSE(presented());
    // The alert keeps its view after it has gone, but the view is no longer in a window.
    EXPECT_EQ(alert->viewIfLoaded()->window(), nullptr);
}

TEST_F(AlertTest, ATouchOnTheButtonPicksTheAction) {
    auto alert = alertWith({{"Cancel", Style::cancel}, {"Delete", Style::destructive}});
    show(alert);
    auto button = alert->buttonForAction(1);
    // The tap goes in through the window at the button's centre, so finding the button under the
    // touch is tested as well, which tapAction would pass by.
    const gfx::Point centre = inWindow(button).center();
    window->tap(centre);
    Clock::advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"presented", "handler Delete"}));
}

TEST_F(AlertTest, PickedWhileComingInItLeavesOnceIn) {
    auto alert = alertWith({{"OK", Style::standard}});
    // No completion is given here, so the handler's entry is the only one the log can hold.
    root->present(alert, true);
    // The clock has not moved since present, so the pick arrives while the alert is still on its
    // way in. It is accepted now and must not be lost or acted on twice.
    EXPECT_TRUE(alert->tapAction(std::size_t{0}));
    // Two seconds leave time for the alert to come in and go out again.
    Clock::advance(2);
    EXPECT_EQ(log, (std::vector<std::string>{"handler OK"}));
    EXPECT_FALSE(presented());
}

TEST_F(AlertTest, RefusedPicksAndActions) {
    auto alert = alertWith({{"OK", Style::standard}, {"Later", Style::cancel}});
    // A second cancel action is refused with a message.
    std::vector<std::string> messages;
    // The sink writes to the local vector, so it is put back as soon as the refusals are done.
    auto previous = foundation::setLogSink([&](foundation::LogLevel, const std::string& text) { messages.push_back(text); });
    EXPECT_FALSE(alert->addAction(ui::AlertAction::make("Never", Style::cancel)));
    EXPECT_FALSE(alert->addAction(nullptr));
    // An action that was never added to this alert cannot become its preferred one, so
    // preferredAction stays null below.
    alert->setPreferredAction(ui::AlertAction::make("Stranger"));
    foundation::setLogSink(previous);
    EXPECT_EQ(alert->actions().size(), 2u);
    // Three requests were refused, but only two messages are expected.
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(alert->preferredAction(), nullptr);

    show(alert);
    // The action is disabled after the alert is up, so the refusal has to rest on its present
    // state and not on the state it had when it was added.
    alert->actions()[0]->setEnabled(false);
    EXPECT_FALSE(alert->tapAction(std::size_t{0})) << "disabled";
    EXPECT_FALSE(alert->tapAction(std::size_t{7}));
    EXPECT_FALSE(alert->tapAction("Nope"));
    // The button is asked for its state after a layout pass, so that a change made while the alert
    // is up has had its chance to reach it.
    window->layoutIfNeededForDisplay();
    EXPECT_FALSE(alert->buttonForAction(0)->isEnabled());
    // A refused pick that had started a dismissal all the same would have removed the alert by the
    // end of this second.
    Clock::advance(1);
    EXPECT_TRUE(presented());
    // The refused picks have not used up the one pick that an alert takes.
    EXPECT_TRUE(alert->tapAction("Later"));
    Clock::advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"presented", "handler Later"}));
}

TEST_F(AlertTest, NotPresentedRunsTheHandlerAtOnce) {
    auto alert = alertWith({{"OK", Style::standard}});
    // There is no dismissal to wait for, so the handler runs inside tapAction, without any step of
    // the clock.
    EXPECT_TRUE(alert->tapAction(std::size_t{0}));
    EXPECT_EQ(log, (std::vector<std::string>{"handler OK"}));
}

TEST_F(AlertTest, AlertLayout) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, Style>> actions;
        bool sideBySide;
        std::vector<std::size_t> leftToRightOrTopToBottom;  // indices of the actions
    };
    // Two short titles share a row, with cancel on the left even when it was added second; one
    // long title sends both into a stack. In a stack cancel goes last: the three actions were
    // added with cancel at index 0, so from top to bottom they are expected as 1, 2, 0.
    const std::vector<Case> cases = {
        {"one", {{"OK", Style::cancel}}, false, {0}},
        {"two short, cancel left", {{"Open", Style::standard}, {"Cancel", Style::cancel}}, true, {1, 0}},
        {"two long", {{"Open the settings of the camera", Style::standard}, {"Cancel", Style::cancel}}, false, {0, 1}},
        {"three, cancel last", {{"Cancel", Style::cancel}, {"Keep", Style::standard}, {"Delete", Style::destructive}},
         false, {1, 2, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs a new window and root, because the alert of the case before is not
        // dismissed and is still presented on the old root.
        SetUp();
        auto alert = alertWith(c.actions);
        show(alert);
        const gfx::Rect panel = inWindow(alert->panel());
        EXPECT_DOUBLE_EQ(panel.width(), ui::AlertController::kAlertWidth);
        // 195 is the middle of the 390-point window.
        EXPECT_NEAR(panel.midX(), 195, 0.5);
        // Vertically the panel is centred in the safe area, not in the whole window; the two
        // differ when the insets at top and bottom are unequal.
        const gfx::Rect safe = window->bounds().inset(window->safeAreaInsets());
        EXPECT_NEAR(panel.midY(), safe.midY(), 0.5);
        std::vector<gfx::Rect> frames;
        // The frames are collected in the order expected on screen, so each one can be compared
        // with the one before it.
        for (std::size_t i : c.leftToRightOrTopToBottom) frames.push_back(inWindow(alert->buttonForAction(i)));
        for (std::size_t n = 0; n < frames.size(); ++n) {
            EXPECT_DOUBLE_EQ(frames[n].height(), ui::AlertController::kButtonHeight);
            // Side by side, each button takes half of the 270-point panel; alone or stacked, it
            // takes the full width.
            EXPECT_DOUBLE_EQ(frames[n].width(), c.sideBySide ? 135 : 270);
            if (n == 0) continue;
            // A button must start exactly where the one before it ends, with neither a gap nor an
            // overlap.
            if (c.sideBySide) EXPECT_DOUBLE_EQ(frames[n].minX(), frames[n - 1].maxX());
            else EXPECT_DOUBLE_EQ(frames[n].minY(), frames[n - 1].maxY());
        }
        EXPECT_NEAR(frames.back().maxY(), panel.maxY(), 0.01) << "the buttons close the panel";
        EXPECT_GT(frames.front().minY(), inWindow(alert->panel()->contentView()).minY() + 40) << "below the texts";
    }
}

TEST_F(AlertTest, ButtonLooks) {
    auto alert = alertWith({{"Keep", Style::standard}, {"Delete", Style::destructive}, {"Cancel", Style::cancel}});
    alert->setPreferredAction(alert->actions()[0]);
    show(alert);
    const gfx::Color red = gfx::Color::named("Red").value_or(gfx::Color::black());
    EXPECT_EQ(alert->buttonForAction(1)->currentTitleColor(), red);
    // A standard action is shown in the button's own tint, so the expected colour is read from the
    // button and not written out here.
    EXPECT_EQ(alert->buttonForAction(0)->currentTitleColor(), alert->buttonForAction(0)->tintColor());
    EXPECT_EQ(alert->buttonForAction(0)->titleLabel()->font().weight(), static_cast<int>(gfx::FontWeight::bold));
    EXPECT_EQ(alert->buttonForAction(2)->titleLabel()->font().weight(), static_cast<int>(gfx::FontWeight::regular))
        << "the preferred action is the bold one";
    const gfx::Bitmap shot = window->snapshot(2);
    ASSERT_TRUE(shot.writePNG(outputFolder() / "alert.png"));
    // The panel blurs the bands behind it: across the edge of two bands (at y 420) the colour
    // changes gradually, not at once.
    const gfx::Rect panel = inWindow(alert->panel());
    // The samples at y 380 and 460 can only show the blur if the panel covers them both.
    ASSERT_LT(panel.minY(), 380);
    ASSERT_GT(panel.maxY(), 460);
    // Reads the red channel, where the two bands differ most (0.2 against 0.9), ten points in from
    // the panel's left edge.
    auto redAt = [&](double y) { return static_cast<int>(shot.pixelAtPoint({panel.minX() + 10, y}).r); };
    // The four points across the edge may differ by less than a third of what the eighty points
    // around it do. An edge left sharp would put nearly the whole difference between 418 and 422.
    EXPECT_LT(std::abs(redAt(418) - redAt(422)), std::abs(redAt(380) - redAt(460)) / 3);
    // The bands must still show through: a panel of one even colour would have no difference to
    // measure.
    EXPECT_GT(std::abs(redAt(380) - redAt(460)), 8);
}

// An alert tinted after its view has loaded (its owner reaching for the view to tint it) shows
// its buttons in that tint; a destructive action stays red.
TEST_F(AlertTest, ATintGivenAfterTheViewLoadedColoursTheButtons) {
    auto alert = alertWith({{"OK", Style::standard}, {"Delete", Style::destructive}});
    const gfx::Color tint = gfx::Color::label();
    // Calling view() loads the view here, ahead of the presentation.
    alert->view()->setTintColor(tint);
    show(alert);
    EXPECT_EQ(alert->buttonForAction(0)->currentTitleColor(), tint);
    EXPECT_EQ(alert->buttonForAction(1)->currentTitleColor(), gfx::Color::named("Red").value_or(gfx::Color::black()));
}

TEST_F(AlertTest, ActionSheetSitsAtTheBottomWithItsCancelApart) {
    auto sheet = alertWith({{"Share", Style::standard}, {"Delete", Style::destructive}, {"Cancel", Style::cancel}},
                           ui::AlertController::Style::actionSheet);
    show(sheet);
    const gfx::Rect safe = window->bounds().inset(window->safeAreaInsets());
    // Cancel keeps its index in the list of actions, 2, although its button stands outside the
    // panel.
    const gfx::Rect cancel = inWindow(sheet->buttonForAction(2));
    const gfx::Rect panel = inWindow(sheet->panel());
    EXPECT_NEAR(cancel.maxY(), safe.maxY() - 8, 0.01);
    // From the bottom of the safe area upwards come 8 points of margin, the cancel button, another
    // 8 points, and then the panel.
    EXPECT_NEAR(panel.maxY(), cancel.minY() - 8, 0.01);
    EXPECT_GT(panel.width(), 300);
    // Delete is the last action inside the panel, so its button has to end where the panel ends.
    EXPECT_DOUBLE_EQ(inWindow(sheet->buttonForAction(1)).maxY(), panel.maxY());
    ASSERT_TRUE(window->snapshot(2).writePNG(outputFolder() / "action-sheet.png"));
    EXPECT_TRUE(sheet->tapAction("Share"));
    Clock::advance(1);
    EXPECT_EQ(log, (std::vector<std::string>{"presented", "handler Share"}));
}

// On a tablet an action sheet given an anchor stands beside it as a popover would: both panels
// together at a popover's width, on the side of the anchor with more room, level with it, kept
// inside the safe area. On a phone, with an anchor in no window, or in the alert style, the anchor
// changes nothing.
TEST_F(AlertTest, AnAnchoredActionSheetStandsBesideItsAnchorOnlyOnATablet) {
    enum class Place { leftOfAnchor, rightOfAnchor, bottom, middle };
    struct Case {
        const char* name;
        const char* device;
        // The checks compare this directly with window coordinates, so the presenter's view has to
        // start at the window's origin.
        gfx::Rect anchor;
        // When false, the anchor is still given to the sheet but is never added to a view.
        bool anchorShown;
        ui::AlertController::Style style;
        Place place;
    };
    const auto sheetStyle = ui::AlertController::Style::actionSheet;
    const Case cases[] = {
        {"tablet, anchor at the bottom right", "tablet", {960, 1290, 44, 44}, true, sheetStyle, Place::leftOfAnchor},
        {"tablet, anchor at the left", "tablet", {20, 600, 44, 44}, true, sheetStyle, Place::rightOfAnchor},
        {"tablet, anchor in no window", "tablet", {960, 1290, 44, 44}, false, sheetStyle, Place::bottom},
        {"tablet, alert style", "tablet", {960, 1290, 44, 44}, true, ui::AlertController::Style::alert, Place::middle},
        {"phone", "phone-notched", {320, 760, 44, 44}, true, sheetStyle, Place::bottom},
    };
    // The destructor brings the default device back however the test ends, including by an ASSERT
    // that returns early, so that later tests do not run on the device of the last case.
    struct DefaultDevice {
        ~DefaultDevice() { device::DeviceProfile::resetCurrent(); }
    } restore;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The device is configured before the window is made, because the window is given no size
        // here.
        ui::Screen::configure(std::make_shared<device::DeviceProfile>(*device::DeviceProfile::load(c.device)));
        // Each case presents from its own window and controller; the fixture's pair, made for
        // another screen size, is not used.
        const auto shownWindow = ui::Window::make();
        const auto presenter = ui::ViewController::make();
        shownWindow->setRootViewController(presenter);
        shownWindow->makeKeyAndVisible();
        const auto anchor = ui::View::make(c.anchor);
        anchor->setBackgroundColor(gfx::Color{0.9, 0.5, 0.1, 1});
        if (c.anchorShown) presenter->view()->addSubview(anchor);

        // Cancel is added first and so has index 0, yet in a sheet its button must end up below
        // the others.
        auto sheet = alertWith({{"Cancel", Style::cancel}, {"HEIC", Style::standard}, {"RAW", Style::standard}}, c.style);
        // The anchor is set in every case, so the phone, the anchor in no window and the alert
        // style each have one to ignore.
        sheet->popoverSourceView = anchor;
        presenter->present(sheet, true);
        Clock::advance(1);
        shownWindow->layoutIfNeededForDisplay();
        const gfx::Rect safe = shownWindow->bounds().inset(shownWindow->safeAreaInsets());
        // inWindow converts to the window that holds the view, so it works for this window as well
        // as for the fixture's.
        const gfx::Rect panel = inWindow(sheet->panel());
        const gfx::Rect cancel = inWindow(sheet->buttonForAction(0));
        switch (c.place) {
            case Place::leftOfAnchor:
            case Place::rightOfAnchor: {
                EXPECT_DOUBLE_EQ(panel.width(), ui::AlertController::kSheetPopoverWidth);
                EXPECT_EQ(cancel.minX(), panel.minX());
                EXPECT_EQ(cancel.width(), panel.width());
                // Cancel stays a panel of its own, 8 points below the other, with the same left
                // edge and width.
                EXPECT_DOUBLE_EQ(cancel.minY(), panel.maxY() + 8);
                if (c.place == Place::leftOfAnchor) {
                    // The gap is 12 points: an anchor that starts at x 960 puts the panel's right
                    // edge at 948.
                    EXPECT_DOUBLE_EQ(panel.maxX(), c.anchor.minX() - 12);
                } else {
                    // An anchor from x 20 to 64 puts the panel's left edge at 76.
                    EXPECT_DOUBLE_EQ(panel.minX(), c.anchor.maxX() + 12);
                }
                // Level with the anchor, unless that would leave the safe area.
                const double middle = std::clamp(c.anchor.midY(), safe.minY() + 8 + (cancel.maxY() - panel.minY()) / 2,
                                                 safe.maxY() - 8 - (cancel.maxY() - panel.minY()) / 2);
                // Panel, gap and cancel button are placed as one block, so it is the middle of the
                // block that is compared. An anchor at y 600, 44 high, asks for a middle of 622.
                // The limits keep half the block and 8 points inside the safe area at either end;
                // std::clamp needs them in order, so the block and its margins have to fit there.
                EXPECT_NEAR((panel.minY() + cancel.maxY()) / 2, middle, 0.5);
                EXPECT_GE(panel.minY(), safe.minY() + 8);
                EXPECT_LE(cancel.maxY(), safe.maxY() - 8);
                break;
            }
            case Place::bottom:
                EXPECT_NEAR(cancel.maxY(), safe.maxY() - 8, 0.01);
                EXPECT_NEAR(panel.maxY(), cancel.minY() - 8, 0.01);
                EXPECT_NEAR(panel.midX(), safe.midX(), 0.5);
                // The width tells the two forms apart: a sheet at the bottom is wider than one
                // that stands beside its anchor.
                EXPECT_GT(panel.width(), ui::AlertController::kSheetPopoverWidth);
                break;
            case Place::middle:
                EXPECT_NEAR(panel.midX(), safe.midX(), 0.5);
                EXPECT_NEAR(panel.midY(), safe.midY(), 0.5);
                break;
        }
        // One case has this place, so the picture is written once and not replaced by a later
        // case.
        if (c.place == Place::leftOfAnchor) {
            ASSERT_TRUE(shownWindow->snapshot(1).writePNG(outputFolder() / "action-sheet-popover.png"));
        }
        // It still works as a sheet: a pick runs its handler once the sheet has gone.
        log.clear();
        EXPECT_TRUE(sheet->tapAction("RAW"));
        Clock::advance(1);
        // The handler's own note about a presented alert looks at the fixture's root, so the
        // dismissal is checked here on the controller that presented the sheet.
        EXPECT_FALSE(presenter->presentedViewController());
        EXPECT_EQ(log, (std::vector<std::string>{"handler RAW"}));
    }
}

}  // namespace
}  // namespace alert_tests
