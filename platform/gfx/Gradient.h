#pragma once
// A colour gradient: colours at locations 0...1, interpolated in straight RGBA.

#include "platform/gfx/Color.h"

#include <vector>

namespace gfx {

enum GradientDrawingOptions : unsigned {
    drawsBeforeStartLocation = 1u << 0,
    drawsAfterEndLocation = 1u << 1,
};

class Gradient {
public:
    struct Stop {
        Color color;
        double location = 0;
        friend bool operator==(const Stop&, const Stop&) = default;
    };

    // With no locations, colours are spread evenly from 0 to 1. Returns an empty gradient
    // (isValid() false) when the counts disagree or no colour is given.
    Gradient(std::vector<Color> colors, std::vector<double> locations = {});

    bool isValid() const { return !stops_.empty(); }
    const std::vector<Stop>& stops() const { return stops_; }
    // The colour at a location, clamped to the end stops.
    Color colorAt(double location) const;

    friend bool operator==(const Gradient&, const Gradient&) = default;

private:
    std::vector<Stop> stops_;
};

}  // namespace gfx
