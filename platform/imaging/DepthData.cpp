#include "platform/imaging/DepthData.h"

#include "platform/imaging/Float16.h"

#include <cstring>

namespace imaging {

std::shared_ptr<DepthData> DepthData::make(std::shared_ptr<const PixelBuffer> map, std::string* error) {
    if (!map || !isDepthFormat(map->format())) {
        if (error)
            *error = std::string("depth data needs a depth or disparity map, not ") +
                     (map ? pixelFormatName(map->format()) : "nothing");
        return nullptr;
    }
    return std::make_shared<DepthData>(std::move(map));
}

float DepthData::valueAt(int x, int y) const {
    const std::uint8_t* p = map_->row(y) + static_cast<std::size_t>(x) * bytesPerPixel(map_->format());
    if (bytesPerPixel(map_->format()) == 2) {
        std::uint16_t half;
        std::memcpy(&half, p, 2);
        return halfToFloat(half);
    }
    float value;
    std::memcpy(&value, p, 4);
    return value;
}

}  // namespace imaging
