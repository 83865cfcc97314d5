#pragma once
// The access an application asks the photo library for.

#include <optional>

namespace photos {

enum class AccessLevel : int { addOnly = 1, readWrite = 2 };

namespace access_level {
std::optional<AccessLevel> fromRaw(int raw);
}  // namespace access_level

}  // namespace photos
