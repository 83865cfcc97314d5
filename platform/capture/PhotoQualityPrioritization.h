#pragma once
// How a photo trades speed against picture quality: the photo output's ceiling and each photo's
// choice under it.

#include <optional>

namespace capture {

enum class PhotoQualityPrioritization : int { speed = 1, balanced = 2, quality = 3 };

namespace photo_quality_prioritization {
std::optional<PhotoQualityPrioritization> fromRaw(int raw);
// The number a setting stores.
int rawValue(PhotoQualityPrioritization value);
}  // namespace photo_quality_prioritization

}  // namespace capture
