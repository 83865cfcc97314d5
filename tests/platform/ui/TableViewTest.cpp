// Tables: only visible rows have cells, cells are reused through prepareForReuse, rows measure
// themselves and measure again at endUpdates, touches highlight and select rows, and drags scroll.
#include "platform/dispatch/Clock.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace table_view_tests {
namespace {

using ui::IndexPath;

// A cell whose height is its `lines` times 20 points.
class LinesCell : public ui::TableViewCell {
public:
    LinesCell() : ui::TableViewCell("lines") {}
    int lines = 1;
    int reuses = 0;
    void prepareForReuse() override {
        ui::TableViewCell::prepareForReuse();
        ++reuses;
        lines = -1;  // a reused cell shows nothing of its last row until it is filled
    }
    // Each line wraps in two below 250 points.
    double heightForWidth(double width) override { return lines * (width < 250 ? 40.0 : 20.0); }
};

// Three sections of 30 rows; each row has one line unless `lines` says otherwise.
class Rows : public ui::TableViewController {
public:
    std::map<IndexPath, int> lines;
    std::vector<std::string> log;
    int made = 0;
    int numberOfSections(ui::TableView&) override { return 3; }
    int numberOfRows(ui::TableView&, int) override { return 30; }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, IndexPath path) override {
        auto cell = std::static_pointer_cast<LinesCell>(table.dequeueReusableCell("lines"));
        cell->lines = lines.count(path) ? lines[path] : 1;
        return cell;
    }
    double firstHeader = 10;
    double heightForHeader(ui::TableView&, int section) override { return section == 0 ? firstHeader : 0; }
    std::optional<std::string> titleForHeader(ui::TableView&, int section) override {
        return section == 0 ? std::optional<std::string>("First") : std::nullopt;
    }
    void didHighlightRow(ui::TableView&, IndexPath p) override { log.push_back("highlight " + name(p)); }
    void didUnhighlightRow(ui::TableView&, IndexPath p) override { log.push_back("unhighlight " + name(p)); }
    void didSelectRow(ui::TableView&, IndexPath p) override { log.push_back("select " + name(p)); }
    void didScroll(ui::TableView& table) override { offsets.push_back(table.contentOffset().y); }
    void willEndDragging(ui::TableView& table) override { log.push_back("end drag at " + std::to_string(static_cast<int>(table.contentOffset().y))); }
    std::vector<double> offsets;
    static std::string name(IndexPath p) { return std::to_string(p.section) + "." + std::to_string(p.row()); }
};

class TableViewTest : public ::testing::Test {
public:
    void SetUp() override {
        window = ui::Window::make({0, 0, 300, 400});
        rows = std::make_shared<Rows>();
        const auto table = rows->tableView();
        table->registerCell("lines", [this] {
            ++rows->made;
            return std::make_shared<LinesCell>();
        });
        table->setFrame({0, 0, 300, 400});
        window->addSubview(table);
        table->reloadData();
        table->layoutIfNeeded();
    }
    // The rows' animations run to their end: one still running holds its views, and the next
    // test's fresh clock would drop it half-way.
    void TearDown() override { dispatch::Clock::advance(1); }
    std::shared_ptr<ui::TableView> table() { return rows->tableView(); }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Rows> rows;
};

TEST_F(TableViewTest, OnlyVisibleRowsHaveCellsAndScrolledRowsReuseThem) {
    // 10 points of header, then rows of 20: 400 points show rows 0.0 to 0.19 (the last one cut).
    const auto visible = table()->indexPathsForVisibleRows();
    ASSERT_EQ(visible.size(), 20u);
    EXPECT_EQ(visible.front(), (IndexPath{0, 0}));
    EXPECT_EQ(visible.back(), (IndexPath{0, 19}));
    EXPECT_EQ(table()->cellForRow({0, 25}), nullptr);
    EXPECT_EQ(rows->made, 20);

    // A drag up by 200 points scrolls; the rows that left give their cells to the rows that came.
    const auto touch = window->touchBegan({150, 300});
    window->touchMoved({150, 200}, touch);
    window->touchMoved({150, 100}, touch);
    window->touchEnded({150, 100}, touch);
    EXPECT_DOUBLE_EQ(table()->contentOffset().y, 200);
    EXPECT_EQ(table()->cellForRow({0, 0}), nullptr);
    ASSERT_NE(table()->cellForRow({0, 29}), nullptr);
    EXPECT_LE(rows->made, 21);
    EXPECT_GT(std::static_pointer_cast<LinesCell>(table()->cellForRow({0, 29}))->reuses, 0);
    // A drag selects nothing.
    EXPECT_TRUE(std::find(rows->log.begin(), rows->log.end(), "select 0.14") == rows->log.end());
    EXPECT_EQ(table()->indexPathForRow({10, 5}), (IndexPath{0, 9}));  // content y 205
}

TEST_F(TableViewTest, RowsMeasureThemselvesAndAgainAtEndUpdates) {
    EXPECT_DOUBLE_EQ(table()->rectForRow({0, 1}).origin.y, 30);
    // The cell of row 0.0 grows to three lines: nothing moves until the updates end.
    auto cell = std::static_pointer_cast<LinesCell>(table()->cellForRow({0, 0}));
    table()->beginUpdates();
    cell->lines = 3;
    EXPECT_DOUBLE_EQ(table()->rectForRow({0, 1}).origin.y, 30);
    table()->endUpdates();
    EXPECT_DOUBLE_EQ(table()->rectForRow({0, 0}).size.height, 60);
    EXPECT_DOUBLE_EQ(table()->rectForRow({0, 1}).origin.y, 70);
    // A reload measures the row anew from the cell the data source fills.
    rows->lines[{0, 0}] = 2;
    table()->reloadRows({{0, 0}});
    EXPECT_DOUBLE_EQ(table()->rectForRow({0, 1}).origin.y, 50);
}

// A table made narrower or wider (the device turned) lays its sections out again: it asks for
// its headers' heights again and measures its rows at the new width.
TEST_F(TableViewTest, ANewWidthAsksForHeadersAndMeasuresRowsAgain) {
    EXPECT_DOUBLE_EQ(table()->rectForRow({0, 1}).origin.y, 30);
    rows->firstHeader = 0;
    table()->setFrame({0, 0, 200, 400});
    table()->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(table()->rectForRow({0, 0}).origin.y, 0);
    EXPECT_DOUBLE_EQ(table()->rectForRow({0, 0}).size.height, 40);
    EXPECT_DOUBLE_EQ(table()->rectForRow({0, 1}).origin.y, 40);
    // The same width again changes nothing, however the data source would answer now.
    rows->firstHeader = 10;
    table()->setFrame({0, 0, 200, 300});
    table()->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(table()->rectForRow({0, 1}).origin.y, 40);
}

// A plain table's header stays at the top while its section scrolls under it, over its rows,
// and is pushed up by its section's end.
TEST_F(TableViewTest, APlainTablesHeaderStaysAtTheTopWhileItsSectionPassesUnderIt) {
    struct Case {
        double offset, headerTop;
    };
    // Section 0: a 10-point header, then 30 rows of 20 points, ending at 610.
    for (const auto& [offset, headerTop] : {Case{0, 0}, Case{200, 0}, Case{595, 0}, Case{605, -5}}) {
        SCOPED_TRACE(offset);
        table()->setContentOffset({0, offset});
        table()->layoutIfNeeded();
        const auto header = table()->headerView(0);
        ASSERT_NE(header, nullptr);
        EXPECT_DOUBLE_EQ(header->frame().origin.y, headerTop);
        if (offset > 0) {
            EXPECT_EQ(table()->subviews().back(), header) << "over the rows";
        }
    }
}

TEST_F(TableViewTest, TouchesHighlightThenSelectTheRowUnderThem) {
    window->tap({100, 55});  // row 0.2 spans 50 to 70
    EXPECT_EQ(rows->log, (std::vector<std::string>{"highlight 0.2", "unhighlight 0.2", "select 0.2"}));
}

TEST_F(TableViewTest, UnknownIdentifiersGiveNoCell) {
    EXPECT_EQ(table()->dequeueReusableCell("nothing registered"), nullptr);
    EXPECT_EQ(table()->dequeueReusableHeaderFooterView("nothing registered"), nullptr);
}

}  // namespace

// A list that bounces at its top follows half of a pull past it, says where it is at each move,
// and settles back when the finger lifts; without the setting the pull stops at the top.
TEST_F(TableViewTest, APullPastTheTopFollowsHalfTheFingerAndSettlesBack) {
    auto touch = window->touchBegan({150, 100});
    window->touchMoved({150, 200}, touch);
    EXPECT_DOUBLE_EQ(table()->contentOffset().y, 0);
    window->touchEnded({150, 200}, touch);

    table()->setBouncesAtTop(true);
    rows->offsets.clear();
    rows->log.clear();
    touch = window->touchBegan({150, 100});
    window->touchMoved({150, 150}, touch);
    window->touchMoved({150, 221}, touch);
    EXPECT_DOUBLE_EQ(table()->contentOffset().y, -60.5);
    ASSERT_FALSE(table()->indexPathsForVisibleRows().empty());
    window->touchEnded({150, 221}, touch);
    EXPECT_EQ(rows->offsets, (std::vector<double>{-25, -60.5, 0}));
    EXPECT_EQ(rows->log.back(), "end drag at -60");
    EXPECT_DOUBLE_EQ(table()->contentOffset().y, 0);
    // Scrolling down the list is as before.
    touch = window->touchBegan({150, 300});
    window->touchMoved({150, 100}, touch);
    window->touchEnded({150, 100}, touch);
    EXPECT_DOUBLE_EQ(table()->contentOffset().y, 200);
}
}  // namespace table_view_tests
