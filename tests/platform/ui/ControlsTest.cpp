// Controls: touch tracking into control events, buttons, labels, image views and blur views.
#include "platform/dispatch/Clock.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/layers/DamageTracker.h"
#include "platform/layers/Layer.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Touch.h"
#include "platform/ui/View.h"
#include "platform/ui/VisualEffectView.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace controls_tests {
namespace {

// The base folder is a macro set by the build. create_directories accepts a folder that already
// exists, so each test can call this just before it writes a picture, whichever test runs first.
std::filesystem::path outputFolder() {
    auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "ui-controls";
    std::filesystem::create_directories(dir);
    return dir;
}

// Gives the short names that the expected logs are written in. The switch has no default, so a
// value that combines several events, which equals none of the cases, ends at "?".
std::string eventName(ui::ControlEvent e) {
    switch (e) {
        case ui::ControlEvent::touchDown: return "down";
        case ui::ControlEvent::touchDragInside: return "dragIn";
        case ui::ControlEvent::touchDragOutside: return "dragOut";
        case ui::ControlEvent::touchUpInside: return "upIn";
        case ui::ControlEvent::touchUpOutside: return "upOut";
        case ui::ControlEvent::touchCancel: return "cancel";
        case ui::ControlEvent::valueChanged: return "value";
        case ui::ControlEvent::primaryActionTriggered: return "primary";
    }
    return "?";
}

// The watch method adds one target for each entry, so an event left out of this list would never
// reach the log and a test could not notice it being sent.
constexpr ui::ControlEvent kAllEvents[] = {
    ui::ControlEvent::touchDown,     ui::ControlEvent::touchDragInside, ui::ControlEvent::touchDragOutside,
    ui::ControlEvent::touchUpInside, ui::ControlEvent::touchUpOutside,  ui::ControlEvent::touchCancel,
    ui::ControlEvent::valueChanged,  ui::ControlEvent::primaryActionTriggered,
};

// Records the events a control sends as a list of short names, so that a test compares a whole
// gesture at once, order included.
class ControlEventsTest : public ::testing::Test {
public:
    // Runs before each test, and the table of gestures calls it again for each case: a new window
    // leaves the previous case's control behind, and the log starts empty.
    void SetUp() override {
        window = ui::Window::make(gfx::Rect{0, 0, 400, 800});
        log.clear();
    }
    void watch(const std::shared_ptr<ui::Control>& control) {
        window->addSubview(control);
        for (ui::ControlEvent e : kAllEvents) {
            // The highlight is read while the event is being sent, so the star tells whether the
            // control was already, or still, highlighted at that moment. Each target captures its
            // own event by value because the handler is given only the control.
            control->addTarget([this, e](ui::Control& c) { log.push_back(eventName(e) + (c.isHighlighted() ? "*" : "")); },
                               e);
        }
    }
    std::shared_ptr<ui::Window> window;
    std::vector<std::string> log;
};

TEST_F(ControlEventsTest, TouchesBecomeControlEvents) {
    // The control spans (100, 100) to (200, 150); the tracking slop reaches 70 points beyond.
    struct Case {
        const char* name;
        std::function<void(ui::Window&)> play;
        std::vector<std::string> events;  // "*": highlighted when sent
    };
    // The stars carry a rule: the highlight is on before touchDown is sent, goes off before a drag
    // outside, comes back before a drag inside, and is off again before a release or a cancel is
    // sent.
    const std::vector<Case> cases = {
        {"tap", [](ui::Window& w) { w.tap({150, 120}); }, {"down*", "upIn"}},
        {"drag inside", [](ui::Window& w) {
             auto t = w.touchBegan({150, 120});
             w.touchMoved({160, 125}, t);
             w.touchEnded({160, 125}, t);
         },
         {"down*", "dragIn*", "upIn"}},
        {"within the slop counts as inside", [](ui::Window& w) {
             // y 210 is 60 points below the bottom edge at 150, within the 70 points of slop. The
             // next case drags to y 300, which is 150 points below and so outside.
             auto t = w.touchBegan({150, 120});
             w.touchMoved({150, 210}, t);
             w.touchEnded({150, 210}, t);
         },
         {"down*", "dragIn*", "upIn"}},
        {"out and back in", [](ui::Window& w) {
             auto t = w.touchBegan({150, 120});
             w.touchMoved({150, 300}, t);
             w.touchMoved({150, 140}, t);
             w.touchEnded({150, 140}, t);
         },
         {"down*", "dragOut", "dragIn*", "upIn"}},
        {"released outside", [](ui::Window& w) {
             // x 350 is 150 points past the right edge at 200, beyond the slop, so the release
             // there is touchUpOutside.
             auto t = w.touchBegan({150, 120});
             w.touchMoved({350, 120}, t);
             w.touchEnded({350, 120}, t);
         },
         {"down*", "dragOut", "upOut"}},
        {"cancelled", [](ui::Window& w) {
             auto t = w.touchBegan({150, 120});
             w.touchCancelled(t);
         },
         {"down*", "cancel"}},
        {"touch elsewhere", [](ui::Window& w) { w.tap({20, 20}); }, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        auto control = std::make_shared<ui::Control>(gfx::Rect{100, 100, 100, 50});
        watch(control);
        c.play(*window);
        EXPECT_EQ(log, c.events);
        // However the gesture ended, nothing of it may stay on the control; this also holds for
        // the case whose touch never reached it.
        EXPECT_FALSE(control->isHighlighted());
        EXPECT_FALSE(control->isTracking());
    }
}

TEST_F(ControlEventsTest, ButtonTapIsItsPrimaryActionAndDisabledControlsIgnoreTouches) {
    auto button = ui::Button::make(ui::ButtonType::system, {100, 100, 100, 50});
    watch(button);
    window->tap({150, 120});
    // The button adds its primary action after touchUpInside. The plain control in the table above
    // sends no such event for the same tap.
    EXPECT_EQ(log, (std::vector<std::string>{"down*", "upIn", "primary"}));

    log.clear();
    button->setEnabled(false);
    window->tap({150, 120});
    EXPECT_TRUE(log.empty());
    // The state is exactly disabled, so the ignored tap has not left a highlighted bit in it
    // either.
    EXPECT_EQ(button->state(), ui::ControlState::disabled);

    // Disabled in the middle of a touch: the touch is let go without an event.
    button->setEnabled(true);
    auto t = window->touchBegan({150, 120});
    button->setEnabled(false);
    window->touchEnded({150, 120}, t);
    // Neither a release nor a cancel is reported after the disabling, and the highlight must be
    // cleared without either of them.
    EXPECT_EQ(log, (std::vector<std::string>{"down*"}));
    EXPECT_FALSE(button->isHighlighted());
}

TEST_F(ControlEventsTest, OneActionForSeveralEventsAndStateBits) {
    auto control = std::make_shared<ui::Control>(gfx::Rect{100, 100, 100, 50});
    window->addSubview(control);
    int calls = 0;
    // The events are bits, so one handler can be added for a union of them. A tap sends both of
    // these and the handler runs once for each, which makes 2.
    control->addTarget([&](ui::Control&) { ++calls; }, ui::ControlEvent::touchDown | ui::ControlEvent::touchUpInside);
    window->tap({150, 120});
    EXPECT_EQ(calls, 2);
    // valueChanged is not in the union, so the count stays at 2.
    control->sendActions(ui::ControlEvent::valueChanged);
    EXPECT_EQ(calls, 2);

    control->setSelected(true);
    control->setHighlighted(true);
    // The state is a sum of bits: selected is 4 and highlighted is 1, which makes 5.
    EXPECT_EQ(static_cast<unsigned>(control->state()), 5u);
    EXPECT_EQ(ui::controlStateFromRaw(4), ui::ControlState::selected);
    // A raw value that stands for no state or event gives an empty result instead of being cast
    // blindly; the same goes for bit 20 below.
    EXPECT_FALSE(ui::controlStateFromRaw(8));
    EXPECT_EQ(ui::controlEventFromRaw(1u << 6), ui::ControlEvent::touchUpInside);
    EXPECT_FALSE(ui::controlEventFromRaw(1u << 20));
}

// ---- Buttons --------------------------------------------------------------------------------

TEST(ButtonTest, ValuesPerStateFallBackToTheirParts) {
    auto button = ui::Button::make(ui::ButtonType::custom, {0, 0, 200, 44});
    button->setTitle("Normal");
    button->setTitle("Selected", ui::ControlState::selected);
    button->setTitleColor(gfx::Color::black(), ui::ControlState::highlighted);
    struct Case {
        ui::ControlState state;
        const char* title;
        gfx::Color color;
    };
    // A combined state with no value of its own takes each value from whichever part has one:
    // selected with highlighted gets its title from selected and its colour from highlighted. A
    // part that has none falls back to normal, as disabled does for both.
    const Case cases[] = {
        {ui::ControlState::normal, "Normal", gfx::Color::white()},
        {ui::ControlState::highlighted, "Normal", gfx::Color::black()},
        {ui::ControlState::selected, "Selected", gfx::Color::white()},
        {ui::ControlState::selected | ui::ControlState::highlighted, "Selected", gfx::Color::black()},
        {ui::ControlState::disabled, "Normal", gfx::Color::white()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<unsigned>(c.state));
        EXPECT_EQ(button->title(c.state), c.title);
        // No colour was set for normal, so an empty result is read as white here; the test accepts
        // either an absent colour or white itself.
        EXPECT_EQ(button->titleColor(c.state).value_or(gfx::Color::white()), c.color);
    }

    // The title label follows the state.
    button->setSelected(true);
    EXPECT_EQ(button->titleLabel()->text(), "Selected");
    button->setHighlighted(true);
    EXPECT_EQ(button->titleLabel()->textColor(), gfx::Color::black());
    // Setting no title removes the entry for selected. The button is still selected and
    // highlighted, so its label has to fall back to the normal title at once.
    button->setTitle(std::nullopt, ui::ControlState::selected);
    EXPECT_EQ(button->titleLabel()->text(), "Normal");
}

TEST(ButtonTest, SystemButtonsTakeTheTintAndDimWhenHighlighted) {
    auto button = ui::Button::make(ui::ButtonType::system, {0, 0, 200, 44});
    button->setTitle("Go");
    const gfx::Color orange{1, 0.5, 0, 1};
    button->setTintColor(orange);
    // No title colour was set, so a system button uses its tint as the title colour.
    EXPECT_EQ(button->currentTitleColor(), orange);
    EXPECT_EQ(button->titleLabel()->textColor(), orange);
    button->setHighlighted(true);
    // The dimming is done with the label's alpha and not with its colour, so letting go of the
    // highlight only has to put the alpha back to 1.
    EXPECT_DOUBLE_EQ(button->titleLabel()->alpha(), ui::Button::kHighlightedAlpha);
    button->setHighlighted(false);
    EXPECT_DOUBLE_EQ(button->titleLabel()->alpha(), 1.0);

    auto bitmapImage = ui::Image::withBitmap(gfx::Bitmap(10, 10));
    button->setImage(bitmapImage);
    ASSERT_TRUE(button->imageView()->image());
    EXPECT_TRUE(button->imageView()->image()->isTemplate()) << "system buttons draw images as templates";
    auto custom = ui::Button::make(ui::ButtonType::custom);
    // The same image object went to the system button first. It must still not be a template here,
    // so the system button may not change the image it was given.
    custom->setImage(bitmapImage);
    EXPECT_FALSE(custom->imageView()->image()->isTemplate());
}

TEST(ButtonTest, ContentIsCentredInsideTheInsets) {
    auto button = ui::Button::make(ui::ButtonType::custom);
    button->setTitle("Capture");
    button->setImage(ui::Image::withBitmap(gfx::Bitmap(20, 20)));
    // The insets add 24 + 24 = 48 to the width and 8 + 8 = 16 to the height, which are the amounts
    // in the expected sizes below.
    button->setContentEdgeInsets({8, 24, 8, 24});
    const gfx::Size title = button->titleLabel()->intrinsicContentSize();
    ASSERT_GT(title.width, 0);
    const gfx::Size natural = button->intrinsicContentSize();
    EXPECT_DOUBLE_EQ(natural.width, 20 + title.width + 48);
    EXPECT_DOUBLE_EQ(natural.height, std::max(20.0, title.height) + 16);

    button->setFrame({0, 0, 300, 60});
    button->layoutIfNeeded();
    const gfx::Rect image = button->imageView()->frame();
    const gfx::Rect label = button->titleLabel()->frame();
    // Takes the middle of the span from the image's left edge to the title's right edge; it must
    // be at 150, half of the 300-point width. The image comes first and the title starts where it
    // ends, with no gap.
    EXPECT_DOUBLE_EQ(image.minX() + (label.maxX() - image.minX()) / 2, 150) << "centred as a pair";
    EXPECT_DOUBLE_EQ(image.maxX(), label.minX());
    EXPECT_DOUBLE_EQ(image.midY(), 30);
    EXPECT_DOUBLE_EQ(label.midY(), 30);

    // Too narrow: the title gives way, the image keeps its size.
    button->setFrame({0, 0, 80, 60});
    button->layoutIfNeeded();
    EXPECT_DOUBLE_EQ(button->imageView()->frame().width(), 20);
    // Of 80 points the insets take 48 and the image 20, which leaves 12 for the title.
    EXPECT_DOUBLE_EQ(button->titleLabel()->frame().width(), 80 - 48 - 20);
}

// ---- Labels ---------------------------------------------------------------------------------

gfx::Font bodyFont() {
    return gfx::Font::named("SofiaSans-Regular", 17).value_or(gfx::Font::systemFont(17));
}

// Lets a test measure text by itself in the label's font, as a reference for what the label
// reports.
gfx::TextAttributes inFont(const gfx::Font& font) {
    gfx::TextAttributes attributes;
    attributes.font = font;
    return attributes;
}

TEST(LabelTest, IntrinsicSizeIsTheTextsSizeRoundedUp) {
    auto label = ui::Label::make();
    EXPECT_EQ(label->intrinsicContentSize(), (gfx::Size{0, 0})) << "no text";
    label->setFont(bodyFont());
    label->setText("Exposure");
    const gfx::Size measured = gfx::AttributedString("Exposure", inFont(bodyFont())).size();
    ASSERT_GT(measured.width, 0);
    EXPECT_EQ(label->intrinsicContentSize(), (gfx::Size{std::ceil(measured.width), std::ceil(measured.height)}));

    // A bigger font makes a bigger label; attributed text keeps its own font.
    label->setFont(bodyFont().withSize(34));
    // 34 is twice 17, so the text should be about twice as wide; 1.9 leaves a margin for widths
    // that do not scale exactly.
    EXPECT_GT(label->intrinsicContentSize().width, 1.9 * measured.width);
    gfx::AttributedString attributed("Exposure", inFont(bodyFont()));
    label->setAttributedText(attributed);
    // The label's own font is still 34 points here, so getting the 17-point width back shows that
    // the attributed text's font wins.
    EXPECT_EQ(label->intrinsicContentSize().width, std::ceil(measured.width));
    EXPECT_EQ(label->text(), "Exposure");
    // Empty text also drops the attributed text, so the label is back to having no size.
    label->setText("");
    EXPECT_FALSE(label->attributedText());
    EXPECT_EQ(label->intrinsicContentSize(), (gfx::Size{0, 0}));
}

TEST(LabelTest, SeveralLinesWrapAtTheWidthWithinTheLimit) {
    auto label = ui::Label::make();
    label->setFont(bodyFont());
    label->setText("The quick brown fox jumps over the lazy dog and keeps on running far away");
    // The height of 0 in the size offered does not act as a limit: the wrapped text below comes
    // out more than three lines tall. This first call gives the height of a single line to compare
    // with.
    const gfx::Size oneLine = label->sizeThatFits({100, 0});
    // 0 lines means as many as the text needs.
    label->setNumberOfLines(0);
    const gfx::Size wrapped = label->sizeThatFits({100, 0});
    EXPECT_LE(wrapped.width, 100);
    EXPECT_GT(wrapped.height, 3 * oneLine.height);
    label->setNumberOfLines(2);
    const gfx::Size twoLines = label->sizeThatFits({100, 0});
    EXPECT_GT(twoLines.height, 1.5 * oneLine.height);
    EXPECT_LE(twoLines.height, 2 * std::ceil(bodyFont().lineHeight()));
    // A negative count is stored as 0, that is, no limit.
    label->setNumberOfLines(-3);
    EXPECT_EQ(label->numberOfLines(), 0);
}

TEST(LabelTest, TextThatDoesNotFitIsCutAsTheModeSays) {
    const std::string text = "Photographs and memories";
    struct Case {
        ui::LineBreakMode mode;
        const char* pattern;  // where the ellipsis goes: "^", "$", "mid", or "" for none
    };
    const Case cases[] = {
        {ui::LineBreakMode::byTruncatingTail, "$"},
        {ui::LineBreakMode::byTruncatingHead, "^"},
        {ui::LineBreakMode::byTruncatingMiddle, "mid"},
        {ui::LineBreakMode::byClipping, ""},
        {ui::LineBreakMode::byWordWrapping, ""},
    };
    // The ellipsis is one character but three bytes in UTF-8. The comparisons below cut the string
    // by bytes, so they use this string's size and not 1.
    const std::string ellipsis = "\u2026";
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        auto label = ui::Label::make({0, 0, 90, 30});
        label->setFont(bodyFont());
        label->setText(text);
        label->setLineBreakMode(c.mode);
        const gfx::AttributedString shown = label->displayedText();
        const std::string s = shown.string();
        const std::string pattern = c.pattern;
        // Clipping and word wrapping leave the string whole, so there is no ellipsis to look for
        // and the width checks do not apply.
        if (pattern.empty()) {
            EXPECT_EQ(s, text);
            continue;
        }
        // The label is 90 points wide; the extra half point allows for rounding in the measuring.
        EXPECT_LE(shown.size().width, 90.5);
        EXPECT_GT(shown.size().width, 60) << "as much as fits is kept";
        if (pattern == "$") {
            EXPECT_EQ(s.substr(s.size() - ellipsis.size()), ellipsis) << s;
        }
        if (pattern == "^") {
            EXPECT_EQ(s.substr(0, ellipsis.size()), ellipsis) << s;
        }
        if (pattern == "mid") {
            const auto at = s.find(ellipsis);
            // This has to stop the test: npos plus the three bytes would wrap round to 2 and pass
            // the bounds checked below as if an ellipsis had been found.
            ASSERT_NE(at, std::string::npos) << s;
            EXPECT_GT(at, 0u);
            EXPECT_LT(at + ellipsis.size(), s.size());
            // Both ends of the text survive, "Ph" from the first word and "es" from the last, so
            // the cut is in the middle.
            EXPECT_EQ(s.substr(0, 2), "Ph");
            EXPECT_EQ(s.substr(s.size() - 2), "es");
        }
    }

    // Several lines: the last line that fits ends with the ellipsis.
    auto label = ui::Label::make({0, 0, 120, 200});
    label->setFont(bodyFont());
    label->setNumberOfLines(2);
    label->setText("One two three four five six seven eight nine ten eleven twelve");
    const std::string shown = label->displayedText().string();
    EXPECT_EQ(shown.substr(shown.size() - ellipsis.size()), ellipsis) << shown;
    // The label is 200 points tall, so it is the limit of two lines, not the height, that keeps
    // the text short.
    EXPECT_LE(label->textRect().height(), 2 * bodyFont().lineHeight() + 0.5);
}

TEST(LabelTest, FontShrinksToFitNoFurtherThanTheMinimumScale) {
    auto label = ui::Label::make({0, 0, 100, 30});
    label->setFont(bodyFont());
    label->setText("Wide angle camera");  // wider than 100 points at 17
    const double natural = label->intrinsicContentSize().width;
    ASSERT_GT(natural, 100);

    // Reads the size from the first run of the text as shown, not from the label's font, because
    // the shrinking must change only what is displayed. It needs text that is not empty and a run
    // that has a font.
    auto shownSize = [&] { return label->displayedText().runs().front().attributes.font->pointSize(); };
    EXPECT_DOUBLE_EQ(shownSize(), 17) << "not asked to shrink";
    label->setAdjustsFontSizeToFitWidth(true);
    EXPECT_DOUBLE_EQ(shownSize(), 17) << "a minimum scale of 0 keeps the size";
    label->setMinimumScaleFactor(0.5);
    EXPECT_LT(shownSize(), 17);
    // The smallest size allowed is 17 * 0.5 = 8.5 points. The text fits before that is reached, so
    // it must come out whole.
    EXPECT_GE(shownSize(), 8.5);
    EXPECT_LE(label->displayedText().size().width, 100.5);
    EXPECT_EQ(label->displayedText().string(), "Wide angle camera") << "shrunk, not truncated";
    EXPECT_EQ(label->intrinsicContentSize().width, natural) << "the natural size does not shrink";

    label->setMinimumScaleFactor(0.9);
    // At 0.9 the font may go no lower than 15.3 points, where the text is still too wide. The size
    // stops there and truncation does the rest.
    EXPECT_DOUBLE_EQ(shownSize(), 17 * 0.9);
    const std::string s = label->displayedText().string();
    EXPECT_EQ(s.substr(s.size() - 3), "\u2026") << "truncated at the smallest size";
}

TEST(LabelTest, AlignmentAndVerticalCentring) {
    auto label = ui::Label::make({0, 0, 200, 60});
    label->setFont(bodyFont());
    label->setText("ISO");
    // The width is measured instead of written as a number, so the expected positions hold for
    // whichever font is in use: centred text starts at half the space left over, right-aligned
    // text at all of it.
    const double w = label->displayedText().size().width;
    struct Case {
        ui::TextAlignment alignment;
        double x;
    };
    const Case cases[] = {
        {ui::TextAlignment::left, 0},
        {ui::TextAlignment::natural, 0},
        {ui::TextAlignment::center, (200 - w) / 2},
        {ui::TextAlignment::right, 200 - w},
    };
    for (const Case& c : cases) {
        label->setTextAlignment(c.alignment);
        EXPECT_DOUBLE_EQ(label->textRect().minX(), c.x);
        // Text stays vertically centred whatever its alignment: half of the 60-point height is 30.
        EXPECT_NEAR(label->textRect().midY(), 30, 0.01);
    }
    EXPECT_EQ(ui::textAlignmentFromRaw(1), ui::TextAlignment::center);
    // A raw number that matches no alignment, or no line break mode below, gives an empty result.
    EXPECT_FALSE(ui::textAlignmentFromRaw(5));
    EXPECT_EQ(ui::lineBreakModeFromRaw(4), ui::LineBreakMode::byTruncatingTail);
    EXPECT_FALSE(ui::lineBreakModeFromRaw(6));
}

// ---- Image views ----------------------------------------------------------------------------

TEST(ImageViewTest, ContentModesPlaceTheImage) {
    auto view = ui::ImageView::make(ui::Image::withBitmap(gfx::Bitmap(40, 20)));
    EXPECT_EQ(view->intrinsicContentSize(), (gfx::Size{40, 20}));
    view->setFrame({0, 0, 100, 100});
    struct Case {
        ui::ContentMode mode;
        gfx::Rect rect;
    };
    // The image is 40 by 20 in a view of 100 by 100. Fit takes the smaller scale, 100 / 40 = 2.5,
    // giving 100 by 50 placed at y 25. Fill takes the larger, 100 / 20 = 5, giving 200 by 100,
    // which starts at x -50 and overflows equally on both sides. The other modes keep the size and
    // only place it: bottomRight starts at 100 - 40 = 60 and 100 - 20 = 80.
    const Case cases[] = {
        {ui::ContentMode::scaleToFill, {0, 0, 100, 100}},
        {ui::ContentMode::scaleAspectFit, {0, 25, 100, 50}},
        {ui::ContentMode::scaleAspectFill, {-50, 0, 200, 100}},
        {ui::ContentMode::center, {30, 40, 40, 20}},
        {ui::ContentMode::topLeft, {0, 0, 40, 20}},
        {ui::ContentMode::bottomRight, {60, 80, 40, 20}},
        {ui::ContentMode::right, {60, 40, 40, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        view->setContentMode(c.mode);
        EXPECT_EQ(view->imageRect(), c.rect);
    }
    view->setImage(nullptr);
    // Without an image the view reports that it has no natural size, which is not the same as a
    // size of 0.
    EXPECT_EQ(view->intrinsicContentSize(), (gfx::Size{ui::View::noIntrinsicMetric, ui::View::noIntrinsicMetric}));
}

TEST(ImageViewTest, TemplateImagesFollowTheTintAndHighlightSwapsTheImage) {
    gfx::Bitmap square(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) square.setPixel(x, y, {255, 255, 255, 255});
    // A template gives only its shape: the pixels are white here, yet the layer must show the
    // tint. Opaque pixels make the expected colours exact.
    auto image = ui::Image::withBitmap(square)->withRenderingMode(ui::ImageRenderingMode::alwaysTemplate);
    auto highlighted = ui::Image::withBitmap(gfx::Bitmap(8, 8));
    auto view = ui::ImageView::make(image, highlighted);
    view->setTintColor(gfx::Color{0, 0, 1, 1});
    auto contents = view->layer()->contents();
    ASSERT_TRUE(contents);
    EXPECT_EQ(contents->pixel(1, 1), (gfx::RGBA8{0, 0, 255, 255}));
    // The image is not set again, so the change of tint alone has to renew the layer's contents.
    view->setTintColor(gfx::Color{1, 0, 0, 1});
    EXPECT_EQ(view->layer()->contents()->pixel(1, 1), (gfx::RGBA8{255, 0, 0, 255}));

    view->setHighlighted(true);
    // The highlighted image replaces the other one for the natural size and the layer's contents
    // too: 8 by 8 instead of 4 by 4.
    EXPECT_EQ(view->displayedImage(), highlighted);
    EXPECT_EQ(view->intrinsicContentSize(), (gfx::Size{8, 8}));
    EXPECT_EQ(view->layer()->contents()->pixelWidth(), 8);
}

// ---- Blur ---------------------------------------------------------------------------------------

TEST(VisualEffectViewTest, BlurSpreadsLightEvenlyAndKeepsIt) {
    // The dot sits in the middle with 20 pixels on each side. Three sigma is 9 pixels, so hardly
    // any light reaches the edge and the total can be compared with the 255 put in.
    gfx::Bitmap dot(41, 41);
    dot.setPixel(20, 20, {255, 255, 255, 255});
    ui::VisualEffectView::blur(dot, 3);
    double total = 0;
    for (int y = 0; y < 41; ++y)
        for (int x = 0; x < 41; ++x) total += dot.pixel(x, y).a;
    // Rounding in three passes loses little of the light.
    EXPECT_NEAR(total, 255, 40);
    EXPECT_EQ(dot.pixel(15, 20).a, dot.pixel(25, 20).a) << "symmetric";
    EXPECT_EQ(dot.pixel(20, 15).a, dot.pixel(20, 25).a);
    EXPECT_GT(dot.pixel(20, 20).a, dot.pixel(23, 20).a) << "brightest at the centre";
    EXPECT_GT(dot.pixel(23, 20).a, 0);
    EXPECT_EQ(dot.pixel(0, 0).a, 0) << "beyond three sigma little is left";
}

TEST(VisualEffectViewTest, ShowsABlurredTintedCopyOfWhatLiesBehind) {
    auto window = ui::Window::make(gfx::Rect{0, 0, 200, 200});
    window->setBackgroundColor(gfx::Color::white());
    // Stripes of red and blue 8 points wide behind the right half.
    for (int i = 0; i < 25; ++i) {
        auto stripe = ui::View::make({i * 8.0, 0, 8, 200});
        stripe->setBackgroundColor(i % 2 ? gfx::Color{0, 0, 1, 1} : gfx::Color{1, 0, 0, 1});
        window->addSubview(stripe);
    }
    auto blur = ui::VisualEffectView::make(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::light),
                                           {100, 0, 100, 200});
    window->addSubview(blur);
    // Its frame is relative to the content view, which starts at x 100, so in the window it covers
    // x 120 to 140 and y 20 to 40. The point (130, 30) checked below is its middle.
    auto content = ui::View::make({20, 20, 20, 20});
    content->setBackgroundColor(gfx::Color{0, 1, 0, 1});
    blur->contentView()->addSubview(content);
    // In front of the blur: not part of what it blurs.
    auto front = ui::View::make({150, 150, 20, 20});
    front->setBackgroundColor(gfx::Color::black());
    window->addSubview(front);

    const gfx::Bitmap shot = window->snapshot(2);
    ASSERT_TRUE(shot.writePNG(outputFolder() / "blur-light.png"));
    // Outside: crisp stripes.
    EXPECT_EQ(shot.pixelAtPoint({4, 100}), (gfx::RGBA8{255, 0, 0, 255}));
    EXPECT_EQ(shot.pixelAtPoint({12, 100}), (gfx::RGBA8{0, 0, 255, 255}));
    // Inside: red and blue mixed, under a white wash, and about the same across stripes.
    const gfx::RGBA8 a = shot.pixelAtPoint({124, 100});
    // x 124 lies over a blue stripe (120 to 128) and x 132 over a red one (128 to 136). Without
    // the blur the two would be opposite colours, so being within 12 of each other shows the
    // mixing.
    const gfx::RGBA8 b = shot.pixelAtPoint({132, 100});
    EXPECT_NEAR(a.r, b.r, 12);
    EXPECT_NEAR(a.b, b.b, 12);
    EXPECT_GT(a.r, 150);
    EXPECT_GT(a.b, 150);
    EXPECT_GT(a.g, 120) << "the light tint";
    // The content view lies above the effect; the view in front stays crisp.
    EXPECT_EQ(shot.pixelAtPoint({130, 30}), (gfx::RGBA8{0, 255, 0, 255}));
    EXPECT_EQ(shot.pixelAtPoint({160, 160}), (gfx::RGBA8{0, 0, 0, 255}));

    blur->setEffect(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::dark));
    const gfx::Bitmap darkShot = window->snapshot(2);
    ASSERT_TRUE(darkShot.writePNG(outputFolder() / "blur-dark.png"));
    const gfx::RGBA8 d = darkShot.pixelAtPoint({124, 100});
    EXPECT_LT(d.r + d.g + d.b, 250) << "the dark tint";

    blur->setEffect(nullptr);
    // x 116 lies in the red stripe from 112 to 120, and the exact red shows that neither blur nor
    // tint is left.
    EXPECT_EQ(window->snapshot(1).pixelAtPoint({116, 100}), (gfx::RGBA8{255, 0, 0, 255})) << "no effect: see-through";
    EXPECT_EQ(ui::BlurEffect::styleFromRaw(2), ui::BlurEffect::Style::dark);
    EXPECT_EQ(ui::BlurEffect::styleFromRaw(1), ui::BlurEffect::Style::light);
}

// A picture set on the blur's own layer lies behind the effect: it shows through it blurred, as
// what lies behind the view does; with transparency reduced, nothing of it shows.
TEST(VisualEffectViewTest, APictureOnItsOwnLayerShowsThroughTheBlur) {
    // The setting belongs to the one main screen, which later tests share. A destructor puts it
    // back even when a failed ASSERT leaves the test early.
    struct Restore {
        ~Restore() { ui::Screen::main()->setReduceTransparencyEnabled(false); }
    } restore;
    auto window = ui::Window::make(gfx::Rect{0, 0, 200, 200});
    window->setBackgroundColor(gfx::Color::black());
    auto blur = ui::VisualEffectView::make(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::dark),
                                           {0, 100, 200, 100});
    window->addSubview(blur);
    // Taken before the picture is set: the dark effect over black alone, which the later pixel is
    // compared with.
    const gfx::RGBA8 bare = window->snapshot(2).pixelAtPoint({100, 150});
    gfx::Bitmap red(40, 20);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) red.setPixel(x, y, {255, 0, 0, 255});
    blur->layer()->setContents(red);
    const gfx::Bitmap shot = window->snapshot(2);
    ASSERT_TRUE(shot.writePNG(outputFolder() / "blur-own-picture.png"));
    const gfx::RGBA8 lit = shot.pixelAtPoint({100, 150});
    EXPECT_GT(lit.r, bare.r + 40) << "the picture's red, blurred and darkened";
    // The picture has no green or blue, so these two channels must stay as they were without it.
    EXPECT_NEAR(lit.g, bare.g, 4);
    EXPECT_NEAR(lit.b, bare.b, 4);
    // Blurred: no sharp edge where two pictures meet.
    EXPECT_NEAR(shot.pixelAtPoint({98, 150}).r, shot.pixelAtPoint({102, 150}).r, 6);

    ui::Screen::main()->setReduceTransparencyEnabled(true);
    // Both points lie inside the blur, which starts at y 100. With the picture and the backdrop
    // hidden there is nothing left to tell them apart.
    EXPECT_EQ(window->snapshot(2).pixelAtPoint({100, 150}), window->snapshot(2).pixelAtPoint({20, 120}))
        << "the opaque tint alone";
}

// Reduce Transparency: a blur shows its tint made opaque, the same everywhere, and nothing of
// what lies behind; its content stays above. Turning it on or off is posted, and a window that
// keeps its picture draws the blur again; off, the blur is back.
TEST(VisualEffectViewTest, WithTransparencyReducedABlurIsItsTintMadeOpaque) {
    struct Restore {
        ~Restore() { ui::Screen::main()->setReduceTransparencyEnabled(false); }
    } restore;
    auto window = ui::Window::make(gfx::Rect{0, 0, 200, 200});
    window->makeKeyAndVisible();
    for (int i = 0; i < 25; ++i) {
        auto stripe = ui::View::make({i * 8.0, 0, 8, 200});
        stripe->setBackgroundColor(i % 2 ? gfx::Color{0, 0, 1, 1} : gfx::Color{1, 0, 0, 1});
        window->addSubview(stripe);
    }
    auto blur = ui::VisualEffectView::make(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::dark),
                                           {100, 0, 100, 200});
    window->addSubview(blur);
    auto content = ui::View::make({20, 20, 20, 20});
    content->setBackgroundColor(gfx::Color{0, 1, 0, 1});
    blur->contentView()->addSubview(content);

    int posted = 0;
    const auto centre = foundation::NotificationCenter::defaultCenter();
    const auto token = centre->addObserver(ui::Screen::reduceTransparencyStatusDidChangeNotification,
                                           [&](const foundation::Notification&) { ++posted; });
    layers::DamageTracker kept;
    window->layoutIfNeededForDisplay();
    // The first call takes in the window as it stands, and the second, with nothing changed, must
    // find no damage. Only then can the damage found later be put down to the setting.
    kept.collect(*window->layer(), 1);
    ASSERT_TRUE(kept.collect(*window->layer(), 1).empty()) << "a still window";

    ui::Screen::main()->setReduceTransparencyEnabled(true);
    // The second call changes nothing, so only one notification may be posted.
    ui::Screen::main()->setReduceTransparencyEnabled(true);
    EXPECT_EQ(posted, 1);
    window->layoutIfNeededForDisplay();
    bool blurDrawn = false;
    // The damage can come as several areas; one that contains this point, in the middle of the
    // blur, is enough.
    for (const auto& area : kept.collect(*window->layer(), 1)) blurDrawn = blurDrawn || area.contains({150, 100});
    EXPECT_TRUE(blurDrawn);
    const gfx::Bitmap shot = window->snapshot(2);
    ASSERT_TRUE(shot.writePNG(outputFolder() / "blur-reduced-transparency.png"));
    // The dark style's tint, grey 0.11 (28), opaque over red and blue alike.
    for (const gfx::Point at : {gfx::Point{104, 100}, gfx::Point{112, 100}, gfx::Point{190, 190}})
        EXPECT_EQ(shot.pixelAtPoint(at), (gfx::RGBA8{28, 28, 28, 255})) << at.x << ", " << at.y;
    EXPECT_EQ(shot.pixelAtPoint({130, 30}), (gfx::RGBA8{0, 255, 0, 255})) << "the content above";
    EXPECT_EQ(shot.pixelAtPoint({4, 100}), (gfx::RGBA8{255, 0, 0, 255})) << "outside";

    ui::Screen::main()->setReduceTransparencyEnabled(false);
    EXPECT_EQ(posted, 2);
    const gfx::Bitmap back = window->snapshot(2);
    // The point is over a blue stripe, and the opaque tint alone gave 28 here. More red than 40
    // can only have been spread from the red stripes beside it.
    EXPECT_GT(back.pixelAtPoint({104, 100}).r, 40) << "red shows through the blur again";
    centre->removeObserver(token);
}

TEST(LabelTest, DrawsItsText) {
    auto window = ui::Window::make(gfx::Rect{0, 0, 240, 160});
    window->setBackgroundColor(gfx::Color::white());
    auto title = ui::Label::make({10, 10, 220, 30});
    title->setFont(gfx::Font::named("SofiaSans-Regular_Bold", 22).value_or(gfx::Font::systemFont(22)));
    title->setText("Orvela controls");
    title->setTextAlignment(ui::TextAlignment::center);
    auto body = ui::Label::make({10, 50, 220, 100});
    body->setFont(bodyFont());
    body->setNumberOfLines(3);
    body->setTextColor(gfx::Color{0.1, 0.3, 0.8, 1});
    body->setText("A label wraps its text onto the lines it may take and truncates what is left over.");
    window->addSubview(title);
    window->addSubview(body);
    const gfx::Bitmap shot = window->snapshot(2);
    ASSERT_TRUE(shot.writePNG(outputFolder() / "labels.png"));
    // Ink in the middle of the title line, none in the margins.
    int ink = 0;
    // The snapshot has two pixels to a point, so row 50 is point 25, the middle of the title's
    // frame from 10 to 40, and columns 20 to 460 span its width from 10 to 230.
    for (int x = 20; x < 460; ++x) {
        // The background is white, so a red value below half means the pixel is covered mostly by
        // a letter.
        if (shot.pixel(x, 50).r < 128) ++ink;
    }
    EXPECT_GT(ink, 10);
    EXPECT_EQ(shot.pixel(4, 4), (gfx::RGBA8{255, 255, 255, 255}));
}

}  // namespace
}  // namespace controls_tests
