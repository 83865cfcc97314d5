// A 128-bit universally unique identifier, written as "E621E1F8-C36C-495A-93FC-0C247A3E6E5F".
#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace foundation {

class UUID {
public:
    using ByteArray = std::array<std::uint8_t, 16>;

    // The nil identifier, all zeros.
    constexpr UUID() = default;
    constexpr explicit UUID(const ByteArray& bytes) : bytes_(bytes) {}

    // A new random (version 4) identifier.
    static UUID random();
    // Reads the 8-4-4-4-12 hexadecimal form in either case; nullopt for anything else.
    static std::optional<UUID> parse(std::string_view text);

    // The 8-4-4-4-12 form in upper case.
    std::string string() const;
    const ByteArray& bytes() const { return bytes_; }

    constexpr bool operator==(const UUID&) const = default;
    constexpr auto operator<=>(const UUID&) const = default;

private:
    ByteArray bytes_{};
};

}  // namespace foundation
