/*
 * Pins down what Value promises: which stored kinds can be read as which types, how containers are
 * indexed, what counts as equal and how a value prints. Scalars go through one table that tries
 * four readers on each row, so a refused conversion is checked as strictly as a granted one.
 * ValueDictionary is tested both alone, for key order and replacement, and nested in a Value,
 * where order shows in the description but not in equality. Each test builds its own values, so
 * the tests need no order among themselves.
 */
#include "platform/foundation/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace value_tests {

using foundation::Bytes;
using foundation::Date;
using foundation::Value;
using foundation::ValueArray;
using foundation::ValueDictionary;

namespace {

// One stored value and what the four scalar readers must give for it; nullopt means that the
// reader has to refuse.
struct TypedReadCase {
    const char* label;
    Value value;
    std::optional<bool> asBool;
    std::optional<std::int64_t> asInt;
    std::optional<double> asDouble;
    std::optional<std::string> asString;
};

TEST(ValueTest, TypedReadsConvertOnlyWhereNothingIsLost) {
    // 2^63 is exact as a double, while the largest int64, 2^63 - 1, is not and would round up to
    // it. The integer range therefore includes -2^63 but stops short of +2^63, and the table holds
    // a row for each end.
    const double two63 = 9223372036854775808.0;
    const TypedReadCase cases[] = {
        {"null", Value(), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"true is not a number", Value(true), true, std::nullopt, std::nullopt, std::nullopt},
        {"false is not a number", Value(false), false, std::nullopt, std::nullopt, std::nullopt},
        {"int reads as double", Value(42), std::nullopt, 42, 42.0, std::nullopt},
        {"zero int is not false", Value(0), std::nullopt, 0, 0.0, std::nullopt},
        {"negative int", Value(-7L), std::nullopt, -7, -7.0, std::nullopt},
        {"integral double reads as int", Value(3.0), std::nullopt, 3, 3.0, std::nullopt},
        {"negative zero reads as 0", Value(-0.0), std::nullopt, 0, -0.0, std::nullopt},
        {"fractional double is no int", Value(2.5), std::nullopt, std::nullopt, 2.5, std::nullopt},
        {"lowest int64 as double", Value(-two63), std::nullopt, std::numeric_limits<std::int64_t>::min(),
         -two63, std::nullopt},
        {"2^63 is beyond int64", Value(two63), std::nullopt, std::nullopt, two63, std::nullopt},
        {"huge double", Value(1e300), std::nullopt, std::nullopt, 1e300, std::nullopt},
        {"infinity", Value(std::numeric_limits<double>::infinity()), std::nullopt, std::nullopt,
         std::numeric_limits<double>::infinity(), std::nullopt},
        {"numeric text is text", Value("12"), std::nullopt, std::nullopt, std::nullopt, "12"},
        {"text true is text", Value("true"), std::nullopt, std::nullopt, std::nullopt, "true"},
        {"uint64 beyond int64 is a double", Value(std::numeric_limits<std::uint64_t>::max()),
         std::nullopt, std::nullopt, 18446744073709551615.0, std::nullopt},
        {"date is no number", Value(Date(5)), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
        {"bytes are no text", Value(Bytes{0x41}), std::nullopt, std::nullopt, std::nullopt, std::nullopt},
    };
    for (const TypedReadCase& c : cases) {
        // Names the row in a failure message, since the expectations below are the same for all
        // rows.
        SCOPED_TRACE(c.label);
        EXPECT_EQ(c.value.boolValue(), c.asBool);
        EXPECT_EQ(c.value.intValue(), c.asInt);
        EXPECT_EQ(c.value.doubleValue(), c.asDouble);
        EXPECT_EQ(c.value.stringValue(), c.asString);
    }
    // NaN never reads as an int.
    const Value nan(std::nan(""));
    // NaN stays out of the table because it is unequal to itself: comparing it with EXPECT_EQ
    // would fail even for a correct read.
    EXPECT_FALSE(nan.intValue());
    ASSERT_TRUE(nan.doubleValue());
    EXPECT_TRUE(std::isnan(*nan.doubleValue()));
    // A const char* must not turn into a bool.
    EXPECT_EQ(Value("x").type(), Value::Type::String);
}

TEST(ValueTest, ContainersReadOnlyAsThemselves) {
    const Value array(ValueArray{1, "two", 3.5});
    const Value dictionary(ValueDictionary{{"a", 1}});
    EXPECT_EQ(array.arrayValue()->size(), 3u);
    EXPECT_FALSE(array.dictionaryValue());
    EXPECT_FALSE(dictionary.arrayValue());
    EXPECT_FALSE(array.intValue());
    EXPECT_EQ(Value(Bytes{1, 2}).bytesValue(), (Bytes{1, 2}));
    EXPECT_EQ(Value(Date(12.5)).dateValue(), Date(12.5));
    // A number does not become a date, though Date is itself built from a double; the table checks
    // the opposite direction.
    EXPECT_FALSE(Value(12.5).dateValue());

    // Reading through containers never fails: a missing member or element reads as null.
    const Value nested(ValueDictionary{{"{Exif}", ValueDictionary{{"FNumber", 1.8}}}});
    EXPECT_EQ(nested["{Exif}"]["FNumber"].doubleValue(), 1.8);
    // The missing first key gives a null Value, and indexing that null gives null again, so a
    // chain needs no check between its steps.
    EXPECT_TRUE(nested["{GPS}"]["Latitude"].isNull());
    // Indexing by key is allowed on a value that is no dictionary, here an int, and also gives
    // null.
    EXPECT_TRUE(Value(5)["key"].isNull());
    EXPECT_EQ(array.at(1).stringValue(), "two");
    // The array has three elements, so index 3 is the first one past the end.
    EXPECT_TRUE(array.at(3).isNull());
}

TEST(ValueTest, DictionaryKeepsInsertionOrderAndReplacesInPlace) {
    ValueDictionary dictionary;
    dictionary.set("zeta", 1);
    dictionary.set("alpha", 2);
    dictionary.set("mid", 3);
    EXPECT_EQ(dictionary.keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));

    // The new value may be of another type, here text in place of an int; the key keeps its first
    // position.
    dictionary.set("zeta", "replaced");
    EXPECT_EQ(dictionary.keys(), (std::vector<std::string>{"zeta", "alpha", "mid"}));
    EXPECT_EQ(dictionary.find("zeta")->stringValue(), "replaced");

    // The result tells whether the key was there, so removing it a second time gives false.
    EXPECT_TRUE(dictionary.remove("alpha"));
    EXPECT_FALSE(dictionary.remove("alpha"));
    // Indexing a mutable dictionary with an absent key adds the key at the end, ready to be
    // assigned.
    dictionary["new"] = true;
    EXPECT_EQ(dictionary.keys(), (std::vector<std::string>{"zeta", "mid", "new"}));
    // Lookups still find every key after a removal shifted the positions.
    EXPECT_EQ(dictionary.find("mid")->intValue(), 3);
    EXPECT_EQ(dictionary.find("new")->boolValue(), true);
    // A missing key gives a null pointer here, unlike indexing a Value, which gives a null Value.
    EXPECT_EQ(dictionary.find("alpha"), nullptr);

    // A repeated key keeps its first position but takes its last value: "k" stays ahead of "other"
    // and holds 3.
    const ValueDictionary duplicates{{"k", 1}, {"other", 2}, {"k", 3}};
    EXPECT_EQ(duplicates.keys(), (std::vector<std::string>{"k", "other"}));
    EXPECT_EQ(duplicates.find("k")->intValue(), 3);
}

TEST(ValueTest, Equality) {
    EXPECT_EQ(Value(2), Value(2.0));
    EXPECT_NE(Value(2), Value(2.5));
    // Int and double compare by numeric value, but a bool equals no number, in line with the typed
    // reads.
    EXPECT_NE(Value(1), Value(true));
    EXPECT_NE(Value(0), Value());
    EXPECT_NE(Value("1"), Value(1));
    // Elements follow the same numeric rule, so 1 matches 1.0 inside an array; unlike dictionary
    // keys, their order counts.
    EXPECT_EQ(Value(ValueArray{1, "a"}), Value(ValueArray{1.0, "a"}));
    EXPECT_NE(Value(ValueArray{1, "a"}), Value(ValueArray{"a", 1}));
    // Dictionaries compare by their contents, whatever the order of their keys.
    EXPECT_EQ(Value(ValueDictionary{{"a", 1}, {"b", 2}}), Value(ValueDictionary{{"b", 2}, {"a", 1}}));
    EXPECT_NE(Value(ValueDictionary{{"a", 1}}), Value(ValueDictionary{{"a", 1}, {"b", 2}}));
    // int64 values beyond 2^53 do not equal a nearby double.
    EXPECT_NE(Value(std::int64_t{9007199254740993}), Value(9007199254740992.0));
}

TEST(ValueTest, DescriptionShowsTypesAndOrder) {
    // The keys are out of alphabetical order to show that insertion order is printed, and 2.0
    // beside 3 shows that a whole double keeps its ".0".
    const Value value(ValueDictionary{
        {"b", ValueArray{nullptr, true, 3, 2.0, 0.1}},
        {"a", "quote \" and\nline"},
        {"bytes", Bytes{0x0a, 0xff}},
        {"when", Date(1709647629)},
    });
    // Quotes and newlines come out escaped and bytes as hex pairs. The date counts seconds from
    // 1970 in UTC: 1709647629 is 19787 days, which reach 2024-03-05, plus 50829 seconds, or
    // 14:07:09.
    EXPECT_EQ(value.description(),
              "{\"b\": [null, true, 3, 2.0, 0.1], \"a\": \"quote \\\" and\\nline\", "
              "\"bytes\": <0a ff>, \"when\": 2024-03-05 14:07:09 +0000}");
}

}  // namespace

}  // namespace value_tests
