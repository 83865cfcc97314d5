#pragma once
// The slider inside a VolumeView: its value is the system output volume, and setting it moves
// that volume (which the audio session then reports).

#include "platform/ui/View.h"

namespace capture {

class VolumeSlider : public ui::View {
public:
    VolumeSlider();

    float value() const;
    // Clamped to 0...1.
    void setValue(float value, bool animated);
};

}  // namespace capture
