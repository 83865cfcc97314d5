#include "manual_screens/ControlStripView.h"

ControlStripView::ControlStripView() {}
