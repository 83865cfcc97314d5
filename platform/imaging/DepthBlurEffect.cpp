#include "platform/imaging/DepthBlurEffect.h"

#include "platform/imaging/Filters.h"
#include "platform/imaging/FloatPlane.h"
#include "platform/imaging/ImageView.h"
#include "platform/imaging/RowParallel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace imaging {

namespace depth_blur_effect {

// At f/1.0 the parts furthest from the focused plane blur by 2 % of the picture's longer side: a portrait
// lens's look on a phone's picture.
constexpr float kRadiusAtF1 = 0.02f;

// The disparity the picture's middle tenth mostly shows: the plane kept sharp.
float focusDisparity(const FloatPlane& disparity) {
    const int x0 = disparity.width() * 9 / 20, x1 = std::max(x0 + 1, disparity.width() * 11 / 20);
    const int y0 = disparity.height() * 9 / 20, y1 = std::max(y0 + 1, disparity.height() * 11 / 20);
    std::vector<float> values;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) values.push_back(disparity.at(x, y));
    const auto middle = values.begin() + static_cast<std::ptrdiff_t>(values.size() / 2);
    std::nth_element(values.begin(), middle, values.end());
    return *middle;
}

}  // namespace depth_blur_effect

float DepthBlurEffect::blurRadius(int longSide, float aperture) {
    const float f = std::clamp(aperture, kWidestAperture, kNarrowestAperture);
    return depth_blur_effect::kRadiusAtF1 * static_cast<float>(std::max(longSide, 0)) / f;
}

foundation::Result<std::shared_ptr<PixelBuffer>> DepthBlurEffect::apply(const PixelBuffer& picture, const PixelBuffer& depth,
                                                                        float aperture) {
    if (picture.format() != PixelFormat::bgra8 || picture.width() < 1 || picture.height() < 1)
        return foundation::fail("the depth effect needs an 8-bit BGRA picture");
    if (!std::isfinite(aperture) || aperture <= 0) return foundation::fail("the aperture must be a positive f-number");
    FloatPlane disparity;
    if (!disparityPlane(depth, disparity) || disparity.isEmpty()) return foundation::fail("the depth effect needs a depth map");

    // How far each point lies from the focused plane, as a share of the farthest any point lies.
    const float focus = depth_blur_effect::focusDisparity(disparity);
    float farthest = 0;
    for (int y = 0; y < disparity.height(); ++y)
        for (int x = 0; x < disparity.width(); ++x) farthest = std::max(farthest, std::fabs(disparity.at(x, y) - focus));
    if (farthest > 0)
        for (int y = 0; y < disparity.height(); ++y)
            for (int x = 0; x < disparity.width(); ++x)
                disparity.at(x, y) = std::min(1.0f, std::fabs(disparity.at(x, y) - focus) / farthest);
    else
        disparity = FloatPlane(disparity.width(), disparity.height(), 0.0f);

    // The mask at the picture's size (the map is usually far smaller), between the map's nearest
    // values, in bands of rows across the row workers; where each column falls is worked out once.
    struct Column {
        int first = 0;
        int second = 0;
        float weight = 0;
    };
    const auto spanOf = [](int position, int size, int mapSize) {
        const float f = std::clamp((static_cast<float>(position) + 0.5f) * static_cast<float>(mapSize) / static_cast<float>(size) - 0.5f,
                                   0.0f, static_cast<float>(mapSize - 1));
        const int first = static_cast<int>(f);
        return Column{first, std::min(first + 1, mapSize - 1), f - static_cast<float>(first)};
    };
    std::vector<Column> columns(static_cast<std::size_t>(picture.width()));
    for (int x = 0; x < picture.width(); ++x) columns[static_cast<std::size_t>(x)] = spanOf(x, picture.width(), disparity.width());
    FloatPlane mask;
    mask.resize(picture.width(), picture.height());
    parallelRows(picture.height(), [&](int begin, int end) {
        for (int y = begin; y < end; ++y) {
            const Column span = spanOf(y, picture.height(), disparity.height());
            const float* top = disparity.row(span.first);
            const float* bottom = disparity.row(span.second);
            float* row = mask.row(y);
            for (int x = 0; x < picture.width(); ++x) {
                const Column& c = columns[static_cast<std::size_t>(x)];
                const float upper = top[c.first] + (top[c.second] - top[c.first]) * c.weight;
                const float lower = bottom[c.first] + (bottom[c.second] - bottom[c.first]) * c.weight;
                row[x] = upper + (lower - upper) * span.weight;
            }
        }
    });

    auto out = PixelBuffer::make(picture.width(), picture.height(), PixelFormat::bgra8);
    if (!out) return foundation::fail("there is no memory for the blurred picture");
    const float radius = blurRadius(std::max(picture.width(), picture.height()), aperture);
    if (!maskedVariableBlur(viewOf(picture), mask, mutableViewOf(*out), radius)) return foundation::fail("cannot blur the picture");
    return out;
}

}  // namespace imaging
