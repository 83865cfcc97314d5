// Reading big-endian numbers out of file data (JPEG, ICC and ISO media structures).
#pragma once

#include <cstdint>

namespace imaging {

// The 32-bit big-endian number at p (four bytes are readable there).
inline std::uint32_t readBE32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

}  // namespace imaging
