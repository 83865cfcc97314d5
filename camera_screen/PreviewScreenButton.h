#pragma once
// The rounded icon button that the manual screens lay over the preview, and that the quick-settings
// drawer uses for its close, settings and caption buttons. It draws the icon of its kind, can carry
// two value read-outs with units, shrinks with a fading halo while pressed, and reports a tap to its
// owner with its kind, followed by a light haptic.

#include "common/PreviewButtonType.h"
#include "camera_screen/PreviewScreenButtonDelegate.h"
#include "platform/layers/AnimationDelegate.h"
#include "platform/ui/PointerInteraction.h"
#include "platform/ui/View.h"

#include <memory>

namespace layers {
class Layer;
class TextLayer;
}  // namespace layers
namespace ui {
class TapGestureRecognizer;
}

class PreviewScreenButton : public ui::View, public layers::AnimationDelegate, public ui::PointerInteractionDelegate {
public:
    explicit PreviewScreenButton(const gfx::Rect& frame = {});
    static std::shared_ptr<PreviewScreenButton> make(const gfx::Rect& frame = {});
    ~PreviewScreenButton() override;

    std::weak_ptr<PreviewScreenButtonDelegate> delegate;
    // The icon and what a tap reports; owners assign it directly.
    PreviewButtonType buttonType = PreviewButtonType::none;
    // The two value read-outs with their units (set up by setUpValueLabels).
    std::shared_ptr<layers::TextLayer> label1;
    std::shared_ptr<layers::TextLayer> unitLabel1;
    std::shared_ptr<layers::TextLayer> label2;
    std::shared_ptr<layers::TextLayer> unitLabel2;
    // The button's scale while pressed and the starting scale of the press halo.
    double touchInScale = 0.8;
    double touchIndicatorScale = 1.5;
    std::shared_ptr<ui::TapGestureRecognizer> tapGesture;
    // The owner's "on" state: the fill the button returns to after a touch.
    bool isHighlighted = false;
    // The line between the two values.
    std::shared_ptr<layers::Layer> divider;
    // On a tablet, the pointer's highlight over the button (the button is its delegate); none on a
    // phone.
    std::shared_ptr<ui::PointerInteraction> pointerInteraction;

    // Clear, clipping, continuous corners of 10, exclusive touch, the tap recogniser enabled and
    // the value labels opaque. Owners call it again after setting the kind.
    void setUp();
    // Cross-fades to the icon of a changed kind.
    void updateIcon();
    void setHighlightedBackground();
    void setNormalBackground();
    // The two-value layout for a button of that size.
    void setUpValueLabels(double width, double height);
    // The tap: the owner hears of it, then a light haptic.
    void buttonPressed();

    void draw(const gfx::Rect& rect) override;
    void didMoveToSuperview() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;
    void animationDidStart(const layers::Animation&) override {}
    void animationDidStop(const layers::Animation& animation, bool finished) override;

private:
    void release(double duration, bool spring);
};
