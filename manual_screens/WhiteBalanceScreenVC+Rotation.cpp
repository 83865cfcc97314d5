// The white-balance screen and the turning interface. The camera controller's view stays
// physically portrait, so the screen over its preview turns the other way to stand upright for the
// user: a quarter turn in landscape with its sides swapped, a half turn upside down. The gray-card
// screen over it follows its bounds.
#include "manual_screens/WhiteBalanceScreenVC.h"

#include "common/OrientationMapping.h"
#include "platform/gfx/AffineTransform.h"
#include "platform/ui/Application.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <utility>

void WhiteBalanceScreenVC::turnAlongside(bool quarter) {
    const auto b = view()->bounds();
    if (isHistogramVisible_ && histogramView_) {
        auto centre = histogramView_->center();
        centre.x = (quarter ? b.size.height : b.size.width) / 2;
        histogramView_->setCenter(centre);
    }
    view()->setNeedsLayout();
}

void WhiteBalanceScreenVC::finishTurn() {
    if (!isInWindow()) return;
    const auto root = view();
    root->setNeedsLayout();
    root->layoutIfNeeded();
    if (histogramView_) {
        auto centre = histogramView_->center();
        centre.x = root->bounds().size.width / 2;
        histogramView_->setCenter(centre);
    }
    root->setUserInteractionEnabled(true);
    allowScrollEdgeFeedback_ = true;
}
