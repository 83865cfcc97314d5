// The full metadata card's pull to close: a pull of the table beyond 60 points closes it and tells
// the panel once; a shorter pull grows the close button with the pull and shrinks it back when
// the finger lifts; the table opens again with its rows listed once.
#include "camera_roll/FullExifCell.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "common/SharedBlurEffects.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/VibrancyEffect.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/defaults/UserDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace full_exif_cell_tests {

using foundation::ValueDictionary;

namespace {

class Heard : public FullExifCellDelegate {
public:
    std::vector<bool> toggles;
    void fullExifCellToggled(bool open) override { toggles.push_back(open); }
};

struct Shown {
    std::shared_ptr<ui::Window> window = ui::Window::make({0, 0, 390, 844});
    std::shared_ptr<FullExifCell> cell = FullExifCell::make();
    std::shared_ptr<Heard> heard = std::make_shared<Heard>();
    Shown() {
        cell->setFrame({0, 0, 390, 700});
        window->addSubview(cell);
        cell->setDelegate(heard);
        cell->setExifDictionary(ValueDictionary{{"ProfileName", "sRGB built-in"},
                                                {"{Exif}", ValueDictionary{{"FNumber", 1.8}, {"ISOSpeedRatings", foundation::ValueArray{100}}}}});
        dispatch::Clock::advance(0);
    }
    void open() {
        cell->fullExifButtonPressed();
        cell->layoutIfNeeded();
        dispatch::Clock::advance(0);
    }
    // A drag down the table by `distance` points, lifted at the end.
    void pull(double distance) {
        const auto touch = window->touchBegan({200, 200});
        window->touchMoved({200, 200 + distance / 2}, touch);
        window->touchMoved({200, 200 + distance}, touch);
        window->touchEnded({200, 200 + distance}, touch);
    }
};

}  // namespace

TEST(FullExifCell, APullBeyondSixtyPointsClosesTheTable) {
    Shown shown;
    shown.open();
    ASSERT_TRUE(shown.cell->tableView());
    EXPECT_EQ(shown.heard->toggles, std::vector<bool>{true});

    // The list follows half the finger past its top: 120 points of finger are 60 of pull.
    shown.pull(120);
    EXPECT_TRUE(shown.cell->tableView()) << "a pull to exactly 60 points does not close";
    shown.pull(121);
    EXPECT_FALSE(shown.cell->tableView());
    EXPECT_FALSE(shown.cell->tableViewCloseButton());
    EXPECT_FALSE(shown.cell->fullExifButton()->isHidden());
    EXPECT_EQ(shown.heard->toggles, (std::vector<bool>{true, false}));

    // Open again: the rows are listed once.
    shown.open();
    ASSERT_TRUE(shown.cell->tableView());
    EXPECT_EQ(shown.cell->model().keyArrayForGeneral, std::vector<std::string>{"ProfileName"});
    ASSERT_EQ(shown.cell->model().keyArrays.size(), 1u);
    EXPECT_EQ(shown.cell->model().keyArrays[0].size(), 2u);
    EXPECT_EQ(shown.heard->toggles, (std::vector<bool>{true, false, true}));
    // The close button's shrink left from the first pull runs out (it holds itself until then).
    dispatch::Clock::advance(1);
}

TEST(FullExifCell, AShorterPullGrowsTheCloseButtonAndReleasingShrinksItBack) {
    Shown shown;
    shown.open();
    const auto button = shown.cell->tableViewCloseButton();
    ASSERT_TRUE(button);
    shown.cell->tableViewDidScroll(-30);
    ASSERT_TRUE(shown.cell->closeButtonAnimator());
    EXPECT_DOUBLE_EQ(shown.cell->closeButtonAnimator()->fractionComplete(), 0.5);
    shown.cell->tableViewDidScroll(-90 + 30);  // -60: still open, the button fully grown
    EXPECT_DOUBLE_EQ(shown.cell->closeButtonAnimator()->fractionComplete(), 1.0);
    EXPECT_TRUE(shown.cell->tableView());
    dispatch::Clock::advance(0);
    EXPECT_NEAR(button->layer()->presentation()->transform().m11, 1.4, 1e-6);

    shown.cell->tableViewWillEndDragging();
    EXPECT_FALSE(shown.cell->closeButtonAnimator());
    dispatch::Clock::advance(0.5);
    EXPECT_NEAR(button->layer()->presentation()->transform().m11, 1.0, 1e-6);
    EXPECT_EQ(shown.heard->toggles, std::vector<bool>{true});

    // The close button closes and drops an animator left from a pull.
    shown.cell->tableViewDidScroll(-20);
    shown.cell->tableViewCloseButtonPressed();
    EXPECT_FALSE(shown.cell->closeButtonAnimator());
    EXPECT_FALSE(shown.cell->tableView());
    EXPECT_EQ(shown.heard->toggles, (std::vector<bool>{true, false}));
}

TEST(FullExifCell, ACellLetGoWithItsTableOpenIsFreed) {
    std::weak_ptr<FullExifCell> cell;
    {
        Shown shown;
        shown.open();
        ASSERT_TRUE(shown.cell->tableViewCloseButton());
        cell = shown.cell;
    }
    dispatch::Clock::advance(1);
    EXPECT_TRUE(cell.expired());
}

// The table's separators are vibrant over the blur of the appearance, and its headers' blur
// follows the appearance too, when it changes while the table is open.
TEST(FullExifCell, SeparatorsAndHeadersFollowTheAppearance) {
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    Shown shown;
    shown.open();
    const auto table = std::dynamic_pointer_cast<ui::TableView>(shown.cell->tableView());
    ASSERT_TRUE(table);
    const auto separatorBlur = [&] {
        const auto vibrancy = std::dynamic_pointer_cast<ui::VibrancyEffect>(table->separatorEffect());
        return vibrancy ? vibrancy->blurEffect() : nullptr;
    };
    const auto headerBlur = [&]() -> std::shared_ptr<ui::VisualEffect> {
        const auto header = table->headerView(0);
        if (!header) return nullptr;
        std::vector<std::shared_ptr<ui::View>> views{header};
        while (!views.empty()) {
            const auto view = views.back();
            views.pop_back();
            if (const auto blur = std::dynamic_pointer_cast<ui::VisualEffectView>(view)) return blur->effect();
            for (const auto& sub : view->subviews()) views.push_back(sub);
        }
        return nullptr;
    };
    EXPECT_EQ(separatorBlur(), app::lightBlurEffect());
    ASSERT_TRUE(headerBlur());

    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    shown.window->updateTraits();
    table->layoutIfNeeded();
    EXPECT_EQ(separatorBlur(), app::darkBlurEffect());
    EXPECT_EQ(headerBlur(), app::darkBlurEffect());

    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    shown.window->updateTraits();
    EXPECT_EQ(separatorBlur(), app::lightBlurEffect());
    EXPECT_EQ(headerBlur(), app::lightBlurEffect());
    ui::Screen::reset();
}

// The keys, values and headers follow the text size: the body style's 21 points at this size
// against its 17 at the standard one.
TEST(FullExifCell, TheTablesTextFollowsTheTextSize) {
    Shown shown;
    shown.open();
    ui::Screen::main()->setPreferredContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
    shown.window->updateTraits();
    shown.cell->tableView()->layoutIfNeeded();
    std::vector<double> sizes;
    std::vector<std::shared_ptr<ui::View>> views{shown.cell->tableView()};
    while (!views.empty()) {
        const auto view = views.back();
        views.pop_back();
        if (const auto label = std::dynamic_pointer_cast<ui::Label>(view); label && !label->text().empty())
            sizes.push_back(label->font().pointSize());
        for (const auto& sub : view->subviews()) views.push_back(sub);
    }
    ASSERT_GE(sizes.size(), 3u) << "a header, a key and a value at least";
    for (const double size : sizes) EXPECT_DOUBLE_EQ(size, 21);
    ui::Screen::reset();
}

// Opened: a plain, clear table over the whole card taking its data from the card, rows measured
// one by one and never highlighted or selected, 120 points of room below its last row whatever
// the safe area; over it the clear close button with the symbol in the secondary label colour at
// the card's top right; the list button hidden.
TEST(FullExifCell, TheOpenTableAndItsCloseButton) {
    Shown shown;
    shown.cell->setExifDictionary(ValueDictionary{{"ProfileName", "sRGB built-in"},
                                                  {"Description", std::string(400, 'x')}});
    shown.open();
    const auto table = std::dynamic_pointer_cast<ui::TableView>(shown.cell->tableView());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->style(), ui::TableView::Style::plain);
    EXPECT_EQ(table->backgroundColor(), gfx::Color::clear());
    EXPECT_EQ(table->frame(), shown.cell->contentView()->bounds());
    EXPECT_EQ(table->adjustedContentInset(), (ui::EdgeInsets{0, 0, 120, 0}));
    EXPECT_EQ(table->rowHeight(), ui::TableView::automaticDimension);
    // Sorted: "Description" first; its long value wraps to a taller row than the profile's.
    const auto longRow = table->rectForRow({0, 0}), shortRow = table->rectForRow({0, 1});
    EXPECT_GT(longRow.size.height, shortRow.size.height + 20);
    const auto first = table->cellForRow({0, 0});
    ASSERT_TRUE(first);
    const auto row = table->convertPointTo(longRow.center(), shown.window.get());
    const auto touch = shown.window->touchBegan(row);
    EXPECT_FALSE(first->isHighlighted());
    shown.window->touchEnded(row, touch);
    EXPECT_FALSE(table->indexPathForSelectedRow()) << "rows are not selected";

    const auto close = shown.cell->tableViewCloseButton();
    ASSERT_TRUE(close);
    ASSERT_TRUE(close->image());
    EXPECT_EQ(close->image()->symbolName(), "xmark.circle.fill");
    EXPECT_EQ(close->tintColor(), gfx::Color::secondaryLabel());
    EXPECT_EQ(close->backgroundColor(), gfx::Color::clear());
    EXPECT_EQ(close->frame(), (gfx::Rect{390 - 4 - 40, 2, 40, 40}));
    const auto& views = shown.cell->contentView()->subviews();
    const auto at = [&](const std::shared_ptr<ui::View>& v) { return std::find(views.begin(), views.end(), v) - views.begin(); };
    EXPECT_GT(at(close), at(table)) << "the close button lies over the table";
    EXPECT_TRUE(shown.cell->fullExifButton()->isHidden());
    close->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_FALSE(shown.cell->tableView());
}

// The panel hears each opening before the table is built and each closing before it goes, once
// each, whichever way the table closes; a closed card's close does nothing; a reused card closes
// its table, then stops telling the panel anything.
TEST(FullExifCell, EveryOpeningAndClosingIsToldAroundTheTable) {
    struct Watching : FullExifCellDelegate {
        std::weak_ptr<FullExifCell> cell;
        std::vector<std::pair<bool, bool>> heard;  // (open, table there when told)
        void fullExifCellToggled(bool open) override { heard.emplace_back(open, cell.lock() && cell.lock()->tableView()); }
    };
    Shown shown;
    const auto watching = std::make_shared<Watching>();
    watching->cell = shown.cell;
    shown.cell->setDelegate(watching);
    shown.cell->closeFullExifIfOpen();
    EXPECT_TRUE(watching->heard.empty()) << "nothing to close";

    const std::vector<std::pair<const char*, std::function<void()>>> closings = {
        {"close button", [&] { shown.cell->tableViewCloseButtonPressed(); }},
        {"pull", [&] { shown.cell->tableViewDidScroll(-61); }},
        {"after a turn", [&] { shown.cell->closeFullExifIfOpen(); }},
        {"reuse", [&] { shown.cell->prepareForReuse(); }},
    };
    for (const auto& [name, close] : closings) {
        watching->heard.clear();
        shown.open();
        shown.cell->fullExifButtonPressed();  // a second press while open tells nothing
        close();
        EXPECT_EQ(watching->heard, (std::vector<std::pair<bool, bool>>{{true, false}, {false, true}})) << name;
        EXPECT_FALSE(shown.cell->tableView()) << name;
    }
    watching->heard.clear();
    shown.open();
    EXPECT_TRUE(shown.cell->tableView());
    EXPECT_TRUE(watching->heard.empty()) << "a reused card tells nothing until handed out again";
    dispatch::Clock::advance(1);
}

// The card's haptics go through the shared routines: the setting silences them.
TEST(FullExifCell, TheHapticsFollowTheSetting) {
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on ? "on" : "off");
        defaults::UserDefaults::standard()->set(foundation::Value(on), "settingHapticFeedback");
        Shown shown;
        ui::FeedbackLog::shared().clear();
        shown.open();
        shown.cell->tableViewCloseButtonPressed();
        shown.open();
        shown.cell->tableViewDidScroll(-61);
        const auto played = ui::FeedbackLog::shared().descriptions();
        // The shared routines prepare the generator again after each one.
        EXPECT_EQ(played, on ? (std::vector<std::string>{"impact soft", "prepare impact", "impact soft", "prepare impact", "impact soft",
                                                         "prepare impact", "selection", "prepare selection"})
                             : std::vector<std::string>{});
    }
    defaults::UserDefaults::standard()->removeObject("settingHapticFeedback");
}

}  // namespace full_exif_cell_tests
