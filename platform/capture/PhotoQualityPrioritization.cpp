/*
 * Converts between stored numbers and priorities; fromRaw checks the range 1 to 3 before casting,
 * so 0 gives nothing.
 */
#include "platform/capture/PhotoQualityPrioritization.h"

namespace capture {

std::optional<PhotoQualityPrioritization> photo_quality_prioritization::fromRaw(int raw) {
    if (raw < 1 || raw > 3) return std::nullopt;
    return static_cast<PhotoQualityPrioritization>(raw);
}

int photo_quality_prioritization::rawValue(PhotoQualityPrioritization value) { return static_cast<int>(value); }

}  // namespace capture
