#pragma once
// A layer that fills its bounds with a colour gradient. Start and end points are in unit
// coordinates of the bounds. Axial: along the line from start to end. Radial: an ellipse centred
// at the start point whose radii are the distances to the end point along x and y.

#include "platform/layers/Layer.h"

#include <vector>

namespace layers {

enum class GradientType { axial, radial };

class GradientLayer : public Layer {
public:
    GradientLayer() = default;
    static std::shared_ptr<GradientLayer> make() { return std::make_shared<GradientLayer>(); }
    std::shared_ptr<Layer> clone() const override;

    const std::vector<gfx::Color>& colors() const { return colors_; }
    void setColors(std::vector<gfx::Color> colors);
    // Locations 0...1, one per colour; empty (or a count that disagrees): spread evenly.
    const std::vector<double>& locations() const { return locations_; }
    void setLocations(std::vector<double> locations);
    gfx::Point startPoint() const { return startPoint_; }  // (0.5, 0) by default
    void setStartPoint(gfx::Point p);
    gfx::Point endPoint() const { return endPoint_; }  // (0.5, 1) by default
    void setEndPoint(gfx::Point p);
    GradientType type() const { return type_; }
    void setType(GradientType type);

    AnimationValue valueForKeyPath(std::string_view keyPath) const override;
    bool setValueForKeyPath(const AnimationValue& value, std::string_view keyPath) override;
    bool isAnimatableKey(std::string_view key) const override;
    void drawOwnContent(gfx::Context& ctx) const override;

protected:
    GradientLayer(const GradientLayer&) = default;

private:
    std::vector<gfx::Color> colors_;
    std::vector<double> locations_;
    gfx::Point startPoint_{0.5, 0};
    gfx::Point endPoint_{0.5, 1};
    GradientType type_ = GradientType::axial;
};

}  // namespace layers
