// The picker wheel driven by synthetic touches: its selection rules, when it tells its delegate,
// and dragging under a turned and scaled owner.
#include "platform/dispatch/Clock.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

namespace picker_view_tests {
namespace {

using dispatch::Clock;

class Rows : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    int count = 5;
    std::vector<int> selections;
    int reusedOffers = 0;
    int numberOfRowsInComponent(ui::PickerView&, int) override { return count; }
    double widthForComponent(ui::PickerView&, int) override { return 44; }
    double rowHeightForComponent(ui::PickerView&, int) override { return 44; }
    std::shared_ptr<ui::View> viewForRow(ui::PickerView&, int, int, const std::shared_ptr<ui::View>& reusing) override {
        if (reusing) ++reusedOffers;
        return ui::View::make({0, 0, 40, 40});
    }
    void didSelectRow(ui::PickerView&, int row, int) override { selections.push_back(row); }
};

class PickerViewTest : public ::testing::Test {
public:
    void SetUp() override {
        window = ui::Window::make(gfx::Rect{0, 0, 400, 800});
        holder = ui::View::make({100, 100, 132, 132});
        window->addSubview(holder);
        picker = ui::PickerView::make({0, 0, 132, 132});
        holder->addSubview(picker);
        rows = std::make_shared<Rows>();
        picker->setDataSource(rows);
        picker->setDelegate(rows);
        picker->reloadAllComponents();
        picker->selectRow(2, 0, false);
        window->layoutIfNeeded();
        Clock::advance(0);
    }

    // A slow drag (so that the glide adds little) from one window point to another.
    void drag(gfx::Point from, gfx::Point to, double seconds = 1.0, const std::function<void()>& whileMoving = {}) {
        auto touch = window->touchBegan(from);
        const int steps = 20;
        for (int i = 1; i <= steps; ++i) {
            Clock::advance(seconds / steps);
            window->touchMoved({from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps}, touch);
        }
        window->touchEnded(to, touch);
        if (whileMoving) whileMoving();
    }
    // Where row `row` shows now, in the window.
    gfx::Point rowCenter(int row) const {
        const auto view = picker->viewForRow(row, 0);
        const auto frame = view->convertRectTo(view->bounds(), nullptr);
        return {frame.origin.x + frame.size.width / 2, frame.origin.y + frame.size.height / 2};
    }

    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> holder;
    std::shared_ptr<ui::PickerView> picker;
    std::shared_ptr<Rows> rows;
};

TEST_F(PickerViewTest, RowsAreSubviewsUnderTheBandWhichIsTheSecondSublayer) {
    ASSERT_EQ(picker->numberOfRowsInComponent(0), 5);
    for (int row = 0; row < 5; ++row) EXPECT_TRUE(picker->viewForRow(row, 0)->isDescendantOf(picker.get()));
    ASSERT_GE(picker->layer()->sublayers().size(), 2u);
    EXPECT_EQ(picker->layer()->sublayers()[1], picker->selectionBand());
    EXPECT_EQ(rows->reusedOffers, 0);
    // The selected row rests in the middle of the wheel; the next one is seen on the drum.
    EXPECT_NEAR(rowCenter(2).y, 166, 1e-6);
    EXPECT_NEAR(rowCenter(3).y, 166 + 66 * std::sin(44.0 / 66), 1e-6);
}

TEST_F(PickerViewTest, RowsAwayFromTheMiddleAreSqueezedAndDimmedAndPastAQuarterTurnHidden) {
    // A wheel 132 points high is a drum of radius 66: two rows (88 points) along is 1.33 rad round.
    const auto seenHeight = [this](int row) {
        const auto view = picker->viewForRow(row, 0);
        return view->convertRectTo(view->bounds(), nullptr).size.height;
    };
    const auto seenAlpha = [this](int row) { return picker->viewForRow(row, 0)->superview()->alpha(); };
    EXPECT_NEAR(seenHeight(2), 40, 1e-6);
    EXPECT_NEAR(seenAlpha(2), 1, 1e-6);
    EXPECT_NEAR(seenHeight(4), 40 * std::cos(88.0 / 66), 1e-6);
    EXPECT_NEAR(seenAlpha(4), std::cos(88.0 / 66), 1e-6);
    EXPECT_NEAR(seenHeight(0), seenHeight(4), 1e-6);
    // The rows' own alpha is their owner's.
    for (int row = 0; row < 5; ++row) EXPECT_EQ(picker->viewForRow(row, 0)->alpha(), 1);
    // Three rows along (132 points, past 66 × π/2) the row is out of sight.
    ASSERT_TRUE(picker->selectRow(0, 0, false));
    EXPECT_EQ(seenAlpha(3), 0);
    EXPECT_GT(seenAlpha(2), 0);
}

TEST_F(PickerViewTest, SelectRowRefusesRowsOutOfRangeAndNeverTellsTheDelegate) {
    struct Case {
        int row;
        int component;
        bool accepted;
        int selectedAfter;
    };
    for (const auto& c : std::vector<Case>{{-1, 0, false, 2}, {5, 0, false, 2}, {0, 1, false, 2}, {4, 0, true, 4}, {0, 0, true, 0}}) {
        SetUp();
        EXPECT_EQ(picker->selectRow(c.row, c.component, true), c.accepted) << c.row;
        Clock::advance(1);
        EXPECT_EQ(picker->selectedRowInComponent(0), c.selectedAfter) << c.row;
        EXPECT_TRUE(rows->selections.empty()) << c.row;
    }
}

TEST_F(PickerViewTest, ReloadKeepsTheSelectionClampedToTheNewRows) {
    rows->count = 7;
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), 2);
    rows->count = 2;
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), 1);
    rows->count = 0;
    picker->reloadAllComponents();
    EXPECT_EQ(picker->selectedRowInComponent(0), -1);
    EXPECT_FALSE(picker->selectRow(0, 0, false));
    EXPECT_EQ(rows->reusedOffers, 0);
}

TEST_F(PickerViewTest, ADragSettlesOnTheNextRowAndTellsOnceEvenWithInteractionSwitchedOff) {
    drag({166, 166}, {166, 122}, 1.0, [this] { picker->setUserInteractionEnabled(false); });
    EXPECT_TRUE(rows->selections.empty()) << "told before the wheel came to rest";
    Clock::advance(1);
    EXPECT_EQ(rows->selections, std::vector<int>{3});
    EXPECT_EQ(picker->selectedRowInComponent(0), 3);
    EXPECT_NEAR(rowCenter(3).y, 166, 1e-6);
    Clock::advance(2);
    EXPECT_EQ(rows->selections.size(), 1u);
}

TEST_F(PickerViewTest, AFlingGoesFartherAndStopsAtTheLastRow) {
    drag({166, 200}, {166, 120}, 0.1);
    Clock::advance(1);
    EXPECT_EQ(rows->selections, std::vector<int>{4});
}

TEST_F(PickerViewTest, TappingANeighbourRowTurnsTheWheelToIt) {
    window->touchEnded({166, 122}, window->touchBegan({166, 122}));
    Clock::advance(1);
    EXPECT_EQ(rows->selections, std::vector<int>{1});
    // The middle row is already chosen: a tap on it changes nothing.
    window->touchEnded({166, 166}, window->touchBegan({166, 166}));
    Clock::advance(1);
    EXPECT_EQ(rows->selections, std::vector<int>{1});
}

TEST_F(PickerViewTest, DraggingFollowsTheFingerUnderTheOwnersTurnAndScale) {
    // Turned a quarter and doubled: the wheel's rows run along the window's x axis.
    holder->setTransform(gfx::AffineTransform::rotation(-std::numbers::pi / 2).concatenating(gfx::AffineTransform::scaling(2, 2)));
    window->layoutIfNeeded();
    Clock::advance(0);
    const auto start = rowCenter(2);
    const auto next = rowCenter(3);
    EXPECT_NEAR(std::hypot(next.x - start.x, next.y - start.y), 2 * 66 * std::sin(44.0 / 66), 1e-6);
    // Dragging row 3 onto the middle slot.
    drag(next, start, 1.0);
    Clock::advance(1);
    EXPECT_EQ(rows->selections, std::vector<int>{3});
}

}  // namespace
}  // namespace picker_view_tests
