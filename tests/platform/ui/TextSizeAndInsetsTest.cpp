// Text-size limits on a view tree and the labels that follow them, button content alignment with
// title and image insets, and the flip transition of a view's look.
#include "platform/dispatch/Clock.h"
#include "platform/gfx/Bitmap.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Button.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace text_size_and_insets_tests {
namespace {

using dispatch::Clock;
using ui::ContentSizeCategory;

// Each test gets a key window of 390 by 844 points with a plain root controller. The preferred
// text size belongs to the shared main screen and outlives a test, so it is read before a test
// changes it and put back afterwards.
class TextSizeAndInsetsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = ui::Screen::main()->preferredContentSizeCategory();
        window = ui::Window::make(gfx::Rect{0, 0, 390, 844});
        root = ui::ViewController::make();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
    }
    // Runs even when an ASSERT ends a test early, so a changed text size does not reach the next
    // test.
    void TearDown() override { ui::Screen::main()->setPreferredContentSizeCategory(saved); }

    ContentSizeCategory saved = ContentSizeCategory::large;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::ViewController> root;
};

// The limits are set on the outer view and read from the inner one, so they have to pass down the
// tree. The screen's preference is moved first above the maximum and then below the minimum, to
// meet each limit in turn.
TEST_F(TextSizeAndInsetsTest, LimitsHoldTheTextSizeOfAViewAndEverythingBelowIt) {
    ui::Screen::main()->setPreferredContentSizeCategory(ContentSizeCategory::accessibilityExtraExtraExtraLarge);
    auto limited = ui::View::make({0, 0, 100, 100});
    auto inner = ui::View::make({0, 0, 50, 50});
    limited->addSubview(inner);
    root->view()->addSubview(limited);
    // Without a limit the inner view sees the screen's preference unchanged, which makes the next
    // check show the maximum at work.
    EXPECT_EQ(inner->traitCollection().preferredContentSizeCategory, ContentSizeCategory::accessibilityExtraExtraExtraLarge);
    limited->setMaximumContentSizeCategory(ContentSizeCategory::extraExtraExtraLarge);
    EXPECT_EQ(inner->traitCollection().preferredContentSizeCategory, ContentSizeCategory::extraExtraExtraLarge);
    ui::Screen::main()->setPreferredContentSizeCategory(ContentSizeCategory::extraSmall);
    // The maximum is still set here. The preference extraSmall lies below both limits, so the
    // minimum alone decides and raises it to small.
    limited->setMinimumContentSizeCategory(ContentSizeCategory::small);
    EXPECT_EQ(inner->traitCollection().preferredContentSizeCategory, ContentSizeCategory::small);
    // Views outside the limited tree see the preference as it is.
    EXPECT_EQ(root->view()->traitCollection().preferredContentSizeCategory, ContentSizeCategory::extraSmall);
}

// The label has no limit of its own: it must take the one of the view it is added to, and scale
// its 16-point base font for that size rather than for the screen's.
TEST_F(TextSizeAndInsetsTest, ALabelThatAdjustsScalesItsStyledFontWithinTheLimits) {
    ui::Screen::main()->setPreferredContentSizeCategory(ContentSizeCategory::accessibilityExtraExtraExtraLarge);
    const auto base = gfx::Font::systemFont(16);
    auto label = ui::Label::make();
    label->setFont(base, ui::TextStyle::headline);
    label->setAdjustsFontForContentSizeCategory(true);
    auto limited = ui::View::make({0, 0, 300, 100});
    limited->setMaximumContentSizeCategory(ContentSizeCategory::extraExtraExtraLarge);
    limited->addSubview(label);
    root->view()->addSubview(limited);
    // The expected size comes from the same style's metrics with the category fixed at the
    // maximum. A label that ignored the limit would scale for the larger accessibility category
    // instead.
    const double capped = ui::FontMetrics(ui::TextStyle::headline).scaledValue(16, [] {
        ui::TraitCollection traits;
        traits.preferredContentSizeCategory = ContentSizeCategory::extraExtraExtraLarge;
        return traits;
    }());
    EXPECT_DOUBLE_EQ(label->font().pointSize(), capped);
    // A plain font set afterwards is kept as it is.
    label->setFont(base);
    // The label still adjusts fonts and the preference is still the largest one; 16 comes back
    // because this setFont names no text style to scale by.
    EXPECT_DOUBLE_EQ(label->font().pointSize(), 16);
}

// A screen that places its texts by hand, by their sizes, places them again when the text size
// changes while it shows: a label that adjusts its font is placed at its new size.
TEST_F(TextSizeAndInsetsTest, AChangedTextSizeLaysTheScreenOutAgain) {
    // The label's height is computed only in viewDidLayoutSubviews, so its frame can follow a new
    // text size only if the controller's layout runs again.
    class Placing : public ui::ViewController {
    public:
        std::shared_ptr<ui::Label> label = ui::Label::make();
        void viewDidLoad() override {
            ui::ViewController::viewDidLoad();
            label->setText("Text size");
            label->setFont(gfx::Font::systemFont(16), ui::TextStyle::body);
            label->setAdjustsFontForContentSizeCategory(true);
            // The label sits one level down, inside a holder of fixed size, so the controller must
            // be laid out again for a change in a view that is not its direct child.
            auto holder = ui::View::make({0, 0, 300, 100});
            holder->addSubview(label);
            view()->addSubview(holder);
        }
        void viewDidLayoutSubviews() override {
            ui::ViewController::viewDidLayoutSubviews();
            // The width stays at 280; only the height depends on the font, which is why the test
            // compares heights.
            label->setFrame({10, 10, 280, label->sizeThatFits({280, 1000}).height});
        }
    };
    auto screen = std::make_shared<Placing>();
    window->setRootViewController(screen);
    // No time passes, but the pending turn runs and does the layout; the test never asks for
    // layout itself.
    Clock::advance(0);
    const double before = screen->label->frame().height();
    // A height of 0 would mean the first layout had not placed the label, and the later comparison
    // would prove nothing.
    ASSERT_GT(before, 0);
    // The label can only grow if the preference in force at the start is smaller than this one.
    ui::Screen::main()->setPreferredContentSizeCategory(ContentSizeCategory::extraExtraLarge);
    Clock::advance(0);
    EXPECT_GT(screen->label->frame().height(), before);
    // Growing is not enough: the frame must match a fresh measurement, so it was placed with the
    // new font and not an intermediate one.
    EXPECT_EQ(screen->label->frame().height(), screen->label->sizeThatFits({280, 1000}).height);
}

// With left alignment the positions are exact; with center alignment only the bounds are checked,
// as the start then depends on the measured width of the title.
TEST_F(TextSizeAndInsetsTest, TitleAndImageInsetsMoveTheContentUnderItsAlignment) {
    struct Case {
        ui::Button::ContentHorizontalAlignment alignment;
        // Compared for left alignment only; the -1 of the center case is not read by any check.
        double imageX;
    };
    const gfx::Bitmap dot(10, 10, 1);
    for (const auto& c : {Case{ui::Button::ContentHorizontalAlignment::left, 8 + 8},
                          Case{ui::Button::ContentHorizontalAlignment::center, -1}}) {
        auto button = ui::Button::make(ui::ButtonType::custom, {0, 0, 300, 64});
        button->setTitle("Camera Access to Take Photos");
        button->setImage(ui::Image::withBitmap(dot));
        // Insets are given as top, left, bottom, right, so this takes 8 points off the left and
        // the right.
        button->setContentEdgeInsets({0, 8, 0, 8});
        button->setImageEdgeInsets({0, 8, 0, 0});
        button->setTitleEdgeInsets({0, 48, 0, 38});
        button->setContentHorizontalAlignment(c.alignment);
        root->view()->addSubview(button);
        button->layoutIfNeeded();
        const auto image = button->imageView()->frame();
        const auto title = button->titleLabel()->frame();
        if (c.alignment == ui::Button::ContentHorizontalAlignment::left) {
            EXPECT_DOUBLE_EQ(image.minX(), c.imageX);
            // Content inset 8, image width 10 and title inset 48 give 66. The image's own left
            // inset of 8 moves the image but is not added to the title's start.
            EXPECT_DOUBLE_EQ(title.minX(), 8 + 10 + 48);
        }
        // The title keeps clear of the insets on both sides.
        EXPECT_LE(title.maxX(), 300 - 8 - 38 + 1e-9);
        // For left alignment the image ends at 16 + 10 = 26, well before the title at 66.
        EXPECT_GE(title.minX(), image.maxX());
    }
}

// The panel spans x 95 to 295, so x 195 is its middle, which stays covered as it narrows, and x
// 100 is 5 points inside its left edge, which is uncovered early. Black behind it makes an
// uncovered pixel read 0 in red and in blue.
TEST_F(TextSizeAndInsetsTest, AFlipShowsTheOldLookTurningAwayAndTheNewOneTurningIn) {
    auto panel = ui::View::make({95, 100, 200, 100});
    panel->setBackgroundColor(gfx::Color{1, 0, 0, 1});
    root->view()->setBackgroundColor(gfx::Color::black());
    root->view()->addSubview(panel);
    Clock::advance(0);
    bool finished = false;
    // The linear curve makes the clock readings equal the progress: 0.25 seconds of the 1-second
    // flip is a quarter of it. The completion writes to a local by reference, so it has to run
    // before the test returns.
    ui::View::transition(panel, 1, ui::ViewAnimationOptions::transitionFlipFromLeft | ui::ViewAnimationOptions::curveLinear,
                   [panel] { panel->setBackgroundColor(gfx::Color{0, 0, 1, 1}); }, [&](bool done) { finished = done; });
    // A quarter in: the red look, narrowed about its middle; the edges already show what is behind.
    Clock::advance(0.25);
    auto shot = window->snapshot(1);
    EXPECT_EQ(shot.pixel(195, 150).r, 255);
    EXPECT_EQ(shot.pixel(100, 150).r, 0);
    // Three quarters in: the blue look widening again.
    Clock::advance(0.5);
    shot = window->snapshot(1);
    EXPECT_EQ(shot.pixel(195, 150).b, 255);
    // The clock is now at 1.25 seconds, past the end, so the completion has run and the panel has
    // its full width again, blue at x 100 too.
    Clock::advance(0.5);
    EXPECT_TRUE(finished);
    EXPECT_EQ(window->snapshot(1).pixel(100, 150).b, 255);
}

}  // namespace
}  // namespace text_size_and_insets_tests
