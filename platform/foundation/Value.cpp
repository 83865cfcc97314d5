/*
 * Implements a dynamically typed value held in one variant: its constructors, typed reads,
 * lookups, equality and a readable description. Reads give nothing on a type mismatch instead of
 * failing, and lookups give a shared null, so they can be chained through data of unknown shape.
 * Numbers are the exception to strict typing: ints and doubles read as each other and compare
 * equal when they hold the same number, with integralDouble deciding when a double counts as an
 * integer.
 */
#include "platform/foundation/Value.h"

#include <charconv>
#include <cmath>
#include <type_traits>
#include <utility>

namespace foundation {

namespace value {

// Doubles in [-2^63, 2^63) convert to int64 exactly when they are integral.
constexpr double kInt64Lower = -9223372036854775808.0;
// 2^63 is a double but one more than the largest int64, so this bound is exclusive.
constexpr double kInt64UpperExclusive = 9223372036854775808.0;

// The range is checked before the cast because converting an out-of-range double to an integer is
// undefined. 2.0 gives 2; 2.5, NaN and the infinities give nothing.
std::optional<std::int64_t> integralDouble(double value) {
    if (!std::isfinite(value) || value < kInt64Lower || value >= kInt64UpperExclusive) {
        return std::nullopt;
    }
    if (std::trunc(value) != value) return std::nullopt;
    return static_cast<std::int64_t>(value);
}

std::string describeDouble(double value) {
    if (std::isnan(value)) return "nan";
    if (std::isinf(value)) return value > 0 ? "inf" : "-inf";
    char text[64];
    // to_chars writes the shortest text that reads back as the same double, which fits easily in
    // 64 characters. It adds no terminator, so the string is built from result.ptr.
    const auto result = std::to_chars(text, text + sizeof text, value);
    std::string described(text, result.ptr);
    // Keep doubles recognisable as such: 2.0 reads "2.0", not "2".
    if (described.find_first_of(".e") == std::string::npos) described += ".0";
    return described;
}

void appendQuoted(std::string& out, const std::string& text) {
    static const char* const hex = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (byte < 0x20 || byte == 0x7f) {
                    out += "\\u00";
                    out += hex[byte >> 4];
                    out += hex[byte & 0xf];
                } else {
                    out += c;
                }
        }
    }
    out += '"';
}

// Appends to one string throughout, calling itself for nested arrays and dictionaries, so the
// depth of the recursion is that of the data. The dereferences rely on type() naming the
// alternative that is held.
void describe(const Value& value, std::string& out) {
    switch (value.type()) {
        case Value::Type::Null: out += "null"; return;
        case Value::Type::Bool: out += *value.boolValue() ? "true" : "false"; return;
        case Value::Type::Int: out += std::to_string(*value.intValue()); return;
        case Value::Type::Double: out += describeDouble(*value.doubleValue()); return;
        case Value::Type::String: appendQuoted(out, *value.ifString()); return;
        case Value::Type::Data: {
            static const char* const hex = "0123456789abcdef";
            const Bytes& bytes = *value.ifBytes();
            constexpr std::size_t shown = 64;
            out += '<';
            for (std::size_t i = 0; i < bytes.size() && i < shown; ++i) {
                if (i) out += ' ';
                out += hex[bytes[i] >> 4];
                out += hex[bytes[i] & 0xf];
            }
            // Long data is cut short but its full size is given: 100 bytes show the first 64, then
            // " … 100 bytes".
            if (bytes.size() > shown) out += " … " + std::to_string(bytes.size()) + " bytes";
            out += '>';
            return;
        }
        case Value::Type::Date: out += value.dateValue()->description(); return;
        case Value::Type::Array: {
            out += '[';
            bool first = true;
            for (const Value& element : *value.ifArray()) {
                if (!first) out += ", ";
                first = false;
                describe(element, out);
            }
            out += ']';
            return;
        }
        case Value::Type::Dictionary: {
            out += '{';
            bool first = true;
            for (const auto& [key, member] : *value.ifDictionary()) {
                if (!first) out += ", ";
                first = false;
                appendQuoted(out, key);
                out += ": ";
                describe(member, out);
            }
            out += '}';
            return;
        }
    }
}

// Failed lookups return a reference, so the null they refer to has to outlive the call.
const Value& sharedNull() {
    static const Value null;
    return null;
}

}  // namespace value

Value::Value() noexcept = default;
Value::Value(std::nullptr_t) {}
Value::Value(bool value) : storage_(value) {}
// Naming Storage in both arms keeps the conditional from converting the two fields to a common
// type before one of them is stored.
Value::Value(Integral value)
    : storage_(value.isBeyondRange ? Storage(value.beyondRange) : Storage(value.integer)) {}
Value::Value(double value) : storage_(value) {}
// Widening is exact but shows the float's own rounding: 0.1f is described as 0.10000000149011612.
Value::Value(float value) : storage_(static_cast<double>(value)) {}
// A null pointer becomes an empty string, not a null value; building a std::string from it
// directly would be undefined.
Value::Value(const char* value) : storage_(std::string(value ? value : "")) {}
Value::Value(std::string_view value) : storage_(std::string(value)) {}
Value::Value(std::string value) : storage_(std::move(value)) {}
Value::Value(foundation::Bytes value) : storage_(std::move(value)) {}
Value::Value(foundation::Date value) : storage_(value) {}
Value::Value(ValueArray value) : storage_(std::move(value)) {}
Value::Value(ValueDictionary value) : storage_(std::move(value)) {}
Value::Value(const Value& other) = default;
// Moves throw nothing, as the compiler's own moves of the storage did.
Value::Value(Value&& other) noexcept : storage_(std::move(other.storage_)) {
    // If an alternative with a throwing move is ever added, the build stops here; otherwise such a
    // throw would end the program through noexcept.
    static_assert(std::is_nothrow_move_constructible_v<Storage>);
}
Value& Value::operator=(const Value& other) = default;
Value& Value::operator=(Value&& other) noexcept {
    static_assert(std::is_nothrow_move_assignable_v<Storage>);
    // A moved-from variant keeps its alternative, so other still reports its former type and does
    // not become null.
    storage_ = std::move(other.storage_);
    return *this;
}
Value::~Value() = default;

const char* Value::typeName(Type type) {
    switch (type) {
        case Type::Null: return "null";
        case Type::Bool: return "bool";
        case Type::Int: return "int";
        case Type::Double: return "double";
        case Type::String: return "string";
        case Type::Data: return "bytes";
        case Type::Date: return "date";
        case Type::Array: return "array";
        case Type::Dictionary: return "dictionary";
    }
    return "unknown";
}

std::optional<bool> Value::boolValue() const {
    if (const bool* value = std::get_if<bool>(&storage_)) return *value;
    return std::nullopt;
}

// A double is accepted only when it holds an integer that fits: 3.0 reads as 3, while 3.5 and 1e30
// give nothing.
std::optional<std::int64_t> Value::intValue() const {
    if (const auto* value = std::get_if<std::int64_t>(&storage_)) return *value;
    if (const auto* value = std::get_if<double>(&storage_)) return value::integralDouble(*value);
    return std::nullopt;
}

// Ints beyond 2^53 may be rounded: 9007199254740993 reads as 9007199254740992.0.
std::optional<double> Value::doubleValue() const {
    if (const auto* value = std::get_if<double>(&storage_)) return *value;
    if (const auto* value = std::get_if<std::int64_t>(&storage_)) return static_cast<double>(*value);
    return std::nullopt;
}

// Returns a copy; ifString gives access to the text without one.
std::optional<std::string> Value::stringValue() const {
    if (const auto* value = ifString()) return *value;
    return std::nullopt;
}

std::optional<Bytes> Value::bytesValue() const {
    if (const auto* value = ifBytes()) return *value;
    return std::nullopt;
}

std::optional<Date> Value::dateValue() const {
    if (const auto* value = std::get_if<Date>(&storage_)) return *value;
    return std::nullopt;
}

std::optional<ValueArray> Value::arrayValue() const {
    if (const auto* value = ifArray()) return *value;
    return std::nullopt;
}

std::optional<ValueDictionary> Value::dictionaryValue() const {
    if (const auto* value = ifDictionary()) return *value;
    return std::nullopt;
}

// A missing key, a stored null and a value that is not a dictionary all look the same to the
// caller. A found member is returned by reference into this value, so it must not be used after
// the value is gone.
const Value& Value::operator[](std::string_view key) const {
    if (const ValueDictionary* dictionary = ifDictionary()) {
        if (const Value* member = dictionary->find(key)) return *member;
    }
    return value::sharedNull();
}

// An index past the end, or a value that is not an array, gives the shared null.
const Value& Value::at(std::size_t index) const {
    if (const ValueArray* array = ifArray()) {
        if (index < array->size()) return (*array)[index];
    }
    return value::sharedNull();
}

bool Value::operator==(const Value& other) const {
    const Type mine = type();
    const Type theirs = other.type();
    const bool mineNumber = mine == Type::Int || mine == Type::Double;
    const bool theirsNumber = theirs == Type::Int || theirs == Type::Double;
    if (mineNumber && theirsNumber && mine != theirs) {
        // An int equals a double only when the double holds exactly that integer.
        const Value& integer = mine == Type::Int ? *this : other;
        const Value& floating = mine == Type::Int ? other : *this;
        // The comparison is made in int64, not double. Converted to double, the int
        // 9007199254740993 would round and wrongly equal 9007199254740992.0. A double with no
        // exact integer makes the result false.
        const auto asInt = value::integralDouble(std::get<double>(floating.storage_));
        return asInt && *asInt == std::get<std::int64_t>(integer.storage_);
    }
    // Values of different types are unequal here. Doubles follow the usual rule, so a NaN does not
    // equal itself.
    return storage_ == other.storage_;
}

std::string Value::description() const {
    std::string out;
    value::describe(*this, out);
    return out;
}

}  // namespace foundation
