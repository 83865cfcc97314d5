// A depth or disparity map that travels with a photo: a buffer of one of the depth formats,
// usually smaller than the photo it belongs to.
#pragma once

#include "platform/foundation/Result.h"
#include "platform/imaging/PixelBuffer.h"

#include <memory>
#include <string>
#include <utility>

namespace imaging {

class DepthData {
public:
    // A failure unless the buffer holds a depth or disparity format.
    static foundation::Result<std::shared_ptr<DepthData>> make(std::shared_ptr<const PixelBuffer> map);

    PixelFormat depthDataType() const { return map_->format(); }
    bool isDisparity() const { return isDisparityFormat(map_->format()); }
    const PixelBuffer& depthDataMap() const { return *map_; }
    const std::shared_ptr<const PixelBuffer>& sharedDepthDataMap() const { return map_; }

    // The value at a map position as a float, whatever the storage.
    float valueAt(int x, int y) const;
    // Stores a value at a position of a depth or disparity map, half or full float as it holds.
    static void setValueAt(PixelBuffer& map, int x, int y, float value);
    // The smallest and the largest finite value of the map; both 0 for a map without any.
    std::pair<float, float> finiteRange() const;

    explicit DepthData(std::shared_ptr<const PixelBuffer> map) : map_(std::move(map)) {}

private:
    std::shared_ptr<const PixelBuffer> map_;
};

}  // namespace imaging
