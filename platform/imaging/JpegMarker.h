// The marker codes of a JPEG file's segments, for the readers and writers that walk them. Each
// marker is kMarker followed by its code.
#pragma once

#include <cstdint>

namespace imaging::jpeg_marker {

inline constexpr std::uint8_t kMarker = 0xFF;
inline constexpr std::uint8_t kBaselineFrame = 0xC0;
inline constexpr std::uint8_t kFirstRestart = 0xD0;  // RST0; RST7 is 0xD7
inline constexpr std::uint8_t kLastRestart = 0xD7;
inline constexpr std::uint8_t kStartOfImage = 0xD8;
inline constexpr std::uint8_t kEndOfImage = 0xD9;
inline constexpr std::uint8_t kStartOfScan = 0xDA;
inline constexpr std::uint8_t kApp0 = 0xE0;
inline constexpr std::uint8_t kApp1 = 0xE1;
inline constexpr std::uint8_t kApp2 = 0xE2;
// A marker that stands alone, with no length after it.
inline constexpr std::uint8_t kTemporary = 0x01;

}  // namespace imaging::jpeg_marker
