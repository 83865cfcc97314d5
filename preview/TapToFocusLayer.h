#pragma once
// The exposure screen's point mark: an orange circle 2 points in from its bounds, dashed until the
// mark is first let go or tapped and solid from then on, with a 96-point touch ring (12 points
// wider on each side of the owner's 72 x 72 frame) that grows in while a finger holds the mark,
// shrinks away when it lets go and pulses once on a tap. Main thread only.

#include "platform/layers/Layer.h"
#include "platform/layers/ShapeLayer.h"

#include <memory>

class TapToFocusLayer : public layers::Layer {
public:
    // Dashed until activated.
    TapToFocusLayer();
    explicit TapToFocusLayer(bool isActivated);
    static std::shared_ptr<TapToFocusLayer> make(bool isActivated = false) {
        return std::make_shared<TapToFocusLayer>(isActivated);
    }

    std::shared_ptr<layers::Layer> clone() const override;

    // Set by the owner while the mark is dragged; cleared by pulseTouchRing().
    bool isDragging = false;
    // The owner's own flag.
    bool isLocking = false;
    // false: the dashed circle; true: the solid one. Nothing turns a solid mark dashed again.
    bool isActivated = false;
    // The touch ring, made on first use.
    std::shared_ptr<layers::ShapeLayer> touchInLayer;

    // A pan on the mark began: the ring scales in from 0.8 and fades in (0.3 s).
    void showTouchRing();
    // The pan ended: the mark turns solid, and the ring (if any) scales down and fades out.
    void hideTouchRing();
    // A tap: the mark turns solid and the ring (made invisible when absent) grows in and shrinks
    // away again in 0.5 s.
    void pulseTouchRing();

    void drawInContext(gfx::Context& ctx) override;

protected:
    TapToFocusLayer(const TapToFocusLayer& other);

private:
    void prepare();
    void activate();
    std::shared_ptr<layers::ShapeLayer> makeTouchRing() const;
};
