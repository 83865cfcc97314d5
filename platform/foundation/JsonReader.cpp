/*
 * Turns JSON text into values in two ways, both bounded in depth and both reporting failures as
 * messages. Reading feeds parser events to a builder that keeps its own stack of open containers
 * and checks the depth as each one opens. Parsing to the library's own type scans the brackets
 * first, since the whole document is then built in one call.
 */
#include "platform/foundation/JsonReader.h"

#include <nlohmann/json.hpp>

#include <utility>
#include <vector>

namespace foundation {

namespace json_reader {

// "[json.exception.parse_error.101] parse error at ..." reads better without the library's tag.
std::string plain(std::string message) {
    if (!message.empty() && message.front() == '[') {
        const auto end = message.find("] ");
        if (end != std::string::npos) message.erase(0, end + 2);
    }
    return message;
}

// Builds Values as the parser reports them, one level of the stack per open array or object.
class ValueBuilder {
public:
    explicit ValueBuilder(int maxDepth) : maxDepth_(maxDepth) {}

    bool null() { return add(Value()); }
    // Each handler returns true to let the parser go on; returning false stops it, with the reason
    // left in error_.
    bool boolean(bool value) { return add(Value(value)); }
    bool number_integer(std::int64_t value) { return add(Value(value)); }
    bool number_unsigned(std::uint64_t value) { return add(Value(value)); }
    bool number_float(double value, const std::string&) { return add(Value(value)); }
    bool string(std::string& value) { return add(Value(std::move(value))); }
    bool binary(nlohmann::json::binary_t&) {
        error_ = "binary values are not JSON";
        return false;
    }
    bool start_object(std::size_t) { return open(true); }
    bool key(std::string& key) {
        // The key waits in the open object's level until its value is complete, which may be after
        // many nested events.
        stack_.back().key = std::move(key);
        return true;
    }
    bool end_object() { return close(); }
    bool start_array(std::size_t) { return open(false); }
    bool end_array() { return close(); }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception& failure) {
        error_ = plain(failure.what());
        return false;
    }

    std::optional<Value> result() { return std::move(result_); }
    const std::string& error() const { return error_; }

private:
    // One open container: `object` tells which of dictionary and array is being filled, and `key`
    // is used only for objects.
    struct Level {
        bool object = false;
        ValueDictionary dictionary;
        ValueArray array;
        std::string key;
    };

    bool open(bool object) {
        // With a limit of 2, "[[1]]" opens at sizes 0 and 1 and passes; a third "[" finds size 2
        // and is refused.
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            error_ = "nested deeper than " + std::to_string(maxDepth_) + " levels";
            return false;
        }
        stack_.emplace_back().object = object;
        return true;
    }

    bool close() {
        Level level = std::move(stack_.back());
        // The level must leave the stack before add runs, so that the finished container lands in
        // its parent. In {"a":[1]}, closing the array stores it under "a", and closing the object,
        // with the stack empty, makes it the result.
        stack_.pop_back();
        return add(level.object ? Value(std::move(level.dictionary)) : Value(std::move(level.array)));
    }

    bool add(Value value) {
        if (stack_.empty()) {
            result_ = std::move(value);
        } else if (stack_.back().object) {
            stack_.back().dictionary.set(std::move(stack_.back().key), std::move(value));
        } else {
            stack_.back().array.push_back(std::move(value));
        }
        return true;
    }

    int maxDepth_;
    std::vector<Level> stack_;
    std::optional<Value> result_;
    std::string error_;
};

}  // namespace json_reader

Result<Value> JsonReader::read(std::string_view text, int maxDepth) {
    json_reader::ValueBuilder builder(maxDepth);
    bool complete = false;
    try {
        complete = nlohmann::json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const std::exception& failure) {
        return fail(json_reader::plain(failure.what()));
    }
    auto result = builder.result();
    // Both are checked because a value can be finished before the parse fails: "1 2" sets the
    // result to 1, then stops at the 2.
    if (!complete || !result) return fail(builder.error().empty() ? "not valid JSON" : builder.error());
    return std::move(*result);
}

bool JsonReader::withinDepth(std::string_view text, int maxDepth) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (const char c : text) {
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string and brackets after it are still ignored.
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            // Depth is compared as each bracket opens, so the scan stops at the first one too
            // deep.
            if (++depth > maxDepth) return false;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return true;
}

Result<nlohmann::json> JsonReader::parse(std::string_view text, int maxDepth) {
    // This must come before the parse, which is given no limit of its own.
    if (!withinDepth(text, maxDepth)) return fail("nested deeper than " + std::to_string(maxDepth) + " levels");
    try {
        return nlohmann::json::parse(text.begin(), text.end());
    } catch (const std::exception& failure) {
        return fail(json_reader::plain(failure.what()));
    }
}

}  // namespace foundation
