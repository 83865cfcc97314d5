// The photo pager's metadata panel: where it rests, its drag between collapsed and expanded, its
// moves off screen, rotation, and the file-type badges it shows.
#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/CameraRollVC.h"
#include "camera_roll/ExifPageReader.h"

#include "platform/foundation/DebugLog.h"
#include "platform/ui/Application.h"
#include "platform/ui/PropertyAnimator.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TransitionCoordinator.h"
#include "platform/ui/Window.h"

#include <cmath>

// Builds the metadata panel as a child of the pager: the child is added, its view is inserted, and
// then it is told that the move is done. viewDidLoad calls this only when the pager is not
// peeking, so a peeking pager has no panel in its view and no exifPageReader_.
void CameraRollPhotoPC::installExifView() {
    const auto self = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    exifView_->setDelegate(self);
    exifPageReader_ = std::make_shared<ExifPageReader>(exifView_);
    addChild(exifView_);
    view()->addSubview(exifView_->view());
    exifView_->didMove(self);
    // The pager owns the panel, and the panel's recognizer keeps this handler. A strong pointer to
    // the pager here would close the ring and keep all three alive.
    std::weak_ptr<CameraRollPhotoPC> weak = self;
    const auto& pan = exifView_->panGestureRecognizer();
    pan->setMaximumNumberOfTouches(1);
    pan->setMinimumNumberOfTouches(1);
    pan->setCancelsTouchesInView(true);
    pan->setDelaysTouchesEnded(false);
    // The panel decides when its drag may begin (only downwards once its cards scroll).
    pan->setDelegate(exifView_);
    pan->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (const auto pager = weak.lock()) pager->handleExifPanGesture(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    exifView_->view()->addGestureRecognizer(pan);
}

// Gathers the measurements afresh on each call, so the results follow rotation and inset changes.
// Whatever cannot be reached (no window, view not loaded, no navigation controller) keeps the
// default value of its field. viewIfLoaded is used so that asking for the geometry does not load
// the pager's view.
ExifPanelGeometry CameraRollPhotoPC::exifPanelGeometry() const {
    ExifPanelGeometry g;
    g.isPhone = app::isPhone();
    const auto app = ui::Application::shared();
    const auto windows = app ? app->windows() : std::vector<std::shared_ptr<ui::Window>>{};
    const auto window = windows.empty() ? nullptr : windows.front();
    if (window) {
        g.isLandscape = ui::isLandscape(window->interfaceOrientation());
        g.windowLeftInset = window->safeAreaInsets().left;
        g.windowBottomInset = window->safeAreaInsets().bottom;
    }
    if (const auto v = viewIfLoaded()) {
        g.view = v->bounds().size;
        g.viewLeftInset = v->safeAreaInsets().left;
    }
    if (const auto navigation = navigationController()) g.navigationBarHeight = navigation->navigationBar()->bounds().size.height;
    return g;
}

// Moves the panel by its transform alone and leaves its frame at the resting place, so the
// identity transform is enough to bring it back. An expanded panel moves only when
// alsoWhenExpanded is set, and this method never brings it back. The drag down passes false for
// that flag, while the pop without a finger passes true.
void CameraRollPhotoPC::setExifViewOffscreen(bool offscreen, bool alsoWhenExpanded) {
    if (!exifView_->isViewLoaded()) return;
    const auto panel = exifView_->view();
    // The height comes from the bounds, which a transform does not change, so calling this on a
    // panel already shifted gives the same shift again.
    const double height = panel->bounds().size.height;
    if (!isExifExpanded_) {
        panel->setTransform(offscreen ? gfx::AffineTransform::translation(0, exifPanelGeometry().offscreenShift(height, false))
                                      : gfx::AffineTransform::identity());
    } else if (offscreen && alsoWhenExpanded) {
        panel->setTransform(gfx::AffineTransform::translation(0, exifPanelGeometry().offscreenShift(height, true)));
    }
}

// Hides or shows the collapsed panel, again by transform only; an expanded panel is left as it is.
// The status bar is asked to update as well, since prefersStatusBarHidden follows the navigation
// bar.
void CameraRollPhotoPC::setExifViewHidden(bool hidden) {
    if (isExifExpanded_ || !exifView_->isViewLoaded()) return;
    const auto panel = exifView_->view();
    panel->setTransform(hidden ? gfx::AffineTransform::translation(0, exifPanelGeometry().hiddenShift(panel->bounds().size.height))
                               : gfx::AffineTransform::identity());
    setNeedsStatusBarAppearanceUpdate();
}

// Runs one drag of the panel. The start stores the panel's frame and both resting frames, each
// change derives a new frame from the stored one and the whole translation so far, and the end
// hands over to expandExifView or collapseExifView. Because changes are not added up, a skipped
// event leaves no error behind.
void CameraRollPhotoPC::handleExifPanGesture(ui::PanGestureRecognizer& recognizer) {
    const auto panel = exifView_->view();
    const auto pagerView = view();
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::began:
            isExifDragging_ = true;
            originalExifFrame_ = panel->frame();
            // The cards keep still while the finger moves the panel.
            exifView_->collectionView()->stopScrolling();
            exifView_->collectionView()->setScrollEnabled(false);
            // A collapsed strip shows buttons instead of cells. The cells are switched on before
            // the reload, so they are already there while the panel grows under the finger;
            // collapseExifView reverses this.
            if (!exifView_->shouldDisplayCells()) {
                ui::View::animate(0.1, 0, ui::ViewAnimationOptions::beginFromCurrentState, [panelVC = exifView_] { panelVC->hideButtons(); });
                exifView_->setShouldDisplayCells(true);
                exifView_->collectionView()->reloadData();
            }
            exifCollapsedFrame_ = computeExifCollapsedFrame();
            exifExpandedFrame_ = computeExifExpandedFrame();
            break;
        case ui::GestureRecognizer::State::changed: {
            // The panel follows at four fifths of the finger's travel: 50 points up give t = -40.
            // A translation that is not a number is dropped before it can reach a frame.
            const double t = 0.8 * recognizer.translation(pagerView.get()).y;
            if (std::isnan(t)) return;
            const auto O = originalExifFrame_, E = exifExpandedFrame_, C = exifCollapsedFrame_;
            const auto current = panel->frame();
            // Past the expanded height the panel only gives way by the resisted distance d. The
            // top goes up by d and the height grows by d, so the bottom edge stays put. The test
            // reads the frame left by the previous event, so resistance starts on the event after
            // the limit is crossed.
            if (t < 0 && current.size.height > E.size.height) {
                const double d = ExifPanelGeometry::resistanceAbove(O.size.height, t, E.size.height);
                ui::View::animate(0.2, [panel, O, E, d] { panel->setFrame({{O.origin.x, E.origin.y - d}, {O.size.width, E.size.height + d}}); });
            } else if (t >= 0 && current.size.height < C.size.height) {
                foundation::logDebug("pan changed started 6");
                const double d = ExifPanelGeometry::resistanceBelow(O.size.height, t, C.size.height);
                ui::View::animate(0.2, [panel, O, C, d] { panel->setFrame({{O.origin.x, C.origin.y + d}, {O.size.width, C.size.height - d}}); });
            } else {
                // Between the limits the top edge moves by t and the height takes up the
                // difference. From y 700 and height 100, t = -40 gives y 660 and height 140, with
                // the bottom still at 800.
                panel->setFrame({{O.origin.x, O.origin.y + t}, {O.size.width, O.size.height - t}});
            }
            break;
        }
        case ui::GestureRecognizer::State::ended:
        case ui::GestureRecognizer::State::cancelled: {
            foundation::logDebug("pan ended");
            // A fast release decides by its vertical direction, negative being upwards. The speed
            // counts both axes, so a velocity of (800, 10) is just above 800 and collapses the
            // panel. Otherwise the height decides: with an expanded height of 600, a panel of 301
            // expands and one of 300 collapses.
            const auto v = recognizer.velocity(pagerView.get());
            const double speed = std::hypot(v.x, v.y);
            if (speed > 800 && v.y < 0) {
                expandExifView(exifExpandedFrame_, v.y);
            } else if (speed > 800 && v.y > 0) {
                collapseExifView(exifCollapsedFrame_, v.y);
            } else if (exifExpandedFrame_.size.height / 2 < panel->bounds().size.height) {
                expandExifView(exifExpandedFrame_, v.y);
            } else {
                collapseExifView(exifCollapsedFrame_, v.y);
            }
            break;
        }
        default: break;
    }
}

// Springs the panel open. isExifExpanded_ and isExifDragging_ change only in the completion, so
// while the spring runs the rest of the pager still sees the earlier state and an ongoing drag.
// The cards may scroll again only once the panel has settled.
void CameraRollPhotoPC::expandExifView(const gfx::Rect& target, double velocityY) {
    const auto panel = exifView_->view();
    // The spring's speed is relative to the distance left (none when there is none).
    const ui::SpringTimingParameters spring{
        0.75, 0, ExifPanelGeometry::springVelocity(velocityY, panel->bounds().size.height, target.size.height)};
    auto settle = std::make_shared<ui::PropertyAnimator>(0.5, spring, [panel, target] { panel->setFrame(target); });
    std::weak_ptr<CameraRollPhotoPC> weak = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    settle->addCompletion([weak](ui::ViewAnimatingPosition) {
        const auto self = weak.lock();
        if (!self) return;
        ui::SelectionFeedbackGenerator generator;
        app::hapticSelection(generator);
        self->isExifExpanded_ = true;
        self->exifView_->collectionView()->setScrollEnabled(true);
        self->isExifDragging_ = false;
        // If a finger has caught the panel again in the meantime, the frame belongs to that new
        // drag and is left alone. Otherwise it is worked out again, since the target dates from
        // the start of the drag.
        const auto state = self->exifView_->panGestureRecognizer()->state();
        if (state != ui::GestureRecognizer::State::began && state != ui::GestureRecognizer::State::changed) {
            self->exifView_->view()->setFrame(self->computeExifExpandedFrame());
        }
    });
    settle->startAnimation();
}

// Springs the panel shut. Unlike in expandExifView, the cells, the scrolling and the buttons
// switch as soon as the spring has started, while isExifExpanded_ turns false only when it has
// ended.
void CameraRollPhotoPC::collapseExifView(const gfx::Rect& target, double velocityY) {
    const auto panel = exifView_->view();
    const ui::SpringTimingParameters spring{
        0.8, 0, ExifPanelGeometry::springVelocity(velocityY, panel->bounds().size.height, target.size.height)};
    auto settle = std::make_shared<ui::PropertyAnimator>(0.5, spring, [panel, target] { panel->setFrame(target); });
    std::weak_ptr<CameraRollPhotoPC> weak = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    settle->addCompletion([weak](ui::ViewAnimatingPosition) {
        const auto self = weak.lock();
        if (!self) return;
        self->isExifExpanded_ = false;
        self->isExifDragging_ = false;
        ui::SelectionFeedbackGenerator generator;
        app::hapticSelection(generator);
        const auto state = self->exifView_->panGestureRecognizer()->state();
        if (state != ui::GestureRecognizer::State::began && state != ui::GestureRecognizer::State::changed) {
            self->exifView_->view()->setFrame(self->computeExifCollapsedFrame());
        }
    });
    settle->startAnimation();
    exifView_->setShouldDisplayCells(false);
    exifView_->collectionView()->reloadData();
    // Collapsed, the strip does not scroll.
    exifView_->collectionView()->stopScrolling();
    exifView_->collectionView()->setScrollEnabled(false);
    ui::View::animate(0.2, 0, ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseIn,
                      [panelVC = exifView_] { panelVC->showButtons(); });
}

// Keeps the panel in place through a rotation. Touches are off while the screen turns, the frames
// change alongside the turn so that they animate with it, and the completion renews what depends
// on the final size.
void CameraRollPhotoPC::viewWillTransition(gfx::Size size, const std::shared_ptr<ui::TransitionCoordinator>& coordinator) {
    ui::PageViewController::viewWillTransition(size, coordinator);
    const auto pagerView = view();
    pagerView->setUserInteractionEnabled(false);
    std::weak_ptr<CameraRollPhotoPC> weak = std::static_pointer_cast<CameraRollPhotoPC>(sharedThis());
    const auto alongside = [weak](ui::TransitionCoordinator&) {
        const auto self = weak.lock();
        // A peeking pager never installs the panel, so its view may not be loaded; asking for it
        // here would load it.
        if (!self || !self->exifView_->isViewLoaded()) return;
        // The frames are worked out from the pager's bounds: the views around it take the turned
        // size first (the roll's own view has just been given it).
        if (const auto window = self->view()->window()) window->layoutIfNeeded();
        const auto panel = self->exifView_->view();
        if (self->isExifExpanded_) {
            panel->setFrame(self->computeExifExpandedFrame());
        } else {
            // A hidden panel stays hidden: its shift is kept, as the transform, over the new
            // resting frame (setting the frame leaves the transform on top of it).
            panel->setFrame(self->computeExifCollapsedFrame());
        }
        self->exifView_->collectionView()->collectionViewLayout()->invalidateLayout();
    };
    const auto completion = [weak](ui::TransitionCoordinator&) {
        const auto self = weak.lock();
        if (!self) return;
        const auto v = self->viewIfLoaded();
        if (!v || !v->window()) return;
        const auto cards = self->exifView_->collectionView();
        cards->collectionViewLayout()->invalidateLayout();
        self->exifView_->refreshHistogramAndFullExifCells();
        v->setUserInteractionEnabled(true);
        // These two frames are the targets used when a drag ends, and the stored ones still belong
        // to the size before the turn.
        self->exifCollapsedFrame_ = self->computeExifCollapsedFrame();
        self->exifExpandedFrame_ = self->computeExifExpandedFrame();
        // The scroll bar keeps clear of the bottom inset of the turned screen.
        cards->verticalScrollIndicatorInsets = {16, 0, self->exifPanelGeometry().windowBottomInset + 22, 0};
    };
    if (!coordinator) return;
    coordinator->animate(alongside, completion);
}

// No value means there is nothing to label: no page, or an asset that is neither image nor video.
// A video gives a pair with both halves empty, and a live photo its fixed pair.
std::optional<ExifViewVCDelegate::FileTypes> CameraRollPhotoPC::fileTypeBadges() {
    const auto page = currentViewController_;
    if (!page) return std::nullopt;
    const auto& asset = page->asset();
    if (asset.mediaType() == photos::MediaType::video) return std::pair<std::optional<std::string>, std::optional<std::string>>{};
    if (asset.mediaType() != photos::MediaType::image) return std::nullopt;
    if (photos::contains(asset.mediaSubtypes(), photos::MediaSubtype::photoLive)) {
        return std::pair<std::optional<std::string>, std::optional<std::string>>{"LIVE", "LP"};
    }
    const auto& type = asset.uniformTypeIdentifier();
    const auto dot = type.rfind('.');
    // The first badge is the part of the type identifier after its last dot, or the whole
    // identifier when it has none. "public.jpeg" gives "jpeg"; if the asset also has a raw-image
    // resource as alternate photo, the result is "jpeg" with "DNG". A raw-image resource of
    // another kind replaces the first badge instead.
    std::optional<std::string> first = dot == std::string::npos ? type : type.substr(dot + 1);
    std::optional<std::string> second;
    for (const auto& resource : asset.resources()) {
        if (resource.uniformTypeIdentifier().find("raw-image") == std::string::npos) continue;
        if (resource.type() == photos::ResourceType::alternatePhoto) {
            second = "DNG";
        } else {
            first = "DNG";
        }
    }
    return std::pair{first, second};
}

// Both parts can be absent: the page when the fetch had no asset at the index, the reader when the
// pager is peeking.
std::optional<ExifPageInfo> CameraRollPhotoPC::exifCurrentPage() {
    if (!currentViewController_ || !exifPageReader_) return std::nullopt;
    return exifPageReader_->read(currentViewController_->asset(), currentViewController_->exifImage());
}

void CameraRollPhotoPC::dismissCameraRoll() {
    if (const auto roll = std::dynamic_pointer_cast<CameraRollVC>(navigationController())) roll->dismissCameraRoll();
}
