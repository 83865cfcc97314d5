/*
 * Keeps no volume of its own: reads and writes go to the shared audio session, and the animation
 * flag is ignored.
 */
#include "platform/capture/VolumeSlider.h"

#include "platform/capture/AudioSession.h"

#include <algorithm>

namespace capture {

VolumeSlider::VolumeSlider() = default;

float VolumeSlider::value() const { return AudioSession::shared()->outputVolume(); }

void VolumeSlider::setValue(float value, bool /*animated*/) {
    AudioSession::shared()->setSystemOutputVolume(std::clamp(value, 0.0f, 1.0f));
}

}  // namespace capture
