/*
 * Runs the camera roll as a navigation stack of album list, grid and photo pager, and lets the top
 * photo be pulled down to close the roll. A drag must pass gestureRecognizerShouldBegin; dragBegan
 * then builds a paused animator that dragChanged moves with the finger. On release, releaseCloses
 * picks closeByDrag or abandonDrag, and both end in dismissAnimatorEnded, whose position argument
 * tells them apart. dismissAnimator_ is the shared state: without it, changes and releases are
 * ignored. The owner, held weakly, hears of the close by button and by drag alike.
 */
#include "camera_roll/CameraRollVC.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "camera_roll/CameraRollAlbumListCG.h"
#include "camera_roll/CameraRollGC.h"
#include "camera_roll/CameraRollPhotoPC.h"
#include "camera_roll/CameraRollPhotoVC.h"
#include "camera_roll/CameraRollStoryboard.h"
#include "camera_roll/ExifViewVC.h"
#include "platform/foundation/CFormat.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/BlurEffect.h"
#include "platform/ui/Device.h"
#include "platform/ui/FontMetrics.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cmath>
#include <iostream>

namespace camera_roll_vc {

// In points from the top of the view: a drag that began at 50 or higher up is refused.
constexpr double kTouchStartLimit = 50;
// In points per second, measured over both axes together.
constexpr double kFlickSpeed = 1200;
// A fraction of the view's height, compared with progress().
constexpr double kDistanceLimit = 0.1;

// Falls back to the bold system font of the same size when the named face cannot be found, so
// callers get a font either way.
gfx::Font rollFont(double size) {
    return gfx::Font::named("SofiaSansSemiCondensed-Regular_Bold", size).value_or(gfx::Font::systemFont(size, gfx::FontWeight::bold));
}

}  // namespace camera_roll_vc

// The button and the recogniser exist from construction on, so setDismissPanGestureActive works
// before the view has loaded.
CameraRollVC::CameraRollVC() : closeButton_(std::make_shared<CamerRollCloseButton>()),
                               panGestureRecognizer_(std::make_shared<ui::PanGestureRecognizer>()) {}

CameraRollVC::~CameraRollVC() { foundation::logMessage(foundation::LogLevel::Debug, "Camera Roll VC DEINIT"); }

void CameraRollVC::loadView() {
    ui::NavigationController::loadView();
    const auto self = std::static_pointer_cast<CameraRollVC>(sharedThis());
    setDelegate(self);
    // The bar: a thin blur under the titles, in the application's bold face.
    ui::NavigationBarAppearance look;
    look.blurredBackground = true;
    look.shadowColor = gfx::Color::label().withAlphaComponent(0.18);
    look.titleFont = ui::FontMetrics(ui::TextStyle::title2).scaledFont(camera_roll_vc::rollFont(18));
    look.largeTitleFont = ui::FontMetrics(ui::TextStyle::largeTitle).scaledFont(camera_roll_vc::rollFont(36));
    look.buttonFont = ui::FontMetrics(ui::TextStyle::title2).scaledFont(camera_roll_vc::rollFont(18));
    look.titleColor = gfx::Color::label();
    standardAppearance = look;
    // The back and bar buttons are in the label colour, as the titles are.
    navigationBar()->setTintColor(gfx::Color::label());
    hidesBarsOnSwipe = true;

    const auto list = CameraRollStoryboard::instantiateViewController(CameraRollStoryboard::albumListScene);
    const auto grid = CameraRollStoryboard::instantiateViewController(CameraRollStoryboard::gridScene);
    const auto pager = std::make_shared<CameraRollPhotoPC>(0, true, false);
    pager->setSafeAreaEdgeInsets(safeAreaEdgeInsets_);
    // The last controller is the visible one: the roll opens on the pager, and going back leads to
    // the grid, then to the list.
    setViewControllers({list, grid, pager}, false);
    setNeedsStatusBarAppearanceUpdate();
}

void CameraRollVC::viewDidLoad() {
    ui::NavigationController::viewDidLoad();
    // Text grows no larger than the largest size below the accessibility sizes.
    view()->setMaximumContentSizeCategory(ui::ContentSizeCategory::extraExtraExtraLarge);
    const auto self = std::static_pointer_cast<CameraRollVC>(sharedThis());
    std::weak_ptr<CameraRollVC> weak = self;
    // The recogniser belongs to this controller, so a strong capture would be a cycle that keeps
    // both alive. The cast holds because this target is added to the pan recogniser alone.
    panGestureRecognizer_->addTarget([weak](ui::GestureRecognizer& recognizer) {
        if (const auto roll = weak.lock()) roll->handlePanGesture(static_cast<ui::PanGestureRecognizer&>(recognizer));
    });
    panGestureRecognizer_->setMinimumNumberOfTouches(1);
    panGestureRecognizer_->setMaximumNumberOfTouches(1);
    panGestureRecognizer_->setCancelsTouchesInView(true);
    panGestureRecognizer_->setDelegate(self);
    view()->addGestureRecognizer(panGestureRecognizer_);

    closeButton_->setEffect(ui::BlurEffect::effectWithStyle(ui::BlurEffect::Style::systemThinMaterial));
    // Half of the 56-point side set below, which makes the button a circle; change the two
    // together.
    closeButton_->layer()->setCornerRadius(28);
    closeButton_->layer()->setBorderWidth(0.5);
    closeButton_->layer()->setBorderColor(gfx::Color::label().withAlphaComponent(0.1));
    closeButton_->setTranslatesAutoresizingMaskIntoConstraints(false);
    view()->addSubview(closeButton_);
    const double margin = app::isPhone() ? 18 : 20;
    ui::LayoutConstraint::activate({
        closeButton_->widthAnchor().constraintEqualToConstant(56),
        closeButton_->heightAnchor().constraintEqualToConstant(56),
        closeButton_->leftAnchor().constraintEqualTo(view()->leftAnchor(), margin),
        closeButton_->bottomAnchor().constraintEqualTo(view()->bottomAnchor(), -margin),
    });
    closeButton_->setDidPressCloseButton([weak] {
        if (const auto roll = weak.lock()) roll->closeClosure();
    });
}

void CameraRollVC::viewWillAppear(bool animated) {
    ui::NavigationController::viewWillAppear(animated);
    setNeedsStatusBarAppearanceUpdate();
}

void CameraRollVC::viewDidLayoutSubviews() {
    ui::NavigationController::viewDidLayoutSubviews();
    // Controllers' views can be laid over the button, so it is raised again after a layout, but
    // only when it is not already the last subview.
    if (view()->subviews().empty() || view()->subviews().back() != closeButton_) view()->bringSubviewToFront(closeButton_);
}

void CameraRollVC::viewDidDisappear(bool animated) {
    ui::NavigationController::viewDidDisappear(animated);
    // The roll has closed: its controllers, its button and a drag's animator go.
    for (const auto& controller : viewControllers()) {
        // Containment is undone in order: the controller is told it is leaving, its view goes,
        // then the parent link. viewIfLoaded keeps a page that was never shown from loading its
        // view just to be removed.
        controller->willMove(nullptr);
        if (const auto v = controller->viewIfLoaded()) v->removeFromSuperview();
        controller->removeFromParent();
    }
    setViewControllers({}, false);
    closeButton_->removeFromSuperview();
    dismissAnimator_.reset();
}

// Hidden while either cause holds: the navigation bar is hidden, or a drag is under way. The
// system reads this on request, hence the update call in setHideStatusBar.
bool CameraRollVC::prefersStatusBarHidden() const { return isNavigationBarHidden() || hideStatusBar_; }

void CameraRollVC::setHideStatusBar(bool hide) {
    hideStatusBar_ = hide;
    setNeedsStatusBarAppearanceUpdate();
}

void CameraRollVC::closeClosure() {
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    dismissCameraRoll();
}

// The close by button: an animated dismissal, then the owner's closeCameraRoll. The owner is
// captured weakly, so a pending dismissal does not keep it alive; with no owner or no current roll
// nothing happens.
void CameraRollVC::dismissCameraRoll() {
    const auto owner = delegate2_.lock();
    if (!owner) return;
    const auto roll = owner->currentCameraRoll();
    if (!roll) return;
    std::weak_ptr<CameraRollVCDelegate> weak = owner;
    roll->dismiss(true, [weak] {
        if (const auto o = weak.lock()) o->closeCameraRoll([] {});
    });
}

void CameraRollVC::updateExternalEditorButton() {
    // The pager's metadata panel carries the outside-editor button; the grid and list have none.
    // The editor may have come or gone while the application was away.
    if (const auto pager = topPager()) pager->exifView()->updateExternalEditorButton();
}

void CameraRollVC::setDismissPanGestureActive(bool active) { panGestureRecognizer_->setEnabled(active); }

// Null whenever the grid or the list is on top, so callers test the result before they use it.
std::shared_ptr<CameraRollPhotoPC> CameraRollVC::topPager() const {
    return std::dynamic_pointer_cast<CameraRollPhotoPC>(topViewController());
}

std::shared_ptr<CameraRollPhotoVC> CameraRollVC::topPage() const {
    const auto pager = topPager();
    return pager ? pager->firstPage() : nullptr;
}

// ---- May a drag begin -----------------------------------------------------------------------------

bool CameraRollVC::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    // Each test below rules out one kind of touch; the cheap ones on direction and stack come
    // first. This one refuses any other recogniser that has this controller as its delegate.
    if (&recognizer != panGestureRecognizer_.get()) return false;
    const auto t = panGestureRecognizer_->translation(view().get());
    // The movement must be downward and strictly steeper than 45 degrees: (10, 30) passes, while
    // (30, 10) and (20, 20) are left to the pager's sideways scrolling.
    if (!(t.y > 0 && std::abs(t.x) < std::abs(t.y))) return false;
    if (viewControllers().size() < 2) return false;
    const auto pager = topPager();
    const auto page = topPage();
    if (!pager || !page) return false;
    // A zoomed photo needs the same finger movement to be panned about.
    if (page->zoomScale() != 1) return false;
    if (pager->isExifExpanded()) return false;
    // Where the touch began.
    const auto location = panGestureRecognizer_->location(view().get());
    // The recogniser has already moved by the time it asks, so the translation is taken off again:
    // a finger now at y 70 after moving 25 began at 45 and is refused.
    const gfx::Point start{location.x - t.x, location.y - t.y};
    if (start.y <= camera_roll_vc::kTouchStartLimit) return false;
    // A drag that starts on the metadata panel belongs to the panel, never to the close.
    if (const auto& panel = pager->exifView(); panel->isViewLoaded()) {
        const auto panelView = panel->view();
        const auto parent = panelView->superview();
        // A frame is in the superview's coordinates, so it is converted to this view's before it
        // is compared with the start point.
        const auto frame = parent ? parent->convertRectTo(panelView->frame(), view().get()) : panelView->frame();
        if (frame.contains(start)) return false;
    }
    return true;
}

// Recognition is shared with everything, so nothing else stops by itself when the drag starts;
// dragBegan has to switch off the page scrolling and the panel's pan by hand.
bool CameraRollVC::shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) { return true; }

// ---- The drag -------------------------------------------------------------------------------------

double CameraRollVC::progress(ui::PanGestureRecognizer& recognizer) {
    // The floor of 1 avoids a division by zero before layout. A pull of 200 in a view 800 high
    // gives 0.25; an upward one is clamped to 0.
    const double height = std::max(1.0, view()->bounds().size.height);
    return std::clamp(recognizer.translation(view().get()).y / height, 0.0, 1.0);
}

void CameraRollVC::handlePanGesture(ui::PanGestureRecognizer& recognizer) {
    switch (recognizer.state()) {
        case ui::GestureRecognizer::State::began: dragBegan(); break;
        case ui::GestureRecognizer::State::changed: dragChanged(recognizer); break;
        case ui::GestureRecognizer::State::ended:
        // A cancelled drag is settled like a finished one, because what dragBegan switched off
        // must be undone or the roll closed.
        case ui::GestureRecognizer::State::cancelled: dragEnded(recognizer); break;
        default: break;
    }
}

void CameraRollVC::dragBegan() {
    const auto owner = delegate2_.lock();
    if (owner) owner->shrinkCameraView();
    const auto pager = topPager();
    const auto page = topPage();
    if (pager && page) {
        page->prepareMaskView(cameraRollButtonRadius_);
        // The pages hold still while the photo is pulled down; they scroll again if it springs back.
        pager->pageScrollView()->stopScrolling();
        pager->pageScrollView()->setScrollEnabled(false);
        // The start is kept because dragChanged places the page from it and the whole translation
        // each time, so no rounding adds up over the drag.
        panGestureStartLocation_ = page->view()->center();
        if (const auto button = page->videoPlayButton()) {
            ui::View::animate(0.1, 0, ui::ViewAnimationOptions::curveEaseIn | ui::ViewAnimationOptions::beginFromCurrentState,
                              [button] { button->setTransform(gfx::AffineTransform::scaling(0.01, 0.01)); },
                              [button](bool) { button->setAlpha(0); });
        }
        page->view()->setUserInteractionEnabled(false);
        // The metadata panel holds still too: one drag moves one thing.
        pager->exifView()->panGestureRecognizer()->setEnabled(false);
    }
    std::weak_ptr<CameraRollVC> weak = std::static_pointer_cast<CameraRollVC>(sharedThis());
    std::weak_ptr<CameraRollPhotoPC> weakPager = pager;
    // These changes follow the finger. The block holds the roll and the pager weakly, so the
    // animator, a member of the roll, does not keep its own owner alive.
    dismissAnimator_ = ui::PropertyAnimator::make(0.5, ui::ViewAnimationOptions::curveEaseOut, [weak, weakPager] {
        if (const auto p = weakPager.lock()) p->view()->setBackgroundColor(gfx::Color::clear());
        if (const auto roll = weak.lock()) {
            if (const auto o = roll->delegate2_.lock()) o->restoreCameraView();
            roll->setNeedsStatusBarAppearanceUpdate();
        }
    });
    dismissAnimator_->setInterruptible(true);
    dismissAnimator_->setUserInteractionEnabled(true);
    dismissAnimator_->setManualHitTestingEnabled(true);
    // Paused at once, so that time does not move it: dragChanged sets its fraction until the
    // release lets it run forwards or back.
    dismissAnimator_->pauseAnimation();
    // The navigation bar is only shifted by a transform below and does not count as hidden, so the
    // status bar needs this flag of its own.
    setHideStatusBar(true);
    const auto bar = navigationBar();
    ui::View::animate(0.2, [bar, pager] {
        bar->setTransform(gfx::AffineTransform::translation(0, -2 * bar->bounds().size.height));
        if (pager) pager->setExifViewOffscreen(true, false);
    });
    dismissAnimator_->addCompletion([weak](ui::ViewAnimatingPosition position) {
        if (const auto roll = weak.lock()) roll->dismissAnimatorEnded(position);
    });
}

void CameraRollVC::dragChanged(ui::PanGestureRecognizer& recognizer) {
    if (!dismissAnimator_) return;
    const double p = progress(recognizer);
    dismissAnimator_->setFractionComplete(p);
    foundation::logMessage(foundation::LogLevel::Debug, "progress " + foundation::CFormat::format("%g", p));
    const auto page = topPage();
    if (!page) return;
    page->view()->setCenter(followedCentre(panGestureStartLocation_, recognizer.translation(view().get())));
    // Shrinks by at most a quarter: progress 0.4 gives a scale of 0.9, progress 1 gives 0.75.
    page->view()->setTransform(gfx::AffineTransform::scaling(1 - 0.25 * p, 1 - 0.25 * p));
}

void CameraRollVC::dragEnded(ui::PanGestureRecognizer& recognizer) {
    if (!dismissAnimator_) return;
    // Blocks a second drag while the first one settles. The abandoned path turns touches on again
    // in dismissAnimatorEnded; the closing path leaves them off.
    view()->setUserInteractionEnabled(false);
    const double p = progress(recognizer);
    const auto v = recognizer.velocity(view().get());
    if (releaseCloses(p, v)) {
        closeByDrag(p, v);
    } else {
        abandonDrag(p);
    }
}

bool CameraRollVC::releaseCloses(double progress, gfx::Point velocity) {
    // A fast release is judged by its vertical direction alone: (900, 900) has a speed of about
    // 1273 and closes even at progress 0.02, while (0, -1300) goes back even at 0.5. A purely
    // sideways flick falls through to the distance, which must exceed a tenth of the height.
    if (std::hypot(velocity.x, velocity.y) > camera_roll_vc::kFlickSpeed && velocity.y != 0) return velocity.y > 0;
    return progress > camera_roll_vc::kDistanceLimit;
}

gfx::Point CameraRollVC::followedCentre(gfx::Point start, gfx::Point t) {
    // Exponents below 1 make the page lag more the further it is pulled: 100 points move it about
    // 40 sideways, 69 down or 63 up. The signs are handled apart because pow of a negative base
    // with a fractional exponent is not a number.
    const double x = t.x >= 0 ? start.x + std::pow(t.x, 0.8) : start.x - std::pow(-t.x, 0.8);
    const double y = t.y >= 0 ? start.y + std::pow(t.y, 0.92) : start.y - std::pow(-t.y, 0.9);
    return {x, y};
}

void CameraRollVC::abandonDrag(double p) {
    // Reversed before it continues, so it runs back and reports the start position, which
    // dismissAnimatorEnded takes as an abandoned drag.
    dismissAnimator_->setReversed(true);
    dismissAnimator_->continueAnimation(p);
    const auto page = topPage();
    if (!page) return;
    const auto pageView = page->view();
    const auto centre = view()->center();
    // The page is outside the animator, since dragChanged moved it directly, and so needs an
    // animation of its own to spring home.
    const auto animations = [pageView, centre] {
        pageView->setCenter(centre);
        pageView->setTransform(gfx::AffineTransform::identity());
    };
    const auto options = ui::ViewAnimationOptions::beginFromCurrentState;
    if (ui::Device::current()->isSystemVersionAtLeast(17)) {
        ui::View::animateSpring(0.3, 0.2, 0, 0, options | ui::ViewAnimationOptions::curveEaseOut, animations);
    } else {
        ui::View::animate(0.3, 0, 0.7, 0, options | ui::ViewAnimationOptions::curveEaseIn, animations);
    }
}

gfx::Point CameraRollVC::cameraRollButtonTarget() const {
    const auto bounds = viewIfLoaded() ? viewIfLoaded()->bounds() : gfx::Rect{};
    const double W = bounds.size.width, H = bounds.size.height;
    // The button's frame is in portrait coordinates, while the view turns with the interface, so
    // its middle is mapped into the current orientation. With a middle of (50, 750) and a view 800
    // by 400, landscapeRight gives (750, 350) and landscapeLeft (50, 50). Without a window it
    // counts as portrait.
    const auto& f = cameraRollButtonFrame_;
    const double midX = f.origin.x + f.size.width / 2, midY = f.origin.y + f.size.height / 2;
    const auto window = viewIfLoaded() ? viewIfLoaded()->window() : nullptr;
    switch (window ? window->interfaceOrientation() : ui::InterfaceOrientation::portrait) {
        case ui::InterfaceOrientation::portraitUpsideDown: return {W - midX, H - midY};
        case ui::InterfaceOrientation::landscapeRight: return {midY, H - midX};
        case ui::InterfaceOrientation::landscapeLeft: return {W - midY, midX};
        default: return {midX, midY};
    }
}

void CameraRollVC::closeByDrag(double p, gfx::Point v) {
    if (const auto owner = delegate2_.lock()) owner->setCameraPaused(false, true, false);
    const auto page = topPage();
    if (page) {
        const auto target = cameraRollButtonTarget();
        const auto c = page->view()->center();
        const double dx = c.x - target.x, dy = c.y - target.y;
        // The spring's velocity is relative to the distance left; none when there is none.
        gfx::Point initial{0, 0};
        // Both distances are divisors, so if either is zero both components stay zero. With 150
        // and 250 points left, a velocity of (300, 1500) becomes (2, 6).
        if (dx != 0 && dy != 0) {
            initial = {std::clamp(v.x / std::abs(dx), -4000.0, 4000.0), std::clamp(v.y / std::abs(dy), -4000.0, 4000.0)};
        }
        // Must precede maskScale and squareCropRect, which both measure the mask.
        page->prepareMaskView(cameraRollButtonRadius_);
        const double s = page->maskScale(cameraRollButtonFrame_);
        const double radius = cameraRollButtonRadius_;
        // The spring of mass 2, stiffness 1000 and damping 72, carrying the finger's speed on.
        ui::SpringTimingParameters spring;
        // The ratio is damping / (2 * sqrt(stiffness * mass)), here about 0.8: just under
        // critical, so the page overshoots slightly.
        spring.dampingRatio = 72 / (2 * std::sqrt(1000.0 * 2));
        spring.initialVelocityX = initial.x;
        spring.initialVelocityY = initial.y;
        // The further the pull, the shorter the flight: progress 0.3 leaves 0.7 s, and 0.05 s is
        // the least. The block holds the page strongly while it flies.
        auto flight = std::make_shared<ui::PropertyAnimator>(std::max(0.05, 1 - p), spring, [page, s, target, radius] {
            page->view()->setTransform(gfx::AffineTransform::scaling(s, s));
            if (page->maskView()) {
                page->maskView()->setBounds(page->squareCropRect());
                // The mask is scaled along with the page, so its radius is divided by the scale
                // first: at 52 / 390, a radius of 8 is set as 60 and appears as 8.
                page->maskView()->layer()->setCornerRadius(s > 0 ? radius / s : radius);
            }
            page->view()->setCenter(target);
        });
        flight->setInterruptible(false);
        flight->startAnimation();
    }
    // Runs on from the fraction the finger left. Its end, not the flight's, brings the dismissal,
    // so the roll closes even when there is no page to fly.
    dismissAnimator_->startAnimation();
}

void CameraRollVC::dismissAnimatorEnded(ui::ViewAnimatingPosition position) {
    // Back at the start, the drag was abandoned: whatever dragBegan and dragEnded changed is put
    // back here, and a new step there needs its counterpart in this branch.
    if (position == ui::ViewAnimatingPosition::start) {
        foundation::logMessage(foundation::LogLevel::Debug, "Animation ended at start");
        const auto pager = topPager();
        if (const auto page = topPage()) {
            page->view()->setCenter(view()->center());
            page->view()->setTransform(gfx::AffineTransform::identity());
            pager->pageScrollView()->setScrollEnabled(true);
            page->removeMaskView();
            if (const auto button = page->videoPlayButton()) {
                // Opaque again before it grows, otherwise the growth would not be seen.
                button->setAlpha(1);
                ui::View::animate(0.3, 0, 0.7, 0,
                                  ui::ViewAnimationOptions::beginFromCurrentState | ui::ViewAnimationOptions::curveEaseOut,
                                  [button] { button->setTransform(gfx::AffineTransform::identity()); });
            }
            page->view()->setUserInteractionEnabled(true);
            pager->exifView()->panGestureRecognizer()->setEnabled(true);
        }
        if (pager) pager->view()->setBackgroundColor(gfx::Color::named("Background"));
        setHideStatusBar(false);
        const auto bar = navigationBar();
        ui::View::animate(0.2, [bar, pager] {
            bar->setTransform(gfx::AffineTransform::identity());
            if (pager && !pager->isExifExpanded()) pager->setExifViewOffscreen(false, false);
        });
        // From here on dragChanged and dragEnded return early until the next dragBegan.
        dismissAnimator_.reset();
        view()->setUserInteractionEnabled(true);
        return;
    }
    if (position != ui::ViewAnimatingPosition::end) return;
    const auto owner = delegate2_.lock();
    if (!owner) return;
    // Shown before the roll goes, so the button is already there when the page that landed on it
    // disappears.
    owner->showCameraRollButton();
    const auto roll = owner->currentCameraRoll();
    if (!roll) return;
    std::weak_ptr<CameraRollVCDelegate> weak = owner;
    // Not animated, because the drag and the flight have already shown the closing.
    roll->dismiss(false, [weak] {
        if (const auto o = weak.lock()) o->finishInteractiveCameraRollClose();
    });
}
