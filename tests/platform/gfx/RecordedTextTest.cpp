/*
 * Records one drawText call and reads it back, checking that the log keeps the string, its
 * rectangle and the attributes of each character.
 */
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/RecordingContext.h"

#include <gtest/gtest.h>

namespace recorded_text_tests {

using namespace gfx;
using Op = RecordingContext::Op;

TEST(RecordingContext, KeepsDrawnTextWithItsAttributes) {
    auto rec = std::make_shared<RecordingContext>();
    TextAttributes base;
    base.font = Font::systemFont(16);
    base.kern = -1.6;
    AttributedString text("2.5\u00D7", base);
    TextAttributes suffix;
    suffix.baselineOffset = -0.8;
    // The range is a start and a length, covering just the last of four units. The suffix sets
    // only the baseline offset, so the kerning from the base must survive under it.
    text.addAttributes(suffix, {3, 1});
    rec->drawText(text, {0, 10, 64, 40});

    const auto ops = rec->operations(Op::text);
    ASSERT_EQ(ops.size(), 1u);
    EXPECT_EQ(ops[0].text, "2.5\u00D7");
    EXPECT_EQ(ops[0].rect, (Rect{0, 10, 64, 40}));
    EXPECT_EQ(ops[0].attributedText, text);
    // Ranges count UTF-16 units: the sign is the fourth unit.
    EXPECT_EQ(ops[0].attributedText.attributesAt(3).baselineOffset, -0.8);
    EXPECT_EQ(ops[0].attributedText.attributesAt(2).baselineOffset, std::nullopt);
    EXPECT_EQ(ops[0].attributedText.attributesAt(3).kern, -1.6);
}

}  // namespace recorded_text_tests
