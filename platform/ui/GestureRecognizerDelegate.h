// What a gesture recogniser asks its delegate. Every question has an answer that leaves the
// recogniser to its own rules, so a delegate overrides only what it cares about. Recognisers hold
// their delegate weakly.
#pragma once

namespace ui {

class GestureRecognizer;
class Touch;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = 0;

    // Asked when the recogniser is about to leave the possible state (to began, or to recognised
    // for a discrete gesture). False makes it fail instead.
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer& recognizer) { return true; }

    // Whether the recogniser may recognise while `other` does too. By default one recognised
    // gesture makes the others on the same touches fail; a true answer of either recogniser's
    // delegate lets both run.
    virtual bool shouldRecognizeSimultaneouslyWith(GestureRecognizer& recognizer, GestureRecognizer& other) {
        return false;
    }

    // Whether the recogniser sees a new touch at all. A touch refused here is never delivered to it.
    virtual bool shouldReceiveTouch(GestureRecognizer& recognizer, const Touch& touch) { return true; }

    // Failure requirements made on the fly: true makes `recognizer` wait for `other` to fail
    // (first form) or `other` wait for `recognizer` to fail (second form), as require(toFail)
    // would. Asked about the recognisers that share touches.
    virtual bool shouldRequireFailureOf(GestureRecognizer& recognizer, GestureRecognizer& other) { return false; }
    virtual bool shouldBeRequiredToFailBy(GestureRecognizer& recognizer, GestureRecognizer& other) {
        return false;
    }
};

inline GestureRecognizerDelegate::~GestureRecognizerDelegate() = default;

}  // namespace ui
