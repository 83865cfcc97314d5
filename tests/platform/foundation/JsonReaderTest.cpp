/*
 * Feeds JSON text to JsonReader and checks what comes back. Bad input must yield a failed result
 * with a readable message from both read and parse, whether the fault is syntax, number range or
 * depth. Good input must yield a Value whose dictionary keeps the order in which keys first
 * appeared. Depth cases are built with a small helper that sits on either side of the 128-level
 * limit.
 */
#include "platform/foundation/JsonReader.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <string>

namespace json_reader_tests {

using foundation::JsonReader;
using foundation::Value;

namespace {

// Wraps the inner text in that many array brackets, so nested(2) gives [[1]]. The result is valid
// JSON at any depth, which leaves the depth limit as the sole reason to refuse it.
std::string nested(int depth, const std::string& inner = "1") {
    return std::string(static_cast<std::size_t>(depth), '[') + inner + std::string(static_cast<std::size_t>(depth), ']');
}

TEST(JsonReader, InputThatIsNotJsonIsAMessageNeverAThrowOrACrash) {
    // The object counts as a level too: nested(128) inside braces makes 129 and fails. The text is
    // a std::string with an explicit length of 9 in the last row because a C string would end at
    // the embedded NUL.
    const struct {
        std::string text;
        const char* reason;
    } cases[] = {
        {"{\"a\": 1e400}", "number overflow parsing '1e400'"},
        {"[-1e400]", "number overflow"},
        {nested(50'000), "nested deeper than 128 levels"},
        {nested(129), "nested deeper than 128 levels"},
        {"{\"a\": " + nested(128) + "}", "nested deeper than 128 levels"},
        {"", "parse error"},
        {"{\"a\": 1,}", "parse error"},
        {"{} x", "parse error"},
        {"\"\xff\"", "parse error"},
        {std::string("{\"a\":\"\0\"}", 9), "parse error"},
    };
    for (const auto& c : cases) {
        // Cut to 40 characters because the deepest case is 100,001 characters long.
        SCOPED_TRACE(c.text.substr(0, 40));
        const auto read = JsonReader::read(c.text);
        ASSERT_FALSE(read);
        const std::string& error = read.error();
        EXPECT_NE(error.find(c.reason), std::string::npos) << error;
        EXPECT_NE(error.front(), '[') << "without the library's tag: " << error;
        const auto parsed = JsonReader::parse(c.text);
        ASSERT_FALSE(parsed);
        EXPECT_FALSE(parsed.error().empty());
    }
}

TEST(JsonReader, ReadsValuesInTheOrderOfTheirKeys) {
    // The object adds one level to nested(126), giving 127, so this text stays within the limit.
    const auto value = JsonReader::read(
        R"({"b": 1, "a": [true, null, 2.5, "t"], "b": 3, "big": 18446744073709551615, "deep": )" + nested(126) + "}");
    ASSERT_TRUE(value);
    const auto* object = value->ifDictionary();
    ASSERT_TRUE(object);
    EXPECT_EQ(object->keys(), (std::vector<std::string>{"b", "a", "big", "deep"})) << "a repeated key keeps its place";
    // For a repeated key the last value wins, although the key stays where it first stood.
    EXPECT_EQ(object->find("b")->intValue(), 3);
    EXPECT_EQ(*object->find("a"), Value(foundation::ValueArray{Value(true), Value(), Value(2.5), Value("t")}));
    // 18446744073709551615 is 2^64 - 1, beyond a signed 64-bit integer, so it is read as a double
    // instead of wrapping to -1.
    EXPECT_EQ(object->find("big")->type(), Value::Type::Double);
    // Brackets inside strings are not nesting.
    EXPECT_TRUE(JsonReader::parse("{\"a\": \"" + std::string(500, '[') + "\"}"));
    EXPECT_TRUE(JsonReader::withinDepth(nested(128), 128));
    EXPECT_FALSE(JsonReader::withinDepth(nested(129), 128));
}

// A hundred thousand keys read in n log n: a linear lookup per key would take minutes here.
TEST(JsonReader, ManyKeysReadWhole) {
    // Builds {"k0":0,"k1":1,...}; the comma goes before every key but the first, so none trails.
    std::string text = "{";
    for (int i = 0; i < 100'000; ++i) text += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
    text += "}";
    const auto value = JsonReader::read(text);
    ASSERT_TRUE(value);
    const auto* object = value->ifDictionary();
    ASSERT_EQ(object->size(), 100'000u);
    EXPECT_EQ(object->find("k99999")->intValue(), 99'999);
}

}  // namespace

}  // namespace json_reader_tests
