/*
 * Checks the named symbols from their file to their pixels. Reading a file or a path gives layers
 * or an error with its reason, looking up a name gives a symbol or nothing, and drawing is judged
 * by counting or sampling the pixels of a rendered bitmap. The lookup test depends on two
 * process-wide things, the log sink and the record of messages already logged, and sets both up
 * itself.
 */
#include "platform/foundation/Log.h"
#include "platform/gfx/ImageContext.h"
#include "platform/resources/Symbol.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace symbol_tests {

using resources::Symbol;

namespace {
// A pixel counts when its alpha is above zero, so a faint antialiased edge counts in full,
// whatever its colour.
int inkedPixels(const gfx::Bitmap& b) {
    int n = 0;
    for (int y = 0; y < b.pixelHeight(); ++y)
        for (int x = 0; x < b.pixelWidth(); ++x) n += b.pixel(x, y).a > 0;
    return n;
}
}  // namespace

TEST(Symbol, EveryPlaceholderDrawsSomethingInsideItsSquare) {
    const auto names = Symbol::names();
    ASSERT_GE(names.size(), 20u);
    for (const char* used : {"square.and.arrow.up", "trash", "xmark", "checkmark", "heart", "heart.slash",
                             "exclamationmark.triangle"})
        EXPECT_TRUE(Symbol::named(used)) << used;
    for (const auto& name : names) {
        const auto symbol = Symbol::named(name);
        ASSERT_TRUE(symbol) << name;
        const gfx::Bitmap image = symbol->image(32, 2, gfx::Color(1, 1, 1));
        const int inked = inkedPixels(image);
        // 32 points at scale 2 make a bitmap of 64 by 64, or 4096 pixels: more than 204 of them
        // must be inked and fewer than 3686.
        EXPECT_GT(inked, 64 * 64 / 20) << name;   // visible
        EXPECT_LT(inked, 64 * 64 * 9 / 10) << name;  // and not a filled square
        // Nothing spills outside the square's one-pixel margin.
        for (int i = 0; i < 64; ++i) {
            // One index walks the top row and the left column together.
            EXPECT_EQ(image.pixel(i, 0).a, 0) << name;
            EXPECT_EQ(image.pixel(0, i).a, 0) << name;
        }
    }
}

TEST(Symbol, ErasingLayersCutOnlyTheSymbol) {
    // The cross of xmark.circle.fill is cut out of the disc: the centre is clear, the rest of the
    // disc is filled, and what lay under the symbol shows through the cut.
    const auto symbol = Symbol::named("xmark.circle.fill");
    ASSERT_TRUE(symbol);
    // At scale 1 a point is a pixel, so the samples below use the drawing's own coordinates.
    const gfx::Bitmap b = gfx::renderImage({40, 40}, 1, false, [&] {
        auto ctx = gfx::currentContext();
        ctx->setFillColor(gfx::Color(0, 0, 1));
        ctx->fillRect({0, 0, 40, 40});
        // Drawing must leave the caller's context as it found it: the same depth of saved states
        // and the blue fill colour, although the symbol itself is painted red.
        const int depth = ctx->gStateDepth();
        symbol->draw({0, 0, 40, 40}, gfx::Color(1, 0, 0));
        EXPECT_EQ(ctx->gStateDepth(), depth);
        EXPECT_EQ(ctx->fillColor(), gfx::Color(0, 0, 1));
    });
    EXPECT_EQ(b.pixel(20, 20), (gfx::RGBA8{0, 0, 255, 255}));
    // Twelve pixels above the centre is inside the disc but clear of the cross.
    EXPECT_EQ(b.pixel(20, 8), (gfx::RGBA8{255, 0, 0, 255}));
}

TEST(Symbol, MissingSymbolIsReportedOnce) {
    // A message logged once is remembered, so without this an earlier report of the same name
    // could keep this one from appearing.
    foundation::resetLogOnceKeys();
    std::vector<std::string> log;
    // The sink writes to a local vector, so the previous sink has to be back before the test ends.
    auto previous = foundation::setLogSink([&](foundation::LogLevel, const std::string& t) { log.push_back(t); });
    EXPECT_FALSE(Symbol::named("no.such.symbol"));
    EXPECT_FALSE(Symbol::named("no.such.symbol"));
    foundation::setLogSink(previous);
    EXPECT_EQ(log.size(), 1u);
}

TEST(Symbol, PathSyntax) {
    // The M path up to its Z is one subpath, and O, R and A each add one of their own: four in
    // all.
    auto p = Symbol::parsePath("M 0 0 L 1 0 C 1 1 0 1 0 0.5 Z O 0 0 1 1 R 0 0 1 1 0.2 A 0.5 0.5 0.5 0 90 1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->subpathCount(), 4u);
    // Among these are an empty text, commands with too few numbers, a line before any M, and
    // "nan", which common number parsers accept.
    for (const char* bad : {"", "M 0", "L 1 1", "M 0 0 Q 1 1", "M 0 0 L x 1", "O 0 0 1", "M nan 0"}) {
        const auto parsed = Symbol::parsePath(bad);
        ASSERT_FALSE(parsed) << bad;
        EXPECT_FALSE(parsed.error().empty()) << bad;
    }
}

TEST(Symbol, BadSymbolFilesAreRefusedWithTheReason) {
    const auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "symbols";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* file;
        const char* content;
        const char* reason;
    };
    const Case cases[] = {
        {"broken.json", R"({"a": )", "not valid JSON"},
        {"list.json", R"(["a"])", "expected an object"},
        {"nolayers.json", R"({"a": []})", "symbol \"a\": expected a list of layers"},
        {"nopath.json", R"({"a": [{"width": 0.1}]})", "symbol \"a\": a layer needs"},
        {"badpath.json", R"({"a": [{"fill": "M 0"}]})", "symbol \"a\": M needs x y"},
        // Optional members of the wrong kind are refused like any other mistake, not thrown.
        {"textwidth.json", R"({"a": [{"stroke": "M 0 0 L 1 1", "width": "thick"}]})", "symbol \"a\": "},
        {"numbereven.json", R"({"a": [{"fill": "O 0 0 1 1", "evenOdd": 1}]})", "symbol \"a\": "},
        {"texterase.json", R"({"a": [{"fill": "O 0 0 1 1", "erase": "yes"}]})", "symbol \"a\": "},
    };
    for (const Case& c : cases) {
        std::ofstream(dir / c.file) << c.content;
        const auto read = Symbol::readFile(dir / c.file);
        ASSERT_FALSE(read) << c.file;
        const std::string& error = read.error();
        EXPECT_NE(error.find(c.file), std::string::npos) << error;
        // The reason is only a part of the message. For the optional members of the wrong kind no
        // more is asked than that the symbol is named.
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
    }
    // The file lists b before a, so the sorted result differs from the order of reading.
    std::ofstream(dir / "good.json") << R"({"b": [{"fill": "O 0 0 1 1"}], "a": [{"stroke": "M 0 0 L 1 1", "width": 0.2}]})";
    const auto symbols = Symbol::readFile(dir / "good.json");
    ASSERT_TRUE(symbols) << symbols.error();
    ASSERT_EQ(symbols->size(), 2u);
    EXPECT_EQ((*symbols)[0].name(), "a");  // in the order of the names
    EXPECT_EQ((*symbols)[0].layers()[0].mode, Symbol::Layer::Mode::stroke);
    EXPECT_EQ((*symbols)[0].layers()[0].path.lineWidth, 0.2);
    EXPECT_EQ((*symbols)[1].layers()[0].mode, Symbol::Layer::Mode::fill);
}

}  // namespace symbol_tests
