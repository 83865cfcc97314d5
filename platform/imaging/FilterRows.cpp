#include "platform/imaging/FilterRows.h"

#include <algorithm>
#include <cmath>

namespace imaging {

namespace {

constexpr float kByte = 1.0f / 255.0f;

}  // namespace

void loadRow(const ImageView& in, int y, float* bgra) {
    const std::uint8_t* row = in.row(y);
    const int count = in.width * 4;
    for (int i = 0; i < count; ++i) bgra[i] = static_cast<float>(row[i]) * kByte;
}

void storeRow(const float* bgra, int width, std::uint8_t* out) {
    const int count = width * 4;
    for (int i = 0; i < count; ++i) {
        // Written so that a NaN stores as 0.
        const float v = bgra[i] > 0.0f ? std::min(bgra[i], 1.0f) : 0.0f;
        out[i] = static_cast<std::uint8_t>(v * 255.0f + 0.5f);
    }
}

void edgesRow(const ImageView& in, int y, float intensity, float* bgra) {
    const int w = in.width;
    const std::uint8_t* above = in.row(std::max(0, y - 1));
    const std::uint8_t* middle = in.row(y);
    const std::uint8_t* below = in.row(std::min(in.height - 1, y + 1));
    // 4 for the Sobel weights (1, 2, 1) of a unit step, 255 for the bytes.
    const float scale = intensity * kByte / 4.0f;
    const auto pixel = [&](int x, int left, int right) {
        for (int c = 0; c < 3; ++c) {
            const int l = left * 4 + c, m = x * 4 + c, r = right * 4 + c;
            const int gx = (above[r] + 2 * middle[r] + below[r]) - (above[l] + 2 * middle[l] + below[l]);
            const int gy = (below[l] + 2 * below[m] + below[r]) - (above[l] + 2 * above[m] + above[r]);
            bgra[m] = std::sqrt(static_cast<float>(gx * gx + gy * gy)) * scale;
        }
        bgra[x * 4 + 3] = 1.0f;
    };
    pixel(0, 0, std::min(1, w - 1));
    for (int x = 1; x < w - 1; ++x) pixel(x, x - 1, x + 1);
    if (w > 1) pixel(w - 1, w - 2, w - 1);
}

void colorMonochromeRow(float* bgra, int width, const FilterColor& color, float intensity) {
    for (int x = 0; x < width; ++x) {
        float* p = bgra + x * 4;
        const float amount = std::clamp(lumaOf(p[2], p[1], p[0]) * intensity, 0.0f, 1.0f);
        p[0] = color[2] * amount;
        p[1] = color[1] * amount;
        p[2] = color[0] * amount;
    }
}

void screenBlendRow(const float* top, const float* background, float* out, int width) {
    const int count = width * 4;
    for (int i = 0; i < count; ++i) out[i] = top[i] + background[i] - top[i] * background[i];
}

void invertRow(float* bgra, int width) {
    for (int x = 0; x < width; ++x) {
        float* p = bgra + x * 4;
        p[0] = p[3] - p[0];
        p[1] = p[3] - p[1];
        p[2] = p[3] - p[2];
    }
}

}  // namespace imaging
