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

// The sheet's call of a routine that takes a line width: the routine with the width its callers
// pass.
inline std::function<void(const gfx::Rect& frame)> withLineWidth(
    void (*routine)(const gfx::Rect& frame, double lineWidth), double lineWidth) {
    return [routine, lineWidth](const gfx::Rect& frame) { routine(frame, lineWidth); };
}

}  // namespace artwork
