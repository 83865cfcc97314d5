/*
 * Reads and writes single map values as floats, choosing the storage by bytes per pixel: two means
 * half float, otherwise full float. make() turns away other formats, which valueAt() and, through
 * it, finiteRange() rely on.
 */
#include "platform/imaging/DepthData.h"

#include "platform/imaging/Float16.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace imaging {

foundation::Result<std::shared_ptr<DepthData>> DepthData::make(std::shared_ptr<const PixelBuffer> map) {
    if (!map || !isDepthFormat(map->format()))
        return foundation::fail(std::string("depth data needs a depth or disparity map, not ") +
                                (map ? pixelFormatName(map->format()) : "nothing"));
    return std::make_shared<DepthData>(std::move(map));
}

float DepthData::valueAt(int x, int y) const {
    const std::uint8_t* p = map_->row(y) + static_cast<std::size_t>(x) * bytesPerPixel(map_->format());
    if (bytesPerPixel(map_->format()) == 2) {
        std::uint16_t half;
        // Copying the bytes avoids an unaligned or wrongly typed read through the byte pointer.
        std::memcpy(&half, p, 2);
        return halfToFloat(half);
    }
    float value;
    std::memcpy(&value, p, 4);
    return value;
}

void DepthData::setValueAt(PixelBuffer& map, int x, int y, float value) {
    std::uint8_t* p = map.row(y) + static_cast<std::size_t>(x) * bytesPerPixel(map.format());
    if (bytesPerPixel(map.format()) == 2) {
        // Half floats hold fewer digits, so a value may read back slightly changed.
        const std::uint16_t half = floatToHalf(value);
        std::memcpy(p, &half, 2);
    } else {
        std::memcpy(p, &value, 4);
    }
}

std::pair<float, float> DepthData::finiteRange() const {
    // The range starts inverted, so the first finite value sets both ends: NaN, 0.5, 2 gives {0.5,
    // 2}.
    float low = std::numeric_limits<float>::infinity(), high = -low;
    for (int y = 0; y < map_->height(); ++y)
        for (int x = 0; x < map_->width(); ++x) {
            const float v = valueAt(x, y);
            if (!std::isfinite(v)) continue;
            low = std::min(low, v);
            high = std::max(high, v);
        }
    // Still inverted means no finite value was met.
    if (low > high) low = high = 0;
    return {low, high};
}

}  // namespace imaging
