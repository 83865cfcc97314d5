#include "manual_screens/ControlStripView.h"

ControlStripView::ControlStripView() {}

void ControlStripView::updateButtonStates(int mode) { buttonStatesMode = mode; }

void ControlStripView::updateISOLabel(float iso) { isoLabelValue = iso; }

void ControlStripView::updateDurationLabel(double duration) { durationLabelValue = duration; }
