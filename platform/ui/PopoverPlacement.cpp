/*
 * Decides whether a panel gets a popover's place and computes that frame, going through window
 * coordinates to bring the anchor into the container.
 */
#include "platform/ui/PopoverPlacement.h"

#include "platform/ui/Device.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>

namespace ui {

bool PopoverPlacement::showsPopover(const std::shared_ptr<View>& anchor) {
    return anchor && anchor->window() && Device::current()->userInterfaceIdiom() == UserInterfaceIdiom::pad;
}

std::optional<gfx::Rect> PopoverPlacement::besideAnchor(const View& container, const std::shared_ptr<View>& anchor, gfx::Size size) {
    if (!showsPopover(anchor)) return std::nullopt;
    const auto b = container.bounds();
    const auto safe = container.safeAreaInsets();
    const auto a = container.convertRectFrom(anchor->convertRectTo(anchor->bounds(), nullptr), nullptr);
    // The anchor's centre decides the side. In a container 1000 wide, an anchor from 800 to 900
    // has its centre at 850, so a panel 300 wide goes left, at 800 - 300 - 12 = 488.
    const double x = a.origin.x + a.size.width / 2 > b.size.width / 2 ? a.origin.x - size.width - kAnchorGap
                                                                      : a.origin.x + a.size.width + kAnchorGap;
    const double y = a.origin.y + a.size.height / 2 - size.height / 2;
    // These are also the lower limits of the clamp; the std::max below keeps the upper limit from
    // falling under them when the panel is larger than the room, which pins it top left.
    const double left = safe.left + kEdgeMargin, top = safe.top + kEdgeMargin;
    // On whole points, so that its edges fall on whole pixels.
    return gfx::Rect{std::round(std::clamp(x, left, std::max(left, b.size.width - safe.right - kEdgeMargin - size.width))),
                     std::round(std::clamp(y, top, std::max(top, b.size.height - safe.bottom - kEdgeMargin - size.height))),
                     size.width, size.height};
}

}  // namespace ui
