// Reads JSON that comes from outside the program (files, messages, command lines) without ever
// throwing, overflowing the stack or taking quadratic time: every failure is a message, arrays
// and objects nested deeper than a limit are refused before they are built, and a number beyond
// the range of a double (1e400) is an error rather than an exception.
#pragma once

#include "platform/foundation/Result.h"
#include "platform/foundation/ValueDictionary.h"

#include <nlohmann/json_fwd.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace foundation {

class JsonReader {
public:
    // Deeper than any document of the system's own; deep enough for any sensible message.
    static constexpr int kMaxDepth = 128;

    // The document as a Value: objects become dictionaries in the order of their keys (a repeated
    // key replaces the earlier value in its place), whole numbers integers (beyond int64, doubles),
    // other numbers doubles. Fails, with the reason, for text that is not JSON or is nested deeper
    // than `maxDepth`. Lookups in the dictionaries are by ordered index, so a document of many
    // keys reads in n log n.
    static Result<Value> read(std::string_view text, int maxDepth = kMaxDepth);

    // The same checks, for readers that walk the document themselves.
    static Result<nlohmann::json> parse(std::string_view text, int maxDepth = kMaxDepth);

    // Whether the text nests arrays and objects at most `maxDepth` deep (strings are skipped);
    // not whether it is JSON.
    static bool withinDepth(std::string_view text, int maxDepth);
};

}  // namespace foundation
