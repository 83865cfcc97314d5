// The depth editor: its sixteen f-numbers and their row texts, the row it opens on, what its
// buttons and picker tell the card (and the haptics the setting cannot silence), and its rows and
// tile drawn again when the appearance changes.
#include "camera_roll/DepthEditorView.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/dispatch/Clock.h"
#include "platform/layers/Layer.h"
#include "platform/ui/FeedbackLog.h"
#include "platform/ui/Label.h"
#include "platform/ui/Image.h"
#include "platform/gfx/Color.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace depth_editor_view_tests {

namespace {

// Keeps each message as a pair of kind and value in the order it arrives, so a test can compare
// the whole exchange at once. In these tests kind 3 comes from a picker selection and kind 2 from
// the save button.
class StandInCard : public DepthEditorView2Delegate {
public:
    std::vector<std::pair<int, float>> kinds;
    void depthEditorValueChanged(int kind, float value) override { kinds.emplace_back(kind, value); }
};

// One editor wired up as its owner would do it, built afresh by each test. The card is owned here
// because the editor holds it only weakly; without this member it would be gone before the first
// tap. The close action captures this object's address, so a Shown has to stay where it was made
// while its editor is in use.
struct Shown {
    std::shared_ptr<ui::Window> window = ui::Window::make({0, 0, 390, 844});
    std::shared_ptr<DepthEditorView> editor = DepthEditorView::make({0, 0, 390, 58});
    std::shared_ptr<StandInCard> card = std::make_shared<StandInCard>();
    int closes = 0;
    Shown() {
        window->addSubview(editor);
        editor->setDelegate(card);
        editor->setCloseAction([this] { ++closes; });
        editor->layoutIfNeeded();
        dispatch::Clock::advance(0);
    }
};

// A missing row view and a view that is not a label both give "(no label)", since the cast of a
// null pointer is null. A text comparison then fails with a readable message instead of crashing.
std::string rowText(const DepthEditorView& editor, int row) {
    const auto label = std::dynamic_pointer_cast<ui::Label>(editor.picker()->viewForRow(row, 0));
    return label ? label->text() : "(no label)";
}

class DepthEditorViewTest : public ::testing::Test {
protected:
    // The screen is shared by the tests of the process. Without the reset, the dark style or the
    // larger text size set by one test would carry over into the next.
    void TearDown() override { ui::Screen::reset(); }
};

}  // namespace

TEST_F(DepthEditorViewTest, SixteenFNumbersOpeningOnTwoPointEight) {
    // The comparison is exact, so the fractions are float literals: 2.8f and the double 2.8 are
    // different numbers.
    const float table[16] = {1.0f, 1.2f, 1.4f, 1.6f, 2.0f, 2.4f, 2.8f, 3.2f, 4.0f, 4.8f, 5.6f, 6.4f, 8.0f, 11, 16, 22};
    for (int row = 0; row < 16; ++row) EXPECT_EQ(DepthEditorView::aperture(row), table[row]) << row;
    // Rows past the end are held to the last entry: 16, just beyond it, and 99 both give 22.
    EXPECT_EQ(DepthEditorView::aperture(16), 22);
    EXPECT_EQ(DepthEditorView::aperture(99), 22);

    Shown shown;
    EXPECT_EQ(shown.editor->picker()->numberOfRowsInComponent(0), 16);
    // Counting from zero, row 6 is the seventh entry of the table: 1.0, 1.2, 1.4, 1.6, 2.0, 2.4,
    // 2.8.
    EXPECT_EQ(shown.editor->picker()->selectedRowInComponent(0), 6);
    EXPECT_EQ(shown.editor->selectedAperture(), 2.8f);
    // The rows on both sides of the change of format are here: row 12 still shows its decimal in
    // "f/8.0", while row 13 drops it in "f/11".
    const std::pair<int, const char*> texts[] = {{0, "f/1.0"}, {6, "f/2.8"}, {12, "f/8.0"}, {13, "f/11"}, {14, "f/16"}, {15, "f/22"}};
    for (const auto& [row, text] : texts) EXPECT_EQ(rowText(*shown.editor, row), text) << row;
    EXPECT_TRUE(shown.card->kinds.empty()) << "opening previews nothing by itself";

    // The tile: 66 by 42 at the middle, behind the picker.
    const auto tile = shown.editor->selectorTile();
    EXPECT_EQ(tile->bounds().size, (gfx::Size{66, 42}));
    // The position is the layer's centre: half of the editor's 390 by 58 is 195 and 29.
    EXPECT_EQ(tile->position(), (gfx::Point{195, 29}));
    EXPECT_EQ(shown.editor->layer()->sublayers().front(), tile);
    // The right margin mirrors the close button's 16 points: 390 - 16 - 60 = 314. The 50 point
    // height leaves 8 of the editor's 58, so both buttons start 4 points down.
    EXPECT_EQ(shown.editor->saveButton()->frame(), (gfx::Rect{314, 4, 60, 50}));
    EXPECT_EQ(shown.editor->closeButton()->frame(), (gfx::Rect{16, 4, 60, 50}));
    EXPECT_EQ(shown.editor->saveButton()->titleLabel()->lineBreakMode(), ui::LineBreakMode::byTruncatingMiddle);
}

TEST_F(DepthEditorViewTest, ButtonsAndPickerTellTheCardAndTheirHapticsCannotBeSilenced) {
    defaults::UserDefaults::standard()->set(foundation::Value(false), "settingHapticFeedback");
    Shown shown;
    ui::FeedbackLog::shared().clear();
    shown.editor->didSelectRow(*shown.editor->picker(), 10, 0);
    EXPECT_TRUE(ui::FeedbackLog::shared().descriptions().empty()) << "a selection plays nothing";
    // Calling didSelectRow by hand reports a choice without turning the picker, so the picker is
    // moved here to the same row before saving. This move sends the card nothing: the list below
    // has one entry for the selection and one for the save, both with row 10's 5.6.
    shown.editor->picker()->selectRow(10, 0, false);
    shown.editor->saveButton()->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(shown.card->kinds, (std::vector<std::pair<int, float>>{{3, 5.6f}, {2, 5.6f}}));
    shown.editor->closeButton()->sendActions(ui::ControlEvent::touchUpInside);
    EXPECT_EQ(shown.closes, 1);
    EXPECT_EQ(ui::FeedbackLog::shared().descriptions(), (std::vector<std::string>{"impact rigid", "impact soft"}));

    // Without a card the buttons only play their haptics.
    shown.editor->setDelegate({});
    ui::FeedbackLog::shared().clear();
    shown.editor->saveButton()->sendActions(ui::ControlEvent::touchUpInside);
    shown.editor->closeButton()->sendActions(ui::ControlEvent::touchUpInside);
    shown.editor->didSelectRow(*shown.editor->picker(), 3, 0);
    EXPECT_EQ(shown.card->kinds.size(), 2u);
    // The close action is still set, yet the count stays at 1: with no card, a tap on the close
    // button does not reach it.
    EXPECT_EQ(shown.closes, 1);
    EXPECT_EQ(ui::FeedbackLog::shared().descriptions(), (std::vector<std::string>{"impact rigid", "impact soft"}));
}

TEST_F(DepthEditorViewTest, AnAppearanceChangeDrawsTheRowsAgain) {
    // The style is fixed before the editor is built, so the later switch to dark is a real change.
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    Shown shown;
    // Row 9 is not the opening row 6, so a redraw that fell back to the opening choice would be
    // noticed.
    shown.editor->picker()->selectRow(9, 0, false);
    // Holding the old view keeps it alive, so a new view cannot take over its address and the
    // inequality below really means a different object.
    const auto rowBefore = shown.editor->picker()->viewForRow(9, 0);
    ASSERT_TRUE(rowBefore);
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    shown.window->updateTraits();
    const auto rowAfter = shown.editor->picker()->viewForRow(9, 0);
    EXPECT_TRUE(rowAfter);
    EXPECT_NE(rowAfter, rowBefore) << "the rows are made again";
    EXPECT_EQ(rowText(*shown.editor, 9), "f/4.8");
    EXPECT_EQ(shown.editor->picker()->selectedRowInComponent(0), 9) << "the choice stays";
    EXPECT_EQ(shown.editor->selectorTile()->borderColor(), gfx::Color::secondaryLabel());
}

TEST_F(DepthEditorViewTest, SaveAndTheRowsFollowTheTextSize) {
    Shown shown;
    ui::Screen::main()->setPreferredContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
    shown.window->updateTraits();
    // The body style's 21 points at this size against its 17 at the standard one.
    EXPECT_DOUBLE_EQ(shown.editor->saveButton()->titleLabel()->font().pointSize(), 17.0 * 21 / 17);
    // The row is fetched only after the traits are updated, so it is the one made for the new
    // size. Its 16 points grow by the same ratio as the save title, to about 19.76.
    const auto row = std::dynamic_pointer_cast<ui::Label>(shown.editor->picker()->viewForRow(6, 0));
    ASSERT_TRUE(row);
    EXPECT_DOUBLE_EQ(row->font().pointSize(), 16.0 * 21 / 17);
}

// How the editor is built: no margins from the safe area; the picker turned a quarter to the
// left, the editor its delegate and data source, tinted "White"; the close symbol in the
// secondary label colour; the picker's own selection band hidden; the card held weakly.
TEST_F(DepthEditorViewTest, HowTheEditorIsBuilt) {
    Shown shown;
    const auto& editor = shown.editor;
    EXPECT_FALSE(editor->insetsLayoutMarginsFromSafeArea());
    const auto& picker = editor->picker();
    EXPECT_EQ(picker->superview().get(), editor.get());
    // With these values a point (x, y) goes to (y, -x), so the picker's downward direction points
    // right and its rows run from left to right. The tolerance is there because the cosine of a
    // quarter turn is not exactly zero in floating point.
    const auto turn = picker->transform();
    EXPECT_NEAR(turn.a, 0, 1e-12);
    EXPECT_NEAR(turn.b, -1, 1e-12);
    EXPECT_NEAR(turn.c, 1, 1e-12);
    EXPECT_NEAR(turn.d, 0, 1e-12);
    EXPECT_EQ(picker->delegate(), editor);
    EXPECT_EQ(picker->dataSource(), editor);
    EXPECT_EQ(picker->tintColor(), *gfx::Color::named("White"));
    EXPECT_EQ(picker->selectionBand()->opacity(), 0);

    const auto close = editor->closeButton()->image();
    ASSERT_TRUE(close);
    EXPECT_EQ(close->symbolName(), "xmark.circle.fill");
    EXPECT_EQ(close->symbolConfiguration(), (ui::Image::SymbolConfiguration{16, gfx::FontWeight::regular, ui::Image::SymbolScale::large}));
    EXPECT_EQ(editor->closeButton()->tintColor(), gfx::Color::secondaryLabel());
    EXPECT_EQ(editor->closeButton()->superview().get(), editor.get());

    // The card is not kept alive by its editor.
    std::weak_ptr<StandInCard> card = shown.card;
    // This drops the only strong reference the test holds, so the weak one can expire only if the
    // editor keeps none of its own.
    shown.card.reset();
    EXPECT_TRUE(card.expired());
}

}  // namespace depth_editor_view_tests
