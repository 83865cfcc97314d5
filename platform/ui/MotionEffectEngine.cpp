/*
 * Shifts the centers of views by the device's tilt. effectsChanged keeps an entry for a view that
 * has effects and runs device motion while there are entries; a reading arrives on the main queue
 * in deliver, which turns it into a viewer offset and applies it to the entries. An entry
 * remembers the shift already contained in its view's center, so only the difference is added and
 * a position set by other code is kept as the base.
 */
#include "platform/ui/MotionEffectEngine.h"

#include "platform/dispatch/Queue.h"
#include "platform/foundation/Log.h"
#include "platform/motion/DeviceMotion.h"
#include "platform/motion/MotionManager.h"
#include "platform/ui/MotionEffect.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ui {

MotionEffectEngine& MotionEffectEngine::shared() {
    static MotionEffectEngine engine;
    return engine;
}

// Each angle is divided by fullTiltAngle and clamped, so half of that angle gives 0.5; a
// non-finite angle counts as no tilt. Pitch is taken relative to π/2, so a device standing upright
// gives 0, and a roll of 3π/2 first wraps to −π/2.
gfx::Point MotionEffectEngine::viewerOffset(const motion::DeviceMotion& motion) {
    const auto axis = [](double angle) {
        if (!std::isfinite(angle)) return 0.0;
        return std::clamp(angle / fullTiltAngle, -1.0, 1.0);
    };
    // Roll in (−π, π]: a turn past a quarter either way reads as the full tilt that way.
    return {axis(std::remainder(motion.attitude.roll, 2 * std::numbers::pi)),
            axis(motion.attitude.pitch - std::numbers::pi / 2)};
}

void MotionEffectEngine::effectsChanged(const std::shared_ptr<View>& view) {
    if (!view) return;
    std::erase_if(entries_, [](const Entry& e) { return e.view.expired(); });
    auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.view.lock() == view; });
    bool added = false;
    if (it == entries_.end()) {
        // A view without effects and without an entry has no shift to take back.
        if (view->motionEffects().empty()) return;
        entries_.push_back({view, {0, 0}});
        it = entries_.end() - 1;
        added = true;
    }
    // This has to run before the entry is erased: with no effects left the wanted shift is zero,
    // so applying it moves the view back by what the entry had added.
    apply(*it);
    if (view->motionEffects().empty()) entries_.erase(it);
    // A newly followed view starts a new run of readings, its first at once.
    if (!entries_.empty() && (added || !manager_ || !manager_->isDeviceMotionActive())) {
        if (manager_) manager_->stopDeviceMotionUpdates();
        manager_ = motion::MotionManager::make();
        manager_->setDeviceMotionUpdateInterval(updateInterval);
        manager_->startDeviceMotionUpdates(dispatch::Queue::main(), [](const std::optional<motion::DeviceMotion>& reading) {
            if (reading) MotionEffectEngine::shared().deliver(*reading);
        });
    }
    stopWhenUnused();
}

void MotionEffectEngine::deliver(const motion::DeviceMotion& reading) {
    viewerOffset_ = viewerOffset(reading);
    std::erase_if(entries_, [](const Entry& e) { return e.view.expired(); });
    // By index: moving a view may run code that adds effects elsewhere.
    for (std::size_t i = 0; i < entries_.size(); ++i) apply(entries_[i]);
    stopWhenUnused();
}

void MotionEffectEngine::apply(Entry& entry) {
    const auto view = entry.view.lock();
    if (!view) return;
    gfx::Point wanted{0, 0};
    // Without a reading, or outside a window, the wanted shift stays zero, which removes one
    // applied earlier.
    if (viewerOffset_ && view->window()) {
        for (const auto& effect : view->motionEffects()) {
            for (const auto& [keyPath, value] : effect->keyPathsAndRelativeValues(*viewerOffset_)) {
                if (!std::isfinite(value)) continue;
                if (keyPath == "center.x") {
                    wanted.x += value;
                } else if (keyPath == "center.y") {
                    wanted.y += value;
                } else {
                    foundation::logOnce("ui.motion-effect." + keyPath,
                                        "A motion effect names the key path \"" + keyPath + "\", which views do not take; ignored.");
                }
            }
        }
    }
    // With 6 already applied and 10 wanted, the center moves by 4; adding the full 10 at each
    // reading would make the view drift.
    const gfx::Point delta{wanted.x - entry.applied.x, wanted.y - entry.applied.y};
    // Recorded before setCenter, so that code run by the move which comes back to this entry finds
    // the new shift and does not add it twice.
    entry.applied = wanted;
    if (delta.x == 0 && delta.y == 0) return;
    const gfx::Point center = view->center();
    view->setCenter({center.x + delta.x, center.y + delta.y});
}

void MotionEffectEngine::stopWhenUnused() {
    if (!entries_.empty() || !manager_) return;
    manager_->stopDeviceMotionUpdates();
    manager_.reset();
    // The offset is forgotten with the manager, so a view followed later waits for a fresh reading
    // instead of being shifted by an old one.
    viewerOffset_.reset();
}

}  // namespace ui
