// The exposure screen's preview as a touch surface: a tap meters at a point (in the bracket mode
// the first tap places the bracket's three metering points, which a drag moves and a long press
// meters again), a pinch zooms with a large read-out, and the gesture rules that keep taps off the
// screen's buttons. Also the histogram's one-time tip. Main queue only.
#include "manual_screens/ExposureScreenVC.h"

#include "common/FeedbackGenerator+Haptics.h"
#include "common/Font+Features.h"
#include "camera_screen/PreviewScreenButton.h"
#include "common/OrientationMapping.h"
#include "common/SettingsKey.h"
#include "manual_screens/ScreenPulse.h"
#include "onboarding/CustomTip.h"
#include "onboarding/FirstLaunchTimeStamp.h"
#include "platform/capture/Device.h"
#include "platform/capture/DeviceFormat.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/foundation/CFormat.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/DebugLog.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/SpringAnimation.h"
#include "platform/layers/Transaction.h"
#include "platform/resources/Localization.h"
#include "platform/ui/Device.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/PinchGestureRecognizer.h"
#include "platform/ui/SelectionFeedbackGenerator.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/TipPopoverViewController.h"
#include "platform/ui/View.h"
#include "preview/HistogramDisplay.h"
#include "preview/TapToFocusLayer.h"

#include <algorithm>

namespace exposure_screen_vc_tap_points {

using Options = ui::ViewAnimationOptions;

constexpr double kPointSide = 72;
// A point near the left or top edge sends its neighbours inwards.
constexpr double kEdge = 116;
constexpr double kNeighbourOffset = 60;
// The longest zoom a pinch reaches, whatever the camera offers.
constexpr const char* kAnimationIdKey = "id";
constexpr const char* kPointsRemovalId = "topToExpososeIconsRemoval";

// 80 to 120 frames a second, 120 preferred, for the points' entrance.
constexpr layers::FrameRateRange kFastFrames{80, 120, 120};

}  // namespace exposure_screen_vc_tap_points

// Converts a point of this turned view into the preview's coordinates, using the view's size and
// the interface orientation. Points handed to the owner for metering go through here, while the
// layers themselves stay in view coordinates. Before the view is loaded the size is zero.
gfx::Point ExposureScreenVC::mappedPoint(gfx::Point point) const {
    const auto root = viewIfLoaded();
    return orientation_mapping::pointInPreview(point, root ? root->bounds().size : gfx::Size{},
                                               orientation_mapping::currentInterfaceOrientation());
}

// Hit-tests the bracket points in the order they were placed. Neighbours sit 60 points away on
// both axes but are 72 wide, so corners can overlap: with the first at (200, 300) and another at
// (140, 240), a touch at (170, 270) lies in both, and the first one wins.
std::shared_ptr<TapToFocusLayer> ExposureScreenVC::pointAt(gfx::Point location) const {
    if (!tapToExposeLayers_) return nullptr;
    for (const auto& point : *tapToExposeLayers_)
        if (point->frame().contains(location)) return point;
    return nullptr;
}

// ---- Tap ----------------------------------------------------------------------------------------

void ExposureScreenVC::tapToExposeTapped(ui::TapGestureRecognizer& tap) {
    if (tap.state() != ui::GestureRecognizer::State::ended) return;
    const auto p = tap.location(view().get());
    if (const auto owner = delegate_.lock()) {
        if (owner->screensShootingModeNumber() == ShootingMode::bracket) {
            if (tapToExposeLayers_) {
                // The points stay as they are until they are gone; a tap only stops them moving.
                for (const auto& point : *tapToExposeLayers_) point->removeAllAnimations();
            } else {
                placeBracketPoints(p);
            }
        } else {
            owner->exposureScreenTapToExpose(mappedPoint(p));
        }
    }
    // The haptic follows an ended tap in either mode, also when it placed or metered nothing.
    app::hapticImpact(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
}

void ExposureScreenVC::placeBracketPoints(gfx::Point p) {
    const auto owner = delegate_.lock();
    const auto layer = view()->layer();
    // Whether this optional holds a value is what marks the points as placed. The tap handler
    // tests it before coming here, so a second set is not laid over the first.
    tapToExposeLayers_.emplace();
    auto first = TapToFocusLayer::make(true);
    first->setFrame({0, 0, exposure_screen_vc_tap_points::kPointSide,
                     exposure_screen_vc_tap_points::kPointSide});
    first->setPosition(p);
    // Index 0 puts the layer beneath the view's other sublayers. The neighbours are inserted the
    // same way and so end up under this first point, matching the order in which pointAt searches.
    layer->insertSublayer(first, 0);
    tapToExposeLayers_->push_back(first);
    first->isLocking = true;
    // Only the tapped point is locked and metered here; the two neighbours are placed without
    // metering.
    if (owner) owner->exposureScreenTapToExpose(mappedPoint(p));

    // The two others spread from the tap: sideways and up or down by 60 points, inwards near an edge.
    const double W = view()->bounds().size.width;
    const double dx = p.x < exposure_screen_vc_tap_points::kEdge ? exposure_screen_vc_tap_points::kNeighbourOffset : -exposure_screen_vc_tap_points::kNeighbourOffset;
    const double dy = p.y < exposure_screen_vc_tap_points::kEdge ? exposure_screen_vc_tap_points::kNeighbourOffset : -exposure_screen_vc_tap_points::kNeighbourOffset;
    // The step leads from the second point to the third and turns back near the right edge. In a
    // view 390 wide, a tap at (200, 300) gives (140, 240) and (260, 240); a tap at (300, 300),
    // beyond 390 - 146 = 244, gives (240, 240) and (154, 240); a tap at (50, 50) gives (110, 110)
    // and (196, 110).
    const double step = p.x < exposure_screen_vc_tap_points::kEdge ? 86 : (p.x > W - 146 ? -86 : 120);
    const gfx::Point targets[] = {{p.x + dx, p.y + dy}, {p.x + dx + step, p.y + dy}};
    for (const auto& target : targets) {
        auto point = TapToFocusLayer::make(false);
        point->setFrame({0, 0, exposure_screen_vc_tap_points::kPointSide,
                         exposure_screen_vc_tap_points::kPointSide});
        // The neighbour starts under the tap, so that the spring below can carry it out to its
        // target.
        point->setPosition(p);
        layer->insertSublayer(point, 0);
        tapToExposeLayers_->push_back(point);

        auto move = layers::SpringAnimation::make("position");
        move->fromValue = p;
        move->toValue = target;
        move->initialVelocity = 0;
        move->damping = 15;
        move->stiffness = 200;
        move->mass = 1;
        auto fade = layers::BasicAnimation::make("opacity");
        fade->fromValue = 0.0;
        fade->toValue = 1.0;
        fade->duration = 0.5;
        auto group = layers::AnimationGroup::make();
        group->animations = {move, fade};
        // The group bounds both animations: the fade is done after 0.5 s, and whatever is left of
        // the spring is cut at 0.7 s.
        group->duration = 0.7;
        group->timingFunction = layers::MediaTimingFunction::easeOut();
        // Frame-rate ranges on animations exist from iOS 15 on; earlier systems run at their
        // default rate.
        if (ui::Device::current()->isSystemVersionAtLeast(15)) {
            move->preferredFrameRateRange = exposure_screen_vc_tap_points::kFastFrames;
            fade->preferredFrameRateRange = exposure_screen_vc_tap_points::kFastFrames;
            group->preferredFrameRateRange = exposure_screen_vc_tap_points::kFastFrames;
        }
        point->add(group);
        // The animations change only what is displayed, so the layer's own position and opacity
        // are set to the end values here. Otherwise the point would jump back to the tap when the
        // group is removed. Actions are off so that these assignments don't start implicit
        // animations beside the group.
        layers::Transaction::begin();
        layers::Transaction::setDisableActions(true);
        point->setPosition(target);
        point->setOpacity(1);
        layers::Transaction::commit();
    }
}

// ---- Points: drag and long press ------------------------------------------------------------------

void ExposureScreenVC::pointPanBegan(ui::PanGestureRecognizer& pan) {
    const auto touch = pan.location(view().get());
    const auto point = pointAt(touch);
    // A pan that starts off the points leaves both drag flags clear, so its later phases move and
    // meter nothing.
    if (!point) return;
    point->isDragging = true;
    isTapToExposePointDragging_ = true;
    layers::Transaction::begin();
    // The touch may be up to 36 points from the centre on either axis, half the layer's side, so
    // the point glides under the finger instead of jumping.
    layers::Transaction::setAnimationDuration(0.1);
    point->setPosition(touch);
    layers::Transaction::commit();
    point->showTouchRing();
    selectionHaptic();
}

void ExposureScreenVC::pointPanChanged(ui::PanGestureRecognizer& pan) {
    if (!isTapToExposePointDragging_ || !tapToExposeLayers_) return;
    for (const auto& point : *tapToExposeLayers_) {
        if (!point->isDragging) continue;
        layers::Transaction::begin();
        // A shorter animation than at the start keeps the point close to the finger while
        // smoothing the steps between touch events.
        layers::Transaction::setAnimationDuration(0.05);
        point->setPosition(pan.location(view().get()));
        layers::Transaction::commit();
        return;
    }
}

void ExposureScreenVC::pointPanEnded() {
    // Cleared before the check for points, so the flag does not stay set if they were removed in
    // mid-drag.
    isTapToExposePointDragging_ = false;
    if (!tapToExposeLayers_) return;
    for (const auto& point : *tapToExposeLayers_) {
        if (!point->isDragging) continue;
        point->isDragging = false;
        point->hideTouchRing();
        selectionHaptic();
        // Metering waits for the release: dragging only moves the layer, and the exposure is
        // measured where the point was left.
        meterAtPoint(*point);
        return;
    }
}

// Locks the point and asks the owner to meter at its centre. The position is in the view's
// coordinates, as a touch is, so it needs the same mapping.
void ExposureScreenVC::meterAtPoint(TapToFocusLayer& point) {
    point.isLocking = true;
    if (const auto owner = delegate_.lock()) owner->exposureScreenTapToExpose(mappedPoint(point.position()));
}

void ExposureScreenVC::removeTapToExposeLayers() {
    if (!tapToExposeLayers_) return;
    for (const auto& point : *tapToExposeLayers_) point->removeFromSuperlayer();
    // Emptying the optional, not just the list, lets the next tap in bracket mode place new
    // points.
    tapToExposeLayers_.reset();
}

// Fades the points out together and leaves their removal to animationDidStop. Until then the
// optional keeps its value, so a tap during the fade does not place a new set.
void ExposureScreenVC::fadeOutTapToExposeLayers() {
    if (!tapToExposeLayers_) return;
    const auto& points = *tapToExposeLayers_;
    for (std::size_t index = 0; index < points.size(); ++index) {
        auto fade = layers::BasicAnimation::make("opacity");
        // Starting from the layer's own opacity avoids a jump at the start of the fade.
        fade->fromValue = static_cast<double>(points[index]->opacity());
        fade->toValue = 0.0;
        fade->duration = 0.15;
        // The layer's own opacity is left unchanged, so the finished fade must stay in place at 0;
        // without this and the forwards fill the point would reappear until it is removed.
        fade->isRemovedOnCompletion = false;
        fade->fillMode = layers::FillMode::forwards;
        if (index + 1 == points.size()) {
            // The last one's end removes all three.
            fade->setValue(foundation::Value(std::string(exposure_screen_vc_tap_points::kPointsRemovalId)), exposure_screen_vc_tap_points::kAnimationIdKey);
            fade->delegate = std::static_pointer_cast<ExposureScreenVC>(sharedThis());
        }
        points[index]->add(fade);
    }
    // The owner's bracket exposures are reset at once, without waiting for the fade to end.
    if (const auto owner = delegate_.lock()) owner->resetBracketExposures();
}

void ExposureScreenVC::animationDidStart(const layers::Animation&) {}

void ExposureScreenVC::animationDidStop(const layers::Animation& animation, bool) {
    if (!isInWindow()) return;
    manual_screens::removePulseLayer(animation);
    // This delegate also receives animations that do not carry the removal id, so the id decides
    // whether the points go. The finished flag is ignored: a fade cut short by a tap's
    // removeAllAnimations still removes them.
    const auto id = animation.value(exposure_screen_vc_tap_points::kAnimationIdKey).stringValue();
    if (id && *id == exposure_screen_vc_tap_points::kPointsRemovalId) removeTapToExposeLayers();
}

// ---- Pinch ----------------------------------------------------------------------------------------

void ExposureScreenVC::pinchDetected(ui::PinchGestureRecognizer& pinch) {
    const auto owner = delegate_.lock();
    // The owner's file format and shooting mode decide whether a pinch zooms at all; otherwise the
    // gesture is dropped before it reaches the zoom helper.
    if (!owner || !pinchZooms(owner->screensFileFormatNumber(), owner->screensShootingModeNumber())) return;
    auto zoom = zoomThrough(owner, &ExposureScreenVCDelegate::exposureScreenZoomBegan,
                            &ExposureScreenVCDelegate::exposureScreenSetZoomFactor, &ExposureScreenVCDelegate::exposureScreenZoomEnded);
    // Only the changed state looks up the camera, and it is skipped when there is none. The other
    // states go on without a device, so the helper still sees the pinch begin and end.
    if (pinch.state() == ui::GestureRecognizer::State::changed) {
        zoom.device = owner->currentVideoDevice();
        if (!zoom.device) return;
    }
    zoomPinch_.update(pinch, view(), zoom, screenFont(52), orange());
}

// ---- Gesture rules ------------------------------------------------------------------------------

bool ExposureScreenVC::shouldRecognizeSimultaneouslyWith(ui::GestureRecognizer&, ui::GestureRecognizer&) { return false; }

bool ExposureScreenVC::gestureRecognizerShouldBegin(ui::GestureRecognizer& recognizer) {
    // The rules below concern only the tap; other recognizers that ask here may begin.
    if (&recognizer != tapGesture_.get()) return true;
    // On a notched phone the pan's state alone decides, and a tap is refused while a drag is
    // moving or has just ended or been cancelled. The areas around the buttons are checked only on
    // other phones.
    if (isNotchPhone()) {
        const auto state = panGesture_->state();
        return state != ui::GestureRecognizer::State::changed && state != ui::GestureRecognizer::State::ended &&
               state != ui::GestureRecognizer::State::cancelled;
    }
    const auto root = view();
    const auto touch = recognizer.location(root.get());
    if (histogramButton_) {
        // The button, 12 points around it and everything below it.
        const auto button = histogramButton_->frame();
        // For a button at (20, 500) sized 40 by 40 in a view 667 high, the guarded area runs from
        // x 8 to 72 and from y 488 down to 667.
        const gfx::Rect guarded{{button.origin.x - 12, button.origin.y - 12},
                                {button.size.width + 24, root->bounds().size.height - (button.origin.y - 12)}};
        if (guarded.contains(touch)) return false;
    }
    // Negative insets grow the frame, giving the stack the same 12-point margin on all four sides.
    if (centerStackView_ && centerStackView_->frame().insetBy(-12, -12).contains(touch)) return false;
    return true;
}

// ---- Histogram tip --------------------------------------------------------------------------------

void ExposureScreenVC::showHistogramTipIfDue() {
    if (!settings() || !ui::Device::current()->isSystemVersionAtLeast(17)) return;
    if (settings_key::tipShownHistogram.isSet(*settings())) return;
    // Two days after the first launch.
    const auto now = foundation::Date::now();
    if (!FirstLaunchTimeStamp::isMoreThanTwoDaysAgo(*settings(), now)) return;
    // Checked before the tip is marked as shown, so a missing histogram or another presented
    // screen only postpones it to a later call.
    if (!histogramView_ || presentedViewController()) return;
    // Written before presenting, so later calls stop at the check above however the popover is
    // closed.
    settings_key::tipShownHistogram.write(*settings(), true);
    const auto tip = std::make_shared<CustomTip>(
        resources::localizedString("Histogram Mode", "Tip Title"),
        resources::localizedString("Tap to toggle between RGB and RGB luminance histograms.", "Tip Message"),
        ui::Image::systemImage("hand.tap"));
    const auto popover = std::make_shared<ui::TipPopoverViewController>(tip, histogramView_, [] {});
    popover->view()->setTintColor(orange());
    present(popover, true);
}
