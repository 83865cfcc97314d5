#pragma once
// The application's emblem, played as a short intro: a grey circle draws in and opens into a C, a
// short arc grows in the C's opening, and three rounded dots, red, green and blue, grow into
// upright bars with a small settle. A tap closes everything back to the circle and the dots and
// plays the intro again. Laid out in a 128 x 128 point square; its hosts size it so.
//
// How a host uses it: before it comes on screen set its layer's opacity to 0; once the host has
// appeared fade it in (0.5 s after 0.5 s) and, when that ends with the host in a window, call
// revealIconShapes() then animateIconShapes(). When the host goes away, removeIconLayers().
// Main thread only.

#include "platform/layers/AnimationDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>

namespace layers {
class GradientLayer;
class ShapeLayer;
}  // namespace layers
namespace ui {
class TapGestureRecognizer;
}

class IconView : public ui::View, public layers::AnimationDelegate {
public:
    IconView();
    ~IconView() override;

    // The arc in the C's opening, the circle that becomes the C, and the three bars; null once
    // taken away.
    const std::shared_ptr<layers::ShapeLayer>& iconRing() const { return iconRing_; }
    const std::shared_ptr<layers::ShapeLayer>& iconCShape() const { return iconCShape_; }
    const std::shared_ptr<layers::GradientLayer>& iconRShape() const { return iconRShape_; }
    const std::shared_ptr<layers::GradientLayer>& iconGShape() const { return iconGShape_; }
    const std::shared_ptr<layers::GradientLayer>& iconBShape() const { return iconBShape_; }
    // The replay tap; enabled once the intro has come to rest.
    const std::shared_ptr<ui::TapGestureRecognizer>& iconTapGesture() const { return iconTapGesture_; }

    // The first half of the intro: the circle and the dots draw in.
    void revealIconShapes();
    // The timed second half: the C opens, the arc grows, the dots become bars. Also the replay.
    void animateIconShapes();
    // Stops everything and takes the five layers away for good: the view shows nothing after.
    void removeIconLayers();
    // The replay tap.
    void iconTapGestureTapped();

    void animationDidStart(const layers::Animation&) override {}
    // Chains the intro's steps by the stopped animation's "id", only while in a window.
    void animationDidStop(const layers::Animation& animation, bool finished) override;

private:
    std::weak_ptr<layers::AnimationDelegate> self();
    void setUpLayers();

    std::shared_ptr<layers::ShapeLayer> iconRing_;
    std::shared_ptr<layers::ShapeLayer> iconCShape_;
    std::shared_ptr<layers::GradientLayer> iconRShape_;
    std::shared_ptr<layers::GradientLayer> iconGShape_;
    std::shared_ptr<layers::GradientLayer> iconBShape_;
    // The lighter partners of "Red", "Green" and "Blue" (components times 1.8).
    std::optional<gfx::Color> lighterRed_;
    std::optional<gfx::Color> lighterGreen_;
    std::optional<gfx::Color> lighterBlue_;
    std::shared_ptr<ui::TapGestureRecognizer> iconTapGesture_;
};
