#pragma once
// Where a panel shown as a popover stands on a tablet: beside its anchor view, on the side of the
// anchor with more room, its middle level with the anchor's, kept 8 points inside the safe area.
// A phone has no popovers: its panels keep their own places.

#include "platform/gfx/Geometry.h"

#include <memory>
#include <optional>

namespace ui {

class View;

class PopoverPlacement {
public:
    // The gap between the anchor and the panel, and between the panel and the safe area's edge.
    static constexpr double kAnchorGap = 12;
    static constexpr double kEdgeMargin = 8;

    // Whether a panel with this anchor is shown as a popover: on a tablet, at an anchor in a window.
    static bool showsPopover(const std::shared_ptr<View>& anchor);
    // The frame, in `container`'s coordinates, of a panel of `size` beside `anchor`; nothing on a
    // phone, without an anchor, or with one that is in no window.
    static std::optional<gfx::Rect> besideAnchor(const View& container, const std::shared_ptr<View>& anchor, gfx::Size size);
};

}  // namespace ui
