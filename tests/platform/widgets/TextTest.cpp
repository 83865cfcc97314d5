// Text sizing: wrapping at the proposed width, line limits, shrinking to the minimum scale factor,
// truncation (tail and middle) and kerning.
#include "platform/widgets/Renderer.h"
#include "platform/widgets/Views.h"

#include <gtest/gtest.h>

#include <string>

namespace text_tests {

using namespace widgets;

namespace {

// Long enough at 16 points to need more than two lines of 120, and still too wide for one such
// line at 8 points; the cases below depend on both.
const std::string kLong = "Golden hour over the harbour and the hills beyond";

// Returns the first text item of the layout. When there is none it records a failure and hands
// back a default item, so the caller's own expectations still run.
RenderedItem onlyText(const View& view, gfx::Size canvas, const Environment& env = Environment()) {
    for (const auto& item : Renderer::layout(view, canvas, env)) {
        if (item.kind == RenderedItem::Kind::text) return item;
    }
    ADD_FAILURE() << "no text";
    return {};
}

Font font16() { return Font::system(16); }

}  // namespace

TEST(TextTest, FitsOnOneLineWithoutShrinkingWhenThereIsRoom) {
    const RenderedItem item = onlyText(Text("06:12").font(font16()), {300, 100});
    EXPECT_EQ(item.description, "06:12");
    EXPECT_DOUBLE_EQ(item.fontSize, 16);
    EXPECT_EQ(item.lineCount, 1);
    EXPECT_LT(item.frame.width(), 300);
}

TEST(TextTest, LimitsShrinkingAndTruncation) {
    struct Case {
        std::string name;
        View view;
        double width;
        // Equal bounds pin the size exactly; a range only says that the text had to shrink and how
        // far it might.
        double minFont, maxFont;  // drawn point size bounds
        int maxLines;
        bool truncated;
    };
    // The lower bounds are the font size times the scale factor: 16 x 0.5 = 8 and 16 x 0.2 = 3.2.
    // An upper bound of 15.9 proves that some shrinking took place, and 99 lines stands for no
    // limit.
    const std::vector<Case> cases = {
        {"wraps without a limit", Text(kLong).font(font16()), 120, 16, 16, 99, false},
        {"one line, no scale factor: truncated at the tail", Text(kLong).font(font16()).lineLimit(1), 120, 16, 16, 1, true},
        {"one line, shrinks but not below half", Text(kLong).font(font16()).lineLimit(1).minimumScaleFactor(0.5), 120,
         8, 8, 1, true},
        {"one line, shrinks just enough", Text("Golden hour").font(font16()).lineLimit(1).minimumScaleFactor(0.2), 60,
         3.2, 15.9, 1, false},
        {"two lines at most", Text(kLong).font(font16()).lineLimit(2), 120, 16, 16, 2, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A height of 200 leaves the width and the line limit as what constrains the text.
        const RenderedItem item = onlyText(c.view.frame(c.width, 200), {c.width, 200});
        EXPECT_GE(item.fontSize, c.minFont - 1e-6);
        EXPECT_LE(item.fontSize, c.maxFont + 1e-6);
        EXPECT_LE(item.lineCount, c.maxLines);
        EXPECT_LE(item.frame.width(), c.width + 0.01);
        // The description holds the text as drawn, and no input contains an ellipsis, so finding
        // one means the text was cut.
        EXPECT_EQ(item.description.find("…") != std::string::npos, c.truncated) << item.description;
    }
}

TEST(TextTest, ShrinksToFitAFixedHeight) {
    // A 13-point frame cannot hold a 16-point line: the text shrinks (down to a fifth at most).
    const RenderedItem item = onlyText(Text("WIDE").font(font16()).lineLimit(1).minimumScaleFactor(0.2).frame(100, 13),
                                       {100, 13});
    EXPECT_LT(item.fontSize, 16);
    EXPECT_LE(item.frame.height(), 13.01);
    // The whole word is still there, so the height was met by shrinking and not by truncation.
    EXPECT_EQ(item.description, "WIDE");
}

TEST(TextTest, MiddleTruncationKeepsBothEnds) {
    const RenderedItem item = onlyText(
        Text("Saint-Jean-de-Luz, Pyrénées-Atlantiques").font(font16()).lineLimit(1).truncationMode(TruncationMode::middle),
        {150, 40});
    // Has to stop the test on failure: the ellipsis alone takes three bytes in UTF-8, so once it
    // is found, size() - 3 below cannot wrap around.
    ASSERT_NE(item.description.find("…"), std::string::npos);
    EXPECT_EQ(item.description.rfind("Saint", 0), 0u) << item.description;
    EXPECT_EQ(item.description.substr(item.description.size() - 3), "ues") << item.description;
}

TEST(TextTest, KerningChangesTheWidthAndFontMetricsScaleNamedFonts) {
    const double plain = Renderer::sizeThatFits(Text("GOLDEN HOUR").font(font16()), ProposedSize(), Environment()).width;
    const double tight =
        Renderer::sizeThatFits(Text("GOLDEN HOUR").font(font16()).kerning(-1), ProposedSize(), Environment()).width;
    // Eleven characters, the space included, at -1 each; the tolerance also admits kerning applied
    // to the ten gaps only.
    EXPECT_NEAR(plain - tight, 11, 1.5);  // one point less per character

    // The category is shared state that outlives this test, so it is put back at the end. The
    // checks in between are EXPECTs, which do not return early and skip that. The first one needs
    // a starting category that leaves title1 unscaled.
    const ContentSizeCategory saved = FontMetrics::contentSizeCategory();
    EXPECT_DOUBLE_EQ(Font::custom("SofiaSansSemiCondensed-Regular_Bold", 16, TextStyle::title1).pointSize(), 16);
    FontMetrics::setContentSizeCategory(ContentSizeCategory::extraExtraExtraLarge);
    EXPECT_GT(Font::custom("SofiaSansSemiCondensed-Regular_Bold", 16, TextStyle::title1).pointSize(), 16);
    FontMetrics::setContentSizeCategory(ContentSizeCategory::extraSmall);
    EXPECT_LT(Font::custom("SofiaSansSemiCondensed-Regular_Bold", 16, TextStyle::title1).pointSize(), 16);
    FontMetrics::setContentSizeCategory(saved);
}

TEST(TextTest, LocalizedFormatFillsPlaceholdersInOrder) {
    EXPECT_EQ(localizedFormat("%@ – %@", {"06:12", "21:40"}), "06:12 – 21:40");
    EXPECT_EQ(localizedFormat("%@×", {"0,5"}), "0,5×");
    // A placeholder without an argument becomes empty, and the text around it stays, trailing
    // space included.
    EXPECT_EQ(localizedFormat("%@ and %@", {"one"}), "one and ");
}

}  // namespace text_tests
