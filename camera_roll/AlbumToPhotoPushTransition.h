#pragma once
// The push from the photo grid to the pager: the first photo page grows out of the tapped
// thumbnail to full screen while the pager's background fades in.

#include "platform/gfx/Geometry.h"
#include "platform/ui/ViewControllerTransitioning.h"

class AlbumToPhotoPushTransition : public ui::ViewControllerAnimatedTransitioning {
public:
    // The tapped cell's frame and centre in the navigation controller's view.
    gfx::Rect initialFrame;
    gfx::Point initialCenter;

    double transitionDuration(const std::shared_ptr<ui::ContextTransitioning>& context) override;
    void animateTransition(const std::shared_ptr<ui::ContextTransitioning>& context) override;
};
