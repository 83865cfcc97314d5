#pragma once
// An animation of one property of a layer, named by its key path ("opacity", "position",
// "transform.scale", "path", ...).

#include "platform/layers/Animation.h"

#include <string>

namespace layers {

class PropertyAnimation : public Animation {
public:
    PropertyAnimation() = default;
    explicit PropertyAnimation(std::string path) : keyPath(std::move(path)) {}

    std::string keyPath;

protected:
    PropertyAnimation(const PropertyAnimation&) = default;
    PropertyAnimation& operator=(const PropertyAnimation&) = default;
};

}  // namespace layers
