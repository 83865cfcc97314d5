/*
 * Admits only raw values 1 to 8, and relies on 5 to 8 being the side-swapping orientations.
 */
#include "platform/imaging/Orientation.h"

namespace imaging {

std::optional<Orientation> orientationFromRaw(std::uint32_t raw) {
    if (raw < 1 || raw > 8) return std::nullopt;
    return static_cast<Orientation>(raw);
}

bool swapsSides(Orientation orientation) { return static_cast<std::uint32_t>(orientation) >= 5; }

}  // namespace imaging
