#include "manual_screens/ExposureScreenVC.h"

ExposureScreenVC::ExposureScreenVC(bool notchPhone, bool barsAnimateIn) : isNotchPhone(notchPhone), animateBarsIn(barsAnimateIn) {}

void ExposureScreenVC::removeTapToExposeLayers() {}
