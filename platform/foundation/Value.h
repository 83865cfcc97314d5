// A dynamically typed value: null, bool, int, double, string, bytes, date, array or dictionary.
//
// Typed reads return std::optional and read a value of the wrong type as absent. Numbers convert
// where nothing is lost: an int reads as a double, and a double with an integral value within the
// int64 range reads as an int. A bool is not a number and a number is not a bool.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/foundation/Bytes.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/ValueDictionary.h"

namespace foundation {

using ValueArray = std::vector<Value>;

class Value {
public:
    // Data is the bytes type (the enumerator cannot share the name of the Bytes alias).
    enum class Type { Null, Bool, Int, Double, String, Data, Date, Array, Dictionary };

    // The constructors, copies and destructor are compiled once, in Value.cpp, rather than the
    // variant's copying, moving and destroying in every file that includes this header.
    Value() noexcept;
    Value(std::nullptr_t);
    Value(bool value);
    // Any integer type but bool and the character types; an unsigned value beyond the int64
    // range is kept as a double.
    template <std::integral T>
        requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, wchar_t> &&
                 !std::same_as<T, char8_t> && !std::same_as<T, char16_t> &&
                 !std::same_as<T, char32_t>)
    Value(T value) : Value(fromIntegral(value)) {}
    Value(double value);
    Value(float value);
    Value(const char* value);
    Value(std::string_view value);
    Value(std::string value);
    Value(foundation::Bytes value);
    Value(foundation::Date value);
    Value(ValueArray value);
    Value(ValueDictionary value);
    Value(const Value& other);
    Value(Value&& other) noexcept;
    Value& operator=(const Value& other);
    Value& operator=(Value&& other) noexcept;
    ~Value();

    Type type() const { return static_cast<Type>(storage_.index()); }
    bool isNull() const { return type() == Type::Null; }
    static const char* typeName(Type type);

    std::optional<bool> boolValue() const;
    std::optional<std::int64_t> intValue() const;
    std::optional<double> doubleValue() const;
    std::optional<std::string> stringValue() const;
    std::optional<foundation::Bytes> bytesValue() const;
    std::optional<foundation::Date> dateValue() const;
    std::optional<ValueArray> arrayValue() const;
    std::optional<ValueDictionary> dictionaryValue() const;

    // Access without copying: a pointer to the held string, bytes, array or dictionary, or
    // nullptr when the value holds another type.
    const std::string* ifString() const { return std::get_if<std::string>(&storage_); }
    const foundation::Bytes* ifBytes() const { return std::get_if<foundation::Bytes>(&storage_); }
    const ValueArray* ifArray() const { return std::get_if<ValueArray>(&storage_); }
    ValueArray* ifArray() { return std::get_if<ValueArray>(&storage_); }
    const ValueDictionary* ifDictionary() const { return std::get_if<ValueDictionary>(&storage_); }
    ValueDictionary* ifDictionary() { return std::get_if<ValueDictionary>(&storage_); }

    // Reading through containers: the member under the key, or the array element at the index;
    // a shared null value when absent or when this value is not a dictionary (an array).
    const Value& operator[](std::string_view key) const;
    const Value& at(std::size_t index) const;

    // Equal types with equal contents; numbers compare by value, so 2 equals 2.0, but a bool
    // never equals a number.
    bool operator==(const Value& other) const;

    // A readable rendering for logs and test failures: null, true, 42, 2.5, "text", <0a ff>,
    // dates as Date::description(), [..] and {"key": ..} in order.
    std::string description() const;

private:
    using Storage = std::variant<std::monostate, bool, std::int64_t, double, std::string,
                                 foundation::Bytes, foundation::Date, ValueArray, ValueDictionary>;

    // An integer as it is stored: as an int64, or as a double when beyond the int64 range.
    struct Integral {
        std::int64_t integer;
        double beyondRange;
        bool isBeyondRange;
    };
    template <std::integral T>
    static Integral fromIntegral(T value) {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (value > static_cast<std::uint64_t>(INT64_MAX)) return {0, static_cast<double>(value), true};
        }
        return {static_cast<std::int64_t>(value), 0.0, false};
    }
    explicit Value(Integral value);

    Storage storage_;
};

}  // namespace foundation
