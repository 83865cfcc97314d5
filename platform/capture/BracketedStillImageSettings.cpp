/*
 * Two factories build the shots of a bracket, the constructor being private. Each sets the kind
 * and the fields that belong to it, leaving the rest at their defaults; neither checks a range.
 */
#include "platform/capture/BracketedStillImageSettings.h"

namespace capture {

BracketedStillImageSettings BracketedStillImageSettings::manualExposureSettings(MediaTime exposureDuration, float ISO) {
    BracketedStillImageSettings settings;
    settings.kind_ = Kind::manualExposure;
    settings.exposureDuration_ = exposureDuration;
    settings.iso_ = ISO;
    return settings;
}

BracketedStillImageSettings BracketedStillImageSettings::autoExposureSettings(float exposureTargetBias) {
    BracketedStillImageSettings settings;
    settings.kind_ = Kind::autoExposure;
    settings.exposureTargetBias_ = exposureTargetBias;
    return settings;
}

}  // namespace capture
