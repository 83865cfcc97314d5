#pragma once
// One shot of an exposure bracket: either a manual exposure (a duration and an ISO, each of which
// may be "keep the device's current value") or an automatic exposure aimed at a target bias.
// A value type.

#include "platform/capture/MediaTime.h"

namespace capture {

class BracketedStillImageSettings {
public:
    enum class Kind { manualExposure, autoExposure };

    // `exposureDuration` may be Device::exposureDurationCurrent() and `ISO` Device::isoCurrent to
    // keep what the device uses when the bracket is taken.
    static BracketedStillImageSettings manualExposureSettings(MediaTime exposureDuration, float ISO);
    // The bias in EV, within the device's min...maxExposureTargetBias.
    static BracketedStillImageSettings autoExposureSettings(float exposureTargetBias);

    Kind kind() const { return kind_; }
    bool isManualExposure() const { return kind_ == Kind::manualExposure; }
    // Manual exposure only (invalid / 0 otherwise).
    MediaTime exposureDuration() const { return exposureDuration_; }
    float ISO() const { return iso_; }
    // Automatic exposure only (0 otherwise).
    float exposureTargetBias() const { return exposureTargetBias_; }

    friend bool operator==(const BracketedStillImageSettings&, const BracketedStillImageSettings&) = default;

private:
    BracketedStillImageSettings() = default;

    Kind kind_ = Kind::autoExposure;
    MediaTime exposureDuration_;
    float iso_ = 0;
    float exposureTargetBias_ = 0;
};

}  // namespace capture
