// The metadata panel's first card: its badges for each kind of asset and where that puts the
// depth buttons, the buttons a photo's depth data enables, the date's style by width, and the
// depth editor's open and close sequences with what each tells the panel.
#include "camera_roll/BasicInfoCell.h"
#include "platform/gfx/ImageContext.h"
#include "artwork/MetadataBadges.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/layers/Layer.h"
#include "camera_roll/ExifCardStyle.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "camera_roll/DepthEditorView.h"
#include "tests/support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstring>

#include <utility>
#include <vector>

namespace basic_info_cell_tests {

namespace {

// Puts a real card in a window, works it through its buttons and methods, and checks both what it
// shows and what it reports to a delegate that writes down each call. Opening and closing the
// depth editor takes time, so those tests move the dispatch clock on before they look at frames or
// reports. The reports seen here are kind 1 from the depth-maps button, 3 once the editor is in, 2
// when it saves and 4 when it closes unsaved or the card is reused.
class StandInPanel : public BasicInfoCellDelegate {
public:
    // Kept in order of arrival and compared whole, so an extra, missing or misplaced call fails a
    // test as surely as a wrong value.
    std::vector<std::pair<int, float>> kinds;
    void depthValueChanged(int kind, float value) override { kinds.emplace_back(kind, value); }
};

// Holds the window, the card and the delegate together for one test; the card is laid out before
// the constructor returns, so frames can be read at once.
struct Shown {
    std::shared_ptr<ui::Window> window = ui::Window::make({0, 0, 390, 844});
    std::shared_ptr<BasicInfoCell> cell = BasicInfoCell::make();
    std::shared_ptr<StandInPanel> panel = std::make_shared<StandInPanel>();
    // The width is the card's alone, the window stays 390 wide. The height of 58 is also how far
    // the header moves up when the editor opens.
    explicit Shown(double width = 390) {
        cell->setFrame({0, 0, width, 58});
        window->addSubview(cell);
        cell->setDelegate(panel);
        cell->layoutIfNeeded();
    }
    // Moves the clock first and lays out after, so frames read next belong to the new time. The
    // tests give 0.5 seconds to an opening and 0.3 to a closing.
    void settle(double seconds) {
        dispatch::Clock::advance(seconds);
        cell->layoutIfNeeded();
    }
};

using Badge = std::pair<int, std::optional<std::string>>;
// Icon number and text in one value, so one comparison covers both; a badge with no text gives
// nullopt, which differs from an empty string.
Badge badge(const ExifAssetLayer& layer) { return {layer.iconNumber(), layer.string()}; }

class BasicInfoCellTest : public ::testing::Test {
protected:
    // Some tests change the text size or the light and dark style on the shared main screen; the
    // reset keeps that from reaching the next test.
    void TearDown() override { ui::Screen::reset(); }
};

}  // namespace

// One card goes through all the rows in turn, so what a row leaves behind is there for the next.
// The video row expects HEIC because the Live Photo row before it set that text; moved to follow
// the RAW row, it would find JPG.
TEST_F(BasicInfoCellTest, BadgesForEachKindOfAssetAndTheDepthButtonsBesideThem) {
    Shown shown;
    shown.cell->updateDepthButtons(true, true);
    using Types = BasicInfoCell::FileTypes;
    const struct {
        const char* name;
        // Two kinds of empty: no value at all means no asset and clears the first badge, while a
        // value with both parts empty is the video and shows icon 4.
        std::optional<Types> types;
        Badge first, second;
    } cases[] = {
        {"ordinary photo", Types{"heic", std::nullopt}, {1, "HEIC"}, {0, std::nullopt}},
        {"RAW with its companion", Types{"jpg", "dng"}, {1, "JPG"}, {1, "DNG"}},
        {"Live Photo", Types{"heic", "LP"}, {1, "HEIC"}, {8, std::nullopt}},
        // The video glyph keeps the text the badge had.
        {"video", Types{std::nullopt, std::nullopt}, {4, "HEIC"}, {0, std::nullopt}},
        {"no asset", std::nullopt, {0, std::nullopt}, {0, std::nullopt}},
    };
    const double w = 390;
    for (const auto& c : cases) {
        shown.cell->updateDateAndBadges(std::nullopt, c.types);
        shown.cell->layoutIfNeeded();
        EXPECT_EQ(badge(*shown.cell->fileTypeBadge1()), c.first) << c.name;
        EXPECT_EQ(badge(*shown.cell->fileTypeBadge2()), c.second) << c.name;
        EXPECT_EQ(shown.cell->fileTypeBadge1()->position(), (gfx::Point{w - 36, 34})) << c.name;
        EXPECT_EQ(shown.cell->fileTypeBadge2()->position(), (gfx::Point{w - 80, 34})) << c.name;
        // Icon number 0 means no second badge. The badge's position is still checked above, since
        // it stays put when empty.
        const bool second = c.second.first != 0;
        // At 390 wide with one badge, the maps button runs from 284 to 324 and the depth button
        // from 246 to 282. A second badge moves both left by 44 points, the distance between the
        // two badge positions, to 240 and 202.
        EXPECT_EQ(shown.cell->depthMapsButton()->frame(), (gfx::Rect{second ? w - 150 : w - 106, 20, 40, 28})) << c.name;
        EXPECT_EQ(shown.cell->depthButton()->frame(), (gfx::Rect{second ? w - 188 : w - 144, 20, 36, 28})) << c.name;
    }
    EXPECT_EQ(shown.cell->dateLabel()->text(), "") << "no date, no text";
}

// The depth button needs depth data; the maps button needs depth or a matte, so a matte alone
// enables just the maps button.
TEST_F(BasicInfoCellTest, DepthDataEnablesItsButtons) {
    Shown shown;
    const struct {
        bool depth, matte, depthEnabled, mapsEnabled;
    } cases[] = {
        {false, false, false, false},
        {false, true, false, true},
        {true, false, true, true},
        {true, true, true, true},
    };
    for (const auto& c : cases) {
        shown.cell->updateDepthButtons(c.depth, c.matte);
        const auto what = ::testing::Message() << "depth " << c.depth << " matte " << c.matte;
        EXPECT_EQ(shown.cell->depthButton()->isEnabled(), c.depthEnabled) << what;
        // A disabled button has no picture at all, so the image has to come and go with the
        // enabled state.
        EXPECT_EQ(shown.cell->depthButton()->image() != nullptr, c.depthEnabled) << what;
        EXPECT_EQ(shown.cell->depthMapsButton()->isEnabled(), c.mapsEnabled) << what;
        EXPECT_EQ(shown.cell->depthMapsButton()->image() != nullptr, c.mapsEnabled) << what;
    }
    // The depth-maps picture: 40 by 28 points at the screen's scale, clear around its rectangles,
    // with the picture of its routine.
    shown.cell->updateDepthButtons(true, true);
    const auto maps = shown.cell->depthMapsButton()->image();
    ASSERT_TRUE(maps);
    EXPECT_EQ(maps->size(), (gfx::Size{40, 28}));
    const gfx::Bitmap& picture = maps->bitmap();
    EXPECT_DOUBLE_EQ(picture.scale(), ui::Screen::main()->scale());
    EXPECT_EQ(picture.pixelAtPoint({1, 1}).a, 0) << "not opaque";
    // Drawn afresh at the same size, scale and opacity as the button's picture, so the two buffers
    // can be compared byte for byte. At a scale of 3 both are 120 by 84 pixels.
    const gfx::Bitmap want = gfx::renderImage({40, 28}, picture.scale(), false, [] { drawExifDepthMapsButtonIcon(); });
    // Stops the test here if the widths differ, since the byte comparison below relies on rows of
    // equal length.
    ASSERT_EQ(picture.pixelWidth(), want.pixelWidth());
    EXPECT_EQ(std::memcmp(picture.data(), want.data(), std::size_t(want.stride()) * want.pixelHeight()), 0);
    // The depth-maps button asks the panel for the next map.
    shown.cell->updateDepthButtons(false, true);
    shown.cell->depthMapsButton()->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(shown.panel->kinds, (std::vector<std::pair<int, float>>{{1, 0}}));
}

TEST_F(BasicInfoCellTest, TheDateIsMediumOnlyAboveThreeHundredAndTwentyFourPoints) {
    const foundation::Date date(1'500'000'000);
    // Builds the expected text with a formatter set up the way the card's must be, instead of a
    // written-out date; the time stays short in both styles and just the date part varies.
    const auto styled = [&](foundation::DateFormatter::Style style) {
        foundation::DateFormatter formatter;
        formatter.setDateStyle(style);
        formatter.setTimeStyle(foundation::DateFormatter::Style::Short);
        formatter.setDoesRelativeDateFormatting(true);
        return formatter.string(date);
    };
    // If both styles gave the same text, the width checks below would pass whichever one the card
    // chose.
    ASSERT_NE(styled(foundation::DateFormatter::Style::Short), styled(foundation::DateFormatter::Style::Medium));
    for (const auto& [width, style] : {std::pair{324.0, foundation::DateFormatter::Style::Short},
                                       std::pair{325.0, foundation::DateFormatter::Style::Medium}}) {
        // A new card for each width, because the width is given when the card is built: 324 is the
        // last that gets the short style, 325 gets the medium one.
        Shown shown(width);
        shown.cell->updateDateAndBadges(date, std::nullopt);
        EXPECT_EQ(shown.cell->dateLabel()->text(), styled(style)) << width;
    }
}

TEST_F(BasicInfoCellTest, TheEditorOpensOverTheHeaderAndClosesWithoutSaving) {
    Shown shown;
    // Two badges put the buttons in their further-left places, so the maps button rests with its
    // centre at w - 130 and the depth button at w - 170.
    shown.cell->updateDateAndBadges(std::nullopt, BasicInfoCell::FileTypes{"heic", "LP"});
    shown.cell->updateDepthButtons(true, true);
    shown.cell->layoutIfNeeded();
    const double w = 390;
    EXPECT_EQ(shown.cell->grabber()->backgroundColor(), gfx::Color::tertiaryLabel());

    shown.cell->depthButton()->sendActions(ui::ControlEvent::touchUpInside);
    const auto editor = shown.cell->depthEditorView();
    ASSERT_TRUE(editor);
    EXPECT_TRUE(shown.panel->kinds.empty()) << "the preview waits for the slide-in";
    EXPECT_FALSE(shown.cell->panelDragMayBeginAt({20, 20})) << "no panel drag while the editor is up";
    // A second press during the slide only plays its haptic.
    ui::FeedbackLog::shared().clear();
    // The log was cleared after the first press, so its front entry must come from this one. The
    // editor has to be the same object, not a second one.
    shown.cell->depthButton()->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(shown.cell->depthEditorView(), editor);
    EXPECT_EQ(ui::FeedbackLog::shared().descriptions().front(), "impact soft");

    // Long enough for the slide to end; the panel then hears kind 3 with the starting value 2.8,
    // once in spite of two presses.
    shown.settle(0.5);
    EXPECT_EQ(shown.panel->kinds, (std::vector<std::pair<int, float>>{{3, 2.8f}}));
    // The header stands 58 points up, the date one point more.
    EXPECT_EQ(shown.cell->grabber()->position(), (gfx::Point{w / 2, -49}));
    EXPECT_EQ(shown.cell->dateLabel()->frame(), (gfx::Rect{16, -45, w / 2 - 16, 40}));
    EXPECT_EQ(shown.cell->fileTypeBadge1()->position(), (gfx::Point{w - 36, -24}));
    EXPECT_EQ(shown.cell->fileTypeBadge2()->position(), (gfx::Point{w - 80, -24}));
    EXPECT_EQ(shown.cell->depthMapsButton()->center(), (gfx::Point{w - 130, -24}));
    // Not a plain shift: the depth button goes up 58 points with the rest but also ends two points
    // to the right, from w - 170 to w - 168, and is back at w - 170 after closing.
    EXPECT_EQ(shown.cell->depthButton()->center(), (gfx::Point{w - 168, -24}));
    EXPECT_EQ(editor->frame(), shown.cell->bounds());

    // Code 1 closes without saving: the panel gets kind 4 with 0, where code 2 in the next test
    // passes its value on as kind 2.
    shown.cell->depthEditorValueChanged(1, 0);
    EXPECT_TRUE(shown.cell->depthEditorView()) << "gone only when it has slid out";
    shown.settle(0.3);
    EXPECT_FALSE(shown.cell->depthEditorView());
    EXPECT_EQ(shown.panel->kinds, (std::vector<std::pair<int, float>>{{3, 2.8f}, {4, 0}}));
    EXPECT_EQ(shown.cell->grabber()->position(), (gfx::Point{w / 2, 9}));
    EXPECT_EQ(shown.cell->dateLabel()->frame(), (gfx::Rect{16, 14, w / 2 - 16, 40}));
    EXPECT_EQ(shown.cell->depthButton()->center(), (gfx::Point{w - 170, 34}));
}

TEST_F(BasicInfoCellTest, SavingSendsTheFNumberAndNoRestoreAndReuseRestoresOnce) {
    Shown shown;
    shown.cell->updateDepthButtons(true, false);
    shown.cell->showDepthEditor();
    shown.settle(0.5);
    // The f-number reaches the panel unchanged, and no kind 4 follows it, as that would undo the
    // value just saved.
    shown.cell->depthEditorValueChanged(2, 5.6f);
    shown.settle(0.3);
    EXPECT_FALSE(shown.cell->depthEditorView());
    EXPECT_EQ(shown.panel->kinds, (std::vector<std::pair<int, float>>{{3, 2.8f}, {2, 5.6f}}));

    shown.panel->kinds.clear();
    shown.cell->showDepthEditor();
    shown.settle(0.5);
    // No clock step follows: reuse has to remove the open editor at once, without a slide, and
    // send the restore a single time.
    shown.cell->prepareForReuse();
    EXPECT_FALSE(shown.cell->depthEditorView());
    EXPECT_EQ(shown.panel->kinds, (std::vector<std::pair<int, float>>{{3, 2.8f}, {4, 0}}));
    // The delegate is let go: nothing more reaches the former panel.
    shown.cell->depthMapsButtonPressed();
    EXPECT_EQ(shown.panel->kinds.size(), 2u);
}

TEST_F(BasicInfoCellTest, TheDateFollowsTheTextSize) {
    Shown shown;
    // Changed after the card is built, so the font has to be made again when the traits change,
    // not just chosen at creation.
    ui::Screen::main()->setPreferredContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
    shown.window->updateTraits();
    EXPECT_EQ(shown.cell->dateLabel()->font(),
              ui::FontMetrics(ui::TextStyle::body)
                  .scaledFont(exif_card::namedFont("SofiaSansSemiCondensed-Regular_Medium", 17), shown.cell->traitCollection()));
    // Body text is 21 points at this category against 17 at the default, so the 17 point font
    // grows by 21 / 17 to 21.
    EXPECT_EQ(shown.cell->dateLabel()->font().pointSize(), 17.0 * 21 / 17);
}

TEST_F(BasicInfoCellTest, TheGrabHandleAndHairlineFollowTheAppearance) {
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    Shown shown;
    const auto before = shown.cell->traitCollection();
    // The handle has the same colour object in both styles, so it is cleared first; finding the
    // colour again below proves the trait change set it.
    shown.cell->grabber()->setBackgroundColor(gfx::Color::clear());
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    shown.window->updateTraits();
    // Makes sure the style really changed, or the check below would say nothing about following
    // it.
    ASSERT_NE(before.userInterfaceStyle, shown.cell->traitCollection().userInterfaceStyle);
    EXPECT_EQ(shown.cell->grabber()->backgroundColor(), gfx::Color::tertiaryLabel());
}

// How the card is built: it clips and takes no margins from the safe area; the grab handle, the
// hairline and the two badges are layers at the screen's scale under the views; the buttons are
// in the secondary label colour; the hairline is the label colour at 40 % in the light style and
// 20 % in the dark one.
TEST_F(BasicInfoCellTest, HowTheCardIsBuilt) {
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    Shown shown;
    const auto& c = *shown.cell;
    EXPECT_TRUE(c.clipsToBounds());
    EXPECT_FALSE(c.insetsLayoutMarginsFromSafeArea());
    const auto content = shown.cell->contentView();
    EXPECT_EQ(content->subviews(), (std::vector<std::shared_ptr<ui::View>>{c.dateLabel(), c.depthMapsButton(), c.depthButton()}));
    for (const auto& b : {c.depthMapsButton(), c.depthButton()}) EXPECT_EQ(b->tintColor(), gfx::Color::secondaryLabel());
    const auto& layers = content->layer()->sublayers();
    // Handle, hairline, one layer for each of the three views, then two badges. The assertion also
    // guards the fixed indexes used below.
    ASSERT_EQ(layers.size(), 7u);
    EXPECT_EQ(layers[0], c.grabber());
    const auto hairline = layers[1];
    EXPECT_EQ(std::vector(layers.begin() + 5, layers.end()), (std::vector<std::shared_ptr<layers::Layer>>{c.fileTypeBadge1(), c.fileTypeBadge2()}));
    for (const auto& layer : {c.grabber(), hairline, layers[5], layers[6]}) EXPECT_EQ(layer->contentsScale(), ui::Screen::main()->scale());
    for (const auto& badge : {c.fileTypeBadge1(), c.fileTypeBadge2()}) EXPECT_EQ(badge->bounds().size, (gfx::Size{40, 20}));
    EXPECT_EQ(hairline->backgroundColor(), gfx::Color::label().resolved(gfx::InterfaceStyle::light).withAlphaComponent(0.4));
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    shown.window->updateTraits();
    // The same layer taken before the switch. Its colour is resolved for one style, so the card
    // must work it out again on each change, with the new alpha.
    EXPECT_EQ(hairline->backgroundColor(), gfx::Color::label().resolved(gfx::InterfaceStyle::dark).withAlphaComponent(0.2));
}

// The panel refreshing the depth buttons leaves an open editor open; a card let go with its
// editor open writes its last line and takes the editor down.
TEST_F(BasicInfoCellTest, ARefreshKeepsTheEditorAndTheLastLineTakesItDown) {
    // Declared outside the block so the editor outlives the card and can still be asked for its
    // superview at the end.
    std::shared_ptr<DepthEditorView> editor;
    {
        Shown shown;
        shown.cell->updateDepthButtons(true, true);
        shown.cell->showDepthEditor();
        shown.settle(0.5);
        editor = shown.cell->depthEditorView();
        ASSERT_TRUE(editor);
        shown.cell->updateDepthButtons(true, false);
        shown.cell->updateDepthButtons(true, true);
        // Gives a closing slide, had the refresh started one, time to finish and show up in the
        // checks below.
        shown.settle(0.5);
        EXPECT_EQ(shown.cell->depthEditorView(), editor);
        EXPECT_TRUE(editor->superview());
        EXPECT_EQ(shown.panel->kinds, (std::vector<std::pair<int, float>>{{3, 2.8f}})) << "nothing closed";
        shown.cell->removeFromSuperview();
        // Last in the block on purpose: the card is let go at the closing brace, so the line it
        // writes then falls inside the capture.
        testsupport::LogCapture::begin();
    }
    EXPECT_NE(testsupport::LogCapture::end().find("EXIF DEINIT\n"), std::string::npos);
    EXPECT_FALSE(editor->superview());
}

}  // namespace basic_info_cell_tests
