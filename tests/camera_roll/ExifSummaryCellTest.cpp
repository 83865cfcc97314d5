// The summary card as laid out and styled: where its parts sit on a 375-point card, which lines
// show lower case as small capitals, the resolution and file-size lines taking the body style
// once the text size changes, a reused card empty until configured, and a video's units in the
// bold 11-point font.
#include "camera_roll/ExifSummaryCell.h"
#include "camera_roll/ExifCardStyle.h"
#include "common/Font+Features.h"
#include "platform/dispatch/Clock.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/StackView.h"
#include "platform/foundation/Locale.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Window.h"

#include <gtest/gtest.h>

namespace exif_summary_cell_tests {

using foundation::ValueDictionary;

namespace {

// Each test builds its own card through this. The window and cell are made by the member
// initialisers, then the constructor sizes the cell, adds it to the window and lays it out at
// once, so frames can be read straight away. What the card picks up while being made, such as the
// locale or the light style, has to be set before a Shown is declared.
struct Shown {
    std::shared_ptr<ui::Window> window = ui::Window::make({0, 0, 390, 844});
    std::shared_ptr<ExifSummaryCell> cell = ExifSummaryCell::make();
    Shown() {
        cell->setFrame({0, 0, 375, 206});
        window->addSubview(cell);
        cell->layoutIfNeeded();
    }
};

// The values are chosen to give known texts: the ISO list becomes "iso 64" and FNumber 1.8 becomes
// "f/1.8", or "f/1,8" with a German formatter. Flash 16 means the flash did not fire, yet its
// badge still has an icon.
ValueDictionary aPhoto() {
    return {{"ProfileName", "Display P3"},
            {"{TIFF}", ValueDictionary{{"Model", "Orvela One"}}},
            {"{Exif}", ValueDictionary{{"LensModel", "back camera 4.25mm f/1.8"}, {"FocalLength", 4.25}, {"FNumber", 1.8},
                                       {"ISOSpeedRatings", foundation::ValueArray{64}}, {"ExposureTime", 0.004},
                                       {"WhiteBalance", 0}, {"Flash", 16}, {"PixelXDimension", 4032}, {"PixelYDimension", 3024}}}};
}

// Builds the expected font from a 16-point base, with the small capitals added before scaling. It
// reads the main screen's traits at the moment of the call, so after a text size change it must be
// called again; a font kept from before would be the old size.
gfx::Font scaled(const char* name, ui::TextStyle style, bool smallCaps) {
    const gfx::Font font = exif_card::namedFont(name, 16);
    return ui::FontMetrics(style).scaledFont(smallCaps ? app::withSmallCaps(font) : font, ui::Screen::main()->traitCollection());
}

class ExifSummaryCellTest : public ::testing::Test {
protected:
    // The tests change the text size and interface style on the one main screen they share.
    // Without this reset a later test would start with the settings of the one before.
    void TearDown() override { ui::Screen::reset(); }
};

}  // namespace

TEST_F(ExifSummaryCellTest, WhereItsPartsSitAndWhichShowSmallCapitals) {
    Shown shown;
    const auto& c = *shown.cell;
    // The sides keep 24 points free: 24 + 327 = 351, and 375 - 351 = 24. The lens line starts at
    // 43, which is 4 points below the device line's end at 19 + 20 = 39.
    EXPECT_EQ(c.deviceLabel()->frame(), (gfx::Rect{24, 19, 327, 20}));
    EXPECT_EQ(c.lensLabel()->frame(), (gfx::Rect{24, 43, 327, 20}));
    // A centre at 301 with a width of 100 spans 251 to 351, so this line ends at the same right
    // edge as the ones above. Its height of 20 round 173 spans 163 to 183, the same row as the
    // resolution, which ends at 24 + 223 = 247 and leaves a gap of 4.
    EXPECT_EQ(c.fileSizeLabel()->center(), (gfx::Point{301, 173}));
    EXPECT_EQ(c.fileSizeLabel()->bounds().size, (gfx::Size{100, 20}));
    EXPECT_EQ(c.resolutionLabel()->frame(), (gfx::Rect{24, 163, 223, 20}));
    EXPECT_EQ(c.whiteBalanceBadge()->position(), (gfx::Point{68, 132}));
    // 187.5 is half of the card's 375 points, so this value moves if the test card gets another
    // width.
    EXPECT_EQ(c.flashFiredBadge()->position(), (gfx::Point{187.5, 132}));
    EXPECT_EQ(c.colorSpaceLabelBadge()->position(), (gfx::Point{292, 132}));
    EXPECT_EQ(c.colorSpaceLabelBadge()->bounds().size, (gfx::Size{110, 18}));

    const char* regular = "SofiaSansSemiCondensed-Regular_Medium";
    const char* medium = "SofiaSansSemiCondensed-Regular_SemiBold";
    // The last argument is true just for the lines whose photo texts have lower-case words to show
    // as capitals, such as "iso", "sec", "mp" and "kb". The focal length and aperture stay plain,
    // so "mm" and "f/" keep their lower case.
    EXPECT_EQ(c.deviceLabel()->font(), scaled(regular, ui::TextStyle::footnote, false));
    EXPECT_EQ(c.focalLegthLabel()->font(), scaled(medium, ui::TextStyle::body, false));
    EXPECT_EQ(c.apertureLabel()->font(), scaled(medium, ui::TextStyle::body, false));
    EXPECT_EQ(c.isoLabel()->font(), scaled(medium, ui::TextStyle::body, true));
    EXPECT_EQ(c.durationLabel()->font(), scaled(medium, ui::TextStyle::body, true));
    EXPECT_EQ(c.resolutionLabel()->font(), scaled(regular, ui::TextStyle::footnote, true));
    EXPECT_EQ(c.fileSizeLabel()->font(), scaled(regular, ui::TextStyle::footnote, true));
    EXPECT_EQ(c.fileSizeLabel()->textAlignment(), ui::TextAlignment::right);
    EXPECT_EQ(c.isoLabel()->textAlignment(), ui::TextAlignment::center);
}

// Every line follows the text size; the resolution and file size change to the body style once
// it changes while the card is shown.
TEST_F(ExifSummaryCellTest, ATextSizeChangeSetsTheBottomLinesInTheBodyStyle) {
    Shown shown;
    const char* regular = "SofiaSansSemiCondensed-Regular_Medium";
    const char* medium = "SofiaSansSemiCondensed-Regular_SemiBold";
    // The size changes after the card is in the window, and updateTraits then brings the change to
    // the views. Set before Shown, it would not count as a change while the card is shown.
    ui::Screen::main()->setPreferredContentSizeCategory(ui::ContentSizeCategory::extraLarge);
    shown.window->updateTraits();
    // Guards the checks below: if footnote and body scaled to equal fonts, they would pass without
    // the style having changed.
    ASSERT_NE(scaled(regular, ui::TextStyle::footnote, true), scaled(regular, ui::TextStyle::body, true));
    const auto& c = *shown.cell;
    EXPECT_EQ(c.resolutionLabel()->font(), scaled(regular, ui::TextStyle::body, true));
    EXPECT_EQ(c.fileSizeLabel()->font(), scaled(regular, ui::TextStyle::body, true));
    EXPECT_EQ(c.isoLabel()->font(), scaled(medium, ui::TextStyle::body, true));
    EXPECT_EQ(c.deviceLabel()->font(), scaled(regular, ui::TextStyle::footnote, false));
    EXPECT_EQ(c.lensLabel()->font(), scaled(regular, ui::TextStyle::footnote, false));
    EXPECT_EQ(c.focalLegthLabel()->font(), scaled(medium, ui::TextStyle::body, false));
    // A second change shows that the body style stays and that the other lines still scale from
    // their own style.
    ui::Screen::main()->setPreferredContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
    shown.window->updateTraits();
    EXPECT_EQ(c.deviceLabel()->font(), scaled(regular, ui::TextStyle::footnote, false));
    EXPECT_EQ(c.resolutionLabel()->font(), scaled(regular, ui::TextStyle::body, true));
}

// The bottom hairline is the label colour at 40 % in the light style and 20 % in the dark; the
// shot box keeps its 10 % fill and 20 % divider; a style change redraws the badges.
TEST_F(ExifSummaryCellTest, ColoursByAppearanceAndBadgesRedrawnOnAChange) {
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::light);
    Shown shown;
    const auto content = shown.cell->contentView()->layer();
    // Stops the test here if there are too few layers, since the next line indexes the first
    // three.
    ASSERT_GE(content->sublayers().size(), 3u);
    // Added first to the content view's layer: the hairline, the shot box, the box's divider.
    const auto divider = content->sublayers()[0], box = content->sublayers()[1], boxDivider = content->sublayers()[2];
    EXPECT_EQ(divider->backgroundColor(), gfx::Color::label().resolved(gfx::InterfaceStyle::light).withAlphaComponent(0.4));
    EXPECT_EQ(box->backgroundColor(), gfx::Color::label().resolved(gfx::InterfaceStyle::light).withAlphaComponent(0.1));
    EXPECT_EQ(boxDivider->backgroundColor(), gfx::Color::label().resolved(gfx::InterfaceStyle::light).withAlphaComponent(0.2));

    const auto photo = aPhoto();
    shown.cell->configure(&photo, 1'500'000, false, true);
    // Drawing the badges now clears their need to display after configure, so the check at the end
    // can be met just by the style change.
    for (const auto& badge : {shown.cell->whiteBalanceBadge(), shown.cell->flashFiredBadge(), shown.cell->colorSpaceLabelBadge()})
        badge->displayIfNeeded();
    ui::Screen::main()->setUserInterfaceStyle(ui::UserInterfaceStyle::dark);
    shown.window->updateTraits();
    EXPECT_EQ(divider->backgroundColor(), gfx::Color::label().resolved(gfx::InterfaceStyle::dark).withAlphaComponent(0.2));
    EXPECT_EQ(box->backgroundColor(), gfx::Color::label().resolved(gfx::InterfaceStyle::dark).withAlphaComponent(0.1));
    for (const auto& badge : {shown.cell->whiteBalanceBadge(), shown.cell->flashFiredBadge(), shown.cell->colorSpaceLabelBadge()})
        EXPECT_TRUE(badge->needsDisplay());
}

TEST_F(ExifSummaryCellTest, AReusedCardIsEmptyUntilConfiguredAndAVideosUnitsAreBold) {
    Shown shown;
    const auto photo = aPhoto();
    // The card is filled first, and two values are checked, so the empty texts after
    // prepareForReuse are known to come from clearing and not from a card that never had any.
    shown.cell->configure(&photo, 1'500'000, false, true);
    EXPECT_EQ(shown.cell->isoLabel()->text(), "iso\u00A064");
    EXPECT_EQ(shown.cell->flashFiredBadge()->iconNumber(), 6);
    shown.cell->prepareForReuse();
    for (const auto& label : {shown.cell->deviceLabel(), shown.cell->lensLabel(), shown.cell->focalLegthLabel(),
                              shown.cell->apertureLabel(), shown.cell->isoLabel(), shown.cell->durationLabel(),
                              shown.cell->resolutionLabel(), shown.cell->fileSizeLabel()})
        EXPECT_EQ(label->text(), "");
    for (const auto& badge : {shown.cell->whiteBalanceBadge(), shown.cell->flashFiredBadge(), shown.cell->colorSpaceLabelBadge()})
        EXPECT_EQ(badge->iconNumber(), 0);

    const ValueDictionary video{{"FrameRate", 29.97}};
    // The last argument is now false, which makes it a video: the ISO label takes the frame rate,
    // with 29.97 rounded to "30.0".
    shown.cell->configure(&video, 2048, false, false);
    const auto& fps = shown.cell->isoLabel()->attributedText();
    ASSERT_TRUE(fps);
    EXPECT_EQ(fps->string(), "30.0 FPS");
    const gfx::Font bold = gfx::Font::monospacedDigitSystemFont(11, gfx::FontWeight::bold);
    // In "30.0 FPS" the digits and stop take 0 to 3, the space 4, and the bold part starts at 5.
    // The space before the unit is not bold here.
    EXPECT_EQ(fps->attributesAt(5).font, bold);
    EXPECT_EQ(fps->attributesAt(4).font, shown.cell->isoLabel()->font()) << "the number keeps the label's font";
    const auto& size = shown.cell->fileSizeLabel()->attributedText();
    ASSERT_TRUE(size);
    EXPECT_EQ(size->string(), "2\u00A0KB");
    // In the file size the bold part starts one place earlier than the letters, at the no-break
    // space: 0 is "2", 1 is the space, 2 and 3 are "KB". The 2048 bytes are divided by 1024.
    EXPECT_EQ(size->attributesAt(1).font, bold);
    EXPECT_EQ(size->attributesAt(0).font, shown.cell->fileSizeLabel()->font());
}

// How the card is put together: no margins from the safe area; the hairline, the shot box and its
// divider drawn at the screen's scale under the views; the strip's four labels side by side in
// the stack; the views and badges added in their order; numbers in the current locale.
TEST_F(ExifSummaryCellTest, HowTheCardIsPutTogether) {
    foundation::Locale::setCurrent(foundation::Locale("de_DE"));
    Shown shown;
    // The locale is put back before configure runs, so a comma in the aperture text can come just
    // from a formatter made with the card. It also comes before the first ASSERT, which could
    // leave the test early, and TearDown resets the screen but not the locale.
    foundation::Locale::setCurrent(std::nullopt);
    const auto& c = *shown.cell;
    EXPECT_FALSE(c.insetsLayoutMarginsFromSafeArea());
    const auto content = shown.cell->contentView();
    // The stack is reached through a label's parent. The cast gives null if that parent is another
    // kind of view, and the ASSERT then ends the test before the stack is used.
    const auto stack = std::dynamic_pointer_cast<ui::StackView>(c.focalLegthLabel()->superview());
    ASSERT_TRUE(stack);
    EXPECT_EQ(stack->arrangedSubviews(), (std::vector<std::shared_ptr<ui::View>>{c.focalLegthLabel(), c.apertureLabel(), c.isoLabel(), c.durationLabel()}));
    EXPECT_EQ(stack->axis(), ui::LayoutConstraintAxis::horizontal);
    EXPECT_EQ(stack->alignment(), ui::StackView::Alignment::center);
    EXPECT_EQ(stack->distribution(), ui::StackView::Distribution::equalSpacing);
    EXPECT_EQ(stack->spacing(), 4);
    // The badges are missing from this list because they are bare layers; they appear in the layer
    // order below.
    EXPECT_EQ(content->subviews(), (std::vector<std::shared_ptr<ui::View>>{stack, c.deviceLabel(), c.lensLabel(), c.resolutionLabel(), c.fileSizeLabel()}));
    const auto& layers = content->layer()->sublayers();
    // 11 is the 3 drawn layers, the 5 layers of the views and the 3 badges. The exact count also
    // keeps the indexing and the begin() + 3 below within range.
    ASSERT_EQ(layers.size(), 11u);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_EQ(layers[i]->contentsScale(), ui::Screen::main()->scale()) << i;
    EXPECT_EQ(layers[1]->cornerRadius(), 8);
    EXPECT_EQ(layers[1]->borderWidth(), 1);
    const std::vector<std::shared_ptr<layers::Layer>> rest(layers.begin() + 3, layers.end());
    // The order of adding decides this list: the badges go in after the lens line and before the
    // resolution, so moving an add call in the cell breaks the check.
    EXPECT_EQ(rest, (std::vector<std::shared_ptr<layers::Layer>>{stack->layer(), c.deviceLabel()->layer(), c.lensLabel()->layer(),
                                                                 c.whiteBalanceBadge(), c.flashFiredBadge(), c.colorSpaceLabelBadge(),
                                                                 c.resolutionLabel()->layer(), c.fileSizeLabel()->layer()}));
    // The formatter took the locale current when the card was made.
    const auto photo = aPhoto();
    shown.cell->configure(&photo, 1'500'000, false, true);
    EXPECT_EQ(c.apertureLabel()->text(), "f/1,8");
}

}  // namespace exif_summary_cell_tests
