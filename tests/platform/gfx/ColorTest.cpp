/*
 * Checks how colours are built, clamped, converted and read back, and how named ones are found in
 * the shared ColorCatalog. Two settings steer the results at different moments: the interface
 * style is applied when a dynamic colour is read, the contrast when a name is looked up. Both
 * settings, the catalogue and the log sink outlive a single test, so the fixture puts them back
 * after each one. Tests may therefore change them freely and rely on starting in light style and
 * normal contrast.
 */
#include "platform/foundation/Log.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/ColorCatalog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

namespace color_tests {

using namespace gfx;

namespace {

// Captures log lines for the life of the fixture.
class ColorTest : public testing::Test {
protected:
    void SetUp() override {
        // Forgets which messages were already logged, so that a test expecting exactly one line
        // gets it even if an earlier test in the same process caused the same message.
        foundation::resetLogOnceKeys();
        previous_ = foundation::setLogSink([this](foundation::LogLevel, const std::string& text) { log_.push_back(text); });
    }
    void TearDown() override {
        // The installed sink holds a pointer to this fixture, so it has to be replaced before the
        // fixture is destroyed.
        foundation::setLogSink(previous_);
        ColorCatalog::shared().reset();
        Color::setCurrentStyle(InterfaceStyle::light);
        ColorCatalog::setCurrentContrast(ColorContrast::normal);
    }
    std::vector<std::string> log_;
    foundation::LogSink previous_;
};

void expectRGBA(const Color& c, double r, double g, double b, double a) {
    // The outputs start at -1, outside the component range, so one that getRed leaves unwritten
    // fails the comparison.
    double cr = -1, cg = -1, cb = -1, ca = -1;
    ASSERT_TRUE(c.getRed(&cr, &cg, &cb, &ca));
    EXPECT_NEAR(cr, r, 1e-9);
    EXPECT_NEAR(cg, g, 1e-9);
    EXPECT_NEAR(cb, b, 1e-9);
    EXPECT_NEAR(ca, a, 1e-9);
}

}  // namespace

TEST_F(ColorTest, ComponentsAreClamped) {
    expectRGBA(Color(1.5, -0.5, 0.25, 2), 1, 0, 0.25, 1);
    // NaN has no nearest bound; it becomes 0, for alpha as for a colour component.
    expectRGBA(Color(NAN, 0.5, 0.5, NAN), 0, 0.5, 0.5, 0);
    expectRGBA(Color::fromWhite(0.3, 0.4), 0.3, 0.3, 0.3, 0.4);
}

TEST_F(ColorTest, HueSaturationBrightnessRoundTrip) {
    struct Case {
        double h, s, b;
        double r, g, bl;
    };
    // Hue is a fraction of a full turn, so 1 is the same red as 0. For {0.5, 0.5, 0.8} the largest
    // component is the brightness, 0.8, and the smallest is 0.8 * (1 - 0.5) = 0.4, which gives
    // (0.4, 0.8, 0.8).
    const Case cases[] = {{0, 1, 1, 1, 0, 0},         {1.0 / 3, 1, 1, 0, 1, 0}, {2.0 / 3, 1, 1, 0, 0, 1},
                          {1, 1, 1, 1, 0, 0},         {0.5, 0.5, 0.8, 0.4, 0.8, 0.8},
                          {0.25, 0, 0.6, 0.6, 0.6, 0.6}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.h);
        const Color color = Color::fromHSB(c.h, c.s, c.b, 0.7);
        expectRGBA(color, c.r, c.g, c.bl, 0.7);
        double h, s, b, a;
        ASSERT_TRUE(color.getHue(&h, &s, &b, &a));
        // With saturation 0 the colour is a grey, from which the original hue cannot be recovered,
        // so it is not compared.
        if (c.s > 0) {
            // Hue 1 is expected back as 0, hence the remainder.
            EXPECT_NEAR(h, std::fmod(c.h, 1.0), 1e-9);
        }
        EXPECT_NEAR(s, c.s, 1e-9);
        EXPECT_NEAR(b, c.b, 1e-9);
    }
}

TEST_F(ColorTest, AlphaIsReplacedNotMultiplied) {
    // Multiplying would give 0.5 * 0.8 = 0.4 instead of 0.8.
    const Color c = Color(0.2, 0.4, 0.6, 0.5).withAlphaComponent(0.8);
    expectRGBA(c, 0.2, 0.4, 0.6, 0.8);
    // Both variants take the new alpha and the result stays dynamic, so each style still resolves
    // to its own colour.
    const Color d = Color::dynamic(Color(1, 0, 0, 0.5), Color(0, 1, 0, 0.25)).withAlphaComponent(0.6);
    EXPECT_DOUBLE_EQ(d.resolved(InterfaceStyle::light).alpha(), 0.6);
    EXPECT_DOUBLE_EQ(d.resolved(InterfaceStyle::dark).alpha(), 0.6);
}

TEST_F(ColorTest, ReadBackAcceptsMissingOutputs) {
    double r = -1;
    // A caller may pass null for components it does not want; the ones it asks for are still
    // written.
    EXPECT_TRUE(Color(0.1, 0.2, 0.3).getRed(&r, nullptr, nullptr, nullptr));
    EXPECT_DOUBLE_EQ(r, 0.1);
    double w = -1;
    EXPECT_TRUE(Color::fromWhite(0.25).getWhite(&w, nullptr));
    EXPECT_NEAR(w, 0.25, 1e-9);
}

TEST_F(ColorTest, DynamicColoursFollowTheInterfaceStyle) {
    const Color c = Color::dynamic(Color(1, 1, 1), Color(0, 0, 0));
    EXPECT_TRUE(c.isDynamic());
    expectRGBA(c, 1, 1, 1, 1);
    // The same object now reads as black: the variant is chosen at each read, not when the colour
    // is made.
    Color::setCurrentStyle(InterfaceStyle::dark);
    expectRGBA(c, 0, 0, 0, 1);
    EXPECT_EQ(Color::label().resolved(), Color::white());
    // Resolving picks one variant, and the result no longer follows the style.
    EXPECT_FALSE(c.resolved().isDynamic());
}

TEST_F(ColorTest, NamedColoursComeFromTheCatalogue) {
    auto orange = Color::named("Orange");
    ASSERT_TRUE(orange.has_value());
    EXPECT_TRUE(orange->isDynamic());
    // Compares components loosely, so the exact shade in the catalogue can change without breaking
    // the test.
    EXPECT_GT(orange->red(), orange->blue());
    EXPECT_TRUE(log_.empty());
}

TEST_F(ColorTest, MissingNameReturnsNothingAndLogsOnce) {
    EXPECT_FALSE(Color::named("No Such Colour").has_value());
    EXPECT_FALSE(Color::named("No Such Colour").has_value());
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("No Such Colour"), std::string::npos);
}

TEST_F(ColorTest, CatalogueEntriesCanBeReplacedRemovedAndRestored) {
    auto& catalog = ColorCatalog::shared();
    catalog.set("Orange", Color(0, 0, 1));
    EXPECT_EQ(*Color::named("Orange"), Color(0, 0, 1));
    // The result tells whether the entry existed. A built-in name can be removed too, and stays
    // unknown until the reset below.
    EXPECT_TRUE(catalog.remove("Orange"));
    EXPECT_FALSE(catalog.remove("Orange"));
    EXPECT_FALSE(Color::named("Orange").has_value());
    catalog.reset();
    EXPECT_TRUE(Color::named("Orange").has_value());
}

TEST_F(ColorTest, HexParsing) {
    EXPECT_EQ(ColorCatalog::parseHex("#FF0000"), Color(1, 0, 0, 1));
    // Digits may be lower case, and an optional fourth pair is alpha: 0x80 is 128, so 128 / 255,
    // about 0.502.
    EXPECT_EQ(ColorCatalog::parseHex("#00ff0080"), Color(0, 1, 0, 128 / 255.0));
    for (const char* bad : {"", "FF0000", "#FF00", "#GG0000", "#FF0000F"}) EXPECT_FALSE(ColorCatalog::parseHex(bad)) << bad;
}

TEST_F(ColorTest, BadCatalogueFilesAreRefusedAndLeaveTheCatalogueAsItWas) {
    const auto dir = std::filesystem::path(ORVELA_TEST_OUTPUT_DIR) / "color-catalog";
    std::filesystem::create_directories(dir);
    struct Case {
        const char* name;
        const char* content;
    };
    // The rows fail at different depths: the syntax, the top-level type, a colour's length, the
    // type of a dark value, and a highContrast entry that has a dark colour but no light one.
    const Case cases[] = {{"notjson.json", "{ not json"},
                          {"array.json", "[1, 2]"},
                          {"badcolour.json", R"({"A": "#12"})"},
                          {"baddark.json", R"({"A": {"light": "#FFFFFF", "dark": 3}})"},
                          {"badcontrast.json", R"({"A": {"light": "#FFFFFF", "highContrast": {"dark": "#000000"}}})"}};
    auto& catalog = ColorCatalog::shared();
    for (const Case& c : cases) {
        std::ofstream(dir / c.name) << c.content;
        const auto loaded = catalog.load(dir / c.name);
        ASSERT_FALSE(loaded) << c.name;
        EXPECT_NE(loaded.error().find(c.name), std::string::npos) << loaded.error();
        // A built-in name is still found after each refusal, so a failed load must not clear the
        // catalogue first.
        EXPECT_TRUE(catalog.find("Orange").has_value());
    }
    EXPECT_FALSE(catalog.load(dir / "missing.json"));

    // Covers the accepted forms: a single colour, a light and dark pair, and a light colour with a
    // separate pair for high contrast.
    std::ofstream(dir / "good.json") << R"({"A": "#FF0000", "B": {"light": "#000000", "dark": "#FFFFFF"},
        "C": {"light": "#00000080", "highContrast": {"light": "#000000", "dark": "#FFFFFF"}}})";
    const auto loaded = catalog.load(dir / "good.json");
    ASSERT_TRUE(loaded) << loaded.error();
    // A successful load replaces the whole catalogue instead of adding to it, so the built-in name
    // is gone.
    EXPECT_FALSE(catalog.find("Orange").has_value());
    EXPECT_FALSE(catalog.find("A")->isDynamic());
    EXPECT_TRUE(catalog.find("B")->isDynamic());
    // In normal contrast C has no dark value and gives its light one; raising the contrast
    // switches the lookup to the other pair.
    EXPECT_EQ(*catalog.find("C"), Color(0, 0, 0, 128 / 255.0));
    ColorCatalog::setCurrentContrast(ColorContrast::high);
    EXPECT_EQ(*catalog.find("C"), Color::dynamic(Color::black(), Color::white()));
}

// A name with a high-contrast value gives it while the thread's contrast is high; the others give
// their one value in both, and a colour already looked up stays as it was.
TEST_F(ColorTest, NamedColoursAreLookedUpInTheCurrentContrast) {
    const auto normalGrid = Color::named("Grid Color");
    const auto orange = Color::named("Orange");
    ASSERT_TRUE(normalGrid && orange);
    ColorCatalog::setCurrentContrast(ColorContrast::high);
    const auto highGrid = Color::named("Grid Color");
    ASSERT_TRUE(highGrid);
    EXPECT_GT(highGrid->alpha(), normalGrid->alpha());
    EXPECT_EQ(Color::named("Orange"), orange);
    // The second colour is the high-contrast value, not a dark variant, so the lookups below give
    // black in high contrast and white in normal.
    ColorCatalog::shared().set("Orange", Color::white(), Color::black());
    EXPECT_EQ(Color::named("Orange"), Color::black());
    ColorCatalog::setCurrentContrast(ColorContrast::normal);
    EXPECT_EQ(Color::named("Orange"), Color::white());
    EXPECT_EQ(Color::named("Grid Color"), normalGrid);
}

}  // namespace color_tests
