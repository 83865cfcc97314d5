// The tap mark over the preview: where a manual screen set its focus or exposure point, a ring
// fades in, breathes while the camera is still focusing (with the focus sound at each breath),
// settles with a selection haptic, and fades out when the point is dropped. The phases follow one
// another through the controller's animation delegate (the animation bookkeeping part).
#include "capture/MainViewController.h"
#include "common/CatalogColors.h"
#include "preview/TapMarks.h"
#include "preview/OverlayAnimations.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transaction.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"
#include "preview/PreviewView.h"

#include <memory>

namespace main_view_controller_tap_marks {

// The mark's side and the ring's thickness are in points, the durations in seconds.
constexpr double kSide = 96;
constexpr double kRing = 2;
constexpr double kFadeIn = 0.5;
constexpr double kFadeOut = 0.3;
constexpr double kBreath = 0.5;

// The breathing colour of the ring and the colour of the centre dot (at 0.8).
gfx::Color amber(double alpha) { return gfx::Color::fromHSB(0.115, 0.867, 1.0, alpha); }

bool hidesCentreDot(ActivePreviewViewController screen) {
    return screen == ActivePreviewViewController::defaultVC || screen == ActivePreviewViewController::exposureVC;
}

// The result starts at (2, 2) whatever r's origin is, so r has to start at zero. A box of 96 gives
// an inner box of 92, which leaves 2 points on every side.
gfx::Rect inset(const gfx::Rect& r) { return {kRing, kRing, r.size.width - 2 * kRing, r.size.height - 2 * kRing}; }

// Two closed outlines 2 points apart: under the even-odd rule, a 2-point ring.
gfx::Path ring(const gfx::Rect& r, ActivePreviewViewController screen, double outerRadius) {
    gfx::Path path;
    // The focus screen gets a rounded square, every other screen a circle, for which outerRadius
    // has no meaning. The inner radius is 2 less than the outer, so the ring keeps its thickness
    // around the corners.
    if (screen == ActivePreviewViewController::focusVC) {
        path.append(gfx::Path::roundedRect(r, outerRadius));
        path.append(gfx::Path::roundedRect(inset(r), outerRadius - kRing));
    } else {
        path.append(gfx::Path::oval(r));
        path.append(gfx::Path::oval(inset(r)));
    }
    path.usesEvenOddFillRule = true;
    return path;
}

}  // namespace main_view_controller_tap_marks

gfx::Path MainViewController::tapFocusShapePath(ActivePreviewViewController screen, const gfx::Rect& in) {
    return main_view_controller_tap_marks::ring(in, screen, 20);
}

// The shape at the far end of a breath. The origin of `in` is dropped because ring() needs a box
// at zero. For one screen it is built from the same outlines as the resting shape, so one can turn
// smoothly into the other.
gfx::Path MainViewController::tapFocusShapeActivityPath(ActivePreviewViewController screen, const gfx::Rect& in) {
    return main_view_controller_tap_marks::ring({0, 0, in.size.width, in.size.height}, screen, 10);
}

void MainViewController::setUpTapFocusShapeLayer() {
    // The mark is built once; later calls leave it as it is, and refreshTapFocusShapePath adapts
    // it to the current screen.
    if (tapFocusExposeShapeLayer) return;
    auto mark = layers::ShapeLayer::make();
    mark->setFrame({0, 0, main_view_controller_tap_marks::kSide,
                    main_view_controller_tap_marks::kSide});
    const gfx::Rect preview = previewView->bounds();
    // The position sets where the layer's centre goes, so this replaces the zero origin given
    // above.
    mark->setPosition({preview.midX(), preview.midY()});
    mark->setContentsScale(ui::Screen::main()->scale());
    mark->setFillColor(app::orange());
    mark->setStrokeColor(gfx::Color{0, 0.2667, 0.8667, 1});
    mark->setLineWidth(0.05);
    mark->setPath(tapFocusShapePath(activePreviewVC, mark->bounds()));
    mark->setFillRule(gfx::FillRule::evenOdd);
    previewContainerView->layer()->insertSublayer(mark, 0);

    auto dot = layers::ShapeLayer::make();
    // The dot's layer is as large as the mark, although only 8 points in the middle are drawn,
    // from 44 to 52. animateTapFocusShapeActivity relies on that size when it takes its box from
    // this layer.
    dot->setFrame(mark->bounds());
    dot->setPath(gfx::Path::roundedRect({main_view_controller_tap_marks::kSide / 2 - 4,
                                         main_view_controller_tap_marks::kSide / 2 - 4, 8, 8}, 1));
    dot->setFillColor(main_view_controller_tap_marks::amber(0.8));
    dot->setHidden(main_view_controller_tap_marks::hidesCentreDot(activePreviewVC));
    mark->addSublayer(dot);
    tapFocusExposeShapeLayer = mark;
    tapMarks_->tapFocusCrossShapeLayer = dot;

    // A duration of zero hides the mark at once instead of letting it fade. It stays hidden until
    // presentTapFocusShape.
    layers::Transaction::begin();
    layers::Transaction::setAnimationDuration(0);
    mark->setHidden(true);
    layers::Transaction::commit();
}

void MainViewController::refreshTapFocusShapePath() {
    const auto mark = tapFocusExposeShapeLayer;
    if (!mark) return;
    layers::Transaction::begin();
    // The new outline has to appear at once, not as an implicit change from the old one.
    layers::Transaction::setDisableActions(true);
    mark->setPath(tapFocusShapePath(activePreviewVC, mark->bounds()));
    layers::Transaction::commit();
    if (const auto dot = tapMarks_->tapFocusCrossShapeLayer) dot->setHidden(main_view_controller_tap_marks::hidesCentreDot(activePreviewVC));
}

void MainViewController::presentTapFocusShape() {
    const auto mark = tapFocusExposeShapeLayer;
    if (!mark) return;
    // A new presentation: whatever the earlier one still had running is superseded.
    ++overlayAnimations_->tapFocusShapePresentation;
    // The count goes up first, so anything that runs because these animations are dropped already
    // finds the new number.
    mark->removeAllAnimations();
    mark->setHidden(false);
    mark->setOpacity(0);
    // The screen may have changed since the mark was last shown, and with it the outline and the
    // dot.
    refreshTapFocusShapePath();
    auto fadeIn = layers::BasicAnimation::make("opacity");
    fadeIn->fromValue = 0.0;
    fadeIn->toValue = 1.0;
    fadeIn->duration = main_view_controller_tap_marks::kFadeIn;
    fadeIn->timingFunction = layers::MediaTimingFunction::easeOut();
    fadeIn->fillMode = layers::FillMode::forwards;
    // The layer's own opacity is still 0, so the finished fade has to stay in place to keep the
    // mark visible. animateTapFocusShapeActivity later sets the real value to 1.
    fadeIn->isRemovedOnCompletion = false;
    setAnimationDelegate(*fadeIn, "presentTapFocusShapeAnimation", mark);
    mark->add(fadeIn, "opacity");
}

void MainViewController::animateTapFocusShapeActivity() {
    const auto mark = tapFocusExposeShapeLayer;
    if (!mark) return;
    // Without an implicit fade: one would replace a fade-out that is still running.
    layers::Transaction::begin();
    layers::Transaction::setDisableActions(true);
    mark->setOpacity(1);
    layers::Transaction::commit();

    // Both layers are set up 96 points square, so the mark's bounds serve equally well when there
    // is no dot.
    const gfx::Rect box = tapMarks_->tapFocusCrossShapeLayer ? tapMarks_->tapFocusCrossShapeLayer->bounds() : mark->bounds();
    auto outline = layers::BasicAnimation::make("path");
    outline->fromValue = mark->path();
    // On the focus screen the corner radius goes from 20 to 10. On the others both ends are the
    // same circle, so only the colour and the glow breathe.
    outline->toValue = tapFocusShapeActivityPath(activePreviewVC, box);
    auto colour = layers::BasicAnimation::make("fillColor");
    colour->fromValue = main_view_controller_tap_marks::amber(1);
    colour->toValue = main_view_controller_tap_marks::amber(0.5);
    auto glow = layers::BasicAnimation::make("shadowRadius");
    glow->fromValue = 0.0;
    glow->toValue = 1.0;
    auto breath = layers::AnimationGroup::make();
    breath->animations = {outline, colour, glow};
    breath->duration = main_view_controller_tap_marks::kBreath;
    breath->timingFunction = layers::MediaTimingFunction::easeInEaseOut();
    // One breath per call: half a second out and, reversed, half a second back, one second in all.
    // It ends where it began, so the forwards fill holds full amber and the resting outline.
    breath->repeatCount = 1;
    breath->autoreverses = true;
    breath->isRemovedOnCompletion = false;
    breath->fillMode = layers::FillMode::forwards;
    setAnimationDelegate(*breath, "animateTapFocusShapeActivity", mark);
    // Without a key the group runs beside the opacity fade instead of replacing it. It stays on
    // the mark until removeAllAnimations.
    mark->add(breath);
}

void MainViewController::removeTapFocusShape() {
    const auto mark = tapFocusExposeShapeLayer;
    if (!mark) return;
    // This clears the held fade-in and breaths, even on a hidden mark. A hidden mark then has
    // nothing to fade, so no delegate is set.
    mark->removeAllAnimations();
    if (mark->isHidden()) return;
    auto fadeOut = layers::BasicAnimation::make("opacity");
    fadeOut->fromValue = 1.0;
    fadeOut->toValue = 0.0;
    fadeOut->duration = main_view_controller_tap_marks::kFadeOut;
    fadeOut->timingFunction = layers::MediaTimingFunction::easeIn();
    fadeOut->fillMode = layers::FillMode::forwards;
    // The layer's own opacity may still be 1, so without the held end value the mark would
    // reappear after the fade. The next presentation clears it.
    fadeOut->isRemovedOnCompletion = false;
    setAnimationDelegate(*fadeOut, "removeTapFocusShapeAnimation", mark);
    mark->add(fadeOut, "opacity");
}
