#pragma once
// One icon of an icon family as the icon sheet draws it: a name, the frame its callers give it,
// and the call with the arguments its callers pass.

#include "platform/gfx/Geometry.h"

#include <functional>
#include <string>

namespace artwork {

struct IconEntry {
    std::string name;
    gfx::Size designSize;
    std::function<void(const gfx::Rect& frame)> draw;
};

}  // namespace artwork
