#pragma once
// What the ISO-and-duration screen asks of the camera controller for its clipping aid. Main queue.

class IsoDurationScreenVCDelegate {
public:
    virtual ~IsoDurationScreenVCDelegate() = default;

    // The highlight and shadow clipping preview over the live preview, on or off.
    virtual void setIsoDurationHighlightShadowPreview(bool on) = 0;
};
