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

#include <gtest/gtest.h>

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

}  // namespace full_exif_cell_tests
