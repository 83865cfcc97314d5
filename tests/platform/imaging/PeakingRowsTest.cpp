// The integer rows of focus peaking against their per-pixel definitions, on random rows of every
// width around the vector steps (so that each row's vector part and both of its ends are checked)
// and on the extremes (a black-to-white step, the largest gradient).
#include "platform/imaging/FilterRows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

using namespace imaging;

namespace {

int lumaOfPixel(const std::uint8_t* p) { return (19 * p[0] + 183 * p[1] + 54 * p[2] + 128) >> 8; }

std::int32_t squareAt(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& m,
                      const std::vector<std::int16_t>& b, int x) {
    const int w = static_cast<int>(a.size());
    const int l = std::max(0, x - 1), r = std::min(w - 1, x + 1);
    const int gx = (a[r] + 2 * m[r] + b[r]) - (a[l] + 2 * m[l] + b[l]);
    const int gy = (b[l] + 2 * b[x] + b[r]) - (a[l] + 2 * a[x] + a[r]);
    return gx * gx + gy * gy;
}

struct Rows {
    std::vector<std::uint8_t> bgra[3];
    std::vector<std::int16_t> luma[3];
};

Rows randomRows(int width, std::mt19937& random, bool extremes) {
    Rows rows;
    std::uniform_int_distribution<int> byte(0, 255);
    for (int k = 0; k < 3; ++k) {
        rows.bgra[k].resize(static_cast<std::size_t>(width) * 4);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 4; ++c) {
                // The extremes: black and white in a checkerboard, the steepest gradients there are.
                const int v = extremes ? ((x + k) % 2 ? 255 : 0) : byte(random);
                rows.bgra[k][static_cast<std::size_t>(x) * 4 + static_cast<std::size_t>(c)] = static_cast<std::uint8_t>(v);
            }
        rows.luma[k].resize(static_cast<std::size_t>(width));
    }
    return rows;
}

TEST(PeakingRows, EveryRowMatchesItsPerPixelDefinition) {
    std::mt19937 random(44);
    std::vector<std::uint32_t> glow(418);
    for (std::size_t i = 0; i < glow.size(); ++i) glow[i] = static_cast<std::uint32_t>(std::min<std::size_t>(255, i));
    for (const bool extremes : {false, true})
        for (int width = 1; width <= 70; ++width) {
            SCOPED_TRACE(testing::Message() << "width " << width << (extremes ? ", extremes" : ""));
            Rows rows = randomRows(width, random, extremes);
            for (int k = 0; k < 3; ++k) {
                lumaBytesRow(rows.bgra[k].data(), width, rows.luma[k].data());
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(rows.luma[k][static_cast<std::size_t>(x)],
                              lumaOfPixel(rows.bgra[k].data() + static_cast<std::size_t>(x) * 4))
                        << "luma at " << x;
            }
            const auto& [a, m, b] = rows.luma;
            std::vector<std::int32_t> squared(static_cast<std::size_t>(width)), index(static_cast<std::size_t>(width));
            std::vector<std::uint8_t> marked(static_cast<std::size_t>(width)), amount(static_cast<std::size_t>(width));
            const std::int32_t gate = extremes ? 1'000'000 : 20'000, cap = static_cast<std::int32_t>(glow.size()) - 1;
            sobelSquaredRow(a.data(), m.data(), b.data(), width, squared.data());
            sobelGateRow(a.data(), m.data(), b.data(), width, gate, cap, index.data());
            sobelMarkRow(a.data(), m.data(), b.data(), width, gate, 200, marked.data());
            glowRow(index.data(), glow.data(), width, amount.data());
            std::vector<std::uint8_t> overlaid(rows.bgra[1].size());
            peakingOverlayRow(amount.data(), rows.bgra[1].data(), overlaid.data(), width);
            for (int x = 0; x < width; ++x) {
                const auto i = static_cast<std::size_t>(x);
                const std::int32_t square = squareAt(a, m, b, x);
                ASSERT_EQ(squared[i], square) << "square at " << x;
                ASSERT_EQ(index[i], square < gate ? 0 : std::min(square, cap)) << "index at " << x;
                ASSERT_EQ(marked[i], square < gate ? 0 : 200) << "mark at " << x;
                ASSERT_EQ(amount[i], glow[static_cast<std::size_t>(index[i])]) << "glow at " << x;
                const std::uint8_t* p = rows.bgra[1].data() + i * 4;
                const std::uint8_t* q = overlaid.data() + i * 4;
                for (int c = 0; c < 2; ++c) {
                    const int light = (255 - p[c]) * amount[i] + 128;
                    ASSERT_EQ(q[c], p[c] + ((light + (light >> 8)) >> 8)) << "channel " << c << " at " << x;
                }
                ASSERT_EQ(q[2], p[2]) << "red at " << x;
                ASSERT_EQ(q[3], 255) << "alpha at " << x;
            }
        }
}

}  // namespace
