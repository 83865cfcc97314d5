#pragma once
// The push from the photo grid to the pager: the first photo page grows out of the tapped
// thumbnail to full screen while the pager's background fades in.

#include "platform/gfx/Geometry.h"
#include "platform/ui/ViewControllerTransitioning.h"

class AlbumToPhotoPushTransition : public ui::ViewControllerAnimatedTransitioning {
public:
    // The tapped cell's frame and centre in the navigation controller's view.
    void startFrom(const gfx::Rect& frame, gfx::Point centre) {
        initialFrame_ = frame;
        initialCenter_ = centre;
    }

    double transitionDuration(const std::shared_ptr<ui::ContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) override;

private:
    gfx::Rect initialFrame_;
    gfx::Point initialCenter_;
};
