/*
 * Stores keyed values as a vector of entries in insertion order plus a sorted index from key to
 * position in that vector. Lookups search the index and then read the vector; iteration, keys()
 * and size() use the vector alone. Every change must keep both in step: index_ holds exactly the
 * keys of entries_, with their current positions.
 */
#include "platform/foundation/ValueDictionary.h"

#include "platform/foundation/Value.h"

namespace foundation {

// Defaulted here because the header only forward-declares Value, and copying or destroying the
// entries needs the complete type.
ValueDictionary::ValueDictionary() = default;
ValueDictionary::ValueDictionary(const ValueDictionary&) = default;
ValueDictionary::ValueDictionary(ValueDictionary&&) noexcept = default;
ValueDictionary& ValueDictionary::operator=(const ValueDictionary&) = default;
ValueDictionary& ValueDictionary::operator=(ValueDictionary&&) noexcept = default;
ValueDictionary::~ValueDictionary() = default;

ValueDictionary::ValueDictionary(std::initializer_list<Entry> entries) {
    for (const Entry& entry : entries) set(entry.first, entry.second);
}

std::size_t ValueDictionary::size() const { return entries_.size(); }
bool ValueDictionary::empty() const { return entries_.empty(); }
ValueDictionary::const_iterator ValueDictionary::begin() const { return entries_.begin(); }
ValueDictionary::const_iterator ValueDictionary::end() const { return entries_.end(); }

bool ValueDictionary::contains(std::string_view key) const {
    return index_.find(key) != index_.end();
}

const Value* ValueDictionary::find(std::string_view key) const {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

Value* ValueDictionary::find(std::string_view key) {
    const auto found = index_.find(key);
    return found == index_.end() ? nullptr : &entries_[found->second].second;
}

// A new entry's position is the vector's size before the append. The index copies the key first,
// since the entry then takes it by move. Adding may reallocate entries_, so pointers from find()
// and references from operator[] do not outlive it.
void ValueDictionary::set(std::string key, Value value) {
    if (Value* existing = find(key)) {
        *existing = std::move(value);
        return;
    }
    index_.emplace(key, entries_.size());
    entries_.emplace_back(std::move(key), std::move(value));
}

Value& ValueDictionary::operator[](std::string_view key) {
    if (Value* existing = find(key)) return *existing;
    index_.emplace(std::string(key), entries_.size());
    return entries_.emplace_back(std::string(key), Value()).second;
}

bool ValueDictionary::remove(std::string_view key) {
    const auto found = index_.find(key);
    if (found == index_.end()) return false;
    // Copied out because erasing from the index invalidates the iterator.
    const std::size_t position = found->second;
    index_.erase(found);
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(position));
    // Entries behind the gap moved down by one: removing b from a:0, b:1, c:2 leaves c at 1. This
    // makes removal linear in the dictionary's size.
    for (auto& [name, slot] : index_) {
        if (slot > position) --slot;
    }
    return true;
}

void ValueDictionary::clear() {
    entries_.clear();
    index_.clear();
}

std::vector<std::string> ValueDictionary::keys() const {
    std::vector<std::string> result;
    result.reserve(entries_.size());
    for (const Entry& entry : entries_) result.push_back(entry.first);
    return result;
}

// Keys are unique, so with equal sizes it is enough to find each of our keys on the other side.
bool ValueDictionary::operator==(const ValueDictionary& other) const {
    if (size() != other.size()) return false;
    for (const Entry& entry : entries_) {
        const Value* theirs = other.find(entry.first);
        if (!theirs || !(*theirs == entry.second)) return false;
    }
    return true;
}

}  // namespace foundation
