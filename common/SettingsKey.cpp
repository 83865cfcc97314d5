/*
 * Flattens the typed tuple of keys into one array of uniform entries that can be searched by a
 * key's text.
 */
#include "common/SettingsKeyTable.h"

#include <type_traits>

namespace settings_key {

template <class V>
std::string defaultText(const SettingsKey<V>& key) {
    using Default = typename SettingsKey<V>::Traits::Default;
    // bool is tested first because it also counts as integral and would otherwise come out as "1"
    // or "0".
    if constexpr (std::is_same_v<Default, bool>) return key.defaultValue ? "true" : "false";
    else if constexpr (std::is_integral_v<Default> || std::is_floating_point_v<Default>) return std::to_string(key.defaultValue);
    else if constexpr (std::is_same_v<Default, std::string_view>) return std::string(key.defaultValue);
    else return "";
}

const std::array<SettingsKeyEntry, std::tuple_size_v<decltype(allKeys)>> all = std::apply(
    [](const auto&... key) {
        return std::array{SettingsKeyEntry{key.key, std::decay_t<decltype(key)>::Traits::type, defaultText(key), key.whenAbsent}...};
    },
    allKeys);

// Gives a pointer into the constant array, so the caller does not own it, or null for an unlisted
// key.
const SettingsKeyEntry* find(std::string_view key) {
    for (const auto& each : all)
        if (each.key == key) return &each;
    return nullptr;
}

}  // namespace settings_key
