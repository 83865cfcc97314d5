/*
 * Draws an icon from five layers and animates it as a chain of steps. setUpLayers leaves the
 * layers all but invisible; revealIconShapes draws them in, and animateIconShapes schedules the
 * opening. From there animationDidStop reads the stopped animation's id and adds the next step,
 * until the C's settling step enables the tap. A tap closes the shapes and enters the same chain
 * again through the id iconCShapeReset. The layers' own values barely change: what is seen is held
 * by finished animations left on them, so removing those brings the start state back.
 */
#include "onboarding/IconView.h"

#include "common/CurrentDevice.h"
#include "common/FeedbackGenerator+Haptics.h"
#include "platform/foundation/Log.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Path.h"
#include "platform/layers/AnimationGroup.h"
#include "platform/layers/BasicAnimation.h"
#include "platform/layers/GradientLayer.h"
#include "platform/layers/Layer.h"
#include "platform/layers/MediaTimingFunction.h"
#include "platform/layers/ShapeLayer.h"
#include "platform/layers/Transform3D.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace icon_view {

constexpr const char* kId = "id";
const gfx::Rect kCircleBox{8, 8, 112, 112};
const gfx::Color kGrey{0.8, 0.8, 0.8, 1};

// The frames of the three bars: dots, stretched bars and settled bars.
gfx::Rect dotFrame(int index) { return {36.0 + 22 * index, 58, 12, 12}; }
// The three frames share the vertical middle 64 (58 + 6, 34 + 30, 36 + 28), so dots and bars grow
// and shrink about the same point.
gfx::Rect stretchedFrame(int index) { return {36.0 + 22 * index, 34, 12, 60}; }
gfx::Rect settledFrame(int index) { return {36.0 + 22 * index, 36, 12, 56}; }

// The frame-rate hint every animation of the icon asks for, where the system takes one.
void hint(layers::Animation& animation) {
    if (app::takesFrameRateHints()) animation.preferredFrameRateRange = {80, 120, 120};
}

// A one-property animation that keeps its end value.
std::shared_ptr<layers::BasicAnimation> holding(const std::string& keyPath, layers::AnimationValue to, double duration,
                                                std::optional<layers::MediaTimingFunction> timing) {
    auto animation = layers::BasicAnimation::make(keyPath);
    animation->toValue = std::move(to);
    animation->duration = duration;
    animation->timingFunction = timing;
    // Holding the end value takes both this and staying on the layer after completion: the layer's
    // own property is not changed, so it would otherwise jump back when the animation ends.
    animation->fillMode = layers::FillMode::forwards;
    animation->isRemovedOnCompletion = false;
    hint(*animation);
    return animation;
}

// A group moving the stroke's start and end together.
std::shared_ptr<layers::AnimationGroup> strokeGroup(double start, double end, double duration,
                                                    layers::MediaTimingFunction timing) {
    auto group = layers::AnimationGroup::make();
    // The members hold their end values with the group.
    auto first = layers::BasicAnimation::make("strokeStart");
    first->toValue = start;
    first->fillMode = layers::FillMode::forwards;
    hint(*first);
    auto second = layers::BasicAnimation::make("strokeEnd");
    second->toValue = end;
    second->fillMode = layers::FillMode::forwards;
    hint(*second);
    // Callers put the delegate and the id on the group, so one stop report covers both ends of the
    // stroke.
    group->animations = {first, second};
    group->duration = duration;
    group->timingFunction = timing;
    group->fillMode = layers::FillMode::forwards;
    group->isRemovedOnCompletion = false;
    hint(*group);
    return group;
}

// The components are multiplied without a cap, 0.4 giving 0.72 and 0.7 giving 1.26; alpha is 1
// whatever the input's was.
gfx::Color lighter(const gfx::Color& color) {
    return {color.red() * 1.8, color.green() * 1.8, color.blue() * 1.8, 1};
}

}  // namespace icon_view

IconView::IconView()
    : iconRing_(layers::ShapeLayer::make()),
      iconCShape_(layers::ShapeLayer::make()),
      iconRShape_(layers::GradientLayer::make()),
      iconGShape_(layers::GradientLayer::make()),
      iconBShape_(layers::GradientLayer::make()),
      iconTapGesture_(std::make_shared<ui::TapGestureRecognizer>()) {
    setUpLayers();
}

IconView::~IconView() { foundation::logMessage(foundation::LogLevel::Debug, "Icon Deinit"); }

std::weak_ptr<layers::AnimationDelegate> IconView::self() {
    return std::static_pointer_cast<IconView>(sharedView());
}

void IconView::setUpLayers() {
    const double scale = ui::Screen::main()->scale();
    const gfx::Path circle = gfx::Path::oval(icon_view::kCircleBox);

    iconRing_->setContentsScale(scale);
    // The empty frame keeps the layer's anchor at 0, 0, so the transform below turns the path
    // about that corner: a point x, y goes to -x, -y and then to 128 - x, 128 - y, which leaves
    // the middle 64, 64 in place.
    iconRing_->setFrame({0, 0, 0, 0});
    iconRing_->setFillColor(gfx::Color::fromWhite(1, 0));
    iconRing_->setPath(circle);
    // A width of 0 hides the stroke until revealIconShapes animates it to 6.
    iconRing_->setLineWidth(0);
    iconRing_->setLineCap(gfx::LineCap::round);
    iconRing_->setStrokeColor(icon_view::kGrey);
    // Half a turn about the square's middle: the ring's path starts where the C's is widest open.
    iconRing_->setTransform(layers::Transform3D::rotation(std::numbers::pi, 0, 0, 1)
                               .concatenating(layers::Transform3D::translation(128, 128, 0)));

    iconCShape_->setContentsScale(scale);
    iconCShape_->setFrame({0, 0, 128, 128});
    iconCShape_->setFillColor(gfx::Color::fromWhite(0, 0));
    iconCShape_->setPath(circle);
    iconCShape_->setLineWidth(0);
    iconCShape_->setLineCap(gfx::LineCap::round);
    iconCShape_->setStrokeColor(icon_view::kGrey);

    const std::pair<std::shared_ptr<layers::GradientLayer>, std::optional<gfx::Color>*> bars[] = {
        {iconRShape_, &lighterRed_}, {iconGShape_, &lighterGreen_}, {iconBShape_, &lighterBlue_}};
    const char* names[] = {"Red", "Green", "Blue"};
    for (int i = 0; i < 3; ++i) {
        const auto& [bar, partner] = bars[i];
        bar->setContentsScale(scale);
        bar->setFrame(icon_view::dotFrame(i));
        // At this scale a 12 point dot measures 0.12 points, until revealIconShapes animates the
        // scale to 1.
        bar->setTransform(layers::Transform3D::scaling(0.01, 0.01, 1));
        bar->setCornerRadius(6);
        // The asset colours are part of the application's resources.
        const gfx::Color base = gfx::Color::named(names[i]).value_or(gfx::Color::white());
        *partner = icon_view::lighter(base);
        bar->setColors({base, **partner});
    }
    for (const auto& each : std::vector<std::shared_ptr<layers::Layer>>{iconRing_, iconCShape_, iconRShape_, iconGShape_,
                                                                         iconBShape_})
        layer()->addSublayer(each);

    iconTapGesture_->setNumberOfTapsRequired(1);
    iconTapGesture_->setNumberOfTouchesRequired(1);
    iconTapGesture_->setCancelsTouchesInView(false);
    iconTapGesture_->setDelaysTouchesEnded(false);
    // Stays off until the step iconCShapeNew2 stops, so that a tap cannot break into the running
    // intro.
    iconTapGesture_->setEnabled(false);
    iconTapGesture_->addTarget([this](ui::GestureRecognizer&) { iconTapGestureTapped(); });
    addGestureRecognizer(iconTapGesture_);
}

// Clearing the held animations first returns the layers to their start values, so the reveal can
// run again. Its animations have no delegate, so nothing follows by itself: the caller goes on
// with animateIconShapes.
void IconView::revealIconShapes() {
    for (const auto& each : std::vector<std::shared_ptr<layers::Layer>>{iconRing_, iconCShape_, iconRShape_, iconGShape_,
                                                                         iconBShape_})
        each->removeAllAnimations();
    const auto easeOut = layers::MediaTimingFunction::easeOut();
    iconRing_->add(icon_view::holding("lineWidth", 6.0, 0.5, easeOut));
    // Start and end meet halfway along the path, which gives the arc no length; it later grows
    // from there evenly to both sides.
    iconRing_->setStrokeStart(0.5);
    iconRing_->setStrokeEnd(0.5);
    iconCShape_->add(icon_view::holding("lineWidth", 6.0, 0.5, easeOut));
    for (const auto& bar : {iconRShape_, iconGShape_,
                            iconBShape_}) bar->add(icon_view::holding("transform.scale", 1.0, 0.5,
                                easeOut));
}

void IconView::animateIconShapes() {
    // One clock reading is the base of all the start times below, which keeps the steps aligned.
    // The C and the ring wait 0.5 s, the length of the reveal.
    const double now = layers::currentMediaTime();
    const layers::MediaTimingFunction swift(0.25, 0, 0, 1);
    const auto delegate = self();

    // Cutting 0.165 off each end of the path leaves an opening of 0.33 of the circle around the
    // path's start.
    auto c = icon_view::strokeGroup(0.165, 0.835, 1.0, swift);
    c->beginTime = now + 0.5;
    c->delegate = delegate;
    c->setValue(std::string("iconCShapeNew"), icon_view::kId);
    iconCShape_->add(c);

    // The arc from 0.375 to 0.625 is a quarter of the circle. Turned by half a turn it sits in the
    // middle of the C's opening, with 0.165 - 0.125 = 0.04 of the circle free on each side.
    auto ring = icon_view::strokeGroup(0.375, 0.625, 1.0, swift);
    ring->beginTime = now + 0.5;
    ring->delegate = delegate;
    ring->setValue(std::string("iconRingShape"), icon_view::kId);
    iconRing_->add(ring);

    const std::pair<std::shared_ptr<layers::GradientLayer>, const char*> bars[] = {
        {iconRShape_, "iconRShape1"}, {iconGShape_, "iconGShape1"}, {iconBShape_, "iconBShape1"}};
    for (int i = 0; i < 3; ++i) {
        auto stretch = icon_view::holding("bounds", icon_view::stretchedFrame(i), 0.2,
                                          layers::MediaTimingFunction::easeOut());
        // Red and blue together, green 0.2 s after them.
        stretch->beginTime = now + (i == 1 ? 1.2 : 1.0);
        stretch->delegate = delegate;
        stretch->setValue(std::string(bars[i].second), icon_view::kId);
        bars[i].first->add(stretch);
    }
}

void IconView::animationDidStop(const layers::Animation& animation, bool finished) {
    // Out of a window the chain ends here: no next step is added and the tap is not enabled.
    if (!window()) return;
    const auto id = animation.value(icon_view::kId).stringValue();
    if (!id) return;
    const auto delegate = self();
    const auto chained = [&](std::shared_ptr<layers::Animation> next, const char* nextId) {
        next->delegate = delegate;
        next->setValue(std::string(nextId), icon_view::kId);
        return next;
    };
    const auto easeInOut = layers::MediaTimingFunction::easeInEaseOut();
    // Tested before finished, so the tap also comes on when this step is cut short. It closes the
    // longest run, 0.5 + 1.0 + 0.5 = 2 s, while the green bar has settled after about 1.6 s.
    if (*id == "iconCShapeNew2") {
        iconTapGesture_->setEnabled(true);
        return;
    }
    if (!finished) return;
    if (*id == "iconCShapeNew") {
        // The settling step goes back a little: the C's opening narrows from 0.33 to 0.29 and the
        // ring's arc from 0.25 to 0.21, so the space between them stays 0.04 on each side.
        iconCShape_->add(chained(icon_view::strokeGroup(0.145, 0.855, 0.5, easeInOut),
                                 "iconCShapeNew2"));
    } else if (*id == "iconRingShape") {
        iconRing_->add(chained(icon_view::strokeGroup(0.395, 0.605, 0.5, easeInOut),
                               "iconRingShape2"));
    } else if (*id == "iconRShape1") {
        // The bar drops from 60 to 56 points. No branch matches the id iconRShape2, so the red
        // bar's chain ends with this step; green and blue end the same way.
        iconRShape_->add(chained(icon_view::holding("bounds", icon_view::settledFrame(0), 0.2,
                                                    layers::MediaTimingFunction::easeIn()), "iconRShape2"));
    } else if (*id == "iconGShape1") {
        iconGShape_->add(chained(icon_view::holding("bounds", icon_view::settledFrame(1), 0.2,
                                                    layers::MediaTimingFunction::easeIn()), "iconGShape2"));
    } else if (*id == "iconBShape1") {
        iconBShape_->add(chained(icon_view::holding("bounds", icon_view::settledFrame(2), 0.2,
                                                    layers::MediaTimingFunction::easeIn()), "iconBShape2"));
    } else if (*id == "iconCShapeReset") {
        animateIconShapes();
    }
}

void IconView::iconTapGestureTapped() {
    // Switching the tap off first keeps a second tap from starting a parallel chain. It comes back
    // after about 2.25 s: 0.25 for closing and 2 for the replay.
    iconTapGesture_->setEnabled(false);
    ui::ImpactFeedbackGenerator generator(ui::ImpactFeedbackGenerator::FeedbackStyle::light);
    app::hapticImpact(generator);
    const std::shared_ptr<layers::GradientLayer> bars[] = {iconRShape_, iconGShape_, iconBShape_};
    for (int i = 0; i < 3; ++i)
        bars[i]->add(icon_view::holding("bounds", icon_view::dotFrame(i), 0.2,
                                        layers::MediaTimingFunction::easeIn()));
    const auto easeInOut = layers::MediaTimingFunction::easeInEaseOut();
    // A stroke from 0 to 1 is the full circle again. When this group finishes, its id makes
    // animationDidStop call animateIconShapes.
    auto closeC = icon_view::strokeGroup(0, 1, 0.25, easeInOut);
    closeC->delegate = self();
    closeC->setValue(std::string("iconCShapeReset"), icon_view::kId);
    iconCShape_->add(closeC);
    // The ring's reset runs the replay only once: the C's reset starts it.
    auto closeRing = icon_view::strokeGroup(0.5, 0.5, 0.25, easeInOut);
    closeRing->setValue(std::string("iconCShapeReset"), icon_view::kId);
    iconRing_->add(closeRing);
}

// The animations go first; an animation removed early stops as unfinished, so animationDidStop
// adds no further step to a layer that is being taken away.
void IconView::removeIconLayers() {
    for (const auto& each : std::vector<std::shared_ptr<layers::Layer>>{iconRing_, iconCShape_, iconRShape_, iconGShape_,
                                                                         iconBShape_}) {
        each->removeAllAnimations();
        each->removeFromSuperlayer();
    }
}
