// The base of the gesture recognisers: a state machine fed with the touches of the view it is
// attached to (and of that view's subviews), which calls its actions as the gesture goes.
//
// States: a recogniser starts possible. A discrete gesture (tap) goes from possible to
// recognised (= ended) or failed; a continuous one (pan, pinch, long press) goes from possible to
// began, changed as often as it changes, then ended or cancelled (or straight to failed). The
// actions run on every move into began, changed, ended and cancelled. Once it has ended, been
// cancelled or failed, a recogniser ignores touches until every finger it tracked has lifted and
// then resets to possible.
//
// Rules between recognisers that share touches:
// - exclusion: when one begins (or is recognised), the others still possible fail, unless either
//   delegate lets them recognise simultaneously; one that would begin while another is under way
//   fails likewise;
// - failure requirements: a recogniser that requires another to fail (require(toFail), or a
//   delegate's shouldRequireFailureOf / shouldBeRequiredToFailBy) waits in the possible state
//   until that one fails, then takes the transition it was holding back; it fails once the other
//   is recognised;
// - cancelsTouchesInView (default true): when a recogniser begins or is recognised, the views its
//   touches began in are sent touchesCancelled for them and hear no more of them;
// - delaysTouchesEnded (default true): a touch that lifts while its recogniser may still
//   recognise (more taps to come, waiting for another's failure) reaches its view only once the
//   recogniser has decided: touchesEnded when it fails, touchesCancelled when it is recognised
//   and cancels touches in its view.
// Disabling a recogniser in the middle of a gesture cancels the gesture (cancelled, with its
// actions) or, while it is still possible, makes it fail.
//
// Touch delivery: for each phase of a touch the window first calls the touch hooks below of each
// recogniser of the touch (those of the view hit and of its superviews, deepest first), then
// hands the touch to its view unless a recogniser has taken it over. The hooks may be called with
// touches the recogniser does not follow; they are ignored. Everything runs on the main thread;
// time (press durations, the pause between taps) is measured on the dispatch clock.
#pragma once

#include "platform/gfx/Geometry.h"
#include "platform/ui/Event.h"
#include "platform/ui/GestureRecognizerDelegate.h"
#include "platform/ui/Responder.h"
#include "platform/ui/Touch.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace dispatch {
class Timer;
}

namespace ui {

class View;

class GestureRecognizer : public std::enable_shared_from_this<GestureRecognizer> {
public:
    enum class State : int {
        possible = 0,
        began = 1,
        changed = 2,
        ended = 3,
        cancelled = 4,
        failed = 5,
        recognized = ended,
    };
    // The state of that raw value, or nothing for a value that names none.
    static std::optional<State> stateFromRaw(int raw);

    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer();
    explicit GestureRecognizer(Action action);
    virtual ~GestureRecognizer();
    GestureRecognizer(const GestureRecognizer&) = delete;
    GestureRecognizer& operator=(const GestureRecognizer&) = delete;

    State state() const { return state_; }

    // Adds an action, run with this recogniser at every change of state that reports (see above).
    void addTarget(Action action);

    // The view the recogniser is attached to (empty when none).
    std::shared_ptr<View> view() const { return view_.lock(); }
    // Called by View::addGestureRecognizer (with the view) and removeGestureRecognizer (with
    // nothing). Leaving a view cancels a gesture under way.
    void setView(const std::shared_ptr<View>& view);

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled);

    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool cancels) { cancelsTouchesInView_ = cancels; }
    bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
    void setDelaysTouchesEnded(bool delays) { delaysTouchesEnded_ = delays; }
    // Touches always reach their view as they begin here: only false is honoured (true is
    // recorded, and logged once as not supported).
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool delays);

    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(const std::shared_ptr<GestureRecognizerDelegate>& delegate) { delegate_ = delegate; }

    // Makes this recogniser wait for `other` to fail before it begins or is recognised.
    void require(const std::shared_ptr<GestureRecognizer>& toFail);

    // Where the gesture is: the centroid of its touches in the view's coordinates (nullptr: the
    // window's). After the fingers have lifted, where they lifted.
    gfx::Point location(const View* view) const;
    // The number of touches the gesture follows now (those that ended the gesture, after it ended).
    int numberOfTouches() const;

    // ---- Touch hooks the window calls -------------------------------------------------------
    void touchesBegan(const TouchSet& touches, const Event& event);
    void touchesMoved(const TouchSet& touches, const Event& event);
    void touchesEnded(const TouchSet& touches, const Event& event);
    void touchesCancelled(const TouchSet& touches, const Event& event);

    // Back to possible, forgetting touches and progress. The recogniser does this itself once a
    // gesture is over; subclasses extend it to clear their own state.
    virtual void reset();

protected:
    // What subclasses implement: each gets only the touches the recogniser follows, and is not
    // called once the gesture is over (ended, cancelled, failed).
    virtual void onTouchesBegan(const TouchSet& touches, const Event& event) {}
    virtual void onTouchesMoved(const TouchSet& touches, const Event& event) {}
    virtual void onTouchesEnded(const TouchSet& touches, const Event& event) {}
    // By default a cancelled touch cancels a gesture under way and fails one still possible.
    virtual void onTouchesCancelled(const TouchSet& touches, const Event& event);

    // Whether the recogniser, still possible with every finger lifted, waits for more touches
    // (another tap). Otherwise it fails then.
    virtual bool waitsForMoreTouches() const { return false; }

    // Moves the state machine; subject to the rules between recognisers and the delegate, so the
    // state afterwards may differ (failed, or still possible while waiting for another to fail).
    void setState(State state);

    // The touches the recogniser follows that are still down, in the order they began.
    const TouchSet& activeTouches() const { return active_; }
    // Centroid of the active touches in window coordinates (of the last ones when none is down).
    gfx::Point centroidInWindow() const;
    // A vector of window coordinates expressed in a view's coordinates (nullptr: unchanged).
    static gfx::Point vectorInView(gfx::Point windowVector, const View* view);
    static gfx::Point vectorToWindow(gfx::Point viewVector, const View* view);

    // Calls `block` on the main run loop `delay` seconds from now on the dispatch clock, unless the
    // recogniser resets first. One at a time: a new one replaces the last.
    void scheduleTimer(double delay, std::function<void()> block);
    void cancelTimer();

    // The event of the latest touch hook (or one made now, for a timer).
    Event currentEvent() const;

private:
    struct Arbiter;
    // What the recognisers this one must wait for say: nothing against, one still undecided, or
    // one recognised (so this one fails).
    enum class Blocking { none, undecided, recognized };

    bool follows(const Touch* touch) const;
    bool isActiveState() const { return state_ == State::began || state_ == State::changed; }
    bool isOver() const { return state_ == State::ended || state_ == State::cancelled || state_ == State::failed; }
    std::vector<std::shared_ptr<GestureRecognizer>> recognizersSharingTouches() const;
    bool requiresFailureOf(GestureRecognizer& other);
    bool mayRecognizeWith(GestureRecognizer& other);
    Blocking blocking();
    void applyState(State state);
    void beginOrRecognize(State target);
    // Cancels a gesture under way (or fails one still possible) and forgets its touches.
    void abandon();
    void cancelTouchesInViews();
    void deliverDelayedEnds(bool asCancelled);
    void finishIfIdle();
    void resetAndSettle();
    void settleWaiters();

    State state_ = State::possible;
    std::optional<State> pending_;
    std::vector<Action> actions_;
    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<std::weak_ptr<GestureRecognizer>> requiredToFail_;
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesEnded_ = true;
    bool delaysTouchesBegan_ = false;
    bool resetting_ = false;

    TouchSet active_;
    TouchSet last_;
    TouchSet delayedEnds_;
    std::optional<Event> lastEvent_;
    std::optional<Event> delayedEvent_;
    std::shared_ptr<dispatch::Timer> timer_;
};

}  // namespace ui
