// A dictionary of Values that keeps its keys in insertion order.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace foundation {

class Value;

class ValueDictionary {
public:
    using Entry = std::pair<std::string, Value>;
    using const_iterator = std::vector<Entry>::const_iterator;

    ValueDictionary();
    // Later duplicates replace the value of the first occurrence, which keeps its position.
    ValueDictionary(std::initializer_list<Entry> entries);
    ValueDictionary(const ValueDictionary&);
    ValueDictionary(ValueDictionary&&) noexcept;
    ValueDictionary& operator=(const ValueDictionary&);
    ValueDictionary& operator=(ValueDictionary&&) noexcept;
    ~ValueDictionary();

    std::size_t size() const;
    bool empty() const;
    bool contains(std::string_view key) const;

    // The value for the key, or nullptr when the key is absent.
    const Value* find(std::string_view key) const;
    Value* find(std::string_view key);

    // Adds the key at the end, or replaces its value in place when the key is already present.
    void set(std::string key, Value value);
    // The value for the key, added as null at the end when absent.
    Value& operator[](std::string_view key);
    // Removes the key; the others keep their order. Returns false when the key was absent.
    bool remove(std::string_view key);
    void clear();

    std::vector<std::string> keys() const;
    const_iterator begin() const;
    const_iterator end() const;

    // Same keys with equal values; the order of the keys does not matter.
    bool operator==(const ValueDictionary& other) const;

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> index_;
};

}  // namespace foundation

// The values themselves; included last, since Value holds dictionaries.
#include "platform/foundation/Value.h"  // IWYU pragma: export
