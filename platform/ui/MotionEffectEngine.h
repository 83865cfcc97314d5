// Moves the views that carry motion effects with the device's motion. While any such view lives,
// the engine takes the device's motion readings on the main queue every updateInterval seconds of
// the dispatch clock and gives each view in a window what its effects ask for at the reading's
// viewer offset; a view out of a window gets nothing. What it gives is added to the view's centre
// and taken back before the next value is added, so the view's own placement stays as it was set.
//
// The viewer offset follows the attitude: x is the roll (the turn about the device's own long
// axis), y the pitch less a quarter turn (the lean away from upright), each divided by
// fullTiltAngle and held within −1 ... 1. A device held upright and level gives (0, 0).
#pragma once

#include "platform/gfx/Geometry.h"

#include <memory>
#include <optional>
#include <vector>

namespace motion {
struct DeviceMotion;
class MotionManager;
}  // namespace motion

namespace ui {

class View;

class MotionEffectEngine {
public:
    static constexpr double updateInterval = 0.05;
    static constexpr double fullTiltAngle = 0.7853981633974483;  // π/4

    static MotionEffectEngine& shared();

    static gfx::Point viewerOffset(const motion::DeviceMotion& motion);

    // A view whose effects changed: it is followed from now on (while it has effects and lives)
    // and given what its effects ask for at the latest reading.
    void effectsChanged(const std::shared_ptr<View>& view);

private:
    MotionEffectEngine() = default;
    struct Entry {
        std::weak_ptr<View> view;
        gfx::Point applied;
    };
    void deliver(const motion::DeviceMotion& reading);
    void apply(Entry& entry);
    void stopWhenUnused();

    std::vector<Entry> entries_;
    std::shared_ptr<motion::MotionManager> manager_;
    std::optional<gfx::Point> viewerOffset_;
};

}  // namespace ui
