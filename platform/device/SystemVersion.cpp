/*
 * Converts versions between text and numbers, reading strictly one dot-separated part at a time.
 */
#include "platform/device/SystemVersion.h"

#include <algorithm>
#include <charconv>

namespace device {

std::optional<SystemVersion> SystemVersion::parse(std::string_view text) {
    int parts[3] = {0, 0, 0};
    int count = 0;
    std::size_t position = 0;
    while (true) {
        if (count == 3) return std::nullopt;
        // Without a further dot, find() gives npos and min() turns it into the text's end. For
        // "17.4" the parts are [0,2) and [3,4).
        const std::size_t end = std::min(text.find('.', position), text.size());
        const std::string_view part = text.substr(position, end - position);
        // Nine digits always fit an int. The empty check also rejects "17." and "17..4".
        if (part.empty() || part.size() > 9) return std::nullopt;
        int value = 0;
        const auto [ptr, ec] = std::from_chars(part.data(), part.data() + part.size(), value);
        // from_chars stops quietly at the first non-digit, so "4b" is caught by the pointer check.
        if (ec != std::errc() || ptr != part.data() + part.size() || value < 0) return std::nullopt;
        parts[count++] = value;
        if (end == text.size()) break;
        position = end + 1;
    }
    return SystemVersion(parts[0], parts[1], parts[2]);
}

std::string SystemVersion::description() const {
    std::string text = std::to_string(major) + "." + std::to_string(minor);
    if (patch != 0) text += "." + std::to_string(patch);
    return text;
}

}  // namespace device
