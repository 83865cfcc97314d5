#pragma once
// What the exposure-bias screen asks of the camera controller for its clipping aid. Main queue.

class ExposureScreenVCDelegate {
public:
    virtual ~ExposureScreenVCDelegate() = default;

    // The highlight and shadow clipping preview over the live preview, on or off.
    virtual void setExposureHighlightShadowPreview(bool on) = 0;
};
