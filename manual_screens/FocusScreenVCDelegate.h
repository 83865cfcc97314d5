#pragma once
// What the focus screen asks of the camera controller for its focus-peaking aids. Main queue.

class FocusScreenVCDelegate {
public:
    virtual ~FocusScreenVCDelegate() = default;

    // Full-screen focus peaking over the preview, on or off.
    virtual void setFocusPeakingPreview(bool on) = 0;
    // Closes the focus magnifier; with `keepClosed` false it comes back with the next focus screen.
    virtual void hideMagnifier(bool keepClosed) = 0;
};
