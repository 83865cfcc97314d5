#pragma once
// How a context menu lifts the view it was opened on: the view, the look of its lifted copy
// (background, the path that shows, the path that casts the shadow) and where the copy sits (a
// container view, a centre in that container's coordinates and a transform).

#include "platform/gfx/AffineTransform.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Geometry.h"
#include "platform/gfx/Path.h"

#include <memory>
#include <optional>

namespace ui {

class View;

struct PreviewParameters {
    std::optional<gfx::Color> backgroundColor;
    std::optional<gfx::Path> visiblePath;
    std::optional<gfx::Path> shadowPath;
};

struct PreviewTarget {
    std::weak_ptr<View> container;
    gfx::Point center;
    gfx::AffineTransform transform = gfx::AffineTransform::identity();
};

struct TargetedPreview {
    std::shared_ptr<View> view;
    PreviewParameters parameters;
    // Without a target the copy sits where the view is.
    std::optional<PreviewTarget> target;
};

}  // namespace ui
