#include "preview/OverlayAnimations.h"

OverlayAnimations::OverlayAnimations() = default;
OverlayAnimations::~OverlayAnimations() = default;
