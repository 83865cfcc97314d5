/*
 * Runs the gesture state machine and arbitrates between recognisers through a process-wide list of
 * those engaged with touches. The touch hooks filter touches, pass them to the subclass and tidy
 * up after lifts; the subclass answers through setState, which leads to beginOrRecognize for a
 * start and to applyState for the rest. A start blocked by a failure requirement is kept in
 * pending_ while the state stays possible, and settleWaiters retries it when another recogniser
 * finishes or resets. Actions and view callbacks can re-enter this code, so many steps hold a
 * strong reference and check the state again afterwards.
 */
#include "platform/ui/GestureRecognizer.h"

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/Timer.h"
#include "platform/foundation/Log.h"
#include "platform/ui/View.h"

#include <algorithm>
#include <utility>

namespace ui {

// The recognisers following touches now (or waiting for more of them, or for another to fail).
// Main thread only, like the rest of the toolkit.
struct GestureRecognizer::Arbiter {
    // Weak references, so being engaged does not keep a recogniser alive; readers must expect
    // entries that have expired.
    static std::vector<std::weak_ptr<GestureRecognizer>>& engaged() {
        static std::vector<std::weak_ptr<GestureRecognizer>> list;
        return list;
    }

    static void enlist(GestureRecognizer& recognizer) {
        auto& list = engaged();
        for (const auto& weak : list) {
            if (weak.lock().get() == &recognizer) return;
        }
        // A recogniser that no shared_ptr owns has an expired weak reference and is left out, so
        // the others cannot see it in arbitration.
        std::weak_ptr<GestureRecognizer> self = recognizer.weak_from_this();
        if (!self.expired()) list.push_back(std::move(self));
    }

    static void dismiss(const GestureRecognizer& recognizer) {
        auto& list = engaged();
        // Expired entries are swept out in the same pass, which keeps the list from growing with
        // dead recognisers.
        std::erase_if(list, [&](const std::weak_ptr<GestureRecognizer>& weak) {
            auto strong = weak.lock();
            return !strong || strong.get() == &recognizer;
        });
    }

    static bool isEngaged(const GestureRecognizer& recognizer) {
        for (const auto& weak : engaged()) {
            if (weak.lock().get() == &recognizer) return true;
        }
        return false;
    }

    // Strong copies let callers loop while actions and resets add to or erase from the engaged
    // list, and keep the recognisers alive meanwhile.
    static std::vector<std::shared_ptr<GestureRecognizer>> snapshot() {
        std::vector<std::shared_ptr<GestureRecognizer>> out;
        for (const auto& weak : engaged()) {
            if (auto strong = weak.lock()) out.push_back(std::move(strong));
        }
        return out;
    }
};

namespace gesture_recognizer {

bool containsTouch(const TouchSet& set, const Touch* touch) {
    return std::any_of(set.begin(), set.end(), [&](const std::shared_ptr<Touch>& t) { return t.get() == touch; });
}

gfx::Point centroidOf(const TouchSet& touches) {
    // Guards the division below. With touches at (0, 0) and (10, 20) the result is (5, 10).
    if (touches.empty()) return {};
    gfx::Point sum;
    for (const auto& touch : touches) {
        const gfx::Point p = touch->locationInWindow();
        sum.x += p.x;
        sum.y += p.y;
    }
    const double n = static_cast<double>(touches.size());
    return {sum.x / n, sum.y / n};
}

// The touches grouped by the view they began in, in the order the views first appear.
std::vector<std::pair<std::shared_ptr<View>, TouchSet>> byView(const TouchSet& touches) {
    std::vector<std::pair<std::shared_ptr<View>, TouchSet>> groups;
    for (const auto& touch : touches) {
        auto view = touch->view();
        // A touch whose view is gone has nobody to notify, so it is dropped from the groups.
        if (!view) continue;
        auto found = std::find_if(groups.begin(), groups.end(), [&](const auto& g) { return g.first == view; });
        if (found == groups.end()) groups.push_back({view, {touch}});
        else found->second.push_back(touch);
    }
    return groups;
}

}  // namespace gesture_recognizer

std::optional<GestureRecognizer::State> GestureRecognizer::stateFromRaw(int raw) {
    // Keeps the cast within the named states: 3 gives ended, while -1 and 6 give nothing.
    if (raw < 0 || raw > 5) return std::nullopt;
    return static_cast<State>(raw);
}

GestureRecognizer::GestureRecognizer() = default;

GestureRecognizer::GestureRecognizer(Action action) {
    addTarget(std::move(action));
}

GestureRecognizer::~GestureRecognizer() {
    // The timer's block refers to this recogniser: an invalidated timer never fires again.
    cancelTimer();
}

void GestureRecognizer::addTarget(Action action) {
    if (action) actions_.push_back(std::move(action));
}

void GestureRecognizer::setView(const std::shared_ptr<View>& view) {
    if (view_.lock() == view) return;
    // The old gesture is given up before view_ changes, so actions run by the cancellation still
    // see the view it happened in.
    abandon();
    view_ = view;
}

void GestureRecognizer::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (!enabled) abandon();
}

void GestureRecognizer::abandon() {
    // The actions run by applyState may drop the last outside owner; this reference keeps the
    // object valid to the end of the function.
    auto keepAlive = weak_from_this().lock();
    if (isActiveState()) {
        applyState(State::cancelled);
    } else if (state_ == State::possible && (pending_ || Arbiter::isEngaged(*this))) {
        // A recogniser that is possible but idle skips this branch: with no touches and nothing
        // held back, there is no gesture to fail.
        pending_.reset();
        applyState(State::failed);
    }
    // Forget the touches still down: they are not this recogniser's any more.
    if (Arbiter::isEngaged(*this) || state_ != State::possible) resetAndSettle();
}

void GestureRecognizer::setDelaysTouchesBegan(bool delays) {
    delaysTouchesBegan_ = delays;
    if (delays) {
        foundation::logOnce("GestureRecognizer.delaysTouchesBegan",
                            "Gesture recognisers do not delay touches from beginning in their views.");
    }
}

void GestureRecognizer::require(const std::shared_ptr<GestureRecognizer>& toFail) {
    // Requiring itself would make blocking() report undecided while it is engaged, so its own
    // start would be held back.
    if (!toFail || toFail.get() == this) return;
    for (const auto& weak : requiredToFail_) {
        if (weak.lock() == toFail) return;
    }
    requiredToFail_.push_back(toFail);
}

gfx::Point GestureRecognizer::location(const View* view) const {
    // Once no followed touch is down, the last lifted ones stand in, so an action run after the
    // lift still gets a position.
    const TouchSet& touches = active_.empty() ? last_ : active_;
    if (touches.empty()) return {};
    gfx::Point sum;
    for (const auto& touch : touches) {
        const gfx::Point p = touch->locationInView(view);
        sum.x += p.x;
        sum.y += p.y;
    }
    const double n = static_cast<double>(touches.size());
    return {sum.x / n, sum.y / n};
}

int GestureRecognizer::numberOfTouches() const {
    return static_cast<int>(active_.empty() ? last_.size() : active_.size());
}

gfx::Point GestureRecognizer::centroidInWindow() const {
    return gesture_recognizer::centroidOf(active_.empty() ? last_ : active_);
}

gfx::Point GestureRecognizer::vectorInView(gfx::Point windowVector, const View* view) {
    if (!view) return windowVector;
    // Converting the origin too and subtracting it removes the view's offset. For an unscaled view
    // at (100, 50), the vector (10, 0) maps to (-90, -50), the origin to (-100, -50), and the
    // difference is (10, 0) again.
    const gfx::Point a = view->convertPointFrom(windowVector, nullptr);
    const gfx::Point b = view->convertPointFrom({0, 0}, nullptr);
    return {a.x - b.x, a.y - b.y};
}

gfx::Point GestureRecognizer::vectorToWindow(gfx::Point viewVector, const View* view) {
    if (!view) return viewVector;
    const gfx::Point a = view->convertPointTo(viewVector, nullptr);
    const gfx::Point b = view->convertPointTo({0, 0}, nullptr);
    return {a.x - b.x, a.y - b.y};
}

Event GestureRecognizer::currentEvent() const {
    if (lastEvent_) return *lastEvent_;
    return Event(active_, dispatch::Clock::now());
}

void GestureRecognizer::scheduleTimer(double delay, std::function<void()> block) {
    cancelTimer();
    // The timer holds no reference to the recogniser: the destructor and every reset invalidate it.
    timer_ = dispatch::Timer::scheduledTimer(delay, false, [this, block = std::move(block)](dispatch::Timer&) {
        // The block may release the recogniser, reset it or schedule another timer. Moving timer_
        // into a local keeps the running timer and its closure alive until the block returns, and
        // leaves timer_ free for a new one.
        auto keepAlive = weak_from_this().lock();
        auto firing = std::move(timer_);
        block();
    });
}

void GestureRecognizer::cancelTimer() {
    if (timer_) {
        timer_->invalidate();
        timer_.reset();
    }
}

bool GestureRecognizer::follows(const Touch* touch) const {
    return gesture_recognizer::containsTouch(active_, touch);
}

// ---- Touch hooks ---------------------------------------------------------------------------

void GestureRecognizer::touchesBegan(const TouchSet& touches, const Event& event) {
    // A finger that lands after the gesture is over is not followed, so it cannot prolong the wait
    // for the reset.
    if (!enabled_ || isOver()) return;
    auto delegate = delegate_.lock();
    TouchSet accepted;
    for (const auto& touch : touches) {
        if (!touch || follows(touch.get()) || gesture_recognizer::containsTouch(accepted, touch.get())) continue;
        if (delegate && !delegate->shouldReceiveTouch(*this, *touch)) continue;
        accepted.push_back(touch);
    }
    if (accepted.empty()) return;
    auto keepAlive = weak_from_this().lock();
    lastEvent_ = event;
    // First finger down again, as in the second tap of a double tap: the previous lift no longer
    // describes where the gesture is.
    if (active_.empty()) last_.clear();
    // Enlisting comes before the subclass hook, because setState inside that hook relies on the
    // engaged list for sharing, blocking and waiting.
    Arbiter::enlist(*this);
    active_.insert(active_.end(), accepted.begin(), accepted.end());
    // A recogniser that has made up its mind only waits for another to fail: it follows the new
    // touches (they are shared with the one it waits for) without counting them.
    if (!pending_) onTouchesBegan(accepted, event);
    finishIfIdle();
}

void GestureRecognizer::touchesMoved(const TouchSet& touches, const Event& event) {
    TouchSet followed;
    for (const auto& touch : touches) {
        if (touch && follows(touch.get())) followed.push_back(touch);
    }
    if (followed.empty()) return;
    auto keepAlive = weak_from_this().lock();
    // Recorded even when the gesture is over or waiting, so currentEvent() gives the latest event
    // the recogniser followed.
    lastEvent_ = event;
    if (!isOver() && !pending_) onTouchesMoved(followed, event);
}

void GestureRecognizer::touchesEnded(const TouchSet& touches, const Event& event) {
    TouchSet followed;
    for (const auto& touch : touches) {
        if (touch && follows(touch.get())) followed.push_back(touch);
    }
    if (followed.empty()) return;
    auto keepAlive = weak_from_this().lock();
    lastEvent_ = event;
    // The lifting touches are still in active_ during this hook, so location and the touch count
    // include them when the gesture ends.
    if (!isOver() && !pending_) onTouchesEnded(followed, event);
    if (!follows(followed.front().get())) return;  // the recogniser reset meanwhile
    std::erase_if(active_, [&](const std::shared_ptr<Touch>& t) { return gesture_recognizer::containsTouch(followed,
        t.get()); });
    // Holds just the touches of this final lift: if two fingers lift in separate events, the
    // second one alone remains as the last position.
    if (active_.empty()) last_ = followed;
    // Still undecided with the fingers up: their views hear of the lift once it has decided.
    if (delaysTouchesEnded_ && state_ == State::possible && (pending_ || waitsForMoreTouches())) {
        for (const auto& touch : followed) {
            // The flag marks a touch already withheld from its view, so a second recogniser
            // following it neither holds back the same lift nor cancels it again.
            if (touch->cancelledForView_) continue;
            touch->cancelledForView_ = true;
            delayedEnds_.push_back(touch);
            // Overwritten at each held lift; the delayed delivery uses the event of the latest one
            // for all of them.
            delayedEvent_ = event;
        }
    }
    finishIfIdle();
}

void GestureRecognizer::touchesCancelled(const TouchSet& touches, const Event& event) {
    TouchSet followed;
    for (const auto& touch : touches) {
        if (touch && follows(touch.get())) followed.push_back(touch);
    }
    if (followed.empty()) return;
    auto keepAlive = weak_from_this().lock();
    lastEvent_ = event;
    if (pending_) {
        // The held start was never applied, so no action has run and the gesture fails instead of
        // being cancelled.
        pending_.reset();
        applyState(State::failed);
    } else if (!isOver()) {
        onTouchesCancelled(followed, event);
    }
    if (!follows(followed.front().get())) return;
    std::erase_if(active_, [&](const std::shared_ptr<Touch>& t) { return gesture_recognizer::containsTouch(followed,
        t.get()); });
    if (active_.empty()) last_ = followed;
    finishIfIdle();
}

void GestureRecognizer::onTouchesCancelled(const TouchSet&, const Event&) {
    setState(isActiveState() ? State::cancelled : State::failed);
}

// ---- State machine -------------------------------------------------------------------------

void GestureRecognizer::setState(State state) {
    if (pending_) {
        // Waiting for another to fail: moves of a gesture already decided change nothing; an end
        // before it could begin makes a continuous gesture fail.
        if (state == State::changed || state == *pending_) return;
        if (state == State::possible) return;
        // What is left contradicts the held transition. If began is held and ended arrives, the
        // fingers finished before the gesture could start, so it fails; a tap holding ended
        // returned above when ended was repeated.
        pending_.reset();
        applyState(State::failed);
        return;
    }
    switch (state_) {
        case State::possible:
            // A changed arriving while still possible is turned into began, so a continuous
            // gesture cannot skip its start or the arbitration that goes with it.
            if (state == State::began || state == State::ended) beginOrRecognize(state);
            else if (state == State::changed) beginOrRecognize(State::began);
            else if (state == State::cancelled || state == State::failed) applyState(State::failed);
            return;
        case State::began:
        case State::changed:
            // A failure after the start becomes cancelled, since actions that heard began must
            // hear of the end and failed runs none.
            if (state == State::changed || state == State::ended || state == State::cancelled) applyState(state);
            else if (state == State::failed) applyState(State::cancelled);
            return;
        case State::ended:
        case State::cancelled:
        case State::failed:
            // Over: only a reset brings it back.
            return;
    }
}

std::vector<std::shared_ptr<GestureRecognizer>> GestureRecognizer::recognizersSharingTouches() const {
    std::vector<std::shared_ptr<GestureRecognizer>> out;
    // Lifted touches count too, so a recogniser waiting for another tap still shares touches with
    // those that followed the first one.
    const TouchSet& mine = active_.empty() ? last_ : active_;
    for (auto& other : Arbiter::snapshot()) {
        if (other.get() == this) continue;
        const TouchSet& theirs = other->active_.empty() ? other->last_ : other->active_;
        const bool shares = std::any_of(mine.begin(), mine.end(), [&](const std::shared_ptr<Touch>& t) {
            return gesture_recognizer::containsTouch(theirs, t.get());
        });
        if (shares) out.push_back(std::move(other));
    }
    return out;
}

// One-directional: true means this recogniser waits for the other. The stored requirements, this
// delegate and the other's delegate are asked in turn, and one yes is enough.
bool GestureRecognizer::requiresFailureOf(GestureRecognizer& other) {
    for (const auto& weak : requiredToFail_) {
        if (weak.lock().get() == &other) return true;
    }
    if (auto delegate = delegate_.lock(); delegate && delegate->shouldRequireFailureOf(*this, other)) return true;
    if (auto theirs = other.delegate_.lock(); theirs && theirs->shouldBeRequiredToFailBy(other, *this)) return true;
    return false;
}

// Consent from either delegate is enough; two recognisers exclude each other when neither delegate
// agrees or none is set.
bool GestureRecognizer::mayRecognizeWith(GestureRecognizer& other) {
    if (auto delegate = delegate_.lock(); delegate && delegate->shouldRecognizeSimultaneouslyWith(*this, other)) {
        return true;
    }
    if (auto theirs = other.delegate_.lock(); theirs && theirs->shouldRecognizeSimultaneouslyWith(other, *this)) {
        return true;
    }
    return false;
}

GestureRecognizer::Blocking GestureRecognizer::blocking() {
    std::vector<std::shared_ptr<GestureRecognizer>> candidates = recognizersSharingTouches();
    // Explicit requirements count even when the other recogniser shares no touch with this one.
    for (const auto& weak : requiredToFail_) {
        auto other = weak.lock();
        if (other && std::find(candidates.begin(), candidates.end(), other) == candidates.end()) {
            candidates.push_back(std::move(other));
        }
    }
    Blocking result = Blocking::none;
    for (const auto& other : candidates) {
        if (!requiresFailureOf(*other)) continue;
        // A recognised requirement settles the matter at once, while an undecided one is just
        // noted, because a later candidate may still have been recognised.
        if (other->isActiveState() || other->state_ == State::ended) return Blocking::recognized;
        // An idle recogniser is possible as well, but waiting for it could last indefinitely;
        // being engaged tells the two apart.
        if (other->state_ == State::possible && Arbiter::isEngaged(*other)) result = Blocking::undecided;
    }
    return result;
}

void GestureRecognizer::beginOrRecognize(State target) {
    switch (blocking()) {
        case Blocking::recognized:
            applyState(State::failed);
            return;
        case Blocking::undecided:
            // The state stays possible. settleWaiters comes back to this value once the blocking
            // recogniser fails or resets.
            pending_ = target;
            return;
        case Blocking::none:
            break;
    }
    // The delegate is asked after the failure requirements are met, so a recogniser that had to
    // wait is asked when it could really begin.
    if (auto delegate = delegate_.lock(); delegate && !delegate->gestureRecognizerShouldBegin(*this)) {
        applyState(State::failed);
        return;
    }
    for (const auto& other : recognizersSharingTouches()) {
        if (other->isActiveState() && !mayRecognizeWith(*other)) {
            applyState(State::failed);
            return;
        }
    }
    applyState(target);
}

void GestureRecognizer::applyState(State state) {
    auto keepAlive = weak_from_this().lock();
    const State old = state_;
    state_ = state;
    // The end of a gesture that had already begun is excluded: its competitors and views were
    // dealt with at began.
    const bool recognizing = state == State::began || (state == State::ended && old == State::possible);
    if (recognizing) {
        // The others on these touches that must not run alongside, and those waiting for this
        // one to fail, fail now.
        std::vector<std::shared_ptr<GestureRecognizer>> others = recognizersSharingTouches();
        for (auto& other : Arbiter::snapshot()) {
            if (other.get() != this && other->pending_ &&
                std::find(others.begin(), others.end(), other) == others.end()) {
                others.push_back(std::move(other));
            }
        }
        // This must happen before the reset further down. After a tap resets it is possible and no
        // longer engaged, so blocking() would report none and a waiter that should fail would be
        // recognised.
        for (const auto& other : others) {
            if (other->state_ != State::possible) continue;
            if (other->requiresFailureOf(*this) || !mayRecognizeWith(*other)) {
                other->pending_.reset();
                other->applyState(State::failed);
            }
        }
        // Failing the others can run view callbacks and actions of released waiters, which may
        // have moved this recogniser on; the rest would then act on a stale state.
        if (state_ != state) return;
        // Lifts held back came first, so their views hear of them first.
        deliverDelayedEnds(cancelsTouchesInView_);
        if (cancelsTouchesInView_) cancelTouchesInViews();
    }
    if (state == State::failed || state == State::cancelled) {
        // Stops a scheduled block from running for a gesture that has already been decided
        // against.
        cancelTimer();
        deliverDelayedEnds(false);
    }
    if (state != State::failed && state != State::possible) {
        // A copy: an action may add another.
        const std::vector<Action> actions = actions_;
        for (const Action& action : actions) {
            action(*this);
            if (state_ != state) return;  // an action moved the gesture on (disabled it, say)
        }
    }
    // With fingers still down the recogniser stays over until they lift; with none down it resets
    // here. Waiters are retried in both cases.
    if (isOver()) {
        finishIfIdle();
        settleWaiters();
    }
}

void GestureRecognizer::cancelTouchesInViews() {
    TouchSet taken;
    for (const auto& touch : active_) {
        // The flag limits this to one cancellation per touch, even when several recognisers that
        // follow it begin.
        if (!touch->cancelledForView_) {
            touch->cancelledForView_ = true;
            taken.push_back(touch);
        }
    }
    if (taken.empty()) return;
    const Event event = currentEvent();
    for (const auto& [view, group] : gesture_recognizer::byView(taken)) view->touchesCancelled(group, event);
}

void GestureRecognizer::deliverDelayedEnds(bool asCancelled) {
    if (delayedEnds_.empty()) return;
    // Taken out of the member first, so a view callback that re-enters finds nothing left to
    // deliver and no lift is reported twice.
    TouchSet touches = std::move(delayedEnds_);
    delayedEnds_.clear();
    const Event event = delayedEvent_ ? *delayedEvent_ : currentEvent();
    delayedEvent_.reset();
    for (const auto& [view, group] : gesture_recognizer::byView(touches)) {
        if (asCancelled) view->touchesCancelled(group, event);
        else view->touchesEnded(group, event);
    }
}

void GestureRecognizer::finishIfIdle() {
    if (!active_.empty()) return;
    if (state_ == State::possible) {
        // A recogniser that has already been reset is possible with no touches too, but not
        // engaged; this test keeps it from failing again.
        if (pending_ || waitsForMoreTouches() || !Arbiter::isEngaged(*this)) return;
        // Every finger has lifted and nothing more is awaited: the gesture did not happen.
        applyState(State::failed);
        return;
    }
    if (isOver()) resetAndSettle();
}

void GestureRecognizer::resetAndSettle() {
    // Callbacks made during reset(), such as a view disabling this recogniser, can lead back here;
    // the inner call does nothing and the outer one completes the reset.
    if (resetting_) return;
    resetting_ = true;
    reset();
    resetting_ = false;
    // Runs after reset() has taken this recogniser off the engaged list, so those waiting for it
    // no longer find it undecided.
    settleWaiters();
}

// An override has to call this version as well, or the timer, the followed touches and the engaged
// entry outlive the gesture.
void GestureRecognizer::reset() {
    cancelTimer();
    deliverDelayedEnds(false);
    state_ = State::possible;
    pending_.reset();
    active_.clear();
    last_.clear();
    Arbiter::dismiss(*this);
}

void GestureRecognizer::settleWaiters() {
    for (const auto& waiter : Arbiter::snapshot()) {
        // Checked for each waiter in turn, because settling an earlier one may have failed or
        // reset the next.
        if (!waiter->pending_ || waiter->state_ != State::possible) continue;
        if (waiter->blocking() == Blocking::undecided) continue;
        const State target = *waiter->pending_;
        waiter->pending_.reset();
        // The held start goes through the whole arbitration again, so it may still fail or be held
        // back anew. For a single tap waiting on a double tap, the double tap's failure leads here
        // and the held ended is applied.
        waiter->beginOrRecognize(target);
        // A discrete gesture recognised after its fingers lifted is over at once.
        if (waiter->active_.empty()) waiter->finishIfIdle();
    }
}

}  // namespace ui
