#pragma once
// The badge that marks maximum-resolution capture, beside the shutter.

#include "platform/layers/Layer.h"

#include <memory>

class MaxResIndicator : public layers::Layer {
public:
    MaxResIndicator();
    static std::shared_ptr<MaxResIndicator> make() { return std::make_shared<MaxResIndicator>(); }

    using layers::Layer::setOpacity;
    // Shows the badge at that opacity, over 0.5 s when animated, else at once.
    void setOpacity(float opacity, bool animated);

    std::shared_ptr<layers::Layer> clone() const override;
    // Every layout draws the text again, so it stays centred at any size.
    void layoutSublayers() override { setNeedsDisplay(); }
    // "48" in orange, centred.
    void drawInContext(gfx::Context& ctx) override;
};
