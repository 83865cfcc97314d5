// The page's zoom, its taps and the geometry the zoom transitions use.
#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/CameraRollPhotoVC.h"

#include "platform/gfx/Color.h"
#include "platform/layers/Layer.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TransitionCoordinator.h"

#include <algorithm>
#include <cmath>

// Before loadView has made the scroll view, the page counts as unzoomed, at scale 1.
double CameraRollPhotoVC::zoomScale() const { return photoScrollView_ ? photoScrollView_->zoomScale() : 1.0; }

// Takes effect at once, without animation; before the view is loaded the call does nothing and the
// scale is not remembered.
void CameraRollPhotoVC::setZoomScale(double scale) {
    if (photoScrollView_) photoScrollView_->setZoomScale(scale, false);
}

std::shared_ptr<ui::View> CameraRollPhotoVC::viewForZooming(ui::ScrollView&) {
    if (livePhotoView_) return livePhotoView_;
    return imageView_;
}

// Keeps a zoomed picture centred, without the letter-box bars of its aspect fit in the
// scrollable area.
void CameraRollPhotoVC::scrollViewDidZoom(ui::ScrollView& scrollView) {
    const double zoom = scrollView.zoomScale();
    const auto bounds = scrollView.bounds().size;
    const auto content = scrollView.contentSize();
    // At zoom 1 or below, half the spare room goes in front of the content at the top and left;
    // max keeps content larger than the bounds from giving a negative inset. Content of 200 by 400
    // in bounds of 400 by 800 gets 200 at the top and 100 at the left.
    if (zoom <= 1) {
        scrollView.setContentInset({std::max(0.0, (bounds.height - content.height) / 2),
                                    std::max(0.0, (bounds.width - content.width) / 2), 0, 0});
        return;
    }
    // The still's size, else the Live Photo's, in the frame of the view that zooms.
    gfx::Size size;
    gfx::Rect frame;
    if (const auto image = imageView_->image(); image && !imageView_->isHidden()) {
        size = image->size();
        frame = imageView_->frame();
    } else if (livePhotoView_ && livePhotoView_->livePhoto()) {
        size = livePhotoView_->livePhoto()->size;
        frame = livePhotoView_->frame();
    }
    // With neither picture at hand the size is still zero, and dividing by it below would give no
    // usable ratio. The negated test also turns away NaN. The insets stay as they were.
    if (!(size.width > 0) || !(size.height > 0)) return;
    // The frame already includes the zoom, so w and h are the fitted picture's size at the current
    // zoom, bars excluded.
    const double r = std::min(frame.size.width / size.width, frame.size.height / size.height);
    const double w = size.width * r, h = size.height * r;
    const auto scrollFrame = scrollView.frame().size;
    // The test asks whether the zoomed picture is wider than the unzoomed page. If so, a negative
    // inset cuts off the bars; if not, the content is centred. Take a 4000 by 3000 picture on a
    // 400 by 800 page. At zoom 2 the frame is 800 by 1600 and h is 600, so the vertical inset is
    // (800 - 1600) / 2 = -400 and nothing scrolls vertically. At zoom 4 the frame is 1600 by 3200
    // and h is 1200, so it is (1200 - 3200) / 2 = -1000, leaving exactly 1200 to scroll.
    const double horizontal = w * zoom > frame.size.width ? (w - frame.size.width) / 2 : (scrollFrame.width - content.width) / 2;
    const double vertical = h * zoom > frame.size.height ? (h - frame.size.height) / 2 : (scrollFrame.height - content.height) / 2;
    scrollView.setContentInset({vertical, horizontal, vertical, horizontal});
}

// Shows or hides the pager's chrome: the navigation bar, the metadata panel and the background.
void CameraRollPhotoVC::tapDetected() {
    const auto navigation = navigationController();
    // Without a navigation controller this counts as hidden; the showing branch then finds neither
    // bar nor pager and changes nothing.
    const bool hidden = !navigation || navigation->isNavigationBarHidden();
    const auto pager = navigation ? std::dynamic_pointer_cast<CameraRollPhotoPC>(navigation->topViewController()) : nullptr;
    ui::View::animate(0.2, [navigation, pager, hidden] {
        if (hidden) {
            if (navigation) navigation->setNavigationBarHidden(false, true);
            if (pager) {
                // An expanded panel is left as it is.
                if (!pager->isExifExpanded()) pager->setExifViewHidden(false);
                pager->view()->setBackgroundColor(gfx::Color::named("Background"));
            }
        } else {
            if (navigation) navigation->setNavigationBarHidden(true, false);
            if (pager) {
                pager->setExifViewHidden(true);
                pager->view()->setBackgroundColor(gfx::Color::fromWhite(0, 1));
            }
        }
    });
}

// Expects the point in the scroll view's own coordinates, as the recognizer's handler in
// viewDidLoad delivers it. At any scale but the minimum, a double tap goes back to the minimum
// instead of zooming in.
void CameraRollPhotoVC::doubleTapDetected(gfx::Point point) {
    const auto& scroll = *photoScrollView_;
    if (scroll.zoomScale() != scroll.minimumZoomScale) {
        photoScrollView_->setZoomScale(scroll.minimumZoomScale, true);
        return;
    }
    // Half the view's size, round the tapped point of the unzoomed content: twice the scale.
    const auto bounds = scroll.bounds().size;
    if (!(bounds.width > 0) || !(bounds.height > 0)) return;
    const gfx::Size size{bounds.width / 2, bounds.height / 2};
    const double zoom = scroll.zoomScale();
    // Locations in a scroll view move with its content, so the offset is taken off to get the
    // place within the visible page.
    const gfx::Point tap{point.x - scroll.contentOffset().x, point.y - scroll.contentOffset().y};
    const gfx::Point centre{scroll.contentSize().width / zoom * (tap.x / bounds.width),
                            scroll.contentSize().height / zoom * (tap.y / bounds.height)};
    // On a 400 by 800 page at zoom 1, a tap at (100, 600) asks for the rectangle at (0, 200) of
    // 200 by 400. Nothing is clamped here: a tap near an edge gives a rectangle reaching past the
    // content.
    photoScrollView_->zoom({{centre.x - size.width / 2, centre.y - size.height / 2}, size}, true);
}

bool CameraRollPhotoVC::gestureRecognizerShouldBegin(ui::GestureRecognizer&) {
    // Not while the pager's metadata panel is being dragged.
    const auto navigation = navigationController();
    const auto pager = navigation ? std::dynamic_pointer_cast<CameraRollPhotoPC>(navigation->topViewController()) : nullptr;
    // Without a navigation controller, or with something other than the pager on top, gestures may
    // begin.
    return !(pager && pager->isExifDragging());
}

bool CameraRollPhotoVC::shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer& recognizer,
                                                          ui::GestureRecognizer& other) {
    const auto* tap = tapGestureRecognizer_.get();
    const auto* doubleTap = doubleTapGestureRecognizer_.get();
    // Only the page's own two taps may recognize together, in either order, so neither blocks the
    // other; for other pairs this delegate answers no.
    return (&recognizer == tap && &other == doubleTap) || (&recognizer == doubleTap && &other == tap);
}

// ---- Transition geometry ----------------------------------------------------------------------------

gfx::Rect CameraRollPhotoVC::imageRectInView() const {
    gfx::Size size;
    gfx::Rect frame;
    if (const auto image = imageView_ ? imageView_->image() : nullptr) {
        size = image->size();
        frame = imageView_->frame();
    } else if (livePhotoView_ && livePhotoView_->livePhoto()) {
        size = livePhotoView_->livePhoto()->size;
        frame = livePhotoView_->frame();
    } else {
        return {};
    }
    // The bars of the aspect fit are taken off both sides. A 4000 by 3000 picture in a 400 by 800
    // frame has r = 0.1 and y = |300 - 800| / 2 = 250, giving (0, 250) and 400 by 300. The result
    // counts from the frame's corner, as the frame's origin is not added.
    if (!(size.width > 0) || !(size.height > 0)) return {};
    const double r = std::min(frame.size.width / size.width, frame.size.height / size.height);
    const double x = std::abs(size.width * r - frame.size.width) / 2;
    const double y = std::abs(size.height * r - frame.size.height) / 2;
    return {{x, y}, {frame.size.width - 2 * x, frame.size.height - 2 * y}};
}

// Works from the asset's pixel size, so it has an answer before any picture has loaded, and it
// ignores the zoom. When the asset or the page has no size, it returns the page's bounds, which
// are empty while the view is not loaded.
gfx::Rect CameraRollPhotoVC::imageFrame() const {
    const auto bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : gfx::Rect{};
    double w = asset_.pixelWidth(), h = asset_.pixelHeight();
    if (w <= 0 || h <= 0 || bounds.size.width <= 0 || bounds.size.height <= 0) return bounds;
    const double s = std::min(bounds.size.width / w, bounds.size.height / h);
    w *= s;
    h *= s;
    return {{(bounds.size.width - w) / 2, (bounds.size.height - h) / 2}, {w, h}};
}

void CameraRollPhotoVC::prepareMaskView(double cornerRadius) {
    // A mask in place stays as it is (its corners too) until it is removed.
    if (maskView_) return;
    maskView_ = ui::View::make();
    maskView_->setFrame(imageFrame());
    maskView_->setBackgroundColor(gfx::Color::white());
    maskView_->layer()->setCornerCurve(layers::CornerCurve::continuous);
    maskView_->layer()->setCornerRadius(cornerRadius);
    // maskView_ is kept as well as its layer, because maskScale and squareCropRect measure its
    // bounds.
    view()->layer()->setMask(maskView_->layer());
}

// Along the mask's shorter side: its height when it is wider than high, else its width.
double CameraRollPhotoVC::maskScale(const gfx::Rect& rect) const {
    const auto mask = maskView_ ? maskView_->bounds() : imageFrame();
    // An empty mask would mean dividing by zero; 1 leaves the scale unchanged.
    if (mask.size.width <= 0 || mask.size.height <= 0) return 1;
    // For a mask of 400 by 300 and a rect of 100 by 100 this is 100 / 300, about 0.33; the longer
    // side then comes to about 133 and still covers the rect.
    return mask.size.width > mask.size.height ? rect.size.height / mask.size.height : rect.size.width / mask.size.width;
}

// The largest centred square: a mask of 400 by 300 gives a side of 300 starting 50 in from the
// left. With a mask in place the result is in the mask's own coordinates, otherwise in those of
// imageFrame.
gfx::Rect CameraRollPhotoVC::squareCropRect() const {
    const auto mask = maskView_ ? maskView_->bounds() : imageFrame();
    const double side = std::min(mask.size.width, mask.size.height);
    return {{mask.origin.x + (mask.size.width - side) / 2, mask.origin.y + (mask.size.height - side) / 2}, {side, side}};
}

void CameraRollPhotoVC::removeMaskView() {
    // Clearing a mask must not load a view that does not exist yet, hence viewIfLoaded.
    if (const auto view = viewIfLoaded()) view->layer()->setMask(nullptr);
    maskView_.reset();
}

void CameraRollPhotoVC::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    const std::weak_ptr<CameraRollPhotoVC> weak = std::static_pointer_cast<CameraRollPhotoVC>(sharedThis());
    // Back to zoom 1 because viewDidLayoutSubviews refits the picture to the page only at that
    // scale. The page is held weakly, so a transition that outlives it does nothing.
    const auto unzoom = [weak] {
        const auto self = weak.lock();
        if (!self) return;
        if (self->photoScrollView_ && self->photoScrollView_->zoomScale() != 1) self->photoScrollView_->setZoomScale(1, false);
        self->placeOverlays();
    };
    if (coordinator) {
        // Run alongside the transition, so the overlays move with it; without a coordinator the
        // same work is done at once.
        coordinator->animate([unzoom](ui::TransitionCoordinator&) { unzoom(); });
    } else {
        unzoom();
    }
    ui::ViewController::viewWillTransition(size, coordinator);
}
