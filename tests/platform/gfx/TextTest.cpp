/*
 * Follows text from the font table to its pixels: fonts are looked up by name, attributed strings
 * are edited, measured and drawn, and WOFF files are unpacked. Drawing is mostly checked by
 * rendering into a bitmap and taking the box of its ink or single pixels; one test records the
 * operations instead. Expected sizes come largely from the font's own metrics or from the ratio of
 * two measurements. The font table, the log sink and the keys of messages logged once are shared
 * by the whole process, so a test that replaces the table or the sink puts it back before it ends.
 */
#include "platform/foundation/Log.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/FontCatalog.h"
#include "platform/gfx/FontLibrary.h"
#include "platform/gfx/ImageContext.h"
#include "platform/gfx/RecordingContext.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace text_tests {

using namespace gfx;

namespace {

// The name has to be in the font table: an unknown one gives no font, and nothing here checks for
// that.
TextAttributes withFont(const char* name, double size) {
    TextAttributes a;
    a.font = Font::named(name, size);
    return a;
}

// The box of the non-transparent pixels, in pixels; empty when nothing was drawn.
Rect inkBox(const Bitmap& b) {
    // Starting values outside the bitmap on the wrong side, so that any inked pixel replaces them
    // through min and max.
    int x0 = b.pixelWidth(), y0 = b.pixelHeight(), x1 = -1, y1 = -1;
    for (int y = 0; y < b.pixelHeight(); ++y)
        for (int x = 0; x < b.pixelWidth(); ++x)
            if (b.pixel(x, y).a > 0) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x);
                y1 = std::max(y1, y);
            }
    // No ink leaves x1 below zero and gives an empty box, which callers test before they use its
    // middle. Otherwise a single inked pixel gives a box of 1 x 1, because of the added 1.
    if (x1 < 0) return {};
    return {static_cast<double>(x0), static_cast<double>(y0), static_cast<double>(x1 - x0 + 1),
            static_cast<double>(y1 - y0 + 1)};
}

}  // namespace

TEST(Font, EveryNameOfTheFontTableIsInstalled) {
    const auto names = FontCatalog::shared().names();
    // An empty table would let the loop below pass without testing a font.
    ASSERT_FALSE(names.empty());
    for (const auto& name : names) {
        auto font = Font::named(name, 17);
        // Asserted rather than expected, since the lines below dereference the font.
        ASSERT_TRUE(font) << name;
        EXPECT_TRUE(font->isAvailable()) << *font;
        EXPECT_EQ(font->pointSize(), 17);
    }
    for (FontWeight w : {FontWeight::ultraLight, FontWeight::thin, FontWeight::light, FontWeight::regular,
                         FontWeight::medium, FontWeight::semibold, FontWeight::bold, FontWeight::heavy, FontWeight::black})
        EXPECT_TRUE(Font::systemFont(12, w).isAvailable()) << static_cast<int>(w);
}

TEST(Font, BadFontTablesAreRefusedAndLeaveTheTableAsItWas) {
    const auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "font-catalog";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* file;
        const char* content;
        const char* reason;
    };
    // Each reason is only a part of the message, so the wording around it may change without
    // breaking the test.
    const Case cases[] = {
        {"broken.json", R"({"A": )", "not valid JSON"},
        {"list.json", R"(["A"])", "expected an object of font names"},
        {"nofamily.json", R"({"A": {"weight": 400}})", "font \"A\": expected an object with a \"family\""},
        {"fraction.json", R"({"A": {"family": "F", "weight": 400.5}})", "the weight is not a whole number"},
        {"heavy.json", R"({"A": {"family": "F", "weight": 1001}})", "the weight lies outside 1...1000"},
        // 2^32 + 400: a weight that would read as 400 if it were narrowed to int.
        {"wrapping.json", R"({"A": {"family": "F", "weight": 4294967696}})", "the weight lies outside 1...1000"},
        {"slanted.json", R"({"A": {"family": "F", "style": "oblique"}})", "the style is neither"},
    };
    // A reference to the one shared table, not a copy: the test is about what a failed load does
    // to the table that font lookups use.
    auto& table = FontCatalog::shared();
    const auto before = table.names();
    for (const Case& c : cases) {
        // The stream is a temporary, closed at the end of this statement, so the content is in the
        // file before load reads it.
        std::ofstream(dir / c.file) << c.content;
        const auto loaded = table.load(dir / c.file);
        ASSERT_FALSE(loaded) << c.file;
        const std::string& error = loaded.error();
        // The message must name the file as well as the reason, so that a bad table can be found
        // from the log alone.
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_EQ(table.names(), before) << c.file;
    }
    std::ofstream(dir / "good.json") << R"({"A": {"family": "F", "weight": 700, "style": "italic"}, "B": {"family": "G"}})";
    const auto loaded = table.load(dir / "good.json");
    ASSERT_TRUE(loaded) << loaded.error();
    // Font B leaves out weight and style and gets 400 and upright; A shows that both are read when
    // given.
    EXPECT_EQ(table.find("A"), (FontFace{"F", 700, true}));
    EXPECT_EQ(table.find("B"), (FontFace{"G", 400, false}));
    // Drops the loaded fonts again. Without this, later tests in the same process would look up
    // their names in the wrong table.
    table.reset();
    EXPECT_EQ(table.names(), before);
}

TEST(Font, MissingNameIsReportedOnce) {
    // A name reported earlier in the process would stay silent here, so the remembered keys are
    // cleared first.
    foundation::resetLogOnceKeys();
    std::vector<std::string> log;
    auto previous = foundation::setLogSink([&](foundation::LogLevel, const std::string& t) { log.push_back(t); });
    EXPECT_FALSE(Font::named("Helvetica-Nope", 12));
    // Another size of the same missing name: the report is held back by name, whatever the size.
    EXPECT_FALSE(Font::named("Helvetica-Nope", 14));
    // The sink refers to the local log, so it must be gone before the test returns. That is why
    // this comes before the ASSERT, which returns at once when it fails.
    foundation::setLogSink(previous);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_NE(log[0].find("Helvetica-Nope"), std::string::npos);
}

TEST(Font, MetricsScaleWithSizeAndWeightsDiffer) {
    const Font small = *Font::named("SofiaSans-Regular_Bold", 10);
    const Font big = small.withSize(20);
    EXPECT_GT(small.ascender(), 0);
    // Descenders are negative, measured upwards from the baseline, which is why the line height
    // below subtracts the descender from the ascender.
    EXPECT_LT(small.descender(), 0);
    EXPECT_NEAR(big.ascender(), 2 * small.ascender(), 0.05);
    EXPECT_NEAR(big.capHeight(), 2 * small.capHeight(), 0.05);
    EXPECT_GT(small.capHeight(), 0.5 * 10);
    EXPECT_LT(small.capHeight(), small.ascender());
    // A font may add a gap between lines, so the height can be more than the sum but not less; the
    // 1e-9 allows for rounding.
    EXPECT_GE(small.lineHeight(), small.ascender() - small.descender() - 1e-9);
    EXPECT_FALSE(Font(Font::systemFont(12, FontWeight::regular)) == Font::systemFont(12, FontWeight::bold));
}

// The literals are split before the b because it is a hexadecimal digit and would otherwise be
// read as part of the escape in front of it.
TEST(AttributedString, RangesCountUtf16Units) {
    // "é" is one unit, the emoji two, so the range 1...3 covers the emoji.
    AttributedString s("a\xF0\x9F\x93\xB7" "b\xC3\xA9");
    // Units: a 1, emoji 2, b 1, é 1, making 5. Bytes: 1 + 4 + 1 + 2, making 8.
    EXPECT_EQ(s.length(), 5u);
    EXPECT_EQ(s.byteOffset(1), 1u);
    // Unit 3 is the b, which follows one byte of a and four of the emoji. An offset past the end,
    // as in the next check, is cut to the string's size.
    EXPECT_EQ(s.byteOffset(3), 5u);
    EXPECT_EQ(s.byteOffset(99), s.string().size());
    TextAttributes red;
    red.foregroundColor = Color(1, 0, 0);
    s.addAttributes(red, {1, 2});
    // Colouring units 1 and 2 splits the one run into three: 0 to 1, 1 to 3 and 3 to 5.
    ASSERT_EQ(s.runs().size(), 3u);
    EXPECT_EQ(s.runs()[1].range, (TextRange{1, 2}));
    EXPECT_EQ(s.attributesAt(2).foregroundColor, Color(1, 0, 0));
    EXPECT_FALSE(s.attributesAt(3).foregroundColor);
    // Merging keeps what the new attributes leave out; setting replaces all.
    TextAttributes kern;
    kern.kern = 2;
    s.addAttributes(kern, {0, 5});
    EXPECT_EQ(s.attributesAt(1).foregroundColor, Color(1, 0, 0));
    EXPECT_EQ(s.attributesAt(4).kern, 2);
    s.setAttributes(kern, {0, 99});  // cut at the end
    // Once all units have equal attributes the three runs become one again, so the number of runs
    // tells nothing about earlier edits.
    ASSERT_EQ(s.runs().size(), 1u);
    EXPECT_EQ(s.runs()[0].range, (TextRange{0, 5}));
    // Appending joins runs of equal attributes.
    AttributedString more("cd", kern);
    s.append(more);
    EXPECT_EQ(s.length(), 7u);
    EXPECT_EQ(s.runs().size(), 1u);
    // Invalid UTF-8 becomes U+FFFD.
    EXPECT_EQ(AttributedString("a\xFF" "b").string(), "a\xEF\xBF\xBD" "b");
}

TEST(AttributedString, MeasurementGrowsWithSizeAndKern) {
    const AttributedString small("Exposure 1/250", withFont("SofiaSansSemiCondensed-Regular_Medium", 12));
    const AttributedString big("Exposure 1/250", withFont("SofiaSansSemiCondensed-Regular_Medium", 24));
    TextAttributes kerned = withFont("SofiaSansSemiCondensed-Regular_Medium", 12);
    kerned.kern = 2;
    const AttributedString wide("Exposure 1/250", kerned);
    const Size s = small.size(), b = big.size(), w = wide.size();
    EXPECT_GT(s.width, 30);
    // Twice the size gives twice the width only to within half a point, which leaves room for
    // rounding in the layout.
    EXPECT_NEAR(b.width, 2 * s.width, 0.5);
    EXPECT_NEAR(b.height, 2 * s.height, 0.5);
    // Fourteen characters, each followed by two more points (the last perhaps not).
    EXPECT_NEAR(w.width - s.width, 14 * 2, 2.5);
    // Kerning spreads the letters along the line and must leave the height alone.
    EXPECT_EQ(w.height, s.height);
    // Condensed is narrower than the plain family at the same weight and size.
    const AttributedString plain("Exposure 1/250", withFont("SofiaSans-Regular_Medium", 12));
    EXPECT_LT(s.width, plain.size().width);
    // An empty string has no height either, not that of an empty line.
    EXPECT_EQ(AttributedString().size(), (Size{0, 0}));
}

TEST(AttributedString, WrapsAtTheWidthAndAligns) {
    const AttributedString text("one two three four five six", withFont("SofiaSans-Regular", 12));
    // A width of 0 means no limit, so this is the whole text on one line, and half its width must
    // then force a break.
    const Rect line = text.boundingRect(0);
    const Rect wrapped = text.boundingRect(line.width() / 2);
    EXPECT_LE(wrapped.width(), line.width() / 2 + 0.01);
    // Two lines or more; the factor of 1.5 tells them from one without relying on the exact line
    // spacing.
    EXPECT_GT(wrapped.height(), 1.5 * line.height());

    // Centred text in a wide rectangle lands in the middle.
    TextAttributes centred = withFont("SofiaSans-Regular_Bold", 20);
    centred.alignment = TextAlignment::center;
    centred.foregroundColor = Color(0, 0, 0);
    const Bitmap b = renderImage({200, 40}, 1, false, [&] { AttributedString("IIII", centred).drawInRect({0, 0, 200, 40}); });
    const Rect ink = inkBox(b);
    ASSERT_FALSE(ink.isEmpty());
    // The middle of 200 is 100. The two pixels allow for the space that a glyph keeps at its
    // sides, which the ink box leaves out.
    EXPECT_NEAR(ink.midX(), 100, 2);
}

TEST(AttributedString, DrawsWithTheForegroundColourAndStrokes) {
    TextAttributes a = withFont("SofiaSans-Regular_Bold", 40);
    a.foregroundColor = Color(1, 0, 0);
    const Bitmap filled = renderImage({60, 60}, 1, false, [&] { AttributedString("I", a).drawAtPoint({10, 5}); });
    const Rect ink = inkBox(filled);
    ASSERT_FALSE(ink.isEmpty());
    const RGBA8 centre = filled.pixel(static_cast<int>(ink.midX()), static_cast<int>(ink.midY()));
    EXPECT_EQ(centre.r, 255);
    EXPECT_EQ(centre.a, 255);
    // A cap height of about 0.7 em, standing below the top of the layout.
    EXPECT_NEAR(ink.height(), a.font->capHeight(), 2);
    EXPECT_GT(ink.minY(), 5);

    // Positive stroke width: outline only, the inside of the stem stays empty.
    TextAttributes outlined = a;
    outlined.strokeWidth = 2;  // 0.8 points at 40
    outlined.strokeColor = Color(0, 0, 1);
    // Four pixels to a point make the 0.8 point outline about 3 pixels wide and leave clear room
    // inside the stem to sample.
    const Bitmap stroked = renderImage({60, 60}, 4, false, [&] { AttributedString("I", outlined).drawAtPoint({10, 5}); });
    // The ink box was measured at scale 1, so its numbers are points and can be used at scale 4
    // through pixelAtPoint.
    const RGBA8 middle = stroked.pixelAtPoint({ink.midX() + 0.5, ink.midY() + 0.5});
    EXPECT_EQ(middle.a, 0);
    // Negative: filled and stroked.
    outlined.strokeWidth = -2;
    const Bitmap both = renderImage({60, 60}, 4, false, [&] { AttributedString("I", outlined).drawAtPoint({10, 5}); });
    EXPECT_EQ(both.pixelAtPoint({ink.midX() + 0.5, ink.midY() + 0.5}).r, 255);

    // A baseline offset raises its run above the rest of the line.
    TextAttributes raised;
    raised.baselineOffset = 6;
    AttributedString pair("II", a);
    // Merged, not set, so the second letter keeps its font and colour and only moves up.
    pair.addAttributes(raised, {1, 1});
    const Bitmap up = renderImage({60, 60}, 1, false, [&] { pair.drawAtPoint({10, 5}); });
    // The box now runs from the foot of the first letter to the top of the raised second one, 6
    // pixels more than a single letter.
    EXPECT_NEAR(inkBox(up).height(), ink.height() + 6, 1);
}

TEST(AttributedString, DrawingGoesThroughTheCurrentContext) {
    auto rec = std::make_shared<RecordingContext>();
    // Makes the recorder the current context while the scope lives; drawInRect is handed no
    // context and has to find this one.
    ContextScope scope(rec);
    AttributedString("Hello").drawInRect({1, 2, 30, 40});
    const auto ops = rec->operations(RecordingContext::Op::text);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].text, "Hello");
    EXPECT_EQ(ops[0].rect, (Rect{1, 2, 30, 40}));
}

TEST(FontLibrary, UnpacksWoffAndRefusesDamagedFiles) {
    const auto dir = std::filesystem::path(ORVELA_FONT_DIR);
    std::ifstream in(dir / "sofia-sans-latin-400-normal.woff", std::ios::binary);
    ASSERT_TRUE(in) << "fonts not installed; run scripts/setup";
    std::vector<std::uint8_t> woff((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto font = FontLibrary::decodeWoff(woff);
    ASSERT_TRUE(font) << font.error();
    // The header gives the size of the font it wraps.
    const std::uint32_t total = (woff[16] << 24) | (woff[17] << 16) | (woff[18] << 8) | woff[19];
    // The total is the big-endian number in header bytes 16 to 19, the size of the unpacked font
    // and not of the WOFF file.
    EXPECT_EQ(font->size(), total);

    struct Case {
        const char* what;
        std::vector<std::uint8_t> data;
    };
    // The header stays whole and still gives the full length, while the data ends halfway.
    std::vector<std::uint8_t> truncated(woff.begin(), woff.begin() + static_cast<std::ptrdiff_t>(woff.size() / 2));
    std::vector<std::uint8_t> badMagic = woff;
    badMagic[0] = 'x';
    std::vector<std::uint8_t> badTable = woff;
    // The header takes 44 bytes and the first table entry follows: a 4 byte tag, then the offset.
    // Setting the offset's top byte to 0x7f makes it 0x7f000000 or more, over two billion.
    badTable[44 + 4] = 0x7f;  // first table's offset far past the end
    std::vector<std::uint8_t> corrupt = woff;
    const std::uint32_t firstOffset = (woff[48] << 24) | (woff[49] << 16) | (woff[50] << 8) | woff[51];
    // Changes the data of the first table and leaves header and directory intact, so the damage
    // can show only while that table is unpacked.
    for (std::size_t i = 0; i < 16; ++i) corrupt[firstOffset + i] ^= 0x5a;
    const Case cases[] = {{"empty", {}}, {"truncated", truncated}, {"bad magic", badMagic},
                          {"table outside", badTable}, {"corrupt", corrupt}};
    for (const Case& c : cases) {
        auto out = FontLibrary::decodeWoff(c.data);
        // The error is read only when decoding failed, as a result that holds a font has none to
        // give.
        const std::string why = out ? std::string() : out.error();
        // A table stored uncompressed cannot be detected as corrupt; every other case must fail.
        if (std::string(c.what) == "corrupt" && out) continue;
        EXPECT_FALSE(out) << c.what;
        EXPECT_FALSE(why.empty()) << c.what;
    }
}

}  // namespace text_tests
