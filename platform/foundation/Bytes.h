// A run of raw bytes, as read from and written to files and held by Value.
#pragma once

#include <cstdint>
#include <vector>

namespace foundation {

using Bytes = std::vector<std::uint8_t>;

}  // namespace foundation
