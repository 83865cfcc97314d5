#pragma once
// What the quick-settings panel tells its owner, the camera controller, after a choice was stored
// (main queue), and what it asks of it.

#include "common/FileFormat.h"
#include "common/ShootingMode.h"

class ShootingModeVCDelegate {
public:
    virtual ~ShootingModeVCDelegate() = default;

    // The geotagging row: 1 on, 0 off.
    virtual void geoLocationChanged(int row) = 0;
    // Grid 0 off, 1 thirds, 2 golden, 3 quadrant, 4 square.
    virtual void gridNumberChanged(int to) = 0;
    // Level 0 off, 1 level, 2 pitch.
    virtual void levelNumberChanged(int to) = 0;
    // The captions are now shown (true) or hidden (false).
    virtual void setShowLabelButtonHighlighted(bool highlighted) = 0;
    // The panel leaves room for the home indicator.
    virtual bool isNotchedPhoneForPanel() = 0;

protected:
    ShootingModeVCDelegate() = default;
    ShootingModeVCDelegate(const ShootingModeVCDelegate&) = default;
    ShootingModeVCDelegate& operator=(const ShootingModeVCDelegate&) = default;
};
