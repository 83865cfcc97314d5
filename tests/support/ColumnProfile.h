#pragma once
// How a picture runs from left to right: the mean brightness of columns of equal width, and how
// closely two such profiles follow each other (a mirrored picture follows its original badly).

#include "platform/gfx/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace test_support {

// The mean brightness of each of `bands` columns of equal width across the rows [y0, y1), in pixels.
inline std::vector<double> columnProfile(const gfx::Bitmap& picture, int y0, int y1, int bands) {
    std::vector<double> profile(static_cast<std::size_t>(bands), 0);
    std::vector<int> counts(static_cast<std::size_t>(bands), 0);
    for (int y = y0; y < y1; y += 2)
        for (int x = 0; x < picture.pixelWidth(); x += 2) {
            const auto p = picture.pixel(x, y);
            const auto band = static_cast<std::size_t>(x * bands / picture.pixelWidth());
            profile[band] += p.r + p.g + p.b;
            ++counts[band];
        }
    for (std::size_t b = 0; b < profile.size(); ++b) profile[b] /= std::max(counts[b], 1);
    return profile;
}

// The same over every row of the picture.
inline std::vector<double> columnProfile(const gfx::Bitmap& picture, int bands) {
    return columnProfile(picture, 0, picture.pixelHeight(), bands);
}

// The correlation of two profiles of the same length: 1 when they rise and fall together.
inline double correlation(const std::vector<double>& a, const std::vector<double>& b) {
    double meanA = 0, meanB = 0;
    for (std::size_t i = 0; i < a.size(); ++i) meanA += a[i] / a.size(), meanB += b[i] / b.size();
    double ab = 0, aa = 0, bb = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
        ab += (a[i] - meanA) * (b[i] - meanB);
        aa += (a[i] - meanA) * (a[i] - meanA);
        bb += (b[i] - meanB) * (b[i] - meanB);
    }
    return aa > 0 && bb > 0 ? ab / std::sqrt(aa * bb) : 0;
}

}  // namespace test_support
