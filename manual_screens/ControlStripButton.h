#pragma once
// A button of the control strip: a small clear view with rounded corners that draws the icon of
// its kind in the strip's colours, shrinks while a finger rests on it and reports a completed tap
// to the strip. The ISO-and-duration button also carries two value read-outs with their units and
// keeps them upright by turning its two inner containers instead of itself.

#include "common/PreviewButtonType.h"
#include "manual_screens/ControlStripButtonDelegate.h"
#include "platform/ui/PointerInteraction.h"
#include "platform/ui/View.h"

#include <memory>

namespace layers {
class Layer;
class TextLayer;
}  // namespace layers

class ControlStripButton : public ui::View, public ui::PointerInteractionDelegate {
public:
    explicit ControlStripButton(const gfx::Rect& frame = {});
    static std::shared_ptr<ControlStripButton> make(const gfx::Rect& frame = {});

    std::weak_ptr<ControlStripButtonDelegate> delegate;
    // The icon; the strip assigns it and then calls updateIcon().
    PreviewButtonType buttonType = PreviewButtonType::none;
    // Scale while pressed (0.9 once the value labels are set up).
    double touchInScale = 0.8;
    // The owner's "on" state: the resting background is the highlight colour.
    bool isHighlighted = false;
    // True for the button with value labels: turns apply to its two containers.
    bool shouldRotateInternally = false;
    std::shared_ptr<layers::Layer> leftContainer;
    std::shared_ptr<layers::Layer> rightContainer;
    std::shared_ptr<layers::TextLayer> label1;
    std::shared_ptr<layers::TextLayer> unitLabel1;
    std::shared_ptr<layers::TextLayer> label2;
    std::shared_ptr<layers::TextLayer> unitLabel2;
    // A separator; nothing creates it, the backgrounds colour it when present.
    std::shared_ptr<layers::Layer> divider;
    // On a tablet, the pointer's highlight over the button (the button is its delegate); none on a
    // phone.
    std::shared_ptr<ui::PointerInteraction> pointerInteraction;

    // Clear, clipping, continuous corners of 9, touches on, a pointer interaction on a tablet. The
    // strip calls it again after
    // giving the button its kind.
    void setUp();
    // The two value read-outs (ISO left, duration right) in 54 × 54 containers.
    void setUpValueLabels();
    // Cross-fades to the icon of a changed kind.
    void updateIcon();
    void setHighlightedBackground();
    void setNormalBackground();

    void draw(const gfx::Rect& rect) override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    void releaseStep();
};
