#pragma once
// The tests' one way to the camera controller's internals: the state its parts keep to themselves.
// Production code never includes this.

#include "capture/FocusMagnifier.h"
#include "capture/LevelGuide.h"
#include "capture/SelfTimer.h"
#include "capture/HistogramFeeds.h"
#include "capture/VolumeCapture.h"
#include "capture/MainViewController.h"

class MainViewControllerPeer {
public:
    static FocusMagnifier& magnifier(MainViewController& camera) { return *camera.focusMagnifier_; }
    static LevelGuide& levelGuide(MainViewController& camera) { return *camera.levelGuide_; }
    static SelfTimer& selfTimer(MainViewController& camera) { return *camera.selfTimer_; }
    static HistogramFeeds& histogramFeeds(MainViewController& camera) { return *camera.histogramFeeds_; }
    static VolumeCapture& volumeCapture(MainViewController& camera) { return *camera.volumeCapture_; }
};
