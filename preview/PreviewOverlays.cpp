/*
 * Starts the state at grid kind 0; destruction has nothing to undo.
 */
#include "preview/PreviewOverlays.h"

PreviewOverlays::PreviewOverlays() = default;
PreviewOverlays::~PreviewOverlays() = default;
