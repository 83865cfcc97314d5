#pragma once
// The photo quality prioritization kept in the settings: the one place that writes it. The
// quick-settings panel records the photo output's maximum when it opens, and the "Max Image
// Processing" switch asks for quality or balance at once; the camera applies what is kept.

#include "platform/capture/PhotoQualityPrioritization.h"

#include <optional>

namespace defaults {
class UserDefaults;
}

class StoredPhotoQuality {
public:
    explicit StoredPhotoQuality(defaults::UserDefaults& settings) : settings_(settings) {}

    // The kept prioritization; nothing while none is kept, or the stored number names none.
    std::optional<capture::PhotoQualityPrioritization> kept() const;
    // The prioritization a photo output is set up with: the kept one, else quality.
    capture::PhotoQualityPrioritization forNewOutput() const;
    void keep(capture::PhotoQualityPrioritization quality);
    // What the image-processing switch does at once: quality while on, balance while off.
    void maxImageProcessingSwitched(bool on);

private:
    defaults::UserDefaults& settings_;
};
