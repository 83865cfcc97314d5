/*
 * Moves views by fixed time steps. Adding a behaviour or a velocity calls resume, which starts a
 * repeating timer; each firing runs tick, which turns the clock time passed into whole steps. A
 * step works out each item's position from its attachment or velocity, keeps it within the
 * boundaries, writes its centre and then runs the behaviours' actions. When a step finds nothing
 * moving it stops the timer until the next resume. Velocities and contacts are kept per item and
 * outlast the removal of a single behaviour, so a released item can glide on.
 */
#include "platform/ui/DynamicAnimator.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Timer.h"
#include "platform/ui/AttachmentBehavior.h"
#include "platform/ui/CollisionBehavior.h"
#include "platform/ui/DynamicItemBehavior.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace ui {

namespace dynamic_animator {

// At most this many steps are caught up in one timer firing (a long stall is not replayed).
constexpr int kMaximumCatchUp = 60;
// Tolerance in points: an item resting against a boundary still counts as touching when rounding
// leaves it a hair away, so its contact does not flicker between began and ended.
constexpr double kTouch = 1e-6;

// The animators running now (main thread only).
int runningAnimators = 0;

}  // namespace dynamic_animator

DynamicAnimator::DynamicAnimator(const std::shared_ptr<View>& referenceView) : referenceView_(referenceView) {}

int DynamicAnimator::runningCount() { return dynamic_animator::runningAnimators; }

std::shared_ptr<DynamicAnimator> DynamicAnimator::make(const std::shared_ptr<View>& referenceView) {
    return std::make_shared<DynamicAnimator>(referenceView);
}

// Takes a still running animator out of the process-wide count; unlike pause, this does not tell
// the delegate.
DynamicAnimator::~DynamicAnimator() {
    if (timer_) timer_->invalidate();
    if (running_) --dynamic_animator::runningAnimators;
}

void DynamicAnimator::addBehavior(const std::shared_ptr<DynamicBehavior>& behavior) {
    if (!behavior || std::find(behaviors_.begin(), behaviors_.end(), behavior) != behaviors_.end()) return;
    behaviors_.push_back(behavior);
    // Needs the animator to be owned by a shared_ptr, as make provides. Otherwise this pointer and
    // the timer's would be empty, and no tick would run.
    behavior->animator_ = weak_from_this();
    // Velocities given before the behaviour had an animator are handed over once and then cleared,
    // so removing and adding the behaviour again does not apply them twice.
    if (const auto items = std::dynamic_pointer_cast<DynamicItemBehavior>(behavior)) {
        for (const auto& [item, velocity] : items->pendingVelocities_) addVelocity(*item, velocity);
        items->pendingVelocities_.clear();
    }
    resume();
}

void DynamicAnimator::removeBehavior(const std::shared_ptr<DynamicBehavior>& behavior) {
    const auto found = std::find(behaviors_.begin(), behaviors_.end(), behavior);
    if (found == behaviors_.end()) return;
    (*found)->animator_.reset();
    // Once the last behaviour is gone resume does nothing; a timer still running stops at its next
    // step, which finds no items.
    behaviors_.erase(found);
    // A released item may glide on (or rest, which the next step finds).
    resume();
}

// Forgets velocities and contacts as well, so an item added again starts at rest, and no
// endedContact is sent for boundaries it was touching.
void DynamicAnimator::removeAllBehaviors() {
    for (const auto& behavior : behaviors_) behavior->animator_.reset();
    behaviors_.clear();
    states_.clear();
    pause();
}

// Lists each item once, in the order first met: an item shared by several behaviours must be moved
// only once per step.
std::vector<std::shared_ptr<View>> DynamicAnimator::allItems() const {
    std::vector<std::shared_ptr<View>> items;
    for (const auto& behavior : behaviors_)
        for (const auto& item : behavior->items())
            if (item && std::find(items.begin(), items.end(), item) == items.end()) items.push_back(item);
    return items;
}

gfx::Point DynamicAnimator::velocity(const View& item) const {
    const auto found = states_.find(&item);
    return found == states_.end() ? gfx::Point{0, 0} : found->second.velocity;
}

// An item not seen before starts from zero. Without behaviours resume does nothing, and the
// velocity waits in the map.
void DynamicAnimator::addVelocity(const View& item, gfx::Point v) {
    auto& state = states_[&item];
    state.velocity = {state.velocity.x + v.x, state.velocity.y + v.y};
    resume();
}

void DynamicAnimator::resume() {
    if (running_ || behaviors_.empty()) return;
    // Set before the delegate is told, so a resume called from the delegate returns at once
    // instead of starting a second timer.
    running_ = true;
    ++dynamic_animator::runningAnimators;
    if (const auto observer = delegate.lock()) observer->dynamicAnimatorWillResume();
    // The clock starts afresh, so time spent paused is not caught up.
    lastTime_ = dispatch::Clock::now();
    pending_ = 0;
    // The timer holds the animator weakly and so does not keep it alive.
    const std::weak_ptr<DynamicAnimator> weakSelf = weak_from_this();
    timer_ = dispatch::Timer::scheduledTimer(kStep, true, [weakSelf](dispatch::Timer&) {
        if (const auto self = weakSelf.lock()) self->tick();
    });
}

void DynamicAnimator::pause() {
    if (timer_) timer_->invalidate();
    timer_.reset();
    if (!running_) return;
    // Also ends the loop in tick, so no further steps of the same firing run.
    running_ = false;
    --dynamic_animator::runningAnimators;
    if (const auto observer = delegate.lock()) observer->dynamicAnimatorDidPause();
}

void DynamicAnimator::tick() {
    const double now = dispatch::Clock::now();
    pending_ += now - lastTime_;
    lastTime_ = now;
    // With 0.02 s pending, 2.4 steps have passed: 2 run and about 0.0033 s stays for the next
    // firing. The small allowance counts a step that rounding left just short of whole.
    int steps = static_cast<int>(std::floor(pending_ / kStep + 1e-9));
    pending_ -= steps * kStep;
    // Capped after the subtraction, so the surplus is dropped, not carried over: after a 2 s stall
    // 60 of the 240 steps run.
    steps = std::min(steps, dynamic_animator::kMaximumCatchUp);
    for (int i = 0; i < steps && running_; ++i) step();
}

void DynamicAnimator::step() {
    const auto items = allItems();
    bool anyMoving = false;
    bool anyMoved = false;
    for (const auto& item : items) {
        auto& state = states_[item.get()];
        const gfx::Point before = item->center();
        gfx::Point position = before;

        // Attachments hold the item; the strongest (a rigid one) wins.
        const AttachmentBehavior* held = nullptr;
        for (const auto& behavior : behaviors_) {
            const auto attachment = std::dynamic_pointer_cast<AttachmentBehavior>(behavior);
            if (attachment && !attachment->items().empty() && attachment->items().front() == item) held = attachment.get();
        }
        // Several item behaviours combine: resistances 1 and 2 act as 3, while elasticities 0.2
        // and 0.5 act as 0.5, and friction likewise takes the largest. With none, the item glides
        // undamped and does not bounce.
        double resistance = 0, elasticity = 0, friction = 0;
        for (const auto& behavior : behaviors_) {
            const auto properties = std::dynamic_pointer_cast<DynamicItemBehavior>(behavior);
            if (!properties) continue;
            const auto& its = properties->items();
            if (std::find(its.begin(), its.end(), item) == its.end()) continue;
            resistance += properties->resistance;
            elasticity = std::max(elasticity, properties->elasticity);
            friction = std::max(friction, properties->friction);
        }

        // No frequency means a rigid link: the item keeps its direction from the anchor but is put
        // at the link's length. With the anchor at (0, 0), length 10 and the item at (30, 40), the
        // distance is 50 and it lands on (6, 8). Without a direction or a length it sits on the
        // anchor.
        if (held && held->frequency <= 0) {
            const gfx::Point anchor = held->anchorPoint();
            const double dx = before.x - anchor.x, dy = before.y - anchor.y;
            const double distance = std::hypot(dx, dy);
            position = distance > 0 && held->length > 0
                           ? gfx::Point{anchor.x + dx / distance * held->length, anchor.y + dy / distance * held->length}
                           : anchor;
            // The anchor alone places the item, so letting go does not fling it.
            state.velocity = {0, 0};
            anyMoving = true;
        } else {
            gfx::Point v = state.velocity;
            if (held) {
                // A damped spring towards the anchor.
                const double omega = 2 * M_PI * held->frequency;
                const gfx::Point anchor = held->anchorPoint();
                // The pull uses the old position, and the new velocity then moves the item, which
                // keeps an oscillation from gaining energy as it would if the old velocity were
                // used. At frequency 1 and 10 points off, the pull adds about 3.3 points per
                // second each step.
                v.x += (-omega * omega * (before.x - anchor.x) - 2 * held->damping * omega * v.x) * kStep;
                v.y += (-omega * omega * (before.y - anchor.y) - 2 * held->damping * omega * v.y) * kStep;
                anyMoving = true;
            }
            // Exact under a constant resistance: over a step the speed falls by e^(−r·dt) and the
            // distance covered is v·(1 − e^(−r·dt)) / r, so a glide totals v / r.
            const double decay = std::exp(-resistance * kStep);
            // Without resistance the quotient would be 0 / 0; its limit is the step itself. At
            // resistance 2, a speed of 100 covers about 0.826 points and falls to about 98.3.
            const double travel = resistance > 0 ? (1 - decay) / resistance : kStep;
            position = {before.x + v.x * travel, before.y + v.y * travel};
            state.velocity = {v.x * decay, v.y * decay};
        }

        // Boundaries: the item's frame stays inside each one.
        const auto size = item->bounds().size;
        for (const auto& behavior : behaviors_) {
            const auto collision = std::dynamic_pointer_cast<CollisionBehavior>(behavior);
            if (!collision) continue;
            const auto& its = collision->items();
            if (std::find(its.begin(), its.end(), item) == its.end()) continue;
            auto& touching = state.contacts[collision.get()];
            std::vector<std::string> now;
            for (const auto& boundary : collision->boundaries_) {
                const auto& r = boundary.rect;
                // These limit the centre, not the edges: an item 20 wide in a boundary from 0 to
                // 100 keeps its centre within 10 to 90. For an item wider than the boundary the
                // minimum exceeds the maximum; the std::max in the clamp below keeps its bounds in
                // order, and the item settles at the minimum.
                const double minX = r.minX() + size.width / 2, maxX = r.maxX() - size.width / 2;
                const double minY = r.minY() + size.height / 2, maxY = r.maxY() - size.height / 2;
                bool contact = false;
                if (position.x <= minX + dynamic_animator::kTouch || position.x >= maxX - dynamic_animator::kTouch) {
                    const bool low = position.x <= minX + dynamic_animator::kTouch;
                    position.x = std::clamp(position.x, minX, std::max(minX, maxX));
                    // Into the wall: turned back by the elasticity; along it, friction.
                    if ((low && state.velocity.x < 0) || (!low && state.velocity.x > 0)) state.velocity.x *= -elasticity;
                    // Applies on each step of contact: friction 0.6 takes 0.5% of the sliding
                    // speed per step. The floor of zero keeps a huge friction from reversing the
                    // slide.
                    state.velocity.y *= std::max(0.0, 1 - friction * kStep);
                    contact = true;
                }
                if (position.y <= minY + dynamic_animator::kTouch || position.y >= maxY - dynamic_animator::kTouch) {
                    const bool low = position.y <= minY + dynamic_animator::kTouch;
                    position.y = std::clamp(position.y, minY, std::max(minY, maxY));
                    if ((low && state.velocity.y < 0) || (!low && state.velocity.y > 0)) state.velocity.y *= -elasticity;
                    state.velocity.x *= std::max(0.0, 1 - friction * kStep);
                    contact = true;
                }
                // In a corner both axes touch, yet the boundary is recorded once.
                if (contact) now.push_back(boundary.identifier);
            }
            // Comparing this step's contacts with the last step's sends began and ended once per
            // contact, not on each step. The position passed on is the corrected one, which the
            // item's centre does not have yet.
            const auto observer = collision->collisionDelegate.lock();
            for (const auto& id : now) {
                if (std::find(touching.begin(), touching.end(), id) == touching.end() && observer)
                    observer->beganContact(*collision, *item, id, position);
            }
            for (const auto& id : touching) {
                if (std::find(now.begin(), now.end(), id) == now.end() && observer) observer->endedContact(*collision, *item, id);
            }
            touching = std::move(now);
        }

        // Decay alone approaches zero without reaching it, so a slow free item is stopped
        // outright; otherwise the animator would not come to rest.
        if (std::hypot(state.velocity.x, state.velocity.y) < kRestSpeed && !held) {
            state.velocity = {0, 0};
        } else {
            anyMoving = true;
        }
        if (position.x != before.x || position.y != before.y) {
            item->setCenter(position);
            anyMoved = true;
        }
    }
    if (anyMoved) {
        // A copy, because an action may add or remove behaviours, which would invalidate a loop
        // over the list itself.
        const auto current = behaviors_;
        for (const auto& behavior : current)
            if (behavior->action) behavior->action();
    }
    // Comes after the actions, so those of the last movement run before the delegate hears of the
    // pause.
    if (!anyMoving) pause();
}

}  // namespace ui
