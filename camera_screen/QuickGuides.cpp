/*
 * Defines the default construction and destruction where the blur view's type is complete.
 */
#include "camera_screen/QuickGuides.h"

#include "platform/ui/VisualEffectView.h"

QuickGuides::QuickGuides() = default;
QuickGuides::~QuickGuides() = default;
