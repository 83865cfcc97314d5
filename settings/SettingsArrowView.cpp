/*
 * Draws an arrow as a stroked path and turns or nudges it by animating from one path to another.
 * The shapes all come from arrow(), so their points match one to one during an animation. The
 * layer's own path holds the resting shape, while the turn and the nudge are added under the same
 * key, so a new one replaces the one before.
 */
#include "settings/SettingsArrowView.h"

#include "platform/ui/Device.h"

#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/ShapeLayer.h"

namespace settings_arrow_view {

// An arm pair through P1, the tip P2 and P3, run there and back so the path encloses nothing.
gfx::Path arrow(gfx::Point p1, gfx::Point p2, gfx::Point p3) {
    // Six elements in a fixed order for every shape: a path with a different count would not morph
    // cleanly into the others.
    gfx::Path path;
    path.moveTo(p1);
    path.lineTo(p2);
    path.lineTo(p3);
    path.lineTo(p2);
    path.lineTo(p1);
    path.closePath();
    return path;
}

// Coordinates are fixed around (16, 16) and do not scale with the bounds; y grows downwards, so
// the tip at 13 lies above the arm ends at 19.
gfx::Path upArrow() { return arrow({9, 19}, {16, 13}, {23, 19}); }
gfx::Path downArrow() { return arrow({9, 13}, {16, 19}, {23, 13}); }
gfx::Path rightArrow() { return arrow({13, 9}, {19, 16}, {13, 23}); }
gfx::Path flatArrow() { return arrow({7, 16}, {16, 16}, {25, 16}); }
// The arms are steeper than at rest, 6 across and 7 down instead of 7 and 6, so the turn swings
// past its end and settles back.
gfx::Path upOvershoot() { return arrow({10, 20}, {16, 13}, {22, 20}); }
gfx::Path downOvershoot() { return arrow({10, 12}, {16, 19}, {22, 12}); }
gfx::Path rightNudged() { return arrow({14, 8}, {18, 16}, {14, 24}); }

std::shared_ptr<layers::BasicAnimation> step(const gfx::Path& from, const gfx::Path& to, double begin,
                                              double duration, layers::MediaTimingFunction timing) {
    auto animation = layers::BasicAnimation::make("path");
    animation->fromValue = from;
    animation->toValue = to;
    animation->beginTime = begin;
    animation->duration = duration;
    animation->timingFunction = timing;
    // Holds a finished step's last shape but shows nothing before its begin time, so later steps
    // do not cover earlier ones.
    animation->fillMode = layers::FillMode::forwards;
    return animation;
}

// Where the display can run fast, the turn asks for its high frame rates.
void preferHighFrameRate(layers::Animation& animation) {
    if (ui::Device::current()->isSystemVersionAtLeast(15)) animation.preferredFrameRateRange = {80, 120, 120};
}

}  // namespace settings_arrow_view

SettingsArrowView::SettingsArrowView() : arrowShape_(std::make_shared<layers::ShapeLayer>()) {
    arrowShape_->setFrame(bounds());
    arrowShape_->setFillColor(std::nullopt);
    arrowShape_->setStrokeColor(gfx::Color::named("Grey").value_or(gfx::Color(0.56, 0.56, 0.58)).withAlphaComponent(0.5));
    arrowShape_->setLineWidth(1.5);
    arrowShape_->setLineCap(gfx::LineCap::round);
    arrowShape_->setLineJoin(gfx::LineJoin::round);
    // Half the length already covers both arms, as the rest only retraces them. In the up arrow
    // each arm is about 9.2 long, so the stroke stops at 18.4 of 36.9, exactly at P3.
    arrowShape_->setStrokeEnd(0.5);
    layer()->addSublayer(arrowShape_);
    setUserInteractionEnabled(false);
}

void SettingsArrowView::layoutSubviews() {
    ui::View::layoutSubviews();
    // The sublayer does not follow the view's size by itself.
    arrowShape_->setFrame(bounds());
}

void SettingsArrowView::setArrowShape(unsigned direction) {
    switch (direction) {
        case kUp: arrowShape_->setPath(settings_arrow_view::upArrow()); break;
        case kDown: arrowShape_->setPath(settings_arrow_view::downArrow()); break;
        case kRight: arrowShape_->setPath(settings_arrow_view::rightArrow()); break;
        default: break;
    }
}

void SettingsArrowView::animateArrowToOpen(bool open) {
    using layers::MediaTimingFunction;
    // The start is assumed from the target, not read from the layer, so an arrow already in the
    // target state would jump first.
    const auto start = open ? settings_arrow_view::downArrow() : settings_arrow_view::upArrow();
    const auto overshoot = open ? settings_arrow_view::upOvershoot() : settings_arrow_view::downOvershoot();
    const auto end = open ? settings_arrow_view::upArrow() : settings_arrow_view::downArrow();
    auto group = layers::AnimationGroup::make();
    group->animations = {settings_arrow_view::step(start, settings_arrow_view::flatArrow(), 0, 0.1,
                                                   MediaTimingFunction::easeIn()),
                         settings_arrow_view::step(settings_arrow_view::flatArrow(), overshoot, 0.1,
                                                   0.15, MediaTimingFunction::easeOut()),
                         settings_arrow_view::step(overshoot, end, 0.25, 0.2,
                                                   MediaTimingFunction::easeInEaseOut())};
    // The steps run back to back, 0.1 + 0.15 + 0.2; a shorter group would cut off the last one.
    group->duration = 0.45;
    group->fillMode = layers::FillMode::forwards;
    group->isRemovedOnCompletion = false;
    for (const auto& each : group->animations) settings_arrow_view::preferHighFrameRate(*each);
    settings_arrow_view::preferHighFrameRate(*group);
    // The resting path is set to the end shape, so removing the group leaves the arrow turned.
    arrowShape_->setPath(end);
    arrowShape_->add(group, "path");
}

// A finished turn stays attached and covers the layer's path, so a shape set later shows only
// after this call.
void SettingsArrowView::removeAnimations() { arrowShape_->removeAllAnimations(); }

void SettingsArrowView::nudgeArrow() {
    auto animation = layers::BasicAnimation::make("path");
    animation->fromValue = arrowShape_->path();
    animation->toValue = settings_arrow_view::rightNudged();
    animation->duration = 0.3;
    animation->timingFunction = layers::MediaTimingFunction::easeIn();
    // Takes 0.3 seconds out and 0.3 back, then leaves the resting path as it was.
    animation->autoreverses = true;
    arrowShape_->add(animation, "path");
}
