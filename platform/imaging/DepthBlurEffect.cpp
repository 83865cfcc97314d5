#include "platform/imaging/DepthBlurEffect.h"

#include "platform/imaging/Filters.h"
#include "platform/imaging/FloatPlane.h"
#include "platform/imaging/ImageView.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace imaging {

namespace {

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

}  // namespace

float DepthBlurEffect::blurRadius(int longSide, float aperture) {
    const float f = std::clamp(aperture, kWidestAperture, kNarrowestAperture);
    return kRadiusAtF1 * static_cast<float>(std::max(longSide, 0)) / f;
}

std::shared_ptr<PixelBuffer> DepthBlurEffect::apply(const PixelBuffer& picture, const PixelBuffer& depth,
                                                    float aperture, std::string* error) {
    const auto fail = [error](const char* message) -> std::shared_ptr<PixelBuffer> {
        if (error) *error = message;
        return nullptr;
    };
    if (picture.format() != PixelFormat::bgra8 || picture.width() < 1 || picture.height() < 1)
        return fail("the depth effect needs an 8-bit BGRA picture");
    if (!std::isfinite(aperture) || aperture <= 0) return fail("the aperture must be a positive f-number");
    FloatPlane disparity;
    if (!disparityPlane(depth, disparity) || disparity.isEmpty()) return fail("the depth effect needs a depth map");

    // How far each point lies from the focused plane, as a share of the farthest any point lies.
    const float focus = focusDisparity(disparity);
    float farthest = 0;
    for (int y = 0; y < disparity.height(); ++y)
        for (int x = 0; x < disparity.width(); ++x) farthest = std::max(farthest, std::fabs(disparity.at(x, y) - focus));
    if (farthest > 0)
        for (int y = 0; y < disparity.height(); ++y)
            for (int x = 0; x < disparity.width(); ++x)
                disparity.at(x, y) = std::min(1.0f, std::fabs(disparity.at(x, y) - focus) / farthest);
    else
        disparity = FloatPlane(disparity.width(), disparity.height(), 0.0f);

    // The mask at the picture's size (the map is usually far smaller).
    FloatPlane mask(picture.width(), picture.height());
    for (int y = 0; y < picture.height(); ++y) {
        const float fy = std::clamp((static_cast<float>(y) + 0.5f) * static_cast<float>(disparity.height()) /
                                            static_cast<float>(picture.height()) - 0.5f,
                                    0.0f, static_cast<float>(disparity.height() - 1));
        const int y0 = static_cast<int>(fy), y1 = std::min(y0 + 1, disparity.height() - 1);
        const float ay = fy - static_cast<float>(y0);
        float* row = mask.row(y);
        for (int x = 0; x < picture.width(); ++x) {
            const float fx = std::clamp((static_cast<float>(x) + 0.5f) * static_cast<float>(disparity.width()) /
                                                static_cast<float>(picture.width()) - 0.5f,
                                        0.0f, static_cast<float>(disparity.width() - 1));
            const int x0 = static_cast<int>(fx), x1 = std::min(x0 + 1, disparity.width() - 1);
            const float ax = fx - static_cast<float>(x0);
            const float top = disparity.at(x0, y0) + (disparity.at(x1, y0) - disparity.at(x0, y0)) * ax;
            const float bottom = disparity.at(x0, y1) + (disparity.at(x1, y1) - disparity.at(x0, y1)) * ax;
            row[x] = top + (bottom - top) * ay;
        }
    }

    auto out = PixelBuffer::make(picture.width(), picture.height(), PixelFormat::bgra8);
    if (!out) return fail("there is no memory for the blurred picture");
    const float radius = blurRadius(std::max(picture.width(), picture.height()), aperture);
    if (!maskedVariableBlur(viewOf(picture), mask, mutableViewOf(*out), radius)) return fail("cannot blur the picture");
    return out;
}

}  // namespace imaging
