#pragma once
// What the quick-guide overlay asks of the camera screen that hosts it. Main queue.

class OnboardingViewControllerDelegate {
public:
    virtual ~OnboardingViewControllerDelegate() = default;
    // Once, when the overlay's view has loaded: the camera controls dim, the overlays hide.
    virtual void dimControlsForOnboarding() = 0;
    // The buttons of the screen the guide explains go, and come back (isFinal at the guide's end).
    virtual void hideScreenButtonsForOnboarding(int screenNumber) = 0;
    virtual void showScreenButtonsForOnboarding(int screenNumber, bool isFinal) = 0;
    // At the guide's end: the controls come back (inside the closing animation), then the overlay
    // is taken away (its completion).
    virtual void restoreControlsAfterOnboarding() = 0;
    virtual void removeOnboarding() = 0;
};
