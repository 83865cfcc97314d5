// Table separators, read from the window's pixels: a hairline under each row but the last of its
// section, inset as the table says, in the system colour for the appearance and contrast (or the
// colour set), as it shows over the blur of a separator effect; none with the none style.
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/ui/Application.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/VibrancyEffect.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace table_separators_tests {
namespace {

using ui::IndexPath;

// Sections of the given row counts, rows 40 high under headers 20 high.
class Sections : public ui::TableViewController {
public:
    std::vector<int> rows{3, 2};
    int numberOfSections(ui::TableView&) override { return static_cast<int>(rows.size()); }
    int numberOfRows(ui::TableView&, int section) override { return rows.at(static_cast<std::size_t>(section)); }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, IndexPath) override {
        return table.dequeueReusableCell("row");
    }
    double heightForRow(ui::TableView&, IndexPath) override { return 40; }
    double heightForHeader(ui::TableView&, int) override { return 20; }
};

constexpr double kWidth = 300;

class TableSeparatorsTest : public ::testing::Test {
public:
    void SetUp() override {
        ui::Application::resetShared();
        ui::Screen::reset();
        window = ui::Window::make({0, 0, kWidth, 400});
        sections = std::make_shared<Sections>();
        table()->registerCell("row", [] { return std::make_shared<ui::TableViewCell>("row"); });
        table()->setFrame({0, 0, kWidth, 400});
        window->addSubview(table());
        window->makeKeyAndVisible();
        table()->reloadData();
        table()->layoutIfNeeded();
    }
    void TearDown() override {
        dispatch::Clock::advance(1);
        ui::Screen::reset();
    }
    std::shared_ptr<ui::TableView> table() { return sections->tableView(); }
    gfx::Bitmap shot(const std::string& name) {
        window->layoutIfNeeded();
        gfx::Bitmap bitmap = window->snapshot(scale());
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "ui" / test->name();
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(bitmap.writePNG(dir / (name + ".png")));
        return bitmap;
    }
    // Snapshots at the screen's pixels, where a hairline is one pixel high.
    static double scale() { return ui::Screen::main()->scale(); }
    static double pixel() { return 1 / scale(); }
    // The bottom edge of a row, in the window's points.
    double bottomOf(IndexPath path) { return table()->rectForRow(path).maxY() - table()->contentOffset().y; }
    // How far the pixel row at y differs at x from the row's middle, 20 points up or down.
    static int lineStrength(const gfx::Bitmap& bitmap, double x, double y, double toMiddle = -20) {
        const gfx::RGBA8 line = bitmap.pixelAtPoint({x, y});
        const gfx::RGBA8 row = bitmap.pixelAtPoint({x, y + toMiddle});
        return std::abs(line.r - row.r) + std::abs(line.g - row.g) + std::abs(line.b - row.b);
    }
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<Sections> sections;
};

}  // namespace

TEST_F(TableSeparatorsTest, ALineUnderEachRowButTheLastOfItsSectionFromTheTextsInsetToTheEdge) {
    const gfx::Bitmap bitmap = shot("separators");
    struct Row {
        IndexPath path;
        bool line;
    };
    const Row rows[] = {{{0, 0}, true}, {{0, 1}, true}, {{0, 2}, false}, {{1, 0}, true}, {{1, 1}, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(std::to_string(row.path.section) + "." + std::to_string(row.path.row()));
        const double bottom = bottomOf(row.path) - pixel() / 2;
        if (row.line) {
            EXPECT_GT(lineStrength(bitmap, 150, bottom), 30);
            // From 16 points in, as the cells' text, to the trailing edge.
            EXPECT_GT(lineStrength(bitmap, 16.25, bottom), 30);
            EXPECT_GT(lineStrength(bitmap, kWidth - 0.25, bottom), 30);
            EXPECT_EQ(lineStrength(bitmap, 15.75, bottom), 0);
            // A hairline: the pixel above it is the row's.
            EXPECT_EQ(lineStrength(bitmap, 150, bottom - pixel()), 0);
        } else {
            EXPECT_EQ(lineStrength(bitmap, 150, bottom), 0);
        }
        // Nothing above a section's first row.
        if (row.path.row() == 0) {
            EXPECT_EQ(lineStrength(bitmap, 150, bottom - 40 + pixel(), 20), 0);
        }
    }

    // The none style draws none.
    table()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::none);
    const gfx::Bitmap none = shot("none");
    for (const Row& row : rows) EXPECT_EQ(lineStrength(none, 150, bottomOf(row.path) - pixel() / 2), 0);

    // An inset on both sides; and a row that becomes its section's last loses its line, whichever
    // cell shows it.
    table()->setSeparatorStyle(ui::TableViewCellSeparatorStyle::singleLine);
    table()->setSeparatorInset({0, 16, 0, 16});
    sections->rows = {2, 2};
    table()->reloadData();
    const gfx::Bitmap inset = shot("inset");
    const double first = bottomOf({0, 0}) - pixel() / 2;
    EXPECT_GT(lineStrength(inset, kWidth - 16.25, first), 30);
    EXPECT_EQ(lineStrength(inset, kWidth - 15.75, first), 0);
    EXPECT_EQ(lineStrength(inset, 150, bottomOf({0, 1}) - pixel() / 2), 0);
}

// The line's colour: the system's for the appearance, stronger with Increase Contrast, redrawn as
// either changes; a colour set is kept; through a vibrancy over a dark blur the light table shows
// the line a dark table shows, and over a light blur its own.
TEST_F(TableSeparatorsTest, TheLinesColourFollowsAppearanceContrastAndTheSeparatorEffect) {
    const double bottom = bottomOf({0, 0});
    const auto line = [&](const std::string& name) { return shot(name).pixelAtPoint({150, bottom - pixel() / 2}); };
    const auto row = [&](const std::string& name) { return shot(name).pixelAtPoint({150, bottom - 20}); };

    const gfx::RGBA8 light = line("light"), lightRow = row("light");
    EXPECT_LT(light.r + 30, lightRow.r) << "a darker line on a light row";

    ui::Screen::main()->setIncreaseContrastEnabled(true);
    const gfx::RGBA8 strong = line("light-contrast");
    EXPECT_LT(strong.r + 30, light.r) << "stronger with Increase Contrast";
    ui::Screen::main()->setIncreaseContrastEnabled(false);
    EXPECT_EQ(line("light-again"), light);

    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    const gfx::RGBA8 dark = line("dark"), darkRow = row("dark");
    EXPECT_GT(dark.r, darkRow.r + 20) << "a lighter line on a dark row";
    ui::Screen::main()->setIncreaseContrastEnabled(true);
    EXPECT_GT(line("dark-contrast").r, dark.r + 10) << "stronger with Increase Contrast";
    ui::Screen::main()->setIncreaseContrastEnabled(false);
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);

    // Through the effect.
    table()->setSeparatorEffect(
        ui::VibrancyEffect::effectForBlurEffect(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::dark)));
    const gfx::RGBA8 overDark = line("vibrancy-dark-blur");
    EXPECT_LT(overDark.r + 20, light.r) << "the dark line, laid on the light row";
    table()->setSeparatorEffect(
        ui::VibrancyEffect::effectForBlurEffect(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::light)));
    EXPECT_EQ(line("vibrancy-light-blur"), light);
    table()->setSeparatorEffect(nullptr);
    EXPECT_EQ(line("no-effect"), light);

    // A colour of the table's own.
    table()->setSeparatorColor(gfx::Color(1, 0, 0));
    const gfx::RGBA8 red = line("red");
    EXPECT_EQ(red.r, 255);
    EXPECT_LT(red.g, 10);
}

}  // namespace table_separators_tests
