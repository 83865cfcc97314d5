/*
 * Generates random identifiers through libuuid and converts between sixteen bytes and the
 * 36-character text form. parse and string both go from the most significant half-byte down, so
 * they undo each other, apart from the case of the letters.
 */
#include "platform/foundation/UUID.h"

#include <uuid/uuid.h>

namespace foundation {

namespace uuid {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isDashPosition(std::size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

}  // namespace uuid

UUID UUID::random() {
    uuid_t raw;
    uuid_generate_random(raw);
    ByteArray bytes;
    for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = raw[i];
    return UUID(bytes);
}

std::optional<UUID> UUID::parse(std::string_view text) {
    // 36 characters less 4 dashes leave 32 digits, exactly filling the 16 bytes.
    if (text.size() != 36) return std::nullopt;
    ByteArray bytes{};
    std::size_t nibble = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (uuid::isDashPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        const int digit = uuid::hexDigit(text[i]);
        if (digit < 0) return std::nullopt;
        // An even nibble is the high half of its byte: "E6" first sets 0xE0, then ORs in 6. This
        // needs the bytes to start at zero.
        bytes[nibble / 2] = static_cast<std::uint8_t>(bytes[nibble / 2] | (nibble % 2 ? digit : digit << 4));
        ++nibble;
    }
    return UUID(bytes);
}

std::string UUID::string() const {
    static const char* const hex = "0123456789ABCDEF";
    std::string text;
    text.reserve(36);
    for (std::size_t i = 0; i < bytes_.size(); ++i) {
        // Dashes before these bytes land at text positions 8, 13, 18 and 23, where parse expects
        // them.
        if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
        text += hex[bytes_[i] >> 4];
        text += hex[bytes_[i] & 0xf];
    }
    return text;
}

}  // namespace foundation
