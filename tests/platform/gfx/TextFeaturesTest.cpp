// Font features, the system font's widths, text attachments, font smoothing and the dynamic
// system colours.
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/RecordingContext.h"

#include <gtest/gtest.h>

#include <memory>

namespace text_features_tests {

using namespace gfx;

namespace {

// The box of the non-transparent pixels, in pixels; empty when nothing was drawn.
Rect inkBox(const Bitmap& b) {
    // The minimums start one past the last pixel and the maximums at -1, so the first inked pixel
    // sets all four.
    int x0 = b.pixelWidth(), y0 = b.pixelHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < b.pixelHeight(); ++y)
        for (int x = 0; x < b.pixelWidth(); ++x)
            if (b.pixel(x, y).a > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // Without ink x1 is still -1. The far edges are inclusive, hence the added 1: ink in columns 3
    // to 7 gives x 3 and width 5.
    if (x1 < 0) return {};
    return {static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0 + 1),
            static_cast<double>(y1 - y0 + 1)};
}

// At scale 1 a pixel is a point, so these boxes can be set against font metrics. Every string
// starts at the same place, which lets two boxes be compared edge by edge.
Rect inkOf(const AttributedString& s) {
    return inkBox(renderImage({200, 60}, 1, false, [&] { s.drawAtPoint({10, 5}); }));
}

// Sets the font and nothing else, so that merging the result over a run, as the attachment test
// does, keeps what the run already holds.
TextAttributes in(const Font& font) {
    TextAttributes a;
    a.font = font;
    return a;
}

}  // namespace

TEST(FontFeatures, AreAddedToACopyInOrder) {
    const Font plain = *Font::named("SofiaSans-Regular_Bold", 12);
    // The second call adds to the features of the first, and both entries that begin with 35 stay:
    // a later one does not replace an earlier one.
    const Font featured = plain.addingFeatures({{37, 1}}).addingFeatures({{35, 12}, {35, 6}});
    EXPECT_TRUE(plain.features().empty());
    EXPECT_EQ(featured.features(), (std::vector<FontFeature>{{37, 1}, {35, 12}, {35, 6}}));
    EXPECT_EQ(featured.pointSize(), 12);
    EXPECT_EQ(featured.family(), plain.family());
    // Family and size are equal here, so it is the features that make the two fonts differ.
    EXPECT_NE(featured, plain);
    EXPECT_EQ(plain.withDesign(FontDesign::rounded).design(), FontDesign::rounded);
    EXPECT_EQ(plain.design(), FontDesign::standard);
}

TEST(FontFeatures, SmallCapitalsAreCapitalsBelowTheCapHeight) {
    const Font bold = *Font::named("SofiaSans-Regular_Bold", 40);
    // "high" loses its ascenders and its descender: its letters become capitals about as tall as
    // the lower case's x-height.
    const Rect lower = inkOf(AttributedString("high", in(bold)));
    // Letters with neither ascender nor descender: their height is the x-height, the lower bound
    // for the small capitals.
    const Rect exes = inkOf(AttributedString("xxxx", in(bold)));
    const Rect capitals = inkOf(AttributedString("HIGH", in(bold)));
    const Rect small = inkOf(AttributedString("high", in(bold.addingFeatures({{37, 1}}))));
    // The plain word reaches from the top of the h to the foot of the g, so losing both ends must
    // take off more than 10 pixels at this size.
    EXPECT_LT(small.height(), lower.height() - 10);
    EXPECT_LT(small.height(), capitals.height() - 3);
    EXPECT_GT(small.height(), exes.height());
    // They stand on the font's own baseline, in a line as tall as the font's.
    EXPECT_NEAR(small.maxY(), capitals.maxY(), 1.01);
    EXPECT_NEAR(AttributedString("high", in(bold.addingFeatures({{37, 1}}))).size().height,
                AttributedString("high", in(bold)).size().height, 0.01);
    // Capitals and digits are left alone.
    EXPECT_EQ(inkOf(AttributedString("X10", in(bold.addingFeatures({{37, 1}})))),
              inkOf(AttributedString("X10", in(bold))));
}

TEST(FontFeatures, TabularDigitsShareOneWidth) {
    const Font plain = Font::systemFont(16);
    const Font tabular = Font::monospacedDigitSystemFont(16, FontWeight::regular);
    // The digit font is told from the plain one by this single feature, and the widths below
    // depend on it.
    EXPECT_EQ(tabular.features(), (std::vector<FontFeature>{{6, 0}}));
    const double ones = AttributedString("1111", in(tabular)).size().width;
    const double eights = AttributedString("8888", in(tabular)).size().width;
    EXPECT_NEAR(ones, eights, 0.01);
    // The plain font must fail at what the tabular one does, or equal widths above would prove
    // nothing about the feature.
    EXPECT_LT(AttributedString("1111", in(plain)).size().width,
              AttributedString("8888", in(plain)).size().width - 0.5);
}

TEST(FontFeatures, CondensedSystemFontIsNarrower) {
    const Font standard = Font::systemFont(10, FontWeight::medium);
    const Font condensed = Font::systemFont(10, FontWeight::medium, FontWidth::condensed);
    EXPECT_TRUE(condensed.isAvailable()) << condensed;
    EXPECT_EQ(condensed.weight(), 500);
    // At least 3 percent narrower, so that a fallback to the standard width, which would measure
    // the same, is caught.
    EXPECT_LT(AttributedString("LIVE PHOTO", in(condensed)).size().width,
              AttributedString("LIVE PHOTO", in(standard)).size().width * 0.97);
    for (FontWeight w : {FontWeight::regular, FontWeight::semibold, FontWeight::bold})
        EXPECT_TRUE(Font::systemFont(10, w, FontWidth::condensed).isAvailable()) << static_cast<int>(w);
}

TEST(TextAttachment, HoldsItsPlaceAndDrawsOnTheBaseline) {
    auto image = std::make_shared<Bitmap>(20, 10, 2.0);  // 10 x 5 points
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) image->setPixel(x, y, {0, 0, 255, 255});
    TextAttachment attachment;
    attachment.image = image;
    // With no bounds set, the size comes from the image in points: 20 x 10 pixels at scale 2 give
    // 10 x 5.
    EXPECT_EQ(attachment.imageBounds(), (Rect{0, 0, 10, 5}));

    AttributedString s = AttributedString::withAttachment(attachment);
    EXPECT_EQ(s.length(), 1u);
    // The attachment is held by one character, U+FFFC, whose UTF-8 form is these three bytes. It
    // counts as one UTF-16 unit, hence the range {0, 1} below.
    EXPECT_EQ(s.string(), "\xEF\xBF\xBC");
    TextAttributes font = in(Font::systemFont(20));
    s.addAttributes(font, {0, 1});
    // The width is the image's 10 points even with a 20 point font merged in, so no glyph is
    // measured for the character.
    EXPECT_NEAR(s.size().width, 10, 0.01);

    // Between two letters the image takes 10 points and stands on the baseline.
    AttributedString line("I", font);
    line.append(s);
    line.append(AttributedString("I", font));
    const double ascender = Font::systemFont(20).ascender();
    // Drawn at the origin, the line has its baseline at y = ascender, which the sample points
    // below count from.
    const Bitmap drawn = renderImage({60, 40}, 2, false, [&] { line.drawAtPoint({0, 0}); });
    const double iWidth = AttributedString("I", font).size().width;
    // The middle of the image: half of its 10 points past the first letter, and half of its 5
    // points above the baseline.
    const RGBA8 inside = drawn.pixelAtPoint({iWidth + 5, ascender - 2.5});
    EXPECT_EQ(inside.b, 255);
    EXPECT_EQ(inside.a, 255);
    EXPECT_EQ(drawn.pixelAtPoint({iWidth + 5, ascender + 1}).a, 0);   // below the baseline
    EXPECT_EQ(drawn.pixelAtPoint({iWidth + 5, ascender - 6}).a, 0);   // above the image
    EXPECT_NEAR(line.size().width, 2 * iWidth + 10, 0.01);

    // Bounds move it off the baseline and size it; an attachment without an image draws nothing.
    attachment.bounds = {0, -4, 6, 6};
    AttributedString lowered = AttributedString::withAttachment(attachment);
    const Bitmap down = renderImage({40, 40}, 1, false, [&] { lowered.drawAtPoint({0, 0}); });
    // At scale 1 the box reads in points, so the 10 x 5 image must come out 6 wide, as its bounds
    // say.
    const Rect box = inkBox(down);
    EXPECT_EQ(box.width(), 6);
    // The bounds count upwards from the baseline, so a y of -4 puts the lower edge 4 points
    // beneath it. The string has no font of its own, and the ascender is that of the 12 point
    // system font.
    EXPECT_NEAR(box.maxY(), Font::systemFont(12).ascender() + 4, 1.01);
    attachment.image = nullptr;
    // The bounds are still set, so only the missing image can leave the picture empty.
    const Bitmap none = renderImage({40, 40}, 1, false, [&] {
        AttributedString::withAttachment(attachment).drawAtPoint({0, 0});
    });
    EXPECT_TRUE(inkBox(none).isEmpty());
}

TEST(FontSmoothing, IsSavedStateOffAtFirst) {
    RecordingContext rec;
    EXPECT_FALSE(rec.shouldSmoothFonts());
    rec.saveGState();
    rec.setShouldSmoothFonts(true);
    EXPECT_TRUE(rec.shouldSmoothFonts());
    rec.fillRect({0, 0, 1, 1});
    rec.restoreGState();
    EXPECT_FALSE(rec.shouldSmoothFonts());
    // Restoring the state brings the old value back without recording another set operation, so
    // one is expected and not two.
    const auto set = rec.operations(RecordingContext::Op::setShouldSmoothFonts);
    ASSERT_EQ(set.size(), 1u);
    EXPECT_TRUE(set[0].smoothFonts);
    // A recorded operation carries the state in force when it was made: the fill keeps true
    // although the state was restored afterwards.
    EXPECT_TRUE(rec.operations(RecordingContext::Op::fillRect)[0].smoothFonts);

    // The same steps on a context that draws into a bitmap, since both kinds must save and restore
    // the setting alike.
    ImageContext image({4, 4});
    auto ctx = image.context();
    EXPECT_FALSE(ctx->shouldSmoothFonts());
    ctx->saveGState();
    ctx->setShouldSmoothFonts(true);
    EXPECT_TRUE(ctx->shouldSmoothFonts());
    ctx->restoreGState();
    EXPECT_FALSE(ctx->shouldSmoothFonts());
}

// Each style is passed to resolved outright, so the outcome does not hang on a style set
// elsewhere.
TEST(SystemColours, FollowTheInterfaceStyle) {
    struct Case {
        Color color;
        Color light, dark;
    };
    const Case cases[] = {
        {Color::secondaryLabel(), Color(60 / 255.0, 60 / 255.0, 67 / 255.0, 0.6),
         Color(235 / 255.0, 235 / 255.0, 245 / 255.0, 0.6)},
        {Color::systemBackground(), Color::white(), Color::black()},
        {Color::tertiarySystemBackground(), Color::white(), Color(44 / 255.0, 44 / 255.0, 46 / 255.0, 1)},
    };
    for (const Case& c : cases) {
        // A fixed colour could match one of the two appearances by chance; this makes sure that
        // the colour holds both.
        EXPECT_TRUE(c.color.isDynamic());
        EXPECT_EQ(c.color.resolved(InterfaceStyle::light), c.light);
        EXPECT_EQ(c.color.resolved(InterfaceStyle::dark), c.dark);
        // An alpha replaces the alpha of both appearances.
        EXPECT_DOUBLE_EQ(c.color.withAlphaComponent(0.9).resolved(InterfaceStyle::dark).alpha(), 0.9);
    }
}

}  // namespace text_features_tests
