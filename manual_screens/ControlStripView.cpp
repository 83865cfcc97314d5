#include "manual_screens/ControlStripView.h"

#include "manual_screens/OnboardingButtonsAnimation.h"
#include "platform/ui/View.h"

ControlStripView::ControlStripView() {}

void ControlStripView::updateButtonStates(int mode) { buttonStatesMode = mode; }

void ControlStripView::updateISOLabel(float iso) { isoLabelValue = iso; }

void ControlStripView::updateDurationLabel(double duration) { durationLabelValue = duration; }

// ---- Quick guide ----------------------------------------------------------------------------------

void ControlStripView::hideButtonsForOnboarding() {
    if (const auto strip = viewIfLoaded()) OnboardingButtonsAnimation::hide(strip->subviews());
}

void ControlStripView::showButtonsForOnboarding() {
    if (const auto strip = viewIfLoaded()) OnboardingButtonsAnimation::show(strip->subviews());
}

// ---- White-balance screen -------------------------------------------------------------------------

void ControlStripView::hideHorizontalPicker() { isHorizontalPickerVisible = false; }
