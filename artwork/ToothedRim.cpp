#include "artwork/ToothedRim.h"

#include "platform/gfx/Geometry.h"

#include <array>
#include <cmath>
#include <numbers>

namespace artwork {

namespace toothed_rim {

using namespace outline_steps;

// One tooth period, from the right-hand tip corner of the top tooth counter-clockwise: the tip,
// its left flank, the root arc and the next tooth's right flank.
constexpr gfx::Point kRimStart{0.51539, 0.0068};
constexpr auto kRimPeriod = std::to_array<OutlineRow>({
    {C, 0.48461, 0.0068, 0.51059, -0.00227, 0.48941, -0.00227},
    {C, 0.46297, 0.10579, 0.47587, 0.0233, 0.47483, 0.08798},
    {C, 0.41341, 0.11364, 0.45369, 0.11971, 0.42653, 0.12401},
    {C, 0.36223, 0.02618, 0.39661, 0.10037, 0.37564, 0.03917},
});
constexpr int kTeeth = 20;

// A fraction point turned about the centre by `degrees`, counter-clockwise on screen (y down),
// kept to five decimals like the table's own.
gfx::Point turned(double x, double y, double degrees) {
    const double a = degrees * std::numbers::pi / 180.0;
    const double dx = x - 0.5, dy = y - 0.5;
    auto fiveDecimals = [](double v) { return std::round(v * 1e5) / 1e5; };
    return {fiveDecimals(0.5 + dx * std::cos(a) + dy * std::sin(a)),
            fiveDecimals(0.5 - dx * std::sin(a) + dy * std::cos(a))};
}

}  // namespace toothed_rim

const std::vector<OutlineRow>& toothedRimOutline() {
    using namespace artwork::outline_steps;
    static const std::vector<OutlineRow> rows = [] {
        std::vector<OutlineRow> out;
        out.reserve(toothed_rim::kTeeth * toothed_rim::kRimPeriod.size() + 2);
        out.push_back({M, toothed_rim::kRimStart.x, toothed_rim::kRimStart.y});
        for (int k = 0; k < toothed_rim::kTeeth; ++k) {
            for (const OutlineRow& s : toothed_rim::kRimPeriod) {
                const gfx::Point e = toothed_rim::turned(s.x, s.y, 18.0 * k);
                const gfx::Point c1 = toothed_rim::turned(s.c1x, s.c1y, 18.0 * k);
                const gfx::Point c2 = toothed_rim::turned(s.c2x, s.c2y, 18.0 * k);
                out.push_back({C, e.x, e.y, c1.x, c1.y, c2.x, c2.y});
            }
        }
        out.push_back({Z});
        return out;
    }();
    return rows;
}

std::vector<OutlineRow> centredCircleOutline(double radius) {
    using namespace artwork::outline_steps;
    const double k = radius * 4.0 / 3.0 * (std::numbers::sqrt2 - 1);
    const double lo = 0.5 - radius, hi = 0.5 + radius;
    return {
        {M, 0.5, lo},
        {C, hi, 0.5, 0.5 + k, lo, hi, 0.5 - k},
        {C, 0.5, hi, hi, 0.5 + k, 0.5 + k, hi},
        {C, lo, 0.5, 0.5 - k, hi, lo, 0.5 + k},
        {C, 0.5, lo, lo, 0.5 - k, 0.5 - k, lo},
        {Z},
    };
}

}  // namespace artwork
