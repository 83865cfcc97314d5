#pragma once
// The exposure-bias screen over the preview: the first screen the camera controller shows.

#include "platform/ui/ViewController.h"

#include <memory>

class ExposureScreenVC : public ui::ViewController {
public:
    ExposureScreenVC(bool isNotchPhone, bool animateBarsIn);

    // Laid out for a notched phone; whether the bars animate in when shown.
    bool isNotchPhone = false;
    bool animateBarsIn = false;
    // False while the camera is being reconfigured.
    bool canTakeStatusUpdates = true;
    float exposureBias = 0;
    float exposureOffset = 0;

    // Removes the marks of a tap to expose.
    void removeTapToExposeLayers();
};
