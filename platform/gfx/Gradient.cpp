/*
 * Turns colours and optional locations into a sorted list of stops, then answers colour queries by
 * linear interpolation between neighbours. Rejected input leaves the list empty, which marks the
 * gradient invalid. The lookup relies on the constructor's sorting.
 */
#include "platform/gfx/Gradient.h"

#include <algorithm>
#include <cmath>

namespace gfx {

Gradient::Gradient(std::vector<Color> colors, std::vector<double> locations) {
    if (colors.empty()) return;
    if (!locations.empty() && locations.size() != colors.size()) return;
    // A NaN would pass through the clamp and break the ordering the sort needs, so one non-finite
    // location rejects the whole gradient.
    for (double l : locations)
        if (!std::isfinite(l)) return;
    stops_.reserve(colors.size());
    for (std::size_t i = 0; i < colors.size(); ++i) {
        // Three colours without locations land at 0, 0.5 and 1; a single one gets 0, avoiding a
        // division by zero.
        double location;
        if (!locations.empty()) location = std::clamp(locations[i], 0.0, 1.0);
        else location = colors.size() == 1 ? 0.0 : static_cast<double>(i) / (colors.size() - 1);
        stops_.push_back({colors[i].resolved(), location});
    }
    // Stops in order of location; equal locations keep their given order.
    std::stable_sort(stops_.begin(), stops_.end(),
                     [](const Stop& l, const Stop& r) { return l.location < r.location; });
}

Color Gradient::colorAt(double location) const {
    if (stops_.empty()) return Color::clear();
    if (std::isnan(location) || location <= stops_.front().location) return stops_.front().color;
    if (location >= stops_.back().location) return stops_.back().color;
    for (std::size_t i = 1; i < stops_.size(); ++i) {
        const Stop& s0 = stops_[i - 1];
        const Stop& s1 = stops_[i];
        // Finds the first stop at or after the location. With stops at 0, 0.5, 0.5 and 1, asking
        // for 0.5 gives the first of the pair, while anything just above blends from the second: a
        // hard edge.
        if (location > s1.location) continue;
        const double span = s1.location - s0.location;
        const double t = span > 0 ? (location - s0.location) / span : 1.0;
        auto mix = [t](double a, double b) { return a + (b - a) * t; };
        return {mix(s0.color.red(), s1.color.red()), mix(s0.color.green(), s1.color.green()),
                mix(s0.color.blue(), s1.color.blue()), mix(s0.color.alpha(), s1.color.alpha())};
    }
    return stops_.back().color;
}

}  // namespace gfx
