#pragma once
// The live histogram of a manual screen, in its least form: it holds the picture whose histogram
// it shows and redraws when that changes. The owners refresh it from the camera on a timer of
// histogramTimerDuration seconds.

#include "platform/ui/View.h"

#include <memory>

namespace imaging {
class Image;
}

class HistogramDisplay : public ui::View {
public:
    HistogramDisplay();

    // The picture; null shows empty curves. Setting it redraws the display. Main queue.
    const std::shared_ptr<imaging::Image>& imageRef() const { return imageRef_; }
    void setImageRef(std::shared_ptr<imaging::Image> image);

    // Seconds: the owners' refresh period.
    double histogramTimerDuration;

private:
    std::shared_ptr<imaging::Image> imageRef_;
};

// The refresh period of the live histograms on this device, in seconds: 0.3 with a large
// safe-area inset (and on tablets whose shorter screen side is 834 points), else 0.5. Main queue.
double defaultHistogramTimerDuration();
