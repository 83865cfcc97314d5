/*
 * Checks Result, which holds either a value or a failure with a message and, if the type asks for
 * it, a code. Small functions return successes and failures the way callers would, and the tests
 * read them through the various accessors. Reading the side that is not held ends the process, so
 * the result has to be tested first.
 */
#include "platform/foundation/Result.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace result_tests {
namespace {

enum class StoreCode { full, locked };

// Zero counts as a failure, and the rejected number goes into the message. Both the failure and
// the plain int convert to the return type.
foundation::Result<int> parsePositive(int raw) {
    if (raw <= 0) return foundation::fail("not positive: " + std::to_string(raw));
    return raw;
}

// With a code type as second parameter, a failure carries the code for callers to branch on and
// the message for display.
foundation::Result<std::string, StoreCode> store(bool full) {
    if (full) return foundation::fail(StoreCode::full, "the disk is full");
    return "stored";
}

foundation::Result<void> check(bool good) {
    if (!good) return foundation::fail("bad");
    // With no value to hold, an empty initializer means success.
    return {};
}

// Passes an inner failure on unchanged.
foundation::Result<std::vector<int>> twice(int raw) {
    auto parsed = parsePositive(raw);
    // A failure is not tied to the value type, so one from a Result of int can be returned as a
    // Result of a vector.
    if (!parsed) return parsed.failure();
    return std::vector<int>{*parsed, *parsed};
}

TEST(ResultTest, HoldsAValueOrAFailureWithItsMessage) {
    struct Case {
        int raw;
        bool ok;
        std::string error;
        int valueOr;
    };
    const Case cases[] = {
        {3, true, "", 3},
        {0, false, "not positive: 0", -1},
        {-7, false, "not positive: -7", -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.raw);
        const auto result = parsePositive(c.raw);
        EXPECT_EQ(result.ok(), c.ok);
        EXPECT_EQ(static_cast<bool>(result), c.ok);
        EXPECT_EQ(result.valueOr(-1), c.valueOr);
        EXPECT_EQ(result.optional().has_value(), c.ok);
        // A failure never equals a plain value. The row with raw 0 shows this, since a failure
        // that compared as a default 0 would match.
        EXPECT_EQ(result == c.raw, c.ok);
        if (c.ok) {
            EXPECT_EQ(*result, c.raw);
        } else {
            // Read only in this branch, because asking a success for its error stops the process.
            EXPECT_EQ(result.error(), c.error);
        }
    }
}

TEST(ResultTest, CarriesTheServicesCodeAndPassesFailuresOn) {
    const auto full = store(true);
    ASSERT_FALSE(full);
    EXPECT_EQ(full.code(), StoreCode::full);
    EXPECT_EQ(full.error(), "the disk is full");
    EXPECT_EQ(store(false), std::string("stored"));

    const auto passed = twice(-2);
    ASSERT_FALSE(passed);
    EXPECT_EQ(passed.error(), "not positive: -2");
    EXPECT_EQ(twice(4).value(), (std::vector<int>{4, 4}));

    EXPECT_TRUE(check(true));
    ASSERT_FALSE(check(false));
    EXPECT_EQ(check(false).error(), "bad");
}

TEST(ResultTest, MovesAValueThatCannotBeCopied) {
    foundation::Result<std::unique_ptr<int>> made = std::make_unique<int>(5);
    ASSERT_TRUE(made);
    // The move lets value() give up the pointer; taking it from an lvalue would need a copy, which
    // unique_ptr forbids.
    std::unique_ptr<int> taken = std::move(made).value();
    EXPECT_EQ(*taken, 5);
}

TEST(ResultDeathTest, ReadingTheWrongSideStopsTheProcess) {
    // The statement runs in a child process, so the test itself survives, and the text is matched
    // against what the child wrote to stderr.
    EXPECT_DEATH((void)*parsePositive(0), "the value of a failure was read");
    EXPECT_DEATH((void)parsePositive(1).error(), "the failure of a success was read");
    EXPECT_DEATH((void)check(true).error(), "the failure of a success was read");
}

}  // namespace
}  // namespace result_tests
