#pragma once
// The location mark of the location card: a blue dot ringed in white and, when the photo records
// the direction it was taken in, a view cone pointing that way (drawn north, turned by the
// layer's transform).

#include "platform/layers/Layer.h"

class LocationMarkLayer : public layers::Layer {
public:
    LocationMarkLayer();

    // Whether the view cone is drawn; the owner marks the layer for display.
    bool showCompass() const { return showCompass_; }
    void setShowCompass(bool show) { showCompass_ = show; }

    void drawInContext(gfx::Context& ctx) override;
    // A copy draws the cone too, as every new mark does.
    std::shared_ptr<layers::Layer> clone() const override;

private:
    bool showCompass_ = true;
};
