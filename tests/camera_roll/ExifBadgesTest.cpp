// The metadata viewer's small classes: the icon types by raw value, the badge layer's copy, the
// button's closure.
#include "camera_roll/CameraRollIconView.h"
#include "camera_roll/BasicInfoCell.h"
#include "camera_roll/ExifSummaryCell.h"
#include "platform/layers/Layer.h"
#include "camera_roll/ExifAssetLayer.h"
#include "camera_roll/ExifButton.h"
#include "camera_roll/ExifCardStyle.h"
#include "camera_roll/PeekingEXIFSummary.h"
#include "common/Font+Features.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "artwork/MetadataBadges.h"
#include "artwork/MetadataGlyphs.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/RecordingContext.h"

#include <functional>
#include <tuple>
#include <vector>

#include <gtest/gtest.h>

TEST(CameraRollIconView, IconTypesByRawValue) {
    using T = CameraRollIconView::IconType;
    // The raw values sit at the edges of the valid ones: 6 is accepted and 7 is not, and 40 stands
    // alone between the rejected 39 and 41. A negative number gives no type either.
    const std::pair<int, std::optional<T>> cases[] = {
        {0, T::none}, {1, T::apertureIcon}, {6, T::FlashIcon}, {7, std::nullopt},
        {39, std::nullopt}, {40, T::videoPlayButton}, {41, std::nullopt}, {-1, std::nullopt},
    };
    for (const auto& [raw, type] : cases) EXPECT_EQ(CameraRollIconView::iconTypeFromRaw(raw), type) << raw;
    EXPECT_EQ(CameraRollIconView().iconType(), T::none);
    // Made with a frame it starts empty too, and a new type waits for its owner to ask for a redraw.
    CameraRollIconView framed(gfx::Rect{0, 0, 24, 24});
    EXPECT_EQ(framed.iconType(), T::none);
    // Displaying first clears any redraw still pending from the view's creation. Only from that
    // known state does the check after setIconType show that the setter itself asks for nothing.
    framed.layer()->displayIfNeeded();
    ASSERT_FALSE(framed.layer()->needsDisplay());
    framed.setIconType(T::isoIcon);
    EXPECT_FALSE(framed.layer()->needsDisplay());
}

// Each type draws its glyph into the rectangle asked for, with the line widths of its kind: 1.5
// for the attribute glyphs, 1 for the flash, 1.5 and 1 for the duration's two strokes.
TEST(CameraRollIconView, EachTypeDrawsItsGlyphWithItsLineWidths) {
    using T = CameraRollIconView::IconType;
    // The rectangle starts away from the origin and is smaller than the view's 40 by 40, so a view
    // that drew into its own bounds instead of the rectangle passed in would give other outlines.
    const gfx::Rect rect{2, 3, 30, 30};
    // Runs a drawing with a recording context as the current one and reduces it to its strokes and
    // fills, each as a line width and the bounds of its path on the device. A fill is given width
    // 0. Two results are equal when the same paints come in the same order with the same widths
    // and extents; colours and the exact shape of a path are not compared.
    const auto strokes = [&](const std::function<void()>& draw) {
        const auto recording = std::make_shared<gfx::RecordingContext>();
        {
            gfx::ContextScope scope(recording);
            draw();
        }
        std::vector<std::pair<double, gfx::Rect>> widths;
        for (const auto& op : recording->operations())
            if (op.op == gfx::RecordingContext::Op::stroke || op.op == gfx::RecordingContext::Op::fill)
                widths.emplace_back(op.op == gfx::RecordingContext::Op::stroke ? op.lineWidth : 0, op.devicePath.bounds());
        return widths;
    };
    // The expected result for each type is a direct call of its drawing routine with the widths
    // the view should pass. The duration glyph takes two of them.
    const std::pair<T, std::function<void()>> cases[] = {
        {T::apertureIcon, [&] { drawApertureIcon(rect, 1.5); }},
        {T::durationIcon, [&] { drawDurationIcon(rect, 1.5, 1); }},
        {T::isoIcon, [&] { drawIsoIcon(rect, 1.5); }},
        {T::focalLengthIcon, [&] { drawFocalLengthIcon(rect, 1.5); }},
        {T::whiteBalanceIcon, [&] { drawWhiteBalanceIcon(rect, 1.5); }},
        {T::FlashIcon, [&] { drawFlashIcon(rect, 1); }},
        {T::videoPlayButton, [&] { drawVideoPlayButton(rect); }},
    };
    CameraRollIconView view(gfx::Rect{0, 0, 40, 40});
    for (const auto& [type, direct] : cases) {
        view.setIconType(type);
        const auto drawn = strokes([&] { view.draw(rect); });
        // Two empty recordings would also be equal, so the view must first be seen to paint
        // something.
        EXPECT_FALSE(drawn.empty()) << static_cast<int>(type);
        EXPECT_EQ(drawn, strokes(direct)) << static_cast<int>(type);
    }
    // The view last drew the play button, so an empty recording here also shows that going back to
    // none leaves nothing of the earlier type.
    view.setIconType(T::none);
    EXPECT_TRUE(strokes([&] { view.draw(rect); }).empty());
}

TEST(ExifAssetLayer, ACopyStartsWithoutABadge) {
    auto layer = std::make_shared<ExifAssetLayer>();
    // Both fields are moved away from their starting values, 0 and no text; otherwise a copy that
    // carried them over could not be told from one that starts empty.
    layer->setIconNumber(6);
    layer->setString("On");
    const auto copy = std::dynamic_pointer_cast<ExifAssetLayer>(layer->clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->iconNumber(), 0);
    EXPECT_FALSE(copy->string());
}

TEST(ExifButton, RunsItsClosureOnEveryTapAndIgnoresTapsWithoutOne) {
    const auto button = ExifButton::make();
    button->sendActions(ui::ControlEvent::touchUpInside);  // no closure: nothing happens
    int taps = 0;
    button->setDidPressCloseButton([&taps] { ++taps; });
    button->sendActions(ui::ControlEvent::touchUpInside);
    button->sendActions(ui::ControlEvent::touchUpInside);
    // Three taps were sent but two are counted: the one made before the closure was set is not
    // kept and replayed, and the closure stays in place after its first run.
    EXPECT_EQ(taps, 2);
}

// The peek strip: five labels in a centred row 340 points wide, the texts it is given, bold
// Sofia Sans in the headline style that follows the text size (ISO and time in small capitals),
// and a shadow only when built in the dark style.
TEST(PeekingEXIFSummary, FiveLabelsInACentredRowThatFollowTheTextSize) {
    for (const auto style : {ui::UserInterfaceStyle::light, ui::UserInterfaceStyle::dark}) {
        // The style has to be set before the strip is made, because the shadow checked at the end
        // of the loop depends on the style it was built in.
        ui::Screen::main()->setUserInterfaceStyle(style);
        const auto window = ui::Window::make({0, 0, 390, 844});
        const auto strip = PeekingEXIFSummary::make(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::systemUltraThinMaterial));
        strip->setFrame({0, 800, 390, 44});
        window->addSubview(strip);
        strip->setLabels("26 mm", "f/1.8", "iso 100", "1/250 sec", "HEIC");
        strip->layoutIfNeeded();
        EXPECT_TRUE(strip->layer()->masksToBounds()) << "the strip clips";
        ASSERT_EQ(strip->contentView()->subviews().size(), 1u);
        const auto row = std::dynamic_pointer_cast<ui::StackView>(strip->contentView()->subviews().front());
        ASSERT_TRUE(row);
        // The 390 point strip leaves 50 points beside the 340 point row, 25 on each side; the row
        // takes the full height of 44.
        EXPECT_EQ(row->frame(), (gfx::Rect{25, 0, 340, 44}));
        std::vector<std::shared_ptr<ui::Label>> labels;
        // An arranged view that is not a label goes in as null, so the count and the indices still
        // match the row and the loop below stops at the right place.
        for (const auto& view : row->arrangedSubviews()) labels.push_back(std::dynamic_pointer_cast<ui::Label>(view));
        ASSERT_EQ(labels.size(), 5u);
        const std::vector<std::string> texts{"26 mm", "f/1.8", "iso 100", "1/250 sec", "HEIC"};
        const ui::TextAlignment alignments[] = {ui::TextAlignment::left, ui::TextAlignment::center, ui::TextAlignment::center,
                                                ui::TextAlignment::center, ui::TextAlignment::right};
        // The text size changes only after the labels are built and laid out, so the fonts checked
        // below show that existing labels follow it, not just new ones.
        ui::Screen::main()->setPreferredContentSizeCategory(ui::ContentSizeCategory::extraExtraLarge);
        window->updateTraits();
        const gfx::Font base = exif_card::namedFont("SofiaSansSemiCondensed-Regular_Bold", 16);
        for (std::size_t i = 0; i < 5; ++i) {
            ASSERT_TRUE(labels[i]);
            EXPECT_EQ(labels[i]->text(), texts[i]);
            EXPECT_EQ(labels[i]->textAlignment(), alignments[i]) << i;
            // Indices 2 and 3 are the ISO and the time. Their small capitals are put on the base
            // font before it is scaled, the order used for the expected font below.
            const bool smallCaps = i == 2 || i == 3;
            EXPECT_EQ(labels[i]->font(), ui::FontMetrics(ui::TextStyle::headline)
                                             .scaledFont(smallCaps ? app::withSmallCaps(base) : base, labels[i]->traitCollection()))
                << i;
            // The font above is worked out with the same metrics the text style uses, so this line
            // checks the size against plain numbers: 16 points times 21 / 17 is about 19.76.
            EXPECT_DOUBLE_EQ(labels[i]->font().pointSize(), 16.0 * 21 / 17) << i;
            EXPECT_DOUBLE_EQ(labels[i]->minimumScaleFactor(), 0.8);
            EXPECT_EQ(labels[i]->layer()->shadowOpacity(), style == ui::UserInterfaceStyle::dark ? 1 : 0) << i;
        }
        // Puts the text size back as well as the style. Without it the dark pass would build its
        // strip at the large size already, and its later change of size would change nothing.
        ui::Screen::reset();
    }
}

// The badge layer's drawing pass makes its context the current one for the routine of its number,
// hands it its text, and gives the context back afterwards; a number without a routine paints
// nothing.
TEST(ExifAssetLayer, DrawsTheBadgeOfItsNumberIntoItsOwnContext) {
    using Op = gfx::RecordingContext::Op;
    // Keeps what leaves a mark, namely fills, strokes, texts and images, with its bounds and text.
    // Other recorded operations are dropped, so the layer may differ from a direct call in those
    // and still match.
    const auto paints = [](const gfx::RecordingContext& recording) {
        std::vector<std::tuple<Op, gfx::Rect, std::string>> out;
        for (const auto& op : recording.operations())
            if (op.op == Op::fill || op.op == Op::stroke || op.op == Op::text || op.op == Op::image)
                out.emplace_back(op.op, op.devicePath.bounds(), op.text);
        return out;
    };
    // No context may be current at the start; otherwise the null check after each drawing could
    // not show that the layer restored what it found.
    ASSERT_EQ(gfx::currentContext(), nullptr);
    // Numbers 4 and 8 come without text and must still paint something, so a missing text does not
    // stop a badge from being drawn.
    const std::pair<int, std::optional<std::string>> cases[] = {
        {1, "DNG"}, {2, "MWB"}, {3, "P3"}, {4, std::nullopt}, {5, "DEPTH MAP"}, {6, "On"}, {7, "HDR"}, {8, std::nullopt},
    };
    for (const auto& [number, text] : cases) {
        SCOPED_TRACE(number);
        const auto layer = std::make_shared<ExifAssetLayer>();
        layer->setIconNumber(number);
        layer->setString(text);
        const auto drawn = std::make_shared<gfx::RecordingContext>();
        layer->drawInContext(*drawn);
        EXPECT_EQ(gfx::currentContext(), nullptr) << "the layer gives its context back";
        // The same routine is called straight into a second recording, with the scope doing what
        // the layer's drawing pass has to do by itself.
        const auto direct = std::make_shared<gfx::RecordingContext>();
        {
            gfx::ContextScope scope(direct);
            drawExifAssetLayerIcon(number, text);
        }
        EXPECT_FALSE(paints(*drawn).empty());
        EXPECT_EQ(paints(*drawn), paints(*direct));
    }
    // 0 is the number of a fresh layer, while 9 and -1 lie just outside the badges 1 to 8. Each is
    // given a text, so it is the number alone that keeps the layer empty.
    for (const int number : {0, 9, -1}) {
        const auto layer = std::make_shared<ExifAssetLayer>();
        layer->setIconNumber(number);
        layer->setString("DNG");
        const auto drawn = std::make_shared<gfx::RecordingContext>();
        layer->drawInContext(*drawn);
        EXPECT_TRUE(paints(*drawn).empty()) << number;
    }
}

// Setting a badge's number or text does not redraw it: its owners ask for that, the summary card
// and the first card of the panel each time they give their badges something new.
TEST(ExifAssetLayer, SettingItsFieldsWaitsForTheOwnersRedraw) {
    const auto badge = std::make_shared<ExifAssetLayer>();
    badge->setBounds({0, 0, 40, 20});
    // The badge gets its size and is displayed before its fields change, which leaves no redraw
    // pending. A flag raised afterwards could then come only from the two setters.
    badge->displayIfNeeded();
    ASSERT_FALSE(badge->needsDisplay());
    badge->setIconNumber(1);
    badge->setString("HEIC");
    EXPECT_FALSE(badge->needsDisplay());

    const auto window = ui::Window::make({0, 0, 390, 844});
    const auto summary = ExifSummaryCell::make();
    const auto first = BasicInfoCell::make();
    for (const auto& cell : std::vector<std::shared_ptr<ui::View>>{summary, first}) {
        cell->setFrame({0, 0, 390, 206});
        window->addSubview(cell);
        cell->layoutIfNeeded();
    }
    // Three badges belong to the summary card and two to the first card. The index printed by a
    // failing check follows this order.
    const std::vector<std::shared_ptr<ExifAssetLayer>> badges{summary->whiteBalanceBadge(), summary->flashFiredBadge(),
                                                              summary->colorSpaceLabelBadge(), first->fileTypeBadge1(),
                                                              first->fileTypeBadge2()};
    // Layout may leave redraws pending, so they are cleared here; the flags checked at the end
    // then come from the two update calls.
    for (const auto& b : badges) b->displayIfNeeded();
    // In Exif a WhiteBalance of 1 is manual, and a Flash of 16 has its lowest bit clear, which
    // means the flash did not fire. The flash badge is expected to ask for a redraw with that
    // value too.
    const foundation::ValueDictionary photo{{"ProfileName", "Display P3"}, {"{Exif}", foundation::ValueDictionary{{"WhiteBalance", 1}, {"Flash", 16}}}};
    summary->configure(&photo, 1000, false, true);
    // The date is left out on purpose: both file type badges must be marked for redraw even when
    // there is no date to show.
    first->updateDateAndBadges(std::nullopt, BasicInfoCell::FileTypes{"heic", "LP"});
    for (std::size_t i = 0; i < badges.size(); ++i) EXPECT_TRUE(badges[i]->needsDisplay()) << i;
}
