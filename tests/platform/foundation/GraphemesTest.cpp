/*
 * Checks that text is cut into user-perceived characters, that the separate count agrees with the
 * cut, and that malformed UTF-8 loses no bytes.
 */
#include "platform/foundation/Graphemes.h"

#include <gtest/gtest.h>

namespace graphemes_tests {

using foundation::Graphemes;

namespace {

struct GraphemeCase {
    const char* label;
    std::string text;
    std::vector<std::string> clusters;
};

TEST(GraphemesTest, CountsAndSplitsUserPerceivedCharacters) {
    const GraphemeCase cases[] = {
        {"empty", "", {}},
        {"ascii", "0.5", {"0", ".", "5"}},
        {"precomposed", "caf\u00e9", {"c", "a", "f", "\u00e9"}},
        {"combining marks", "e\u0301\u0323x", {"e\u0301\u0323", "x"}},
        {"emoji outside the BMP", "\U0001F4F7!", {"\U0001F4F7", "!"}},
        {"skin tone modifier", "\U0001F44D\U0001F3FD", {"\U0001F44D\U0001F3FD"}},
        {"zero-width-joiner family", "\U0001F468\u200D\U0001F469\u200D\U0001F467",
         {"\U0001F468\u200D\U0001F469\u200D\U0001F467"}},
        {"flag pair", "\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7", {"\U0001F1E9\U0001F1EA", "\U0001F1EB\U0001F1F7"}},
        {"CR LF is one", "a\r\nb", {"a", "\r\n", "b"}},
        {"multiplication sign", "0,5\u00d7", {"0", ",", "5", "\u00d7"}},
        {"hangul syllable from jamo", "\u1100\u1161\u11A8", {"\u1100\u1161\u11A8"}},
    };
    for (const GraphemeCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(Graphemes::split(c.text), c.clusters);
        // The count is held against the same list as the split, so the empty text must give 0, and
        // the family of three emoji and two joiners 1.
        EXPECT_EQ(Graphemes::count(c.text), c.clusters.size());
    }
}

TEST(GraphemesTest, InvalidUtf8KeepsEveryByte) {
    // The literal is broken after \xff because a hex escape takes in every hex digit that follows,
    // and b is one.
    const std::string text = std::string("a\xff") + "b\xc3";  // a stray byte and a cut sequence
    const auto clusters = Graphemes::split(text);
    std::string joined;
    for (const auto& cluster : clusters) joined += cluster;
    EXPECT_EQ(joined, text);
    // Each bad byte counts as a cluster of its own: a, 0xff, b, 0xc3.
    EXPECT_EQ(Graphemes::count(text), 4u);
}

}  // namespace

}  // namespace graphemes_tests
