// The focus screen and the turning interface. The camera controller's view stays physically
// portrait, so the screen over its preview turns the other way to stand upright for the user: a
// quarter turn in landscape with its sides swapped, a half turn upside down. A tap on the turned
// screen is turned back into the preview's portrait frame before it focuses.
#include "manual_screens/FocusScreenVC.h"

#include "common/OrientationMapping.h"
#include "manual_screens/FocusRulerBar.h"
#include "platform/capture/Device.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Application.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <utility>

gfx::Point FocusScreenVC::previewPoint(gfx::Point p, gfx::Size size, ui::InterfaceOrientation orientation) {
    return orientation_mapping::pointInPreview(p, size, orientation);
}

void FocusScreenVC::turnAlongside(bool) { view()->setNeedsLayout(); }

// After the turn: the ruler and the read-out are placed again for the lens, and touches return.
void FocusScreenVC::finishTurn() {
    if (!isInWindow()) return;
    const auto root = view();
    root->setNeedsLayout();
    root->layoutIfNeeded();
    if (const auto camera = delegate_.lock()) {
        if (const auto device = camera->screensVideoDevice()) {
            const float lens = device->lensPosition();
            manualFocusDistance_ = lens;
            if (!listenToScroll_) {
                adjusterView_->setCenter({adjusterView_->center().x, rulerCentre(lens, columnHeight())});
                updateLabels(lens, false);
            }
        }
    }
    adjusterContainerView_->layoutIfNeeded();
    root->setUserInteractionEnabled(true);
}
