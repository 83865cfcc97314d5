#pragma once
// What a manual screen asks of the camera screen that hosts it on its first visit: the quick guide
// that explains it. Main queue.

class QuickGuideHost {
public:
    virtual ~QuickGuideHost() = default;
    // Whether the guide of that screen (1 focus, 2 exposure, 3 ISO and duration, 4 white balance)
    // can be shown now; when it cannot, the screen asks again on its next first visit.
    virtual bool canShowQuickGuide(int screenNumber) = 0;
    virtual void showQuickGuide(int screenNumber) = 0;
};
